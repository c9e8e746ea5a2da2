/*
 * Builds one dialog shared by the debit card, credit card, bank deposit and financing methods. A
 * DescricaoMovimento sets its titles, grid columns, combo and edit names and its optional
 * behaviours, and a Movimentos object owns the rows. The grid and the entry panel occupy the same
 * place: Adicionar and Alterar open the panel over the grid, OK writes the row through
 * Movimentos::gravar, and Cancelar in the panel drops it. Accounts and rows load on the first show
 * using the code, unit and type set before it, and done asks Movimentos to confirm or undo what
 * was written, then takes the net total as the dialog's value.
 */
#include "untmovimento.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "dataset/query.h"
#include "formato.h"
#include "fronteira.h"
#include "gradepaineis.h"
#include "keypreview.h"
#include "message_service.h"
#include "untfinancelink.h"
#include "valoredit.h"
#include "widgets.h"

using namespace kolvar::formaspgto;

namespace {

// Each grid row is a 520 by 42 pixel panel; the dialog's width and the entry panel's box both
// follow the grid built from these.
constexpr int kLarguraPainel = 520;
constexpr int kAlturaPainel = 42;

// What another workstation may be changing when a write meets its lock.
const QString kAssunto = QStringLiteral("lançamento");

// Runs f and reports a failure with kAssunto as its subject; callers treat false as the step not
// having happened and stop there.
bool protegido(const std::function<void()>& f)
{
    return kolvar::protegido(f, kAssunto);
}

// Converts the object name to Latin-1 for kolvar::tela::botao.
QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto, QRect geometria)
{
    return kolvar::tela::botao(pai, nome.toLatin1().constData(), texto, geometria);
}

// A label placed in a box of its own, its text aligned in it.
QLabel* rotulo(QWidget* pai, const QString& texto, QRect geometria, Qt::Alignment alinhamento = {})
{
    // kolvar::tela::rotulo places the label at a point; it is then given the whole box so that the
    // alignment acts within it, and an empty alignment keeps the label's default.
    QLabel* l = kolvar::tela::rotulo(pai, texto, geometria.topLeft());
    l->setGeometry(geometria);
    if (alinhamento)
        l->setAlignment(alinhamento);
    return l;
}

// An amount edit with its caption: digits and the comma only, checked and
// formatted when left.
QLineEdit* editValor(QWidget* pai, const QString& nome, const QString& texto, int x)
{
    // The caption goes at y 72 and the edit at y 88, both at x: the Valor edit sits at 12 and the
    // with-interest edit at 154, 142 pixels to the right.
    QLabel* l = kolvar::tela::rotulo(pai, texto, {x, 72});
    QLineEdit* e = kolvar::tela::edit(pai, nome.toLatin1().constData(), {x, 88, 130, 24}, 14);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(e);
    return e;
}

QString textoValor(const kolvar::Field& f)
{
    // A null field gives an empty edit rather than a formatted zero, so a row just added shows
    // blank amounts.
    return f.isNull() ? QString() : kolvar::formato::valor(f.asCurrency());
}

}  // namespace

