#pragma once
// The card, deposit and financing dialogs: one dialog, TFrmMovimento, driven
// by the description of its member (descricao.h). Each lists the rows of its
// FIN_* table that belong to the posting being built, lets the clerk add,
// change and delete rows through an entry panel, keeps the totals, and
// returns the net total. Rows are written at once through the finance data
// module's dataset the description names, inside the finance transaction
// (committed or rolled back with the ficha).
//
// How the chooser uses a member:
//   TFrmCartao_Debito d;         // or TFrmCartao_Credito, TFrmDeposito_banco, TFrmFinanciamento
//   d.SetCodLcto(codLcto);
//   d.SetCodUnid(codUnid);
//   d.SetTipo("E");
//   <show it modally>            // the show loads the accounts and the posting's rows
//   amount := d.Valor()          // only when d.Carregado(); else the rows were never read
//
// What it leaves, whatever way it was closed:
//   - "Salvar": the rows added, changed and deleted while it was open stay
//     written; Valor is the net total of the posting's rows.
//   - "Cancelar", Esc, the window's close button: everything written while it
//     was open is taken back; Valor is the net total loaded at opening.
//   In both cases the dataset (QCartao, QDeposito, QFinanciamento) stays open
//   on the posting's rows as they then are, the first row current, and Valor
//   is their net total: the receipt reads QDeposito as the deposit dialog left it.
#include <memory>
#include <vector>

#include <QDialog>

#include "currency.h"
#include "descricao.h"
#include "movimentos.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kolvar {
class GradePaineis;
}

class TFrmMovimento : public QDialog {
    Q_OBJECT
public:
    TFrmMovimento(const kolvar::formaspgto::DescricaoMovimento& descricao, QWidget* parent = nullptr);
    ~TFrmMovimento() override;

    const kolvar::formaspgto::DescricaoMovimento& Descricao() const { return m_d; }
    int CodLcto() const { return m_codLcto; }
    int CodUnid() const { return m_codUnid; }
    QString Tipo() const { return m_tipo; }
    Currency Valor() const { return m_valor; }
    // False when the show could not read the accounts or the rows (the error
    // was shown and the dialog closed): Valor then says nothing.
    bool Carregado() const { return m_carregado; }
    void SetCodLcto(int n) { m_codLcto = n; }
    void SetCodUnid(int n) { m_codUnid = n; }
    void SetTipo(const QString& t) { m_tipo = t; }

    // ---- controls
    kolvar::GradePaineis* DBCtrlGrid1 = nullptr;
    QLabel* LblTotal = nullptr;
    QLabel* LblJuros = nullptr;
    QPushButton* BtnAdicionar = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QGroupBox* PnEntrada = nullptr;  // PnCartao, PnDeposito, PnFinanciamento
    QComboBox* CbBanco = nullptr;    // CbBanco or CBBanco
    QLineEdit* DBEdit9 = nullptr;    // the amount
    QLineEdit* DBEdit1 = nullptr;    // the amount with interest (none for a deposit)
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnSalvar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    // The accounts behind the combo, in item order.
    const std::vector<kolvar::formaspgto::Conta>& Contas() const { return m_contas; }

public slots:
    void BtnAdicionarClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnSalvarClick();
    void BtnCancelarClick();
    void CbBancoExit();
    void DBEdit9Exit();
    void done(int result) override;

protected:
    void FormShow();
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criarControles();
    void mostrarEntrada();
    void esconderEntrada();
    void mostrarTotais();
    int itemDaConta(const QString& conta) const;

    const kolvar::formaspgto::DescricaoMovimento& m_d;
    int m_codLcto = 0;
    int m_codUnid = 0;
    QString m_tipo;
    Currency m_valor;
    bool m_carregado = false;
    bool m_mostrado = false;
    bool m_salvo = false;
    std::vector<kolvar::formaspgto::Conta> m_contas;
    std::unique_ptr<kolvar::formaspgto::Movimentos> m_movimentos;
};

// The four members.
class TFrmCartao_Debito final : public TFrmMovimento {
    Q_OBJECT
public:
    explicit TFrmCartao_Debito(QWidget* parent = nullptr);
};

class TFrmCartao_Credito final : public TFrmMovimento {
    Q_OBJECT
public:
    explicit TFrmCartao_Credito(QWidget* parent = nullptr);
};

class TFrmDeposito_banco final : public TFrmMovimento {
    Q_OBJECT
public:
    explicit TFrmDeposito_banco(QWidget* parent = nullptr);
};

class TFrmFinanciamento final : public TFrmMovimento {
    Q_OBJECT
public:
    explicit TFrmFinanciamento(QWidget* parent = nullptr);
};
