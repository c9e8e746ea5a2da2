#pragma once
// TFrmFormaPgto: how the money of one receipt came in. Six methods, each a
// picture the clerk clicks (or F1 to F6); cash, cheque, debit card, credit
// card, bank deposit and financing. Each opens its own dialog and the chooser
// keeps the amount it returns.
//
// How the receipt uses it (one chooser per Ficha, built on the first receipt
// and kept: building its controls costs more than the rest of the screen's
// part of a receipt):
//   chooser.Reiniciar();                    // as a chooser just built
//   chooser.SetValorAReceber(valor);
//   chooser.SetCodLcto(codLcto);            // the posting's header, already written
//   chooser.SetCodUnid(codUnid);
//   <show it modally through the modal-window seam>
//   read ValorDinheiro() ... ValorFinanciamento()
//   chooser.Encerrar();                     // what freeing it did (also on an exception)
//
// What it leaves, whatever way it was closed:
//   - "Salvar" closes only when the six amounts add up, to the cent, to
//     ValorAReceber and are not all zero. The rows the cheque, card, deposit
//     and financing dialogs wrote for the posting (pending in the finance
//     transaction) are kept, and each of those amounts is the total of the
//     posting's rows of its method.
//   - "Cancelar", Esc, the window's close button, or any other way: the six
//     amounts, ValorRecebido and CodLcto are 0, and every row its dialogs
//     wrote while it was open is taken back. The receipt then has nothing to
//     post and nothing to clean: the amounts never disagree with the rows.
// The chooser itself writes nothing; DtmFinanceLink's QCheque and QDeposito
// are left open on the posting's rows (reloaded after a take-back).
#include <memory>

#include <QDialog>

#include "currency.h"

class QLabel;
class QPushButton;

namespace kolvar::fb {
class Savepoint;
}

class TFrmFormaPgto : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFormaPgto(QWidget* parent = nullptr);
    ~TFrmFormaPgto() override;

    // Back to what a chooser just built is and shows, whatever an earlier
    // receipt left (saved, cancelled, refused, or never closed): amounts and
    // their labels 0, CodLcto and CodUnid 0, no result, no control holding
    // the focus, placed and shown as a new window would be.
    void Reiniciar();
    // The end of one use, as freeing the chooser ended it: shown but never
    // closed, it is hidden, and whatever its dialogs wrote and no "Salvar"
    // kept is taken back. The amounts stay readable until Reiniciar.
    void Encerrar() noexcept;

    int CodLcto() const { return m_codLcto; }
    int CodUnid() const { return m_codUnid; }
    Currency ValorAReceber() const { return m_valorAReceber; }
    Currency ValorRecebido() const { return m_valorRecebido; }
    Currency ValorDinheiro() const { return m_valores[Dinheiro]; }
    Currency ValorCheque() const { return m_valores[Cheque]; }
    Currency ValorCtDebito() const { return m_valores[CtDebito]; }
    Currency ValorCtCredito() const { return m_valores[CtCredito]; }
    Currency ValorDoc() const { return m_valores[Doc]; }
    Currency ValorFinanciamento() const { return m_valores[Financiamento]; }

    void SetCodLcto(int n) { m_codLcto = n; }
    void SetCodUnid(int n) { m_codUnid = n; }
    void SetValorAReceber(Currency v);
    void SetValorRecebido(Currency v);
    void SetValorDinheiro(Currency v) { setValor(Dinheiro, v); }
    void SetValorCheque(Currency v) { setValor(Cheque, v); }
    void SetValorCtDebito(Currency v) { setValor(CtDebito, v); }
    void SetValorCtCredito(Currency v) { setValor(CtCredito, v); }
    void SetValorDoc(Currency v) { setValor(Doc, v); }
    void SetValorFinanciamento(Currency v) { setValor(Financiamento, v); }

    // ---- controls
    QLabel* ImgDinheiro = nullptr;
    QLabel* ImgCheque = nullptr;
    QLabel* ImgCartaoDebito = nullptr;
    QLabel* ImgCartaoCredito = nullptr;
    QLabel* ImgDeposito = nullptr;
    QLabel* ImgFinanciamento = nullptr;
    QLabel* LblDinheiro = nullptr;
    QLabel* LblCheque = nullptr;
    QLabel* LblCartaoDebito = nullptr;
    QLabel* LblCartaoCredito = nullptr;
    QLabel* LblDeposito = nullptr;
    QLabel* LblFinanciamento = nullptr;
    QLabel* LblTotalReceber = nullptr;
    QLabel* LblTotal = nullptr;
    QPushButton* BtnSalvar = nullptr;
    QPushButton* BtnCancelar = nullptr;

public slots:
    void ImgDinheiroClick();
    void ImgChequeClick();
    void ImgCartaoDebitoClick();
    void ImgCartaoCreditoClick();
    void ImgDepositoClick();
    void ImgFinanciamentoClick();
    void BtnSalvarClick();
    void BtnCancelarClick();
    // Every way of closing ends here.
    void done(int result) override;

protected:
    void FormCreate();
    void FormKeyUp(QKeyEvent* event);
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    enum Metodo { Dinheiro, Cheque, CtDebito, CtCredito, Doc, Financiamento, kMetodos };
    void criarControles();
    void setValor(Metodo m, Currency v);
    QLabel* rotuloDoValor(Metodo m) const;
    // Runs one method's dialog and takes its amount (or keeps the one shown
    // when the dialog could not even load its rows).
    void abrirMetodo(Metodo m);
    void desfazerMetodos() noexcept;

    int m_codLcto = 0;
    int m_codUnid = 0;
    Currency m_valorAReceber;
    Currency m_valorRecebido;
    Currency m_valores[kMetodos];
    bool m_salvo = false;
    // Everything the method dialogs write while the chooser is open.
    std::unique_ptr<kolvar::fb::Savepoint> m_abertura;
};
