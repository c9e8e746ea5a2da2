// The receipt slip, drawn at the places the agency's receipt has always had
// (layout units). Font settings carry over from one text to the next: a text
// names only what changes.
#include "recibo.h"

#include <QPainter>

#include "canvas.h"

namespace kolvar::recibo {

using impressao::Folha;
using impressao::Italico;
using impressao::Regular;

namespace {

// Draws one copy with every y shifted by o. Font calls change only what they name, so moving a
// text line can change the font of the texts after it.
void via(Folha& f, const Recibo& r, int o)
{
    f.fonte("Arial", 14, Regular);
    f.texto(160, 6 + o, QStringLiteral("RECIBO"));
    f.fonte("Arial", 10, Italico);
    f.texto(155, 11 + o, QStringLiteral("R$"));
    f.fonte("Arial", 12, Regular);
    f.texto(10, 7 + o, r.fantasia);
    f.tamanho(8);
    f.texto(10, 11 + o, r.endereco);

    f.tamanho(10);
    // The frame spans y 5 to 90 from o, so a copy is 85 units tall, and the second copy at o=100
    // starts 15 below the first one's bottom.
    f.linha(5, 5 + o, 195, 5 + o);
    f.linha(5, 5 + o, 5, 90 + o);
    f.linha(195, 5 + o, 195, 90 + o);
    f.linha(5, 90 + o, 195, 90 + o);
    f.linha(10, 15 + o, 190, 15 + o);
    f.texto(10, 18 + o, QStringLiteral("Recebi(emos) do(s) Sr.(s): "));
    f.texto(10, 23 + o, QStringLiteral("a importância supra de R$: "));
    f.linha(10, 33 + o, 190, 33 + o);
    f.fonte("Arial", 12, Italico);
    f.texto(45, 35 + o, QStringLiteral("Proveniente a documentação a ser realizada junto ao Detran"));
    f.fonte("Arial", 10, Regular);
    f.texto(20, 42 + o, QStringLiteral("Placa.: "));
    f.texto(60, 42 + o, QStringLiteral("Modelo.: "));
    f.texto(130, 42 + o, QStringLiteral("Chassi.: "));
    f.texto(10, 50 + o, QStringLiteral("Vendedor.:"));
    f.texto(10, 60 + o, QStringLiteral("Observações: "));
    f.texto(10, 80 + o, QStringLiteral("Cheque nº.: "));
    f.texto(70, 80 + o, QStringLiteral("Valor.: "));
    f.texto(120, 80 + o, QStringLiteral("Recebido.: "));

    f.fonte("Courier New", 12, Italico);
    f.texto(165, 11 + o, r.valor);
    // Courier New 12 stays; only the italic is dropped.
    f.estilo(Regular);
    f.texto(53, 18 + o, r.cliente);
    f.texto(53, 23 + o, r.extenso);
    f.tamanho(10);
    f.texto(33, 42 + o, r.placa);
    f.caixa(75, 42 + o, 128, 45 + o, r.modelo);
    f.texto(145, 42 + o, r.chassi);
    f.texto(30, 50 + o, r.vendedor);
    f.tamanho(12);
    // Four slices of 64 characters, 5 units apart: a 150-character note gives lines of 64, 64 and
    // 22 characters and an empty fourth line.
    for (int linha = 0; linha < 4; ++linha)
        f.texto(35, 60 + 5 * linha + o, r.observacao.mid(64 * linha, 64));
    f.texto(32, 80 + o, r.cheque);
    f.texto(86, 80 + o, r.valorCheque);
    f.texto(140, 80 + o, QStringLiteral("_____________________"));
    f.tamanho(8);
    f.esquerda(195, 91 + o, r.emissao);
}

}  // namespace

// Example: ("Rua A", "10", "Centro", "Itu", "SP", "555") gives "Rua A, 10  Centro - Itu/SP
// Fone:555".
QString linhaEndereco(const QString& endereco, const QString& numero, const QString& bairro, const QString& municipio,
                      const QString& uf, const QString& telefone)
{
    return endereco + QStringLiteral(", ") + numero + QStringLiteral("  ") + bairro + QStringLiteral(" - ") + municipio
           + QLatin1Char('/') + uf + QStringLiteral(" Fone:") + telefone;
}

void desenharRecibo(QPainter& canvas, const Recibo& recibo, const impressao::NovaPagina& novaPagina)
{
    Folha f(canvas);
    via(f, recibo, 0);
    // A vias of 2 adds a copy below the first on the same page; 3 also starts a new page for a
    // third copy at the top; any value under 2 draws one copy.
    if (recibo.vias >= 2)
        via(f, recibo, 100);
    if (recibo.vias >= 3) {
        novaPagina();
        via(f, recibo, 0);
    }
}

}  // namespace kolvar::recibo
