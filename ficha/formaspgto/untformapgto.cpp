/*
 * Builds the payment-method chooser: six clickable pictures (or F1 to F6) each run one method's
 * dialog through abrirMetodo, and setValor stores the amount it returns, shows it under the
 * picture and adds it into the paid total. The first dialog opened creates a savepoint on the
 * finance transaction, m_abertura, which covers every row the dialogs then write. done releases
 * that savepoint after a "Salvar" that conferirFormas accepted; on any other close it zeroes the
 * amounts and rolls the savepoint back through desfazerMetodos. Encerrar and the destructor roll
 * back whatever is still pending, and Reiniciar calls Encerrar before making the chooser new
 * again.
 */
#include "untformapgto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPushButton>

#include "dataset/query.h"
#include "formato.h"
#include "message_service.h"
#include "fronteira.h"
#include "modal_windows.h"
#include "fb/savepoint.h"
#include "regras.h"
#include "untcheque.h"
#include "untdinheiro.h"
#include "untfinancelink.h"
#include "untfuncoes.h"
#include "untmovimento.h"
#include "widgets.h"

namespace {

using kolvar::formato::valor;

// A picture the clerk clicks.
class Figura final : public QLabel {
public:
    // aoClicar is the column's click handler, run by mouseReleaseEvent; the pixmap is loaded and
    // inserted into the cache only on a miss.
    Figura(const QString& recurso, QWidget* parent, std::function<void()> aoClicar)
        : QLabel(parent), m_aoClicar(std::move(aoClicar))
    {
        // Looked up by the resource's name alone: each opening of the chooser
        // draws the same six pictures.
        QPixmap figura;
        if (!QPixmapCache::find(recurso, &figura)) {
            figura.load(recurso);
            QPixmapCache::insert(recurso, figura);
        }
        setPixmap(figura);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // A click counts only when the left button is released inside the picture, so a press dragged
    // off it and released elsewhere opens nothing.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_aoClicar();
    }

private:
    std::function<void()> m_aoClicar;
};

// Takes a full box and an alignment, unlike the kolvar::tela helper; the object name is set only
// when one is given, so captions and hints stay unnamed.
QLabel* rotulo(QWidget* parent, const QString& texto, QRect geometria, Qt::Alignment alinhamento,
               const char* nome = nullptr)
{
    auto* l = new QLabel(texto, parent);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    l->setGeometry(geometria);
    l->setAlignment(alinhamento);
    return l;
}

// Bold and larger: the title and the two totals.
void destacar(QWidget* w, int pixels)
{
    QFont f = w->font();
    f.setBold(true);
    f.setPixelSize(pixels);
    w->setFont(f);
}

// The rows a take-back removed are no longer in the finance database:
// the datasets left open on them are read again.
void recarregar(kolvar::Query* q)
{
    // Only a dataset that is already open is closed and opened again; a null or closed one is left
    // as it is, so nothing is opened that the dialogs never used.
    if (q && q->active()) {
        q->close();
        q->open();
    }
}

}  // namespace

// The controls must exist before FormCreate, which writes zero amounts into the labels
// criarControles made.
TFrmFormaPgto::TFrmFormaPgto(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmFormaPgto"));
    setWindowTitle(QStringLiteral("Formas de Pagamento"));
    criarControles();
    FormCreate();
}

// Freeing a chooser whose dialogs wrote rows without an accepted "Salvar" takes those rows back;
// after a release or a rollback m_abertura is null and this does nothing.
TFrmFormaPgto::~TFrmFormaPgto()
{
    desfazerMetodos();
}

