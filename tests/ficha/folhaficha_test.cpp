// The ledger sheet's drawing, from plain values, on A4 pages at 300 and 600
// dpi: where each text lands (layout units and device pixels), its font, the
// budget's running lines and totals, the nine payment lines.
#include <gtest/gtest.h>

#include <QPainter>

#include "folhaficha.h"
#include "documento_a4.h"
#include "gravador.h"
#include "trabalho.h"
#include "unidades.h"

using kolvar::ficha::FolhaFicha;
using kolvar::ficha::LinhaPagamentoFolha;
using kolvar::test::Gravador;
using kolvar::test::TextoGravado;

namespace {

// The blank date line the sheet prints wherever a date is missing or an empty mask. The tests find
// blank fields by locating this text and checking its x and y.
const QString kSemData = QStringLiteral("____/_____/_____");

// A sheet with every field filled. The vistoria dates, auto vistoria and agenda slots 1 to 3 are
// the empty mask "  /  /    ", so blank lines appear at fixed places. Two budget rows each hold an
// amount on one side only. Six fee amounts, four of them zero. Three payments, of which the second
// is not authorised.
FolhaFicha folhaCompleta()
{
    FolhaFicha f;
    f.processo.nome = QStringLiteral("JOAO DA SILVA");
    f.processo.cadastro = QDate(2026, 12, 15);
    f.processo.marcaModelo = QStringLiteral("VW/GOL 1.0");
    f.processo.placa = QStringLiteral("KLV1A23");
    f.processo.procedencia = QStringLiteral("CAMPINAS");
    f.processo.anos = QStringLiteral("2019/2020");
    f.processo.cor = QStringLiteral("PRATA");
    f.processo.combustivel = QStringLiteral("FLEX");
    f.processo.banco = QStringLiteral("12 BANCO X");
    f.processo.telefones = QStringLiteral("1111  2222");
    f.processo.rg = QStringLiteral("12345678");
    f.processo.cpf = QStringLiteral("52998224725");
    f.observacao = QStringLiteral("CLIENTE VOLTA SEXTA");
    f.nomeLoja = QStringLiteral("AUTO CENTRO LESTE");
    f.dut = QStringLiteral("10/01/2027");
    f.vistoria = QStringLiteral("  /  /    ");
    f.autoVistoria = QStringLiteral("  /  /    ");
    f.inmetro = QStringLiteral("05/05/2027");
    f.agenda[0] = QStringLiteral("20/12/2026");
    for (int i = 1; i < 4; ++i)
        f.agenda[i] = QStringLiteral("  /  /    ");
    // The raw amounts print as "123.456,00" and "50,00", as the row and total checks below expect;
    // a default Currency on the other side of each row must print nothing.
    f.orcamento = {{QStringLiteral("TRANSFERENCIA"), Currency::fromRaw(1234560000), Currency()},
                   {QStringLiteral("DESPACHANTE"), Currency(), Currency::fromRaw(500000)}};
    f.totalLoja = QStringLiteral("123.456,00");
    f.totalCliente = QStringLiteral("50,00");
    // No date for the paid fee, and the total is 300,00.
    f.senhaData = QString();
    f.senhaTotal = QStringLiteral("300,00");
    const char* senhas[] = {"100,00", "0,00", "200,00", "0,00", "0,00", "0,00"};
    for (int i = 0; i < 6; ++i)
        f.senhas[i] = QString::fromLatin1(senhas[i]);
    // The fields run as authorised, date, side, history, user, amount. Only the first and third
    // reach the sheet.
    f.pagamentos = {
        {true, QStringLiteral("01/12/2026"), QStringLiteral("CLIENTE"), QStringLiteral("PGTO DINHEIRO"), QStringLiteral("MARIA"), QStringLiteral("150,00")},
        {false, QStringLiteral("02/12/2026"), QStringLiteral("LOJA"), QStringLiteral("NAO AUTORIZADO"), QStringLiteral("MARIA"), QStringLiteral("7,00")},
        {true, QStringLiteral("03/12/2026"), QStringLiteral("LOJA"), QStringLiteral("ESTORNO"), QStringLiteral("JOSE"), QStringLiteral("(50,00)")},
    };
    return f;
}

class FolhaFichaTest : public kolvar::test::DocumentoEmA4 {
protected:
    // Draws the sheet on the fixture's A4 page at the dpi of the current parameter and returns the
    // recorder holding what was drawn.
    std::unique_ptr<Gravador> desenhar(const FolhaFicha& f)
    {
        return DocumentoEmA4::desenhar(
            [&f](QPainter& c, const kolvar::impressao::NovaPagina&) { kolvar::ficha::desenharFolhaFicha(c, f); });
    }
    // The text's position and font.
    static TextoGravado pegar(const Gravador& g, const QString& texto, int qual)
    {
        // A negative qual asks for the one occurrence of the text, through um().
        if (qual < 0)
            return g.um(texto);
        // The check runs before the index is used, so a missing occurrence fails the test and
        // returns an empty TextoGravado instead of reading past the end.
        const auto todos = g.achar(texto);
        EXPECT_GT(int(todos.size()), qual) << texto.toStdString();
        return int(todos.size()) > qual ? todos[size_t(qual)] : TextoGravado{};
    }
    // The text's position and font (qual: which of several equal texts, in drawing order).
    void esperar(const Gravador& g, const QString& texto, double x, double y, const char* fonte, int pontos,
                 bool negrito = false, bool italico = false, int qual = -1)
    {
        const TextoGravado t = pegar(g, texto, qual);
        // The text's top-left corner must land on the device pixel that em() gives for the layout
        // point at this dpi.
        EXPECT_EQ(t.canto, em(x, y)) << texto.toStdString();
        EXPECT_EQ(t.fonte.family(), QString::fromLatin1(fonte)) << texto.toStdString();
        EXPECT_EQ(t.fonte.pointSize(), pontos) << texto.toStdString();
        EXPECT_EQ(t.fonte.bold(), negrito) << texto.toStdString();
        EXPECT_EQ(t.fonte.italic(), italico) << texto.toStdString();
    }
    // Right-aligned: the text ends at x.
    void terminaEm(const Gravador& g, const QString& texto, double x, double y, int qual = -1)
    {
        const TextoGravado t = pegar(g, texto, qual);
        // Right alignment is checked by adding the recorded width to the corner's x, so a column
        // of amounts ends on one x whatever the text's length.
        EXPECT_EQ(t.canto.x() + t.largura, u->x(x)) << texto.toStdString();
        EXPECT_EQ(t.canto.y(), u->y(y)) << texto.toStdString();
    }
};

// The header labels use Arial and the values use Courier New. The birth date, RG and CPF line at y
// 35 uses 7 points, while the rest of the header uses 10.
TEST_P(FolhaFichaTest, HeaderShopAndDueDatesAtTheirPlacesAndFonts)
{
    const auto g = desenhar(folhaCompleta());
    EXPECT_EQ(g->paginas(), 1);
    esperar(*g, QStringLiteral("Obs.:"), 5, 5, "Arial", 10);
    esperar(*g, QStringLiteral("Entrou:"), 156, 10, "Arial", 10);
    esperar(*g, QStringLiteral("Combustível:"), 130, 20, "Arial", 10);
    esperar(*g, QStringLiteral("Data Nasc.:"), 5, 35, "Arial", 7);
    esperar(*g, QStringLiteral("C.P.F.:"), 130, 35, "Arial", 7);
    esperar(*g, QStringLiteral("CLIENTE VOLTA SEXTA"), 20, 5, "Courier New", 10);
    esperar(*g, QStringLiteral("15/12/2026"), 174, 10, "Courier New", 10);
    esperar(*g, QStringLiteral("VW/GOL 1.0"), 20, 15, "Courier New", 10);
    esperar(*g, QStringLiteral("CAMPINAS"), 152, 25, "Courier New", 10);
    esperar(*g, QStringLiteral("2019/2020"), 30, 20, "Courier New", 10);
    // Only the fuel value is drawn bold and italic.
    esperar(*g, QStringLiteral("FLEX"), 153, 20, "Courier New", 10, true, true);
    esperar(*g, QStringLiteral("12 BANCO X"), 20, 25, "Courier New", 10);
    esperar(*g, QStringLiteral("1111  2222"), 20, 30, "Courier New", 10);
    esperar(*g, QStringLiteral("12345678"), 93, 35, "Courier New", 7);
    esperar(*g, QStringLiteral("52998224725"), 140, 35, "Courier New", 7);
    // No birth date: the blank line, in the header's small type.
    EXPECT_EQ(g->achar(kSemData).front().canto, em(20, 35));
    EXPECT_EQ(g->achar(kSemData).front().fonte.pointSize(), 7);

    esperar(*g, QStringLiteral("Loja:"), 7, 43, "Arial", 14, true);
    esperar(*g, QStringLiteral("AUTO CENTRO LESTE"), 23, 43, "Courier New", 14, true);
    EXPECT_TRUE(g->temLinha(QLine(em(20, 40), em(20, 50))));
    esperar(*g, QStringLiteral("VENCIMENTOS"), 140, 41, "Arial", 14, true);
    esperar(*g, QStringLiteral("Auto Vistoria"), 118, 61, "Arial", 12, true);
    esperar(*g, QStringLiteral("10/01/2027"), 154, 48, "Courier New", 10);
    esperar(*g, QStringLiteral("05/05/2027"), 154, 69, "Courier New", 10);
    esperar(*g, QStringLiteral("R$ ___________:"), 118, 75, "Arial", 10);
    EXPECT_TRUE(g->temLinha(QLine(em(147, 45), em(147, 73))));
    // Empty date fields print the blank line instead.
    std::vector<QPoint> semData;
    for (const auto& t : g->achar(kSemData))
        semData.push_back(t.canto);
    // Each listed place must hold a blank line: vistoria and auto vistoria at x 154, one more at
    // (154, 75), and the three empty agenda slots at y 195.
    for (const QPoint& p : {em(154, 55), em(154, 62), em(154, 75), em(73, 195), em(118, 195), em(163, 195)})
        EXPECT_NE(std::find(semData.begin(), semData.end(), p), semData.end()) << p.x() << "," << p.y();
}

// Budget rows start at y 65 and step 5 down the page. With two rows, the total goes at 75.
TEST_P(FolhaFichaTest, BudgetRowsRunDownAndTotalsEndAtTheirColumns)
{
    const auto g = desenhar(folhaCompleta());
    esperar(*g, QStringLiteral("ORÇAMENTO"), 40, 52, "Arial", 14, true);
    esperar(*g, QStringLiteral("POR CONTA DA:"), 7, 59, "Arial", 12);
    // qual 0 picks the header column's "CLIENTE", which is drawn before the payment line's
    // "CLIENTE".
    esperar(*g, QStringLiteral("CLIENTE"), 86, 59, "Arial", 12, true, false, 0);
    esperar(*g, QStringLiteral("TRANSFERENCIA"), 7, 65, "Arial", 10);
    esperar(*g, QStringLiteral("DESPACHANTE"), 7, 70, "Arial", 10);
    // The shop column ends at x 78 and the client column at x 108. Each amount appears twice, once
    // in its row and once in the total at y 75.
    terminaEm(*g, QStringLiteral("123.456,00"), 78, 65, 0);
    EXPECT_EQ(g->achar(QStringLiteral("123.456,00")).size(), 2u);  // the row and the total
    terminaEm(*g, QStringLiteral("50,00"), 108, 70, 0);
    terminaEm(*g, QStringLiteral("50,00"), 108, 75, 1);
    // Neither the default Currency amounts in the rows nor the zero fees print "0,00".
    EXPECT_EQ(g->achar(QStringLiteral("0,00")).size(), 0u) << "a 0 amount prints nothing";
    EXPECT_TRUE(g->temLinha(QLine(em(5, 69), em(110, 69))));
    EXPECT_TRUE(g->temLinha(QLine(em(5, 74), em(110, 74))));
    // "TOTAL" after the rows keeps their 10 regular.
    esperar(*g, QStringLiteral("TOTAL"), 7, 75, "Arial", 10);
    const auto totalLoja = g->achar(QStringLiteral("123.456,00")).back();
    EXPECT_EQ(totalLoja.canto.x() + totalLoja.largura, u->x(78));
    EXPECT_EQ(totalLoja.canto.y(), u->y(75));
    EXPECT_EQ(totalLoja.fonte.family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(g->temLinha(QLine(em(50, 57), em(50, 79))));
    EXPECT_TRUE(g->temLinha(QLine(em(5, 79), em(110, 79))));
}

// An empty budget puts TOTAL on the first row's y, 65, in 12 bold. With rows present it follows
// them in 10 regular.
TEST_P(FolhaFichaTest, AnEmptyBudgetPrintsTotalAt65In12BoldAndFourteenRowsEndAt139)
{
    FolhaFicha vazia = folhaCompleta();
    vazia.orcamento.clear();
    vazia.totalLoja = QStringLiteral("0,00");
    vazia.totalCliente = QString();
    auto g = desenhar(vazia);
    esperar(*g, QStringLiteral("TOTAL"), 7, 65, "Arial", 12, true);
    // Even a total of "0,00" is left unprinted.
    EXPECT_TRUE(g->achar(QStringLiteral("0,00")).empty());
    EXPECT_TRUE(g->temLinha(QLine(em(5, 69), em(110, 69))));

    FolhaFicha longa = folhaCompleta();
    longa.orcamento.clear();
    // Fourteen rows run from 65 to 65 + 13 × 5 = 130. TOTAL follows at 135, and its rule is at
    // 139, which is also where the column divider at x 80 ends.
    for (int i = 0; i < 14; ++i)
        longa.orcamento.push_back({QStringLiteral("ITEM %1").arg(i), Currency::fromRaw(10000), Currency()});
    g = desenhar(longa);
    esperar(*g, QStringLiteral("ITEM 13"), 7, 130, "Arial", 10);
    EXPECT_EQ(g->um(QStringLiteral("TOTAL")).canto, em(7, 135));
    EXPECT_TRUE(g->temLinha(QLine(em(5, 139), em(110, 139))));
    EXPECT_TRUE(g->temLinha(QLine(em(80, 57), em(80, 139))));
}

// The fee block's amounts end at x 193 in rows 5 apart. Total 300,00 at 91, the first fee 100,00
// at 96, and the third fee 200,00 at 106. The skipped rows at 101 and beyond hold zeros and print
// nothing.
TEST_P(FolhaFichaTest, PaidFees)
{
    const auto g = desenhar(folhaCompleta());
    esperar(*g, QStringLiteral("SENHA PAGA"), 140, 81, "Arial", 14, true);
    esperar(*g, QStringLiteral("DATA"), 118, 86, "Arial", 10);
    esperar(*g, QStringLiteral("TOTAL DA TX"), 118, 91, "Arial", 10, true);
    esperar(*g, QStringLiteral("RELACRAÇÃO"), 118, 111, "Arial", 10);
    esperar(*g, QStringLiteral("OUTROS"), 118, 121, "Arial", 10);
    terminaEm(*g, QStringLiteral("300,00"), 193, 91);
    terminaEm(*g, QStringLiteral("100,00"), 193, 96);
    terminaEm(*g, QStringLiteral("200,00"), 193, 106);
    EXPECT_TRUE(g->achar(QStringLiteral("0,00")).empty());
    EXPECT_TRUE(g->temLinha(QLine(em(150, 85), em(150, 125))));
    EXPECT_TRUE(g->temLinha(QLine(em(115, 125), em(195, 125))));
}

TEST_P(FolhaFichaTest, PaymentsOnlyAuthorisedAtMostNineAndTheRestBlank)
{
    auto g = desenhar(folhaCompleta());
    const TextoGravado titulo = g->um(QStringLiteral("PAGAMENTO(S)"));
    // The title is centred over a width of 200 layout units. Its x is (pixels of 200 minus the
    // text's width) / 2, rounded to the nearest pixel.
    EXPECT_EQ(titulo.canto.x(), int(std::lrint((u->x(200) - titulo.largura) / 2.0)));
    EXPECT_EQ(titulo.canto.y(), u->y(141));
    esperar(*g, QStringLiteral("01/12/2026"), 8, 146, "Courier New", 10);
    esperar(*g, QStringLiteral("CLIENTE"), 52, 146, "Courier New", 10, false, false, 1);
    esperar(*g, QStringLiteral("MARIA"), 160, 146, "Courier New", 10);
    terminaEm(*g, QStringLiteral("150,00"), 193, 146);
    const TextoGravado historico = g->um(QStringLiteral("PGTO DINHEIRO"));
    EXPECT_EQ(historico.canto, em(72, 146));
    ASSERT_TRUE(historico.recorte);
    // QRect from two points includes the bottom-right pixel. Subtracting one pixel makes the
    // history's clip end just before the layout point (158, 149), so long histories stop short of
    // the user column.
    EXPECT_EQ(*historico.recorte, QRect(em(72, 146), em(158, 149) - QPoint(1, 1)));
    // The unauthorised payment is skipped, so the third payment takes the second line, at 151.
    EXPECT_TRUE(g->achar(QStringLiteral("NAO AUTORIZADO")).empty());
    esperar(*g, QStringLiteral("03/12/2026"), 8, 151, "Courier New", 10);
    terminaEm(*g, QStringLiteral("(50,00)"), 193, 151);
    // Seven blank lines follow (156 to 186), so the block always has nine.
    int brancas = 0;
    for (const auto& t : g->achar(kSemData))
        if (t.canto.x() == u->x(8)) {
            EXPECT_EQ(t.canto.y(), u->y(156 + 5 * brancas));
            ++brancas;
        }
    EXPECT_EQ(brancas, 7);
    // Eleven rules from y 140 to 190 frame the nine lines, whatever the number of payments.
    for (int y = 140; y <= 190; y += 5)
        EXPECT_TRUE(g->temLinha(QLine(em(5, y), em(195, y)))) << y;

    FolhaFicha muitos = folhaCompleta();
    muitos.pagamentos.clear();
    // Twelve authorised payments: only the first nine are drawn. The ninth lands at 146 + 8 × 5 =
    // 186, and D10 to D12 are dropped.
    for (int i = 1; i <= 12; ++i)
        muitos.pagamentos.push_back({true, QStringLiteral("D%1").arg(i), QStringLiteral("LOJA"), QStringLiteral("H"),
                                     QStringLiteral("U"), QStringLiteral("%1,00").arg(i)});
    g = desenhar(muitos);
    EXPECT_EQ(g->um(QStringLiteral("D9")).canto, em(8, 186));
    EXPECT_TRUE(g->achar(QStringLiteral("D10")).empty());

    // With no payments, all nine lines are blank.
    FolhaFicha nenhum = folhaCompleta();
    nenhum.pagamentos.clear();
    g = desenhar(nenhum);
    int linhas = 0;
    for (const auto& t : g->achar(kSemData))
        linhas += t.canto.x() == u->x(8) ? 1 : 0;
    EXPECT_EQ(linhas, 9);
}

TEST_P(FolhaFichaTest, ScheduledDates)
{
    const auto g = desenhar(folhaCompleta());
    esperar(*g, QStringLiteral("Agenda para:"), 5, 195, "Arial", 10);
    esperar(*g, QStringLiteral("20/12/2026"), 32, 195, "Courier New", 10);
}

// Each TEST_P runs at 300 and at 600 dpi, named "300dpi" and "600dpi", so every position is
// checked at two pixel scales.
INSTANTIATE_TEST_SUITE_P(A4, FolhaFichaTest, ::testing::Values(300, 600),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

TEST(DataDaFolha, TheEmptyMaskPrintsABlankLine)
{
    // Only the fully empty mask becomes the blank line. A partly filled mask, as on the third
    // check, is printed unchanged.
    EXPECT_EQ(kolvar::ficha::dataDaFolha(QStringLiteral("  /  /    ")), kSemData);
    EXPECT_EQ(kolvar::ficha::dataDaFolha(QStringLiteral("01/02/2027")), QStringLiteral("01/02/2027"));
    EXPECT_EQ(kolvar::ficha::dataDaFolha(QStringLiteral("12/03/    ")), QStringLiteral("12/03/    "));
}

}  // namespace
