/*
 * Dialog that lists one posting's cheques in a panel grid and lays an entry panel over the grid
 * while a cheque is added or changed. The rows, the total and the opening belong to a Cheques
 * service: SetCodLcto loads them, the buttons put the current row into insert or edit mode, regras
 * turns the panel texts into values or a refusal, and the service writes them. The bank combo is
 * checked on leaving it and again on OK. Every close goes through done, which keeps the opening
 * after Salvar and undoes it otherwise, then reads the total back.
 */
#include "untcheque.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "cheques.h"
#include "dataset/query.h"
#include "formato.h"
#include "fronteira.h"
#include "gradepaineis.h"
#include "keypreview.h"
#include "message_service.h"
#include "texto.h"
#include "untfinancelink.h"
#include "valoredit.h"
#include "widgets.h"

using namespace kolvar::formaspgto;
using kolvar::tela::botao;

namespace {

// What another workstation may be changing when a write meets its lock.
const QString kAssunto = QStringLiteral("lançamento");

bool protegido(const std::function<void()>& f)
{
    // The subject is passed along so a lock on a write is reported as one on a posting.
    return kolvar::protegido(f, kAssunto);
}

constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;

// A caption above a value box, as in the cheque list's panels.
kolvar::GradePaineis::Campo coluna(const char* campo, const char* titulo, int x, int y, int largura,
                                   Qt::Alignment alinhamento = kEsquerda)
{
    // The value box sits 15 pixels under its caption and is 21 high; a caption at y 40 puts the
    // box at y 55.
    return {QLatin1String(campo), QString::fromUtf8(titulo), QPoint(x, y), QRect(x, y + 15, largura, 21),
            alinhamento};
}

// An upper-case edit of at most `maximo` characters (its column's length)
// with its caption above it.
QLineEdit* edit(QWidget* pai, const char* nome, const char* rotulo, int x, int y, int largura, int maximo)
{
    // The label sits at y and the edit 16 below it; making the edit the label's buddy sends the
    // label's mnemonic to it.
    QLabel* l = kolvar::tela::rotulo(pai, QString::fromUtf8(rotulo), {x, y});
    QLineEdit* e = kolvar::tela::edit(pai, nome, {x, y + 16, largura, 24}, maximo, kolvar::tela::Maiusculas);
    l->setBuddy(e);
    return e;
}

QString textoData(const kolvar::Field& f)
{
    // A null date shows as an empty edit, which lerCheque reads back as no date.
    return f.isNull() ? QString() : kolvar::formato::data(f.asDate());
}

}  // namespace

