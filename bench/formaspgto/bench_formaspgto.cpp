// How long showing the payment-method chooser and each method dialog takes,
// with a posting's rows loaded (offscreen, embedded engine, demo databases),
// against a bare dialog with the same widgets: the same widget classes, texts,
// pictures and places, built and shown the same way, with no data behind
// them. The time runs from creating the dialog to its first paint, set up as
// the chooser sets it up (the cheque dialog loads its cheques, the family
// members their accounts and rows).
//
//   bench_formaspgto [runs]      prints both medians per dialog and their ratio
//
// The target is a ratio of at most 2.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "cheques.h"
#include "gradepaineis.h"
#include "lancamentos.h"
#include "movimentos.h"
#include "bench/common/bancos_demo.h"
#include "paths.h"
#include "schema/demo.h"
#include "untcadastros.h"
#include "untcheque.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untdinheiro.h"
#include "untfinancelink.h"
#include "untformapgto.h"
#include "untmovimento.h"

using namespace kolvar::formaspgto;

namespace {

using Clock = std::chrono::steady_clock;

// The median is the element at size/2 after sorting, the upper middle for an even count. main
// always records at least 3 values.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The same widgets as `original`, child by child: class, name, place, text,
// picture, font, alignment, visibility; no data and no behaviour.
void replicar(const QWidget* original, QWidget* copia)
{
    // Copies direct children only. The QLabel test comes before QFrame because a QLabel is a
    // QFrame. Child windows and widgets of any other class are skipped along with their children.
    for (const QObject* o : original->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        QWidget* novo = nullptr;
        // The grid gets the same fields and panel geometry but no rows, so the copy paints empty
        // panels.
        if (const auto* g = qobject_cast<const kolvar::GradePaineis*>(w)) {
            auto* grade = new kolvar::GradePaineis(copia);
            grade->setCampos(g->campos());
            grade->setPainel(g->larguraPainel(),
                             g->alturaPainel(), g->linhasVisiveis());
            novo = grade;
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            auto* r = new QLabel(l->text(), copia);
            r->setPixmap(l->pixmap());
            r->setAlignment(l->alignment());
            r->setCursor(l->cursor());
            novo = r;
        } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
            novo = new QPushButton(b->text(), copia);
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            auto* r = new QLineEdit(e->text(), copia);
            r->setAlignment(e->alignment());
            r->setMaxLength(e->maxLength());
            novo = r;
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            // The combo box keeps only its editable flag; it gets no items.
            auto* r = new QComboBox(copia);
            r->setEditable(c->isEditable());
            novo = r;
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            novo = new QGroupBox(g->title(), copia);
            // A group box is the only widget whose children are copied too, recursively; a plain
            // QFrame copy stays empty.
            replicar(w, novo);
        } else if (const auto* f = qobject_cast<const QFrame*>(w)) {
            auto* r = new QFrame(copia);
            r->setFrameShape(f->frameShape());
            r->setFrameShadow(f->frameShadow());
            novo = r;
        } else {
            continue;
        }
        // Name, geometry, font, palette and background filling are copied onto every kind. Only
        // widgets hidden explicitly are hidden; the rest show when the dialog does.
        novo->setObjectName(w->objectName());
        novo->setGeometry(w->geometry());
        novo->setFont(w->font());
        novo->setPalette(w->palette());
        novo->setAutoFillBackground(w->autoFillBackground());
        if (w->isHidden())
            novo->hide();
    }
}

// CPU time of the calling thread only, in milliseconds. The embedded engine's work on this thread
// counts, but work on other threads does not.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Medida {
    double parede = 0;  // wall clock
    double cpu = 0;     // this thread's CPU (the embedded engine works on it too)
};

