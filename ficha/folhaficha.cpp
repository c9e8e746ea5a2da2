// The ledger sheet, drawn in the order and at the places the agency's sheet
// has always had (layout units: 1/200 of the printable width and height).
// Font settings carry over from one text to the next, as on a printer's
// canvas: a text names only what changes.
#include "folhaficha.h"

#include <QPainter>

#include "canvas.h"
#include "formato.h"

namespace kolvar::ficha {

using impressao::Folha;
using impressao::Italico;
using impressao::Negrito;
using impressao::Regular;

namespace {

// Printed in place of a date that is absent or empty, in the header, the due dates, the payment
// grid and the agenda.
const QString kSemData = QStringLiteral("____/_____/_____");

// Labels come first in Arial 10, with the last row at size 7; the values follow in Courier New 10,
// each a little to the right of its label.
void cabecalho(Folha& f, const FolhaFicha& d)
{
    f.fonte("Arial", 10, Regular);
    f.texto(5, 5, QStringLiteral("Obs.:"));
    f.texto(5, 10, QStringLiteral("Cliente:"));
    f.texto(156, 10, QStringLiteral("Entrou:"));
    f.texto(5, 15, QStringLiteral("Veículo:"));
    f.texto(156, 15, QStringLiteral("Placa:"));
    f.texto(130, 25, QStringLiteral("Procedência:"));
    f.texto(5, 25, QStringLiteral("Banco:"));
    f.texto(5, 30, QStringLiteral("Fone:"));
    f.texto(5, 20, QStringLiteral("Ano Fab./Mod.:"));
    f.texto(85, 20, QStringLiteral("Cor:"));
    f.texto(130, 20, QStringLiteral("Combustível:"));
    // Only the size changes, so the three labels at y 35 stay Arial regular.
    f.tamanho(7);
    f.texto(5, 35, QStringLiteral("Data Nasc.:"));
    f.texto(85, 35, QStringLiteral("R.G.:"));
    f.texto(130, 35, QStringLiteral("C.P.F.:"));

    const ProcessoFolha& p = d.processo;
    f.fonte("Courier New", 10, Regular);
    f.texto(20, 5, d.observacao);
    f.texto(20, 10, p.nome);
    f.texto(174, 10, formato::data(p.cadastro));
    f.texto(20, 15, p.marcaModelo);
    f.texto(174, 15, p.placa);
    // Procedência is printed only when present, while a missing birth date shows the blank date
    // line instead.
    if (p.procedencia)
        f.texto(152, 25, *p.procedencia);
    f.texto(30, 20, p.anos);
    f.texto(93, 20, p.cor);
    // Only the fuel is bold italic; the style goes back to Regular before the bank.
    f.estilo(Negrito | Italico);
    f.texto(153, 20, p.combustivel);
    f.estilo(Regular);
    f.texto(20, 25, p.banco);
    f.texto(20, 30, p.telefones);
    // The last value row matches its labels at size 7; loja then resets the whole font with its
    // first text call.
    f.tamanho(7);
    f.texto(20, 35, p.nascimento ? *p.nascimento : kSemData);
    f.texto(93, 35, p.rg);
    f.texto(140, 35, p.cpf);
}

// A box from x 5 to 110 and y 40 to 50, split at x 20 between the label and the store name.
void loja(Folha& f, const FolhaFicha& d)
{
    f.linha(5, 40, 5, 50);
    f.linha(20, 40, 20, 50);
    f.linha(110, 40, 110, 50);
    f.linha(5, 40, 110, 40);
    f.linha(5, 50, 110, 50);
    f.fonte("Arial", 14, Negrito);
    f.texto(7, 43, QStringLiteral("Loja:"));
    // Changing only the face keeps size 14 bold, so the store name prints in Courier New 14 bold.
    f.nome("Courier New");
    f.texto(23, 43, d.nomeLoja);
}

// The box spans x 115 to 195 and y 40 to 73: a heading band from 40 to 45, then four rows 7 units
// tall, with the divider at x 147 starting below the heading.
void vencimentos(Folha& f, const FolhaFicha& d)
{
    f.linha(115, 40, 115, 73);
    f.linha(147, 45, 147, 73);
    f.linha(195, 40, 195, 73);
    for (int y : {40, 73, 45, 52, 59, 66})
        f.linha(115, y, 195, y);
    f.fonte("Arial", 14, Negrito);
    f.texto(140, 41, QStringLiteral("VENCIMENTOS"));
    f.texto(118, 47, QStringLiteral("DUT"));
    f.tamanho(12);
    f.texto(118, 54, QStringLiteral("Vistoria"));
    f.texto(118, 61, QStringLiteral("Auto Vistoria"));
    f.texto(118, 68, QStringLiteral("INMETRO"));
    f.fonte("Courier New", 10, Regular);
    f.texto(154, 48, dataDaFolha(d.dut));
    f.texto(154, 55, dataDaFolha(d.vistoria));
    f.texto(154, 62, dataDaFolha(d.autoVistoria));
    f.texto(154, 69, dataDaFolha(d.inmetro));
    // Size 10 regular carries over from the Courier New line above.
    f.nome("Arial");
    f.texto(118, 75, QStringLiteral("R$ ___________:"));
    f.nome("Courier New");
    f.texto(154, 75, kSemData);
}

// The heading band runs from 51 to 57 and the column headings from 57 to 63; the side frame and
// column lines are drawn after the rows, once the final y is known.
void orcamento(Folha& f, const FolhaFicha& d)
{
    for (int y : {51, 57, 63})
        f.linha(5, y, 110, y);
    f.linha(5, 51, 5, 63);
    f.linha(110, 51, 110, 63);
    f.fonte("Arial", 14, Negrito);
    f.texto(40, 52, QStringLiteral("ORÇAMENTO"));
    f.fonte("Arial", 12, Regular);
    f.texto(7, 59, QStringLiteral("POR CONTA DA:"));
    f.estilo(Negrito);
    f.texto(60, 59, QStringLiteral("LOJA"));
    f.texto(86, 59, QStringLiteral("CLIENTE"));

    // Each row adds 5 first, so with two rows the items print at y 65 and 70, the total at 75, and
    // the frame closes at 79.
    int y = 60;
    for (const LinhaOrcamentoFolha& linha : d.orcamento) {
        y += 5;
        f.fonte("Arial", 10, Regular);
        f.texto(7, y, linha.servico);
        // A zero or negative amount leaves the cell blank.
        if (linha.loja > Currency()) {
            f.fonte("Courier New", 10, Regular);
            f.esquerda(78, y, formato::valor(linha.loja));
        }
        if (linha.cliente > Currency()) {
            f.fonte("Courier New", 10, Regular);
            f.esquerda(108, y, formato::valor(linha.cliente));
        }
        f.linha(5, y + 4, 110, y + 4);
    }
    // The totals keep the size and style the rows left (12 bold after
    // the headings when the budget is empty).
    y += 5;
    f.nome("Arial");
    f.texto(7, y, QStringLiteral("TOTAL"));
    f.nome("Courier New");
    // The totals arrive already formatted; only the exact text "0,00" is left blank.
    if (d.totalLoja != QLatin1String("0,00"))
        f.esquerda(78, y, d.totalLoja);
    if (d.totalCliente != QLatin1String("0,00"))
        f.esquerda(108, y, d.totalCliente);
    f.linha(5, 57, 5, y + 4);
    f.linha(110, 57, 110, y + 4);
    f.linha(5, y + 4, 110, y + 4);
    // x 50 and 80 separate the service, store and client columns.
    f.linha(50, 57, 50, y + 4);
    f.linha(80, 57, 80, y + 4);
}

void senhaPaga(Folha& f, const FolhaFicha& d)
{
    // Ten horizontal lines, at y 80, 85 and so on up to 125; the divider at x 150 starts below the
    // heading band.
    for (int y = 80; y <= 125; y += 5)
        f.linha(115, y, 195, y);
    f.linha(115, 80, 115, 125);
    f.linha(150, 85, 150, 125);
    f.linha(195, 80, 195, 125);
    f.fonte("Arial", 14, Negrito);
    f.texto(140, 81, QStringLiteral("SENHA PAGA"));
    f.fonte("Arial", 10, Regular);
    f.texto(118, 86, QStringLiteral("DATA"));
    f.estilo(Negrito);
    f.texto(118, 91, QStringLiteral("TOTAL DA TX"));
    f.estilo(Regular);
    // The six titles sit at y 96, 101 … 121, each on the same line as d.senhas[i].
    const char* const titulos[] = {"TAXAS", "IPVA", "DPVAT", "RELACRAÇÃO", "LACR. LOCAL", "OUTROS"};
    for (int i = 0; i < 6; ++i)
        f.texto(118, 96 + 5 * i, QString::fromUtf8(titulos[i]));

    f.fonte("Courier New", 10, Regular);
    f.esquerda(193, 86, d.senhaData);
    // Values are right-aligned at x 193, and the exact text "0,00" prints nothing.
    const auto valor = [&f](int y, const QString& texto) {
        if (texto != QLatin1String("0,00"))
            f.esquerda(193, y, texto);
    };
    valor(91, d.senhaTotal);
    for (int i = 0; i < 6; ++i)
        valor(96 + 5 * i, d.senhas[i]);
}

void pagamentos(Folha& f, const FolhaFicha& d)
{
    // The grid from y 140 to 190 has room for nine rows below the heading band.
    constexpr int kLinhas = 9;
    f.linha(5, 140, 5, 190);
    f.linha(195, 140, 195, 190);
    for (int y = 140; y <= 190; y += 5)
        f.linha(5, y, 195, y);
    f.linha(50, 145, 50, 190);
    f.fonte("Arial", 14, Negrito);
    f.centro(200, 141, QStringLiteral("PAGAMENTO(S)"));

    f.fonte("Courier New", 10, Regular);
    int y = 141;
    int impressas = 0;
    for (const LinhaPagamentoFolha& p : d.pagamentos) {
        // The limit is checked before the authorization test, so once nine rows are printed the
        // rest are ignored, and unauthorized rows are skipped without using a line.
        if (impressas == kLinhas)
            break;
        if (!p.autorizado)
            continue;
        y += 5;
        ++impressas;
        f.texto(8, y, p.data);
        f.texto(52, y, p.agente);
        f.caixa(72, y, 158, y + 3, p.historico);
        f.texto(160, y, p.usuario);
        f.esquerda(193, y, p.valor);
    }
    // Unused lines get a blank date: with 4 rows printed at y 146 to 161, blanks go at 166, 171,
    // 176, 181 and 186.
    for (; impressas < kLinhas; ++impressas) {
        y += 5;
        f.texto(8, y, kSemData);
    }
}

void agenda(Folha& f, const FolhaFicha& d)
{
    // Only the face changes, so the label takes size 10 regular from pagamentos.
    f.nome("Arial");
    f.texto(5, 195, QStringLiteral("Agenda para:"));
    f.fonte("Courier New", 10, Regular);
    const int xs[] = {32, 73, 118, 163};
    for (int i = 0; i < 4; ++i)
        f.texto(xs[i], 195, dataDaFolha(d.agenda[i]));
}

}  // namespace

// Returns the underscored blank when the field holds formato's empty-date text; any other text is
// returned unchanged.
QString dataDaFolha(const QString& textoDoCampo)
{
    return textoDoCampo == QLatin1String(formato::kDataVazia) ? kSemData : textoDoCampo;
}

// The order matters because font settings carry over: later sections rely on what earlier ones
// set, for example agenda's label uses pagamentos' size 10 regular.
void desenharFolhaFicha(QPainter& canvas, const FolhaFicha& folha)
{
    Folha f(canvas);
    cabecalho(f, folha);
    loja(f, folha);
    vencimentos(f, folha);
    orcamento(f, folha);
    senhaPaga(f, folha);
    pagamentos(f, folha);
    agenda(f, folha);
}

}  // namespace kolvar::ficha
