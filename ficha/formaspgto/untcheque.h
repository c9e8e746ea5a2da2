#pragma once
// TFrmCheque: the cheques received for the posting being built. Each cheque
// is a FIN_CHEQUE row linked to the posting by a FIN_LANC_CHEQUE row, written
// at once through DtmFinanceLink's QCheque inside the finance transaction
// (committed or rolled back with the ficha). The receipt books their total on
// "8.01.01".
//
// How the chooser uses it:
//   TFrmCheque d;
//   d.SetCodUnid(codUnid);      // first: the loading uses it
//   d.SetCodLcto(codLcto);      // loads the posting's cheques (may throw)
//   <show it modally>
//   cheques := d.Valor()
//
// What it leaves, whatever way it was closed:
//   - "Salvar": the cheques added, changed and deleted while it was open stay
//     written; Valor is the total of the posting's cheques.
//   - "Cancelar", Esc, the window's close button: everything written while it
//     was open is taken back; Valor is the total loaded by SetCodLcto.
//   In both cases QCheque stays open on the posting's cheques as they then
//   are, and Valor is their total.
// A cheque is written with its link or not at all; a refused entry leaves the
// panel open with what was typed.
#include <memory>

#include <QDialog>

#include "currency.h"
#include "regras.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kolvar {
class GradePaineis;
}
namespace kolvar::formaspgto {
class Cheques;
}

class TFrmCheque : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCheque(QWidget* parent = nullptr);
    ~TFrmCheque() override;

    int CodLcto() const { return m_codLcto; }
    int CodUnid() const { return m_codUnid; }
    Currency Valor() const { return m_valor; }
    // Must come before SetCodLcto.
    void SetCodUnid(int n) { m_codUnid = n; }
    // Loads the posting's cheques; Valor := their total.
    void SetCodLcto(int n);

    // ---- controls
    kolvar::GradePaineis* DBCtrlGrid1 = nullptr;
    QLabel* LblTotal = nullptr;
    QPushButton* BtnAdicionar = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QGroupBox* PnCheque = nullptr;
    QComboBox* CbBanco = nullptr;
    QLineEdit* DBEdit1 = nullptr;  // FCHAGENCIA
    QLineEdit* DBEdit2 = nullptr;  // FCHCONTACORR
    QLineEdit* DBEdit3 = nullptr;  // FCHDATA_CONTA
    QLineEdit* DBEdit4 = nullptr;  // FCHCHEQUE_NRO
    QLineEdit* DBEdit5 = nullptr;  // FCHEMITENTE_CPFCNPJ
    QLineEdit* DBEdit6 = nullptr;  // FCHEMITENTE_NOME
    QLineEdit* DBEdit7 = nullptr;  // FCHDATA
    QLineEdit* DBEdit8 = nullptr;  // FCHDATA_BOM
    QLineEdit* DBEdit9 = nullptr;  // FCHVALOR
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnSalvar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    // The bank lists behind the combo (filled by FormShow).
    const kolvar::formaspgto::ListaBancos& Bancos() const { return m_bancos; }

public slots:
    void BtnAdicionarClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnSalvarClick();
    void BtnCancelarClick();
    // Resolves the bank typed or chosen; false when it names no bank.
    bool CbBancoExit();
    void done(int result) override;

protected:
    void FormShow();
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criarControles();
    void mostrarEntrada(QWidget* foco);
    void esconderEntrada();
    void mostrarTotal();
    void preencherEntrada();
    kolvar::formaspgto::TextosCheque textosDaEntrada() const;

    int m_codLcto = 0;
    int m_codUnid = 0;
    Currency m_valor;
    bool m_mostrado = false;
    bool m_salvo = false;
    kolvar::formaspgto::ListaBancos m_bancos;
    std::unique_ptr<kolvar::formaspgto::Cheques> m_cheques;
};
