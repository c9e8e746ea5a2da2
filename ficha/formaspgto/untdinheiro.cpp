#include "untdinheiro.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "formato.h"

TFrmDinheiro::TFrmDinheiro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmDinheiro"));
    setWindowTitle(QStringLiteral("Dinheiro"));
    setFixedSize(260, 96);

    Label1 = new QLabel(QStringLiteral("Valor:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 14, 236, 18);
    EdtValor = new QLineEdit(QStringLiteral("0,00"), this);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    EdtValor->setGeometry(12, 32, 236, 24);
    EdtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setBuddy(EdtValor);

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(64, 62, 88, 28);
    BtnOk->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setGeometry(160, 62, 88, 28);
    BtnCancelar->setAutoDefault(false);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmDinheiro::BtnOkClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmDinheiro::BtnCancelarClick);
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