// Encerrar comes first, so rows from an earlier use are taken back before the flags are cleared;
// m_salvo must be cleared because done reads it to choose between keeping and taking back.
void TFrmFormaPgto::Reiniciar()
{
    Encerrar();
    m_salvo = false;
    m_codLcto = 0;
    m_codUnid = 0;
    FormCreate();
    // result() reads 0 until this use is closed, so an earlier use's answer does not leak into it.
    setResult(0);
    // The control the clerk left focused would get the focus back on the
    // next show; a new chooser gives it to the first control in tab order.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    // Centred on the Ficha when shown, wherever it was moved to before.
    setAttribute(Qt::WA_Moved, false);
    // A modality, or a minimised or maximised state, left by an earlier show would carry over to
    // the next use; each is put back only when it differs.
    if (windowModality() != Qt::NonModal)
        setWindowModality(Qt::NonModal);
    if (windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
}

// Hiding does not call done, so a chooser left open has its pending rows taken back here directly;
// after done has run, desfazerMetodos finds no savepoint and returns.
void TFrmFormaPgto::Encerrar() noexcept
{
    if (isVisible())
        hide();
    desfazerMetodos();
}

void TFrmFormaPgto::criarControles()
{
    // Six columns of 120 pixels between 8-pixel margins: the dialog is 2*8 + 6*120 = 736 wide and
    // 250 high, and column i starts at x = 8 + 120*i (the fourth at 368).
    constexpr int kColuna = 120;
    constexpr int kMargem = 8;
    setFixedSize(2 * kMargem + 6 * kColuna, 250);

    auto* titulo = ::rotulo(this, QStringLiteral("Formas de Pagamento"), {0, 8, width(), 28}, Qt::AlignCenter,
                          "LblTitulo");
    destacar(titulo, 18);

    // One entry per method, in Metodo order, so index i is both the method and the F-key number
    // minus one shown in its hint.
    struct Coluna {
        const char* figura;
        const char* recurso;
        const char* legenda;
        const char* valor;
        void (TFrmFormaPgto::*clique)();
    };
    const Coluna colunas[kMetodos] = {
        {"ImgDinheiro", ":/formaspgto/dinheiro.png", "Dinheiro", "LblDinheiro", &TFrmFormaPgto::ImgDinheiroClick},
        {"ImgCheque", ":/formaspgto/cheque.png", "Cheque", "LblCheque", &TFrmFormaPgto::ImgChequeClick},
        {"ImgCartaoDebito", ":/formaspgto/cartao_debito.png", "Cartão de Debito", "LblCartaoDebito",
         &TFrmFormaPgto::ImgCartaoDebitoClick},
        {"ImgCartaoCredito", ":/formaspgto/cartao_credito.png", "Cartão de Crédito", "LblCartaoCredito",
         &TFrmFormaPgto::ImgCartaoCreditoClick},
        {"ImgDeposito", ":/formaspgto/deposito.png", "Depósito em Conta", "LblDeposito",
         &TFrmFormaPgto::ImgDepositoClick},
        {"ImgFinanciamento", ":/formaspgto/financiamento.png", "Financiamento", "LblFinanciamento",
         &TFrmFormaPgto::ImgFinanciamentoClick},
    };
    // Addresses of the public members, so the loop stores each picture and amount label where the
    // rest of the class reads them.
    QLabel** figuras[kMetodos] = {&ImgDinheiro, &ImgCheque, &ImgCartaoDebito,
                                  &ImgCartaoCredito, &ImgDeposito, &ImgFinanciamento};
    QLabel** valores[kMetodos] = {&LblDinheiro, &LblCheque, &LblCartaoDebito,
                                  &LblCartaoCredito, &LblDeposito, &LblFinanciamento};
    for (int i = 0; i < kMetodos; ++i) {
        const Coluna& c = colunas[i];
        const int x = kMargem + i * kColuna;
        // The lambda captures the column by value and calls its member pointer on this, running
        // the same slot that the matching F-key runs.
        auto* figura = new Figura(QString::fromLatin1(c.recurso), this, [this, c] { (this->*c.clique)(); });
        figura->setObjectName(QLatin1String(c.figura));
        figura->setGeometry(x, 44, kColuna, 68);
        *figuras[i] = figura;
        ::rotulo(this, QString::fromUtf8(c.legenda), {x, 114, kColuna, 18}, Qt::AlignCenter);
        auto* v = ::rotulo(this, QString(), {x, 134, kColuna, 20}, Qt::AlignCenter, c.valor);
        kolvar::tela::negrito(v);
        v->setTextFormat(Qt::PlainText);  // an amount: never parsed for markup
        *valores[i] = v;
        // The hints read "<Tecle F1>" to "<Tecle F6>", matching the keys FormKeyUp handles.
        auto* dica = ::rotulo(this, QStringLiteral("<Tecle F%1>").arg(i + 1), {x, 156, kColuna, 18}, Qt::AlignCenter);
        QPalette pal = dica->palette();
        pal.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        dica->setPalette(pal);
    }

    auto* linha = new QFrame(this);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    linha->setGeometry(kMargem, 180, width() - 2 * kMargem, 4);

    ::rotulo(this, QStringLiteral("Total Informado:"), {kMargem, 190, 170, 18}, Qt::AlignLeft | Qt::AlignVCenter);
    // LblTotalReceber shows ValorAReceber and LblTotal shows the sum of the six amounts; both are
    // set as plain text just below.
    LblTotalReceber = ::rotulo(this, QString(), {kMargem, 208, 170, 26}, Qt::AlignRight | Qt::AlignVCenter,
                             "LblTotalReceber");
    destacar(LblTotalReceber, 16);
    ::rotulo(this, QStringLiteral("Total Pago:"), {kMargem + 190, 190, 170, 18}, Qt::AlignLeft | Qt::AlignVCenter);
    LblTotal = ::rotulo(this, QString(), {kMargem + 190, 208, 170, 26}, Qt::AlignRight | Qt::AlignVCenter, "LblTotal");
    destacar(LblTotal, 16);
    for (QLabel* total : {LblTotalReceber, LblTotal})
        total->setTextFormat(Qt::PlainText);

    // Salvar ends 8 pixels left of Cancelar: it starts at 736 - 8 - 208 - 8 = 512 and ends at 616,
    // and Cancelar starts at 736 - 8 - 104 = 624.
    BtnSalvar = kolvar::tela::botao(this, "BtnSalvar", QStringLiteral("&Salvar"),
                                    {width() - kMargem - 2 * 104 - 8, 206, 104, 30});
    BtnCancelar = kolvar::tela::botao(this, "BtnCancelar", QStringLiteral("Cancelar"),
                                      {width() - kMargem - 104, 206, 104, 30});
    connect(BtnSalvar, &QPushButton::clicked, this, &TFrmFormaPgto::BtnSalvarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmFormaPgto::BtnCancelarClick);
}

void TFrmFormaPgto::FormCreate()
{
    // Every amount 0, each label set once (through setValor the total would
    // be drawn again for each method).
    for (int m = 0; m < kMetodos; ++m) {
        m_valores[m] = Currency();
        rotuloDoValor(Metodo(m))->setText(valor(Currency()));
    }
    SetValorAReceber(Currency());
    SetValorRecebido(Currency());
}

// m must be one of the six methods; kMetodos itself would index past the array.
QLabel* TFrmFormaPgto::rotuloDoValor(Metodo m) const
{
    QLabel* const r[kMetodos] = {LblDinheiro, LblCheque, LblCartaoDebito, LblCartaoCredito, LblDeposito,
                                 LblFinanciamento};
    return r[m];
}

void TFrmFormaPgto::SetValorAReceber(Currency v)
{
    m_valorAReceber = v;
    LblTotalReceber->setText(valor(v));
}

void TFrmFormaPgto::SetValorRecebido(Currency v)
{
    m_valorRecebido = v;
    LblTotal->setText(valor(v));
}

// The paid total is summed again from all six amounts on each change, so it always matches them:
// cash 100,00 and then cheque 50,00 give 150,00, and changing cash to 80,00 gives 130,00.
void TFrmFormaPgto::setValor(Metodo m, Currency v)
{
    m_valores[m] = v;
    rotuloDoValor(m)->setText(valor(v));
    Currency soma;
    for (Currency c : m_valores)
        soma += c;
    SetValorRecebido(soma);
}

// Each picture and its F-key lead only to abrirMetodo with that column's method.
void TFrmFormaPgto::ImgDinheiroClick() { abrirMetodo(Dinheiro); }
void TFrmFormaPgto::ImgChequeClick() { abrirMetodo(Cheque); }
void TFrmFormaPgto::ImgCartaoDebitoClick() { abrirMetodo(CtDebito); }
void TFrmFormaPgto::ImgCartaoCreditoClick() { abrirMetodo(CtCredito); }
void TFrmFormaPgto::ImgDepositoClick() { abrirMetodo(Doc); }
void TFrmFormaPgto::ImgFinanciamentoClick() { abrirMetodo(Financiamento); }

void TFrmFormaPgto::abrirMetodo(Metodo m)
{
    // The savepoint is created by the first method opened and kept until done or desfazerMetodos
    // consumes it, so later dialogs in the same use add to the same savepoint.
    try {
        // Everything the dialogs write from here on can be taken back as a whole.
        if (!m_abertura)
            m_abertura = std::make_unique<kolvar::fb::Savepoint>(*DtmFinanceLink->Transacao);
        switch (m) {
        case Dinheiro: {
            TFrmDinheiro d(this);
            // The cash dialog starts from the amount shown, and the amount is read back from its
            // edit, so the last amount typed is taken whichever way the dialog closes.
            d.EdtValor->setText(LblDinheiro->text());
            kolvar::exibirModal(d);
            SetValorDinheiro(RetornarMoeda(d.EdtValor->text()));
            break;
        }
        case Cheque: {
            TFrmCheque d(this);
            // CodUnid must come before CodLcto because SetCodLcto loads the posting's cheques; if
            // it throws, control lands in the catch with the cheque amount unchanged.
            d.SetCodUnid(m_codUnid);
            d.SetCodLcto(m_codLcto);
            kolvar::exibirModal(d);
            SetValorCheque(d.Valor());
            break;
        }
        default: {
            std::unique_ptr<TFrmMovimento> d;
            if (m == CtDebito)
                d = std::make_unique<TFrmCartao_Debito>(this);
            else if (m == CtCredito)
                d = std::make_unique<TFrmCartao_Credito>(this);
            else if (m == Doc)
                d = std::make_unique<TFrmDeposito_banco>(this);
            else
                d = std::make_unique<TFrmFinanciamento>(this);
            // All three are set before the modal show because the dialog loads its rows on its
            // first show, here with type "E".
            d->SetCodLcto(m_codLcto);
            d->SetCodUnid(m_codUnid);
            d->SetTipo(QStringLiteral("E"));
            kolvar::exibirModal(*d);
            if (d->Carregado())
                setValor(m, d->Valor());
            break;
        }
        }
    } catch (const std::exception& e) {
        // Any std::exception from the savepoint or a dialog is shown with "lançamento" as its
        // subject, and the chooser stays open with the amounts already set.
        kolvar::mostrarErroDe(e, QStringLiteral("lançamento"));
    }
}

// F1 to F6 open the columns in order; any other key returns without accepting, so keyReleaseEvent
// passes it on to QDialog.
void TFrmFormaPgto::FormKeyUp(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1: ImgDinheiroClick(); break;
    case Qt::Key_F2: ImgChequeClick(); break;
    case Qt::Key_F3: ImgCartaoDebitoClick(); break;
    case Qt::Key_F4: ImgCartaoCreditoClick(); break;
    case Qt::Key_F5: ImgDepositoClick(); break;
    case Qt::Key_F6: ImgFinanciamentoClick(); break;
    default: return;
    }
    event->accept();
}