// From nothing to the first paint.
Medida mostrar(const std::function<std::unique_ptr<QDialog>()>& criar)
{
    // Times creating the dialog, showing it, one event pass, waiting for exposure if needed, and a
    // synchronous repaint, so t1 falls after the first paint. Closing and destroying the dialog
    // happen after t1.
    const auto t0 = Clock::now();
    const double c0 = cpuMs();
    std::unique_ptr<QDialog> d = criar();
    d->show();
    QCoreApplication::processEvents();
    // If the window is already exposed after one event pass, the wait is skipped. Otherwise QTest
    // waits for it, and a window that never appears ends the program with status 1.
    if ((!d->windowHandle() || !d->windowHandle()->isExposed()) && !QTest::qWaitForWindowExposed(d.get())) {
        std::fprintf(stderr, "window never shown\n");
        std::exit(1);
    }
    d->repaint();
    const double c1 = cpuMs();
    const auto t1 = Clock::now();
    d->reject();
    d.reset();
    // This event pass handles what the close and the deletion left pending, so those events do not
    // land in the next measure.
    QCoreApplication::processEvents();
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), c1 - c0};
}

// Fills one cheque whose amount, account and number vary with its arguments: reais 102 and n=2
// give account "12345-2" and number 102. The other fields are fixed.
ValoresCheque cheque(int64_t reais, int n)
{
    ValoresCheque v;
    v.valor = Currency::fromReais(reais);
    v.agencia = QStringLiteral("1234");
    v.conta = QStringLiteral("12345-%1").arg(n);
    v.numero = 100 + n;
    v.nome = QStringLiteral("JOAO DA SILVA");
    v.cpfCnpj = QStringLiteral("52998224725");
    v.data = QDate(2026, 3, 15);
    v.dataBom = QDate(2026, 4, 15);
    return v;
}

// A receipt's posting with three rows of every method, committed.
int lancamentoComLinhas()
{
    // Creates a posting dated today at midnight and keeps its code; every row below belongs to it.
    const int lcto = kolvar::lancamentos::Lancamento::criar({QDateTime(QDate::currentDate(), QTime(0, 0)),
                                                            QStringLiteral("BENCH"), QStringLiteral("E")})
                         .codigo();

    Cheques c(*DtmFinanceLink);
    c.carregar(lcto, 0);
    const ListaBancos bancos = c.lerBancos();
    for (int i = 0; i < 3; ++i) {
        c.adicionar();
        // Banks are taken in turn by i modulo the bank count, so with 2 banks the three cheques
        // get banks 0, 1, 0.
        c.definirBanco(bancos.codigos.at(i % bancos.tamanho()).toInt());
        c.gravar(cheque(100 + i, i));
    }
    c.confirmarAbertura();
    // Three rows each for debit card, credit card, bank deposit and financing, with accounts taken
    // in turn the same way as the banks.
    for (const DescricaoMovimento* d : {&cartaoDebito(), &cartaoCredito(), &depositoBanco(), &financiamento()}) {
        Movimentos m(*DtmFinanceLink, *d);
        const auto contas = m.lerContas();
        m.carregar(lcto, 0, QStringLiteral("E"));
        for (int i = 0; i < 3; ++i) {
            m.adicionar();
            m.gravar(contas.at(size_t(i) % contas.size()).codigo,
                     {Currency::fromReais(50 + i), Currency::fromReais(55 + i)});
        }
        m.confirmarAbertura();
    }
    // Committed before returning, so the dialogs that load this posting later see all of its rows.
    DtmFinanceLink->ComitarFinances();
    return lcto;
}

}  // namespace

