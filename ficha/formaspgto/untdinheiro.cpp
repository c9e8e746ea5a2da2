#include "untdinheiro.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "formato.h"
#include "valoredit.h"
#include "widgets.h"

TFrmDinheiro::TFrmDinheiro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    using namespace kolvar::tela;
    setObjectName(QStringLiteral("FrmDinheiro"));
    setWindowTitle(QStringLiteral("Dinheiro"));
    setFixedSize(260, 96);

    Label1 = rotulo(this, QStringLiteral("Valor:"), {12, 12}, "Label1");
    EdtValor = edit(this, "EdtValor", {12, 32, 236, 24}, 14);
    EdtValor->setText(QStringLiteral("0,00"));
    EdtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setBuddy(EdtValor);

    // Digits and the comma only; entering leaves the digits ready for typing;
    // leaving reads what is there (an empty edit is 0, an unreadable text
    // reads as 0 too) and shows it formatted.
    kolvar::RegrasValor regras;
    regras.mensagem.clear();
    regras.vazio = kolvar::RegrasValor::Vazio::Zero;
    regras.limparAoEntrar = true;
    regras.aposValor = [this](QLineEdit*, Currency v) { SetValor(v); };
    kolvar::regrasDeValor(EdtValor, regras);

    BtnOk = botao(this, "BtnOk", QStringLiteral("OK"), {64, 62, 88, 28});
    BtnOk->setDefault(true);  // Enter confirms
    BtnCancelar = botao(this, "BtnCancelar", QStringLiteral("Cancelar"), {160, 62, 88, 28});
    connect(BtnOk, &QPushButton::clicked, this, &TFrmDinheiro::BtnOkClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmDinheiro::BtnCancelarClick);
    EdtValor->setFocus();  // the field the clerk types in when the dialog comes up
}

TFrmDinheiro::~TFrmDinheiro() = default;

void TFrmDinheiro::SetValor(Currency v)
{
    m_valor = v;
    EdtValor->setText(kolvar::formato::valor(v));
}

void TFrmDinheiro::BtnOkClick()
{
    accept();
}

void TFrmDinheiro::BtnCancelarClick()
{
    reject();
}