void TFrmFormaPgto::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeated releases of a held key are skipped, so holding F2 opens one dialog rather than
    // one per repeat.
    if (!event->isAutoRepeat())
        FormKeyUp(event);
    if (!event->isAccepted())
        QDialog::keyReleaseEvent(event);
}

void TFrmFormaPgto::BtnSalvarClick()
{
    using namespace kolvar::formaspgto;
    // conferirFormas judges the two totals; on any result other than Confere the clerk is warned
    // with its message and the chooser stays open with everything kept.
    const Conferencia c = conferirFormas(m_valorAReceber, m_valorRecebido);
    if (c != Conferencia::Confere) {
        kolvar::avisar(mensagem(c));
        return;
    }
    // m_salvo must be set before accept, because accept ends in done, which reads it.
    m_salvo = true;
    accept();
}

void TFrmFormaPgto::BtnCancelarClick()
{
    reject();
}

void TFrmFormaPgto::done(int result)
{
    if (m_salvo) {
        if (m_abertura) {
            try {
                // The savepoint is moved out before release, so m_abertura is null even if release
                // throws, and a later Encerrar or the destructor does not roll back rows already
                // kept.
                auto abertura = std::move(m_abertura);
                abertura->release();
            } catch (const std::exception& e) {
                kolvar::mostrarErroDe(e, QStringLiteral("lançamento"));
            }
        }
    } else {
        // Any close but a "Salvar" that checked is a cancel: nothing entered
        // here may reach a posting.
        for (int m = 0; m < kMetodos; ++m)
            setValor(Metodo(m), Currency());
        SetValorRecebido(Currency());
        m_codLcto = 0;
        // The rollback runs after the amounts are zeroed, so if it fails the amounts are still 0
        // and the error is shown rather than thrown.
        desfazerMetodos();
    }
    // QDialog::done runs last, so what the caller reads once the modal show returns already
    // reflects this close.
    QDialog::done(result);
}

void TFrmFormaPgto::desfazerMetodos() noexcept
{
    if (!m_abertura)
        return;
    try {
        // m_abertura is emptied before the rollback, so a rollback that throws is not tried again;
        // noexcept holds because every std::exception is caught and shown.
        auto abertura = std::move(m_abertura);
        abertura->rollback();
        // After a rollback each of the four finance datasets that is open is read again.
        for (kolvar::Query* q : {DtmFinanceLink->QCheque, DtmFinanceLink->QCartao, DtmFinanceLink->QDeposito,
                                 DtmFinanceLink->QFinanciamento})
            recarregar(q);
    } catch (const std::exception& e) {
        kolvar::mostrarErroDe(e, QStringLiteral("lançamento"));
    }
}
