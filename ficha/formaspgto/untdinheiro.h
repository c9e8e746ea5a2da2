#pragma once
// TFrmDinheiro: the cash amount of a receipt. It writes nothing anywhere; the
// receipt books cash on "1.01.01".
//
// How the chooser uses it:
//   TFrmDinheiro d;
//   d.EdtValor->setText(<the cash amount the chooser shows>);
//   <show it modally>
//   cash := RetornarMoeda(d.EdtValor->text())
// Whatever way it was closed ("OK", "Cancelar", Esc, the window's close
// button), EdtValor holds the amount last typed or confirmed there, so
// reopening it starts from that amount.
#include <QDialog>

#include "currency.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmDinheiro : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDinheiro(QWidget* parent = nullptr);
    ~TFrmDinheiro() override;

    Currency Valor() const { return m_valor; }
    // Valor := v; the edit shows v as "###,##0.00".
    void SetValor(Currency v);

    QLabel* Label1 = nullptr;
    QLineEdit* EdtValor = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;

public slots:
    void BtnOkClick();
    void BtnCancelarClick();

private:
    Currency m_valor;
};