int main(int argc, char** argv)
{
    // At least 3 runs and 31 by default; an argument that is not a number becomes 3.
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 31;
    QTemporaryDir root;
    kolvar::bench::usarRaizTemporaria(root);
    QApplication app(argc, argv);

    kolvar::bench::criarDemoComModulos(false);
    const int lcto = lancamentoComLinhas();

    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QDialog>()> criar;
    };
    // Wraps a family-member factory so that each created dialog gets the posting, unit 0 and type
    // "E" before it is shown, the same setup the cheque and chooser cases do inline.
    const auto membro = [lcto](auto fabrica) {
        return [lcto, fabrica]() -> std::unique_ptr<QDialog> {
            std::unique_ptr<TFrmMovimento> d = fabrica();
            d->SetCodLcto(lcto);
            d->SetCodUnid(0);
            d->SetTipo(QStringLiteral("E"));
            return d;
        };
    };
    const Caso casos[] = {
        {"TFrmFormaPgto",
         [lcto]() -> std::unique_ptr<QDialog> {
             auto d = std::make_unique<TFrmFormaPgto>();
             d->SetValorAReceber(Currency::fromReais(1000));
             d->SetCodLcto(lcto);
             d->SetCodUnid(0);
             return d;
         }},
        {"TFrmDinheiro",
         []() -> std::unique_ptr<QDialog> {
             auto d = std::make_unique<TFrmDinheiro>();
             d->EdtValor->setText(QStringLiteral("100,00"));
             return d;
         }},
        {"TFrmCheque",
         [lcto]() -> std::unique_ptr<QDialog> {
             auto d = std::make_unique<TFrmCheque>();
             d->SetCodUnid(0);
             d->SetCodLcto(lcto);
             return d;
         }},
        {"TFrmCartao_Debito", membro([] { return std::make_unique<TFrmCartao_Debito>(); })},
        {"TFrmCartao_Credito", membro([] { return std::make_unique<TFrmCartao_Credito>(); })},
        {"TFrmDeposito_banco", membro([] { return std::make_unique<TFrmDeposito_banco>(); })},
        {"TFrmFinanciamento", membro([] { return std::make_unique<TFrmFinanciamento>(); })},
    };

    std::printf("%-20s %5s | %10s %10s %6s | %10s %10s %6s\n", "dialog", "rows", "loaded", "bare", "ratio",
                "loaded cpu", "bare cpu", "ratio");
    double pior = 0;
    for (const Caso& c : casos) {
        // The bare twin is copied from one loaded dialog, so it has its widgets.
        std::unique_ptr<QDialog> modelo = c.criar();
        modelo->show();
        if (!QTest::qWaitForWindowExposed(modelo.get())) {
            std::fprintf(stderr, "window never shown\n");
            return 1;
        }
        int linhas = 0;
        // The row count comes from the first GradePaineis found and is 0 for a dialog without one,
        // such as the money dialog.
        if (auto* g = modelo->findChild<kolvar::GradePaineis*>())
            linhas = g->linhas();
        // The bare twin is rebuilt from the model on every run, so copying the widgets falls
        // inside its time, just as building the real dialog does on its side.
        const auto bare = [&modelo]() {
            auto d = std::make_unique<QDialog>();
            d->setWindowTitle(modelo->windowTitle());
            d->setFixedSize(modelo->size());
            replicar(modelo.get(), d.get());
            return d;
        };
        std::vector<double> carregado, vazio, carregadoCpu, vazioCpu;
        for (int i = 0; i < runs; ++i) {
            // Alternated, so both meet the same load on the machine.
            const Medida m = mostrar(c.criar);
            const Medida n = mostrar(bare);
            carregado.push_back(m.parede);
            carregadoCpu.push_back(m.cpu);
            vazio.push_back(n.parede);
            vazioCpu.push_back(n.cpu);
        }
        modelo->reject();
        modelo.reset();
        const double a = mediana(carregado), b = mediana(vazio);
        const double ac = mediana(carregadoCpu), bc = mediana(vazioCpu);
        // Only the wall-clock ratio counts toward the worst case; the CPU ratio is printed but not
        // tracked.
        pior = std::max(pior, a / b);
        std::printf("%-20s %5d | %8.2fms %8.2fms %6.2f | %8.2fms %8.2fms %6.2f\n", c.nome, linhas, a, b, a / b, ac,
                    bc, ac / bc);
    }
    std::printf("worst wall-clock ratio %.2f (target 2.00); medians of %d runs\n", pior, runs);
    return 0;
}
