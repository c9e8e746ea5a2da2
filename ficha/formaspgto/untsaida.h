#pragma once
// TFrmSaida ("Repasse"): money paid out of a process, as change handed back
// out of a credit a side holds ("Troco") or as an advance ("Adiantamento").
// It shows the credit of the chosen side, takes the amounts paid in cash and
// by the agency's own cheque, and returns them; it writes nothing. The Ficha
// books what it returns (pagamentos/saida.h).
//
//   TFrmSaida saida(this);
//   saida.SetValores({creditoCliente, creditoLoja});   // formatted texts
//   kolvar::exibirModal(saida);
//   if (!saida.Saida().isEmpty()) ... Destino(), ValorDinheiro(), ValorDOC() ...
#include <QDialog>
#include <QStringList>

#include "currency.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrmSaida : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSaida(QWidget* parent = nullptr);
    ~TFrmSaida() override;

    // "T" change, "A" advance; empty when the dialog was not confirmed.
    QString Saida() const { return m_saida; }
    // First letter of the side: "C" client, "L" shop.
    QString Destino() const { return m_destino; }
    Currency ValorDinheiro() const { return m_valorDinheiro; }
    Currency ValorDOC() const { return m_valorDOC; }
    // The credit of each side as formatted text: 0 the client, 1 the shop.
    const QStringList& Valores() const { return m_valores; }
    void SetValores(const QStringList& valores);

    QRadioButton* RbtTroco = nullptr;
    QRadioButton* RbtAdiantamento = nullptr;
    QComboBox* CmbRepasse = nullptr;
    QLabel* LblTotalCredito = nullptr;
    QGroupBox* GbDinheiro = nullptr;
    QLineEdit* EdtDinheiro = nullptr;
    QGroupBox* GbBanco = nullptr;
    QLineEdit* EdtBanco = nullptr;
    QLabel* LblTotalRepasse = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;

    void FormCreate();
    void FormDestroy();
    void RbtTrocoClick();
    void RbtAdiantamentoClick();
    void CmbRepasseChange();
    // Both amount edits.
    void EdtDinheiroKeyPress(QObject* sender, QChar& key);
    void EdtDinheiroExit(QObject* sender);
    void FormKeyPress(QObject* sender, QChar& key);
    void BtnOkClick();
    void BtnCancelarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void criarControles();
    // LblTotalRepasse := cash + cheque.
    void somarRepasse();

    QString m_saida;
    QString m_destino;
    Currency m_valorDinheiro;
    Currency m_valorDOC;
    QStringList m_valores;
    bool m_centrado = false;
};