// m_d and m_movimentos are both ready before criarControles runs in the body, and criarControles
// reads m_d throughout.
TFrmMovimento::TFrmMovimento(const DescricaoMovimento& descricao, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_d(descricao)
    , m_movimentos(std::make_unique<Movimentos>(*DtmFinanceLink, descricao))
{
    setObjectName(m_d.objeto);
    setWindowTitle(m_d.titulo);
    criarControles();
}

TFrmMovimento::~TFrmMovimento() = default;

void TFrmMovimento::criarControles()
{
    DBCtrlGrid1 = new kolvar::GradePaineis(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    std::vector<kolvar::GradePaineis::Campo> campos;
    // One grid field per description column: its caption sits at (x, 1) and its value box at (x,
    // 16), sized by the column's width.
    for (const ColunaPainel& c : m_d.colunas)
        campos.push_back({c.campo, c.titulo, QPoint(c.x, 1), QRect(c.x, 16, c.largura, 21), c.alinhamento});
    DBCtrlGrid1->setCampos(std::move(campos));
    DBCtrlGrid1->setPainel(kLarguraPainel, kAlturaPainel, 7);
    DBCtrlGrid1->move(8, 8);

    // Everything below follows the grid: largura = grid width + 16, the totals row starts 8 below
    // the grid, the with-interest total ends 8 from the right edge (xJuros = largura - 128), and
    // the net total moves 126 to its left only when the with-interest total is shown.
    const int largura = DBCtrlGrid1->width() + 16;
    const int y = DBCtrlGrid1->geometry().bottom() + 8;
    const int xJuros = largura - 8 - 120;
    const int xTotal = m_d.mostraTotalComJuros ? xJuros - 126 : xJuros;
    rotulo(this, QStringLiteral("Valor Total:"), {xTotal - 104, y + 18, 100, 22}, Qt::AlignRight | Qt::AlignVCenter);
    rotulo(this, QStringLiteral("Total Líquido"), {xTotal, y, 120, 16}, Qt::AlignRight | Qt::AlignVCenter);
    LblTotal = rotulo(this, QStringLiteral("0,00"), {xTotal, y + 18, 120, 22}, Qt::AlignRight | Qt::AlignVCenter);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    auto* tituloJuros = rotulo(this, QStringLiteral("Total Com Juros"), {xJuros, y, 120, 16},
                               Qt::AlignRight | Qt::AlignVCenter);
    LblJuros = rotulo(this, QStringLiteral("0,00"), {xJuros, y + 18, 120, 22}, Qt::AlignRight | Qt::AlignVCenter);
    LblJuros->setObjectName(QStringLiteral("LblJuros"));
    tituloJuros->setVisible(m_d.mostraTotalComJuros);
    LblJuros->setVisible(m_d.mostraTotalComJuros);
    kolvar::tela::negrito(LblTotal);
    kolvar::tela::negrito(LblJuros);

    // The buttons sit 50 below the totals row; Salvar and Cancelar end 8 from the right edge, 100
    // apart, and the dialog ends 38 below the buttons' top.
    const int yBaixo = y + 50;
    BtnAdicionar = botao(this, QStringLiteral("BtnAdicionar"), QStringLiteral("Adicionar"), {8, yBaixo, 90, 28});
    BtnAlterar = botao(this, QStringLiteral("BtnAlterar"), QStringLiteral("Alterar"), {102, yBaixo, 90, 28});
    BtnExcluir = botao(this, QStringLiteral("BtnExcluir"), QStringLiteral("Excluir"), {196, yBaixo, 90, 28});
    BtnSalvar = botao(this, QStringLiteral("BtnSalvar"), QStringLiteral("&Salvar"),
                      {largura - 8 - 190, yBaixo, 90, 28});
    BtnCancelar = botao(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"),
                        {largura - 8 - 90, yBaixo, 90, 28});
    setFixedSize(largura, yBaixo + 38);

    // The entry panel lies over the list while a row is typed.
    PnEntrada = new QGroupBox(m_d.tituloPainel, this);
    PnEntrada->setObjectName(m_d.nomePainel);
    // The panel has the grid's geometry and a filled background, so while it is shown it covers
    // the rows behind it.
    PnEntrada->setGeometry(DBCtrlGrid1->geometry());
    PnEntrada->setAutoFillBackground(true);
    auto* rotuloConta = rotulo(PnEntrada, m_d.rotuloConta, {12, 22, 300, 16});
    CbBanco = new QComboBox(PnEntrada);
    CbBanco->setObjectName(m_d.nomeCombo);
    CbBanco->setGeometry(12, 38, DBCtrlGrid1->width() - 24, 24);
    rotuloConta->setBuddy(CbBanco);
    DBEdit9 = editValor(PnEntrada, m_d.editValor, QStringLiteral("Valor"), 12);
    // DBEdit1 exists only when the description names a with-interest field; every later use checks
    // it for null.
    if (!m_d.campoComJuros.isEmpty())
        DBEdit1 = editValor(PnEntrada, m_d.editComJuros, QStringLiteral("Valor com Juros"), 154);
    BtnOk = botao(PnEntrada, QStringLiteral("BtnOk"), QStringLiteral("OK"),
                  {DBCtrlGrid1->width() - 12 - 186, 124, 90, 28});
    BtnCancel = botao(PnEntrada, QStringLiteral("BtnCancel"), QStringLiteral("Cancelar"),
                      {DBCtrlGrid1->width() - 12 - 90, 124, 90, 28});
    PnEntrada->hide();

    // Tab runs from the combo to Valor, then to Valor com Juros when present, then to OK and
    // Cancelar.
    setTabOrder(CbBanco, DBEdit9);
    QWidget* anterior = DBEdit9;
    if (DBEdit1) {
        setTabOrder(DBEdit9, DBEdit1);
        anterior = DBEdit1;
    }
    setTabOrder(anterior, BtnOk);
    setTabOrder(BtnOk, BtnCancel);

    // The filter lets eventFilter notice the combo being left and run CbBancoExit.
    CbBanco->installEventFilter(this);
    kolvar::RegrasValor regras;
    // Leaving Valor triggers DBEdit9Exit only when the description asks for it and the
    // with-interest edit exists.
    if (m_d.comJurosDoValor && DBEdit1)
        regras.aposValor = [this](QLineEdit*, Currency) { DBEdit9Exit(); };
    kolvar::regrasDeValor(DBEdit9, regras);
    if (DBEdit1)
        kolvar::regrasDeValor(DBEdit1);
    if (m_d.enterComoTab)
        kolvar::instalarEnterComoTab(this);

    connect(BtnAdicionar, &QPushButton::clicked, this, &TFrmMovimento::BtnAdicionarClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmMovimento::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmMovimento::BtnExcluirClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmMovimento::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmMovimento::BtnCancelClick);
    connect(BtnSalvar, &QPushButton::clicked, this, &TFrmMovimento::BtnSalvarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmMovimento::BtnCancelarClick);
}

void TFrmMovimento::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only; showing the same dialog again does not reload it.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFrmMovimento::FormShow()
{
    // Everything loads inside one protegido call: if the accounts or rows fail to load,
    // m_carregado is false and done later skips confirming or undoing.
    m_carregado = protegido([this] {
        m_contas = m_movimentos->lerContas();
        CbBanco->clear();
        for (const Conta& c : m_contas)
            CbBanco->addItem(c.descricao);
        // No account is preselected, and OK refuses until one is chosen.
        CbBanco->setCurrentIndex(-1);
        // m_codLcto, m_codUnid and m_tipo are used here, so they must be set before the first
        // show.
        m_movimentos->carregar(m_codLcto, m_codUnid, m_tipo);
        DBCtrlGrid1->setDataSet(&m_movimentos->dados());
        mostrarTotais();
        // The value starts as the loaded net total, so a dialog closed without changes returns
        // what was already there.
        m_valor = m_movimentos->totais().liquido;
    });
    // Without its rows the dialog has nothing to show or change. Closed once
    // the show is over (a modal show has not started its loop yet).
    if (!m_carregado)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void TFrmMovimento::mostrarTotais()
{
    const Totais t = m_movimentos->totais();
    LblTotal->setText(kolvar::formato::valor(t.liquido));
    LblJuros->setText(kolvar::formato::valor(t.comJuros));
}

// Returns the index of the account whose code matches, in the order the combo was filled; -1
// leaves the combo empty when the row's account is not in the list.
int TFrmMovimento::itemDaConta(const QString& conta) const
{
    for (size_t i = 0; i < m_contas.size(); ++i) {
        if (m_contas[i].codigo == conta)
            return int(i);
    }
    return -1;
}

void TFrmMovimento::mostrarEntrada()
{
    // Fills the edits from the current row, then disables the grid and every button outside the
    // panel except Cancelar, so the list cannot move and nothing is saved while a row is being
    // typed.
    kolvar::Query& q = m_movimentos->dados();
    DBEdit9->setText(textoValor(q.fieldByName(m_d.campoValor)));
    if (DBEdit1)
        DBEdit1->setText(textoValor(q.fieldByName(m_d.campoComJuros)));
    for (QWidget* w : {static_cast<QWidget*>(DBCtrlGrid1), static_cast<QWidget*>(BtnAdicionar),
                       static_cast<QWidget*>(BtnAlterar), static_cast<QWidget*>(BtnExcluir),
                       static_cast<QWidget*>(BtnSalvar)})
        w->setEnabled(false);
    PnEntrada->show();
    PnEntrada->raise();
    CbBanco->setFocus();
}

void TFrmMovimento::esconderEntrada()
{
    PnEntrada->hide();
    for (QWidget* w : {static_cast<QWidget*>(DBCtrlGrid1), static_cast<QWidget*>(BtnAdicionar),
                       static_cast<QWidget*>(BtnAlterar), static_cast<QWidget*>(BtnExcluir),
                       static_cast<QWidget*>(BtnSalvar)})
        w->setEnabled(true);
    // Undoes mostrarEntrada and gives the focus back to the grid.
    DBCtrlGrid1->setFocus();
}

void TFrmMovimento::BtnAdicionarClick()
{
    // The combo is cleared before the new row is started; if adicionar fails, the panel never
    // opens.
    protegido([this] {
        CbBanco->setCurrentIndex(-1);
        m_movimentos->adicionar();
        mostrarEntrada();
    });
}

void TFrmMovimento::BtnAlterarClick()
{
    protegido([this] {
        // Nothing opens when alterar returns false; otherwise the combo shows the row's account,
        // or no account when itemDaConta returns -1.
        if (!m_movimentos->alterar())
            return;
        CbBanco->setCurrentIndex(itemDaConta(m_movimentos->contaAtual()));
        mostrarEntrada();
    });
}

void TFrmMovimento::CbBancoExit()
{
    const int i = CbBanco->currentIndex();
    // The account is written into the row at once only when the description asks for it, an
    // account is chosen and the row is being edited; otherwise OK writes it.
    if (m_d.contaAoSairDoCombo && i >= 0 && m_movimentos->dados().isEditing())
        protegido([&] { m_movimentos->definirConta(m_contas[size_t(i)].codigo); });
}

void TFrmMovimento::DBEdit9Exit()
{
    // For example, Valor 150,00 with Valor com Juros empty fills that edit with 150,00; if it
    // already held 160,00, it is left alone.
    if (m_d.comJurosDoValor && DBEdit1 && DBEdit1->text().trimmed().isEmpty())
        DBEdit1->setText(DBEdit9->text());
}

void TFrmMovimento::BtnOkClick()
{
    // An account must be chosen first; without one the clerk is warned and sent back to the combo.
    const int i = CbBanco->currentIndex();
    if (i < 0) {
        kolvar::avisar(m_d.semConta);
        CbBanco->setFocus();
        return;
    }
    // lerMovimento returns either a Recusa or the values; DBEdit1's text is passed only when that
    // edit exists, together with the object names so that a refusal can name the field.
    const auto lido = lerMovimento(DBEdit9->text(), m_d.editValor,
                                   DBEdit1 ? std::optional<QString>(DBEdit1->text()) : std::nullopt,
                                   m_d.editComJuros);
    if (const auto* recusa = std::get_if<Recusa>(&lido)) {
        kolvar::avisar(recusa->mensagem);
        // The refused field is found among the panel's children by its object name and focused,
        // and the typed text stays.
        if (auto* campo = PnEntrada->findChild<QWidget*>(recusa->campo))
            campo->setFocus();
        return;
    }
    // If gravar fails, the panel stays open with what was typed; the totals are redrawn and the
    // panel closed only after a successful write.
    if (!protegido([&] { m_movimentos->gravar(m_contas[size_t(i)].codigo, std::get<ValoresMovimento>(lido)); }))
        return;
    mostrarTotais();
    esconderEntrada();
}

void TFrmMovimento::BtnCancelClick()
{
    // The row being typed is dropped before the panel hides.
    m_movimentos->cancelarEntrada();
    esconderEntrada();
}

void TFrmMovimento::BtnExcluirClick()
{
    kolvar::Query& q = m_movimentos->dados();
    // Nothing happens when no rows are loaded or none are left; otherwise the clerk must confirm.
    if (!q.active() || q.isEmpty())
        return;
    if (!kolvar::perguntar(QStringLiteral("Confirma a exclusão?")))
        return;
    protegido([this] { m_movimentos->excluir(); });
    // The totals are redrawn whether or not excluir succeeded.
    mostrarTotais();
}

void TFrmMovimento::BtnSalvarClick()
{
    // m_salvo must be set before accept, because accept ends in done, which confirms only when it
    // is set.
    m_salvo = true;
    accept();
}

void TFrmMovimento::BtnCancelarClick()
{
    reject();
}

void TFrmMovimento::done(int result)
{
    // Only a dialog whose rows loaded confirms or undoes; after a failed load the close passes
    // through here with nothing to do.
    if (m_carregado) {
        protegido([this] {
            if (m_salvo)
                m_movimentos->confirmarAbertura();
            else
                m_movimentos->desfazerAbertura();
        });
        // Whatever happened above, what is returned is what the rows add up to.
        m_valor = m_movimentos->totais().liquido;
        mostrarTotais();
    }
    QDialog::done(result);
}

void TFrmMovimento::keyPressEvent(QKeyEvent* event)
{
    // The first Esc leaves the entry panel and drops the row; a second Esc closes the dialog as
    // Cancelar does, undoing what was written. The event is accepted and QDialog's handler is
    // skipped, so Esc is not handled twice.
    if (event->key() == Qt::Key_Escape) {
        if (PnEntrada->isVisible())
            BtnCancelClick();
        else
            BtnCancelarClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmMovimento::eventFilter(QObject* watched, QEvent* event)
{
    // Runs CbBancoExit when the combo is left while the panel is shown, and still passes the event
    // on, so nothing is consumed.
    if (watched == CbBanco && kolvar::saidaDoCampo(event) && PnEntrada->isVisible())
        CbBancoExit();
    return QDialog::eventFilter(watched, event);
}

// Each method differs only in the description it passes; these classes add no behaviour.
TFrmCartao_Debito::TFrmCartao_Debito(QWidget* parent) : TFrmMovimento(cartaoDebito(), parent) {}
TFrmCartao_Credito::TFrmCartao_Credito(QWidget* parent) : TFrmMovimento(cartaoCredito(), parent) {}
TFrmDeposito_banco::TFrmDeposito_banco(QWidget* parent) : TFrmMovimento(depositoBanco(), parent) {}
TFrmFinanciamento::TFrmFinanciamento(QWidget* parent) : TFrmMovimento(financiamento(), parent) {}
