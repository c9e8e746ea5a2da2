/*
 * Builds the fixed-size "Repasse" dialog, keeps its credit label in step with the radio buttons
 * and the side combo, keeps the repasse total as cash plus cheque, and on OK either refuses
 * through ConferirRepasse or stores the kind, side and both amounts and accepts. With "Troco" the
 * credit label shows the formatted credit of the chosen side, taken from the list SetValores
 * stored; with "Adiantamento" it shows zero. FormCreate clears every result, so Saida stays empty
 * unless BtnOkClick gets past the check. Nothing is written to any table; the caller reads the
 * getters after the modal run.
 */
#include "untsaida.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "formato.h"
#include "keypreview.h"
#include "message_service.h"
#include "regrassaida.h"
#include "untfuncoes.h"
#include "valoredit.h"
#include "widgets.h"


namespace {

// Zero as it is shown in the labels and edits, and the fallback when m_valores has no entry for
// the combo's index.
const QString kZero = QStringLiteral("0,00");

// A bold, right-aligned label that starts at "0,00"; used for both totals, whose text BtnOkClick
// parses back into amounts.
QLabel* valorDireita(QWidget* parent, const char* nome, QRect geometria)
{
    auto* l = new QLabel(kZero, parent);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(geometria);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kolvar::tela::negrito(l);
    return l;
}

}  // namespace

TFrmSaida::TFrmSaida(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmSaida"));
    setWindowTitle(QStringLiteral("Repasse"));
    criarControles();
    // Every key typed in the dialog reaches FormKeyPress, which hands it to enterComoTab, so Enter
    // moves along the tab order set in criarControles.
    new kolvar::KeyPreview(this, [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); });
    // Runs after criarControles because it sets RbtTroco and CmbRepasse, which must exist by then.
    FormCreate();
}

TFrmSaida::~TFrmSaida()
{
    FormDestroy();
}

