// The ledger sheet of a heavy process (500 payment rows, 30 budget rows) drawn
// into a PDF, against a floor that draws the very same texts and lines with
// bare QPainter calls at positions worked out beforehand (no layout units, no
// font settings by attribute, no look-ups). Both write a whole PDF into
// memory at 600 dpi. Times are the thread's CPU time, so the other work on
// the machine weighs less.
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <variant>
#include <vector>

#include "folhaficha.h"
#include "gravador.h"
#include "trabalho.h"

namespace {

// Reads the calling thread's CPU clock and converts it to milliseconds, so time spent blocked or
// in other threads does not count.
double agora()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds are merged into one millisecond value; for example, 2 s plus 500000
    // ns gives 2000.5 ms.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Builds one sheet with every header field filled, 30 budget rows and 500 payment rows. This is
// the workload that both the sheet and the floor draw.
kolvar::ficha::FolhaFicha folhaPesada()
{
    using namespace kolvar::ficha;
    FolhaFicha f;
    f.processo.nome = QStringLiteral("JOAO DA SILVA PEREIRA DOS SANTOS");
    f.processo.cadastro = QDate(2026, 12, 15);
    f.processo.marcaModelo = QStringLiteral("VW/GOL 1.0 TREND");
    f.processo.placa = QStringLiteral("KLV1A23");
    f.processo.procedencia = QStringLiteral("CAMPINAS");
    f.processo.anos = QStringLiteral("2019/2020");
    f.processo.cor = QStringLiteral("PRATA");
    f.processo.combustivel = QStringLiteral("FLEX");
    f.processo.banco = QStringLiteral("12 BANCO X");
    f.processo.telefones = QStringLiteral("1933334444  19999990000");
    f.processo.nascimento = QStringLiteral("01/02/1980");
    f.processo.rg = QStringLiteral("123456789");
    f.processo.cpf = QStringLiteral("52998224725");
    f.observacao = QStringLiteral("CLIENTE VOLTA SEXTA COM O DOCUMENTO");
    f.nomeLoja = QStringLiteral("AUTO CENTRO LESTE");
    f.dut = QStringLiteral("10/01/2027");
    f.vistoria = f.autoVistoria = QStringLiteral("  /  /    ");
    f.inmetro = QStringLiteral("05/05/2027");
    for (QString& a : f.agenda)
        a = QStringLiteral("  /  /    ");
    // Row i gets the raw amount 1000000 + i*10000 and, whenever i % 3 is nonzero, a second raw
    // amount of 250000. Row 0 gets an empty Currency there and row 1 gets 250000.
    for (int i = 0; i < 30; ++i)
        f.orcamento.push_back({QStringLiteral("SERVICO %1 DO ORCAMENTO").arg(i), Currency::fromRaw(1000000 + i * 10000),
                               i % 3 ? Currency::fromRaw(250000) : Currency()});
    f.totalLoja = QStringLiteral("3.435,00");
    f.totalCliente = QStringLiteral("500,00");
    f.senhaTotal = QStringLiteral("450,00");
    for (int i = 0; i < 6; ++i)
        f.senhas[i] = i % 2 ? QStringLiteral("0,00") : QStringLiteral("150,00");
    // The leading flag is true on rows 0, 7, 14 and so on. Rows alternate between CLIENTE and
    // LOJA, and the amount is 100 + i, so row 499 reads "599,00".
    for (int i = 0; i < 500; ++i)
        f.pagamentos.push_back({i % 7 == 0, QStringLiteral("01/12/2026"), i % 2 ? QStringLiteral("LOJA") : QStringLiteral("CLIENTE"),
                                QStringLiteral("PAGAMENTO EM DINHEIRO NUMERO %1 DO PROCESSO").arg(i),
                                QStringLiteral("MARIA DO BALCAO"), QStringLiteral("%1,00").arg(100 + i)});
    return f;
}

// The writer's resolution and the recorder use the same value, so the recorded positions are the
// floor's device pixels.
constexpr int kDpi = 600;

// The caller owns the returned writer. Every PDF here is A4 with no margins, so both sides draw on
// the same page geometry.
QPdfWriter* novoPdf(QBuffer& saida)
{
    auto* pdf = new QPdfWriter(&saida);
    pdf->setResolution(kDpi);
    pdf->setPageSize(QPageSize(QPageSize::A4));
    pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    return pdf;
}

// One drawing command of the floor, in device pixels.
struct Texto {
    QFont fonte;
    QPointF base;
    QString texto;
    std::optional<QRect> recorte;
};
using Comando = std::variant<Texto, QLine>;

// Draws the sheet once into a recorder, then merges its texts and lines by their recorded sequence
// number. The floor can then replay them in the order they were drawn.
std::vector<Comando> comandosDaFolha(const kolvar::ficha::FolhaFicha& folha)
{
    // The writer on this throwaway buffer is only used for the page width and height handed to the
    // recorder.
    QBuffer nada;
    nada.open(QIODevice::WriteOnly);
    std::unique_ptr<QPdfWriter> pdf(novoPdf(nada));
    kolvar::test::Gravador g(pdf->width(), pdf->height(), kDpi);
    kolvar::impressao::desenhar(
        g, [&](QPainter& c, const kolvar::impressao::NovaPagina&) { kolvar::ficha::desenharFolhaFicha(c, folha); }, [] {});
    std::vector<std::pair<int, Comando>> ordem;
    for (const auto& t : g.textos)
        ordem.emplace_back(t.ordem, Texto{t.fonte, t.base, t.texto, t.recorte});
    for (const auto& l : g.linhas)
        ordem.emplace_back(l.ordem, l.linha);
    // Sorting by the sequence number interleaves the two separate lists back into one drawing
    // order.
    std::sort(ordem.begin(), ordem.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Comando> r;
    for (auto& [n, c] : ordem)
        r.push_back(std::move(c));
    return r;
}

// Times one complete PDF of the sheet and stores its size through bytes, which must not be null.
double sistema(const kolvar::ficha::FolhaFicha& folha, qint64* bytes)
{
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    const double t0 = agora();
    {
        std::unique_ptr<QPdfWriter> pdf(novoPdf(saida));
        kolvar::impressao::desenhar(*pdf, [&](QPainter& c, const kolvar::impressao::NovaPagina&) {
            kolvar::ficha::desenharFolhaFicha(c, folha);
        });
    }
    const double t = agora() - t0;
    *bytes = saida.size();
    return t;
}

// Replays the recorded commands with plain QPainter calls, timed and sized in the same way as
// sistema.
double piso(const std::vector<Comando>& comandos, qint64* bytes)
{
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    const double t0 = agora();
    {
        std::unique_ptr<QPdfWriter> pdf(novoPdf(saida));
        QPainter p(pdf.get());
        // A pen width of 0 gives cosmetic lines.
        p.setPen(QPen(Qt::black, 0));
        QFont atual;
        for (const Comando& c : comandos) {
            if (const auto* l = std::get_if<QLine>(&c)) {
                p.drawLine(*l);
                continue;
            }
            const Texto& t = std::get<Texto>(c);
            // The font is set only when it differs from the previous text's font, so runs of texts
            // in one font cost a single setFont.
            if (!(t.fonte == atual)) {
                p.setFont(t.fonte);
                atual = t.fonte;
            }
            if (t.recorte) {
                // Saving and restoring around the clip keeps the clip from carrying over to later
                // commands.
                p.save();
                p.setClipRect(*t.recorte);
                p.drawText(t.base, t.texto);
                p.restore();
            } else {
                p.drawText(t.base, t.texto);
            }
        }
    }
    const double t = agora() - t0;
    *bytes = saida.size();
    return t;
}

// Takes its own copy to sort. For an even count it returns the upper middle value; with 40 samples
// that is v[20]. main always passes at least 3 samples.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, which is raised to 3. Without an argument there
    // are 40 rounds.
    const int n = argc > 1 ? std::max(3, atoi(argv[1])) : 40;
    const auto folha = folhaPesada();
    const auto comandos = comandosDaFolha(folha);
    // Each run overwrites these, so the printed sizes come from the last run of each side.
    qint64 bytesSistema = 0, bytesPiso = 0;
    // Warm the font caches and the PDF engine.
    for (int i = 0; i < 3; ++i) {
        sistema(folha, &bytesSistema);
        piso(comandos, &bytesPiso);
    }
    std::vector<double> s, f;
    // The two sides alternate within each round, so any drift in the machine's load falls on both.
    for (int i = 0; i < n; ++i) {
        s.push_back(sistema(folha, &bytesSistema));
        f.push_back(piso(comandos, &bytesPiso));
    }
    const double ms = mediana(s), mf = mediana(f);
    // The best value is the smallest sample.
    const double bs = *std::min_element(s.begin(), s.end()), bf = *std::min_element(f.begin(), f.end());
    std::printf("ledger sheet, 500 payment rows, 30 budget rows, A4 PDF at %d dpi, %zu drawing commands\n", kDpi,
                comandos.size());
    std::printf("  sheet  : median %.2f ms, best %.2f ms (%lld bytes)\n", ms, bs, static_cast<long long>(bytesSistema));
    std::printf("  floor  : median %.2f ms, best %.2f ms (%lld bytes)\n", mf, bf, static_cast<long long>(bytesPiso));
    // A ratio above 1 means the sheet is slower than the floor.
    std::printf("  ratio  : %.3f (median), %.3f (best); goal at most 1.5\n", ms / mf, bs / bf);
    return 0;
}