TFrmCheque::TFrmCheque(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_cheques(std::make_unique<Cheques>(*DtmFinanceLink))
{
    setObjectName(QStringLiteral("FrmCheque"));
    setWindowTitle(QStringLiteral("Cheque"));
    criarControles();
}

TFrmCheque::~TFrmCheque() = default;

void TFrmCheque::criarControles()
{
    DBCtrlGrid1 = new kolvar::GradePaineis(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setCampos({
        coluna("FCHBANCO_NOME", "Banco", 6, 2, 212),
        coluna("FCHAGENCIA", "Agência", 224, 2, 64),
        coluna("FCHCONTACORR", "Ct.Corrente", 294, 2, 110),
        coluna("FCHDATA_CONTA", "Dt. Ct.Corrente", 410, 2, 110),
        coluna("FCHCHEQUE_NRO", "Cheque Nº", 526, 2, 108),
        coluna("FCHDATA", "Data", 6, 40, 90),
        coluna("FCHDATA_BOM", "Data Pré", 102, 40, 90),
        coluna("FCHVALOR", "Valor", 198, 40, 100, Qt::AlignCenter),
        coluna("FCHEMITENTE_CPFCNPJ", "Emitente CPF/CNPJ", 304, 40, 130),
        coluna("FCHEMITENTE_NOME", "Emitente Nome", 440, 40, 194),
    });
    DBCtrlGrid1->setPainel(640, 80, 5);
    DBCtrlGrid1->move(8, 8);

    // The dialog is the grid plus an 8-pixel margin on each side; the right-hand controls are
    // placed from that width, e.g. Cancelar starts 8 + 96 pixels from the right edge.
    const int largura = DBCtrlGrid1->width() + 16;
    const int y = DBCtrlGrid1->geometry().bottom() + 10;
    BtnAdicionar = botao(this, "BtnAdicionar", QStringLiteral("Adicionar"), {8, y, 96, 28});
    BtnAlterar = botao(this, "BtnAlterar", QStringLiteral("Alterar"), {110, y, 96, 28});
    BtnExcluir = botao(this, "BtnExcluir", QStringLiteral("Excluir"), {212, y, 96, 28});
    kolvar::tela::rotulo(this, QStringLiteral("Valor Total:"), {largura - 8 - 250, y + 7});
    LblTotal = kolvar::tela::rotulo(this, QStringLiteral("0,00"), {0, 0}, "LblTotal", true);
    LblTotal->setGeometry(largura - 8 - 150, y + 4, 150, 22);
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const int yBaixo = y + 40;
    BtnSalvar = botao(this, "BtnSalvar", QStringLiteral("&Salvar"), {largura - 8 - 200, yBaixo, 96, 28});
    BtnCancelar = botao(this, "BtnCancelar", QStringLiteral("Cancelar"), {largura - 8 - 96, yBaixo, 96, 28});
    setFixedSize(largura, yBaixo + 38);

    // The entry panel lies over the list while a cheque is typed.
    PnCheque = new QGroupBox(QStringLiteral("Cheque"), this);
    PnCheque->setObjectName(QStringLiteral("PnCheque"));
    // The panel takes the grid's exact rectangle and fills its background, so it hides the list
    // completely while shown.
    PnCheque->setGeometry(DBCtrlGrid1->geometry());
    PnCheque->setAutoFillBackground(true);
    QLabel* rotuloBanco = kolvar::tela::rotulo(PnCheque, QStringLiteral("Banco"), {12, 24});
    CbBanco = new QComboBox(PnCheque);
    CbBanco->setObjectName(QStringLiteral("CbBanco"));
    CbBanco->setEditable(true);
    CbBanco->setInsertPolicy(QComboBox::NoInsert);
    CbBanco->setGeometry(12, 40, 250, 24);
    CbBanco->lineEdit()->setValidator(new kolvar::TextoValidator(true, CbBanco));
    rotuloBanco->setBuddy(CbBanco);
    DBEdit1 = edit(PnCheque, "DBEdit1", "Agência", 270, 24, 80, 6);
    DBEdit2 = edit(PnCheque, "DBEdit2", "Ct.Corrente", 358, 24, 130, 12);
    DBEdit3 = edit(PnCheque, "DBEdit3", "Dt. Ct.Corrente", 496, 24, 120, 10);
    DBEdit4 = edit(PnCheque, "DBEdit4", "Cheque Nº", 12, 74, 120, 10);
    DBEdit5 = edit(PnCheque, "DBEdit5", "Emitente CPF/CNPJ", 140, 74, 150, 14);
    DBEdit6 = edit(PnCheque, "DBEdit6", "Emitente Nome", 298, 74, 318, 40);
    DBEdit7 = edit(PnCheque, "DBEdit7", "Data", 12, 124, 110, 10);
    DBEdit8 = edit(PnCheque, "DBEdit8", "Data Pré", 130, 124, 110, 10);
    DBEdit9 = edit(PnCheque, "DBEdit9", "Valor", 248, 124, 120, 14);
    DBEdit9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kolvar::regrasDeValor(DBEdit9);
    BtnOk = botao(PnCheque, "BtnOk", QStringLiteral("OK"), {420, 138, 96, 28});
    BtnCancel = botao(PnCheque, "BtnCancel", QStringLiteral("Cancelar"), {522, 138, 96, 28});
    PnCheque->hide();

    QWidget* ordem[] = {CbBanco, DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6,
                        DBEdit7, DBEdit8, DBEdit9, BtnOk, BtnCancel};
    // Each widget is linked to the next, from the bank combo through the nine edits to OK and
    // Cancelar.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // The combo is watched so the bank is checked on leaving it; the two dates are watched for the
    // typing aid.
    CbBanco->installEventFilter(this);
    for (QLineEdit* e : {DBEdit3, DBEdit7})
        e->installEventFilter(this);
    kolvar::instalarEnterComoTab(this);

    connect(BtnAdicionar, &QPushButton::clicked, this, &TFrmCheque::BtnAdicionarClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmCheque::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmCheque::BtnExcluirClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmCheque::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmCheque::BtnCancelClick);
    connect(BtnSalvar, &QPushButton::clicked, this, &TFrmCheque::BtnSalvarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmCheque::BtnCancelarClick);
}

// m_codUnid must already hold the unit, since it is passed to carregar here; m_valor starts as the
// loaded rows' total.
void TFrmCheque::SetCodLcto(int n)
{
    m_codLcto = n;
    m_cheques->carregar(m_codLcto, m_codUnid);
    DBCtrlGrid1->setDataSet(&m_cheques->dados());
    mostrarTotal();
    m_valor = m_cheques->total();
}

void TFrmCheque::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The banks are loaded on the first show only, so showing the dialog again does not reload
    // them.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFrmCheque::FormShow()
{
    protegido([this] {
        m_bancos = m_cheques->lerBancos();
        CbBanco->clear();
        CbBanco->addItems(m_bancos.nomes);
        // Index -1 leaves the combo blank until a cheque is added or changed.
        CbBanco->setCurrentIndex(-1);
    });
}

void TFrmCheque::mostrarTotal()
{
    LblTotal->setText(kolvar::formato::valor(m_cheques->total()));
}

void TFrmCheque::mostrarEntrada(QWidget* foco)
{
    // The edits are filled from the current row, which adicionar or alterar has just put in insert
    // or edit mode.
    preencherEntrada();
    // The list and its buttons are disabled so nothing moves the current row, and Salvar so the
    // dialog cannot be saved, while a cheque is typed.
    for (QWidget* w : {static_cast<QWidget*>(DBCtrlGrid1), static_cast<QWidget*>(BtnAdicionar),
                       static_cast<QWidget*>(BtnAlterar), static_cast<QWidget*>(BtnExcluir),
                       static_cast<QWidget*>(BtnSalvar)})
        w->setEnabled(false);
    PnCheque->show();
    PnCheque->raise();
    foco->setFocus();
}

void TFrmCheque::esconderEntrada()
{
    PnCheque->hide();
    for (QWidget* w : {static_cast<QWidget*>(DBCtrlGrid1), static_cast<QWidget*>(BtnAdicionar),
                       static_cast<QWidget*>(BtnAlterar), static_cast<QWidget*>(BtnExcluir),
                       static_cast<QWidget*>(BtnSalvar)})
        w->setEnabled(true);
    DBCtrlGrid1->setFocus();
}

void TFrmCheque::preencherEntrada()
{
    kolvar::Query& q = m_cheques->dados();
    auto campo = [&q](const char* nome) { return q.fieldByName(QLatin1String(nome)); };
    DBEdit1->setText(campo("FCHAGENCIA").asString());
    DBEdit2->setText(campo("FCHCONTACORR").asString());
    DBEdit3->setText(textoData(campo("FCHDATA_CONTA")));
    // Null number and amount show as empty edits, not as 0.
    DBEdit4->setText(campo("FCHCHEQUE_NRO").isNull() ? QString() : campo("FCHCHEQUE_NRO").asString());
    DBEdit5->setText(campo("FCHEMITENTE_CPFCNPJ").asString());
    DBEdit6->setText(campo("FCHEMITENTE_NOME").asString());
    DBEdit7->setText(textoData(campo("FCHDATA")));
    DBEdit8->setText(textoData(campo("FCHDATA_BOM")));
    DBEdit9->setText(campo("FCHVALOR").isNull() ? QString() : kolvar::formato::valor(campo("FCHVALOR").asCurrency()));
}

TextosCheque TFrmCheque::textosDaEntrada() const
{
    return {DBEdit1->text(), DBEdit2->text(), DBEdit3->text(), DBEdit4->text(), DBEdit5->text(),
            DBEdit6->text(), DBEdit7->text(), DBEdit8->text(), DBEdit9->text()};
}

void TFrmCheque::BtnAdicionarClick()
{
    protegido([this] {
        // The combo is cleared before the new row is made, so the bank of the cheque viewed before
        // does not show.
        CbBanco->setCurrentIndex(-1);
        CbBanco->clearEditText();
        m_cheques->adicionar();
        mostrarEntrada(DBEdit9);
    });
}

void TFrmCheque::BtnAlterarClick()
{
    protegido([this] {
        // With no current row nothing happens and the panel stays closed.
        if (!m_cheques->alterar())
            return;
        const kolvar::Field banco = m_cheques->dados().fieldByName(QStringLiteral("FCHBANCO"));
        // A bank code that is not in the loaded lists also gives index -1, and the leftover text
        // is cleared.
        CbBanco->setCurrentIndex(banco.isNull() ? -1 : int(m_bancos.codigos.indexOf(banco.asString())));
        if (CbBanco->currentIndex() < 0)
            CbBanco->clearEditText();
        mostrarEntrada(CbBanco);
    });
}

bool TFrmCheque::CbBancoExit()
{
    const QString texto = CbBanco->currentText().trimmed();
    // A blank combo is accepted and leaves the row's bank untouched.
    if (texto.isEmpty())
        return true;
    const int i = localizarBanco(m_bancos, texto);
    if (i < 0) {
        // Shown as it is written, not upper-cased as typing is.
        QLineEdit* edicao = CbBanco->lineEdit();
        const QValidator* maiusculas = edicao->validator();
        edicao->setValidator(nullptr);
        edicao->setText(kBancoInvalido);
        edicao->setValidator(maiusculas);
        // Deferred until the focus change that triggered the check is finished; skipped if the
        // panel has closed meanwhile.
        QTimer::singleShot(0, CbBanco, [this] {
            if (PnCheque->isVisible())
                CbBanco->setFocus();
        });
        return false;
    }
    CbBanco->setCurrentIndex(i);
    // The code is written only while the row is in insert or edit mode, not after a cancel.
    if (m_cheques->dados().isEditing())
        m_cheques->definirBanco(m_bancos.codigos.at(i).toInt());
    return true;
}

void TFrmCheque::BtnOkClick()
{
    // A bank the lists do not name stops OK before the panel is read.
    if (!CbBancoExit())
        return;
    const auto lido = lerCheque(textosDaEntrada());
    if (const auto* recusa = std::get_if<Recusa>(&lido)) {
        kolvar::avisar(recusa->mensagem);
        // The refusal names an edit by object name, so the edits' names must match those used in
        // regras.
        if (auto* campo = PnCheque->findChild<QWidget*>(recusa->campo))
            campo->setFocus();
        return;
    }
    // If writing fails the error is shown and the panel stays open on the row being entered.
    if (!protegido([&] { m_cheques->gravar(std::get<ValoresCheque>(lido)); }))
        return;
    mostrarTotal();
    esconderEntrada();
}

void TFrmCheque::BtnCancelClick()
{
    m_cheques->cancelarEntrada();
    esconderEntrada();
}

void TFrmCheque::BtnExcluirClick()
{
    kolvar::Query& q = m_cheques->dados();
    if (!q.active() || q.isEmpty())
        return;
    // The deletion needs the clerk's yes; the total is shown again whether or not it succeeded.
    if (!kolvar::perguntar(QStringLiteral("Confirma a exclusão?")))
        return;
    protegido([this] { m_cheques->excluir(); });
    mostrarTotal();
}

void TFrmCheque::BtnSalvarClick()
{
    // The flag is what done reads to keep the opening; every other way out undoes it.
    m_salvo = true;
    accept();
}

void TFrmCheque::BtnCancelarClick()
{
    reject();
}

void TFrmCheque::done(int result)
{
    // Salvar, Cancelar, Esc and the window's close button all end here, so the opening is always
    // kept or undone once the dialog closes.
    protegido([this] {
        if (m_salvo)
            m_cheques->confirmarAbertura();
        else
            m_cheques->desfazerAbertura();
    });
    // Whatever happened above, what is returned is what the rows add up to.
    m_valor = m_cheques->total();
    mostrarTotal();
    QDialog::done(result);
}

void TFrmCheque::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves the entry panel when it is open, the dialog otherwise.
    if (event->key() == Qt::Key_Escape && PnCheque->isVisible()) {
        // Cancels the row being entered and hides the panel, leaving the dialog open.
        BtnCancelClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmCheque::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CbBanco && kolvar::saidaDoCampo(event) && PnCheque->isVisible()) {
        CbBancoExit();
        // Returning false lets the combo still get its focus-out event.
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if ((edit == DBEdit3 || edit == DBEdit7) && event->type() == QEvent::KeyPress) {
        // Only digits and backspace make the text of these two dates.
        auto* tecla = static_cast<QKeyEvent*>(event);
        const QString t = tecla->text();
        // Returning true drops the key; keys with empty or non-printable text, such as arrows and
        // backspace, still reach the edit.
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
            return true;
    }
    if ((edit == DBEdit3 || edit == DBEdit7) && event->type() == QEvent::KeyRelease) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Backspace is left out so a "/" just deleted is not put back; with 1, 2, 0, 5 typed the
        // text becomes "12/" and then "12/05/", with the cursor moved to the end.
        if (tecla->key() != Qt::Key_Backspace && !tecla->text().isEmpty()) {
            const QString novo = ajudaData(edit->text());
            if (novo != edit->text()) {
                edit->setText(novo);
                edit->setCursorPosition(int(novo.size()));
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