void TFrmSaida::criarControles()
{
    using namespace kolvar::tela;
    // All geometry below is absolute pixels within this fixed 372x262 size.
    setFixedSize(372, 262);

    rotulo(this, QStringLiteral("Tipo:"), {12, 15}, "LblTipo");
    RbtTroco = new QRadioButton(QStringLiteral("Troco"), this);
    RbtTroco->setObjectName(QStringLiteral("RbtTroco"));
    RbtTroco->setGeometry(110, 12, 80, 22);
    RbtAdiantamento = new QRadioButton(QStringLiteral("Adiantamento"), this);
    RbtAdiantamento->setObjectName(QStringLiteral("RbtAdiantamento"));
    RbtAdiantamento->setGeometry(196, 12, 150, 22);

    rotulo(this, QStringLiteral("Repasse:"), {12, 47}, "LblRepasse");
    CmbRepasse = new QComboBox(this);
    CmbRepasse->setObjectName(QStringLiteral("CmbRepasse"));
    CmbRepasse->setGeometry(110, 42, 150, 26);
    // The item order matters: index 0 "CLIENTE" and 1 "LOJA" index m_valores (0 client, 1 shop),
    // BtnOkClick compares the text with "CLIENTE", and Destino takes its first letter.
    CmbRepasse->addItems({QStringLiteral("CLIENTE"), QStringLiteral("LOJA")});

    rotulo(this, QStringLiteral("Total Crédito a Repassar:"), {12, 82}, "LblCredito");
    LblTotalCredito = valorDireita(this, "LblTotalCredito", {230, 80, 128, 20});

    GbDinheiro = new QGroupBox(QStringLiteral("Dinheiro:"), this);
    GbDinheiro->setObjectName(QStringLiteral("GbDinheiro"));
    GbDinheiro->setGeometry(12, 110, 170, 76);
    rotulo(GbDinheiro, QStringLiteral("Valor Dinheiro:"), {10, 22}, "LblValorDinheiro");
    EdtDinheiro = edit(GbDinheiro, "EdtDinheiro", {10, 42, 150, 24}, 14);

    GbBanco = new QGroupBox(QStringLiteral("Cheque Próprio:"), this);
    GbBanco->setObjectName(QStringLiteral("GbBanco"));
    GbBanco->setGeometry(190, 110, 170, 76);
    rotulo(GbBanco, QStringLiteral("Valor Cheque Próprio:"), {10, 22}, "LblValorBanco");
    EdtBanco = edit(GbBanco, "EdtBanco", {10, 42, 150, 24}, 14);

    // Digits and the comma only; leaving reads the amount and shows it
    // formatted ("Valor inválido!" otherwise); a blank edit becomes "0,00"
    // and the total is left as it is.
    for (QLineEdit* e : {EdtDinheiro, EdtBanco}) {
        e->setText(kZero);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        kolvar::RegrasValor regras;
        regras.mensagem = QStringLiteral("Valor inválido!");
        regras.tipo = kolvar::MessageKind::Warning;
        regras.vazio = kolvar::RegrasValor::Vazio::ZeroFormatado;
        regras.aposValor = [this](QLineEdit*, Currency) { somarRepasse(); };
        kolvar::regrasDeValor(e, regras);
    }

    rotulo(this, QStringLiteral("Total Repasse:"), {12, 196}, "LblRepasseTotal");
    LblTotalRepasse = valorDireita(this, "LblTotalRepasse", {230, 194, 128, 20});

    BtnOk = botao(this, "BtnOk", QStringLiteral("OK"), {184, 224, 84, 28});
    BtnCancelar = botao(this, "BtnCancelar", QStringLiteral("Cancelar"), {276, 224, 84, 28});

    // Top-to-bottom order, which Enter also follows through enterComoTab.
    setTabOrder(RbtTroco, RbtAdiantamento);
    setTabOrder(RbtAdiantamento, CmbRepasse);
    setTabOrder(CmbRepasse, EdtDinheiro);
    setTabOrder(EdtDinheiro, EdtBanco);
    setTabOrder(EdtBanco, BtnOk);
    setTabOrder(BtnOk, BtnCancelar);

    connect(RbtTroco, &QRadioButton::clicked, this, [this] { RbtTrocoClick(); });
    connect(RbtAdiantamento, &QRadioButton::clicked, this, [this] { RbtAdiantamentoClick(); });
    // Fires only when the index actually changes, so picking the item already shown does not
    // refresh the credit label.
    connect(CmbRepasse, &QComboBox::currentIndexChanged, this, [this] { CmbRepasseChange(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
}

void TFrmSaida::FormCreate()
{
    // Resets every result, so a dialog closed without a confirmed OK leaves Saida empty.
    m_saida.clear();
    m_destino.clear();
    m_valorDinheiro = Currency();
    m_valorDOC = Currency();
    m_valores.clear();
    // setChecked does not emit clicked, so RbtTrocoClick does not run here, and the credit label
    // keeps "0,00" until the clerk clicks a radio button or changes the side.
    RbtTroco->setChecked(true);
    CmbRepasse->setCurrentIndex(0);
}

void TFrmSaida::FormDestroy()
{
    m_valores.clear();
}

void TFrmSaida::showEvent(QShowEvent* event)
{
    // Centred on the desktop.
    if (!m_centrado) {
        m_centrado = true;
        // With no primary screen the dialog stays where it is. Example: an available area centred
        // at (960,520) puts the 372x262 dialog's top-left corner at (774,389).
        if (QScreen* tela = QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        EdtDinheiro->setFocus();
    }
    QDialog::showEvent(event);
}

void TFrmSaida::SetValores(const QStringList& valores)
{
    // Only stores the list; the credit label is not refreshed until the next radio click or side
    // change.
    m_valores = valores;
}

void TFrmSaida::RbtTrocoClick()
{
    // value() with a default covers a short list: with a single entry and "LOJA" chosen, the label
    // shows "0,00".
    LblTotalCredito->setText(m_valores.value(CmbRepasse->currentIndex(), kZero));
}

void TFrmSaida::RbtAdiantamentoClick()
{
    LblTotalCredito->setText(kZero);
}

void TFrmSaida::CmbRepasseChange()
{
    // With "Troco" but no list, the label is left as it is, unlike RbtTrocoClick, which would
    // write "0,00".
    if (RbtTroco->isChecked() && !m_valores.isEmpty())
        LblTotalCredito->setText(m_valores.value(CmbRepasse->currentIndex(), kZero));
    else if (RbtAdiantamento->isChecked())
        LblTotalCredito->setText(kZero);
}

void TFrmSaida::EdtDinheiroKeyPress(QObject*, QChar& key)
{
    // The key is passed by reference, so CampoValor::filtrarTecla decides what reaches the edit.
    kolvar::CampoValor::filtrarTecla(key);
}

void TFrmSaida::EdtDinheiroExit(QObject* sender)
{
    // A sender that carries no CampoValor is ignored.
    if (kolvar::CampoValor* campo = kolvar::CampoValor::de(sender))
        campo->sair();
}

void TFrmSaida::somarRepasse()
{
    // Reads both edits' text, not the stored amounts: "100,00" in cash and "50,50" by cheque show
    // "150,50".
    LblTotalRepasse->setText(
        kolvar::formato::valor(RetornarMoeda(EdtDinheiro->text()) + RetornarMoeda(EdtBanco->text())));
}

void TFrmSaida::FormKeyPress(QObject*, QChar& key)
{
    kolvar::enterComoTab(this, key);
}

void TFrmSaida::BtnOkClick()
{
    const bool troco = RbtTroco->isChecked();
    // The check gets the displayed credit and total parsed back from the labels; a refusal carries
    // a message and the object name of the control to focus.
    if (const std::optional<kolvar::pagamentos::RecusaRepasse> recusa = kolvar::pagamentos::ConferirRepasse(
            troco, CmbRepasse->currentText() == QLatin1String("CLIENTE"), RetornarMoeda(LblTotalCredito->text()),
            RetornarMoeda(LblTotalRepasse->text()))) {
        kolvar::avisar(recusa->mensagem);
        // A name that matches no child only leaves the focus where it was.
        if (QWidget* campo = findChild<QWidget*>(recusa->campo))
            campo->setFocus();
        return;
    }
    // Stored only after the check passed; these four values are what the caller books.
    m_saida = troco ? QStringLiteral("T") : QStringLiteral("A");
    // "C" for "CLIENTE", "L" for "LOJA".
    m_destino = CmbRepasse->currentText().left(1);
    // Re-read from the edits' text at confirm time.
    m_valorDinheiro = RetornarMoeda(EdtDinheiro->text());
    m_valorDOC = RetornarMoeda(EdtBanco->text());
    accept();
}

void TFrmSaida::BtnCancelarClick()
{
    // m_saida stays empty, which is how the caller tells a cancel.
    reject();
}
