#pragma once
// TFrmReceiptSlip ("Recibo Modelo 8"): a receipt for an amount received for
// a process. The clerk finds the process by its number, ficha or plate,
// completes payer, amount, observations and cheque, and prints one to three
// copies with the amount in figures and in words and the agency's data.
// Opened by the launcher; with a process key it looks the process up at once.
#include <QString>

#include "receiptslip_export.h"
#include "recibo.h"
#include "untpadrao.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TLabelGeraNumExt;

class RECEIPTSLIP_EXPORT TFrmReceiptSlip : public TFrmPadrao {
    Q_OBJECT
public:
    TFrmReceiptSlip();
    ~TFrmReceiptSlip() override;

    // The operator's name, read when the screen is shown.
    QString NomeUsuario;

    void FormShow();
    void BtnConsultarClick();
    void edtValorRecExit();
    void edtValorExit();
    void BtnImprimirClick();
    void FormDestroy();
    // Backspace, "," and the digits (the two value edits); backspace and the
    // digits (edtFicha). Any other key becomes character 0.
    static void edtValorKeyPress(QChar& key);
    static void edtFichaKeyPress(QChar& key);

    // The process number as the office's mask shows it: "DDDDDDDD.NNN" with a
    // blank in every place not typed ("        .   " when empty).
    QString TextoProcesso() const;
    // 1, 2 or 3 copies as chosen in RgpVias.
    int Vias() const;
    // What the slip prints, read from the screen and the agency's record.
    kolvar::recibo::Recibo LerRecibo();

    QGroupBox* GbxPesquisa = nullptr;
    QLineEdit* EdtProcesso = nullptr;
    QLineEdit* edtFicha = nullptr;
    QLineEdit* edtPlaca = nullptr;
    QPushButton* BtnConsultar = nullptr;
    QLabel* LblStatus = nullptr;
    QGroupBox* GbxProcesso = nullptr;
    QLabel *LblPlaca = nullptr, *LblChassi = nullptr, *LblRenavam = nullptr, *LblMarca = nullptr,
           *LblTipo = nullptr, *LblNome = nullptr, *LblEndereco = nullptr;
    QGroupBox* GbxRecibo = nullptr;
    QLineEdit* edtCliente = nullptr;
    QLineEdit* edtValorRec = nullptr;
    QLineEdit* edtObs = nullptr;
    QLineEdit* edtCheque = nullptr;
    QLineEdit* edtValor = nullptr;
    QGroupBox* RgpVias = nullptr;
    QRadioButton* RbVias[3] = {};
    QPushButton* BtnImprimir = nullptr;
    QPushButton* BtnFechar = nullptr;
    TLabelGeraNumExt* LabelGeraNumExt1 = nullptr;
    QLineEdit* edtObs2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void criarTela();
    void ligarEventos();
    void sairDoValor(QLineEdit* campo, bool comExtenso);

    // The process row of the last lookup that found one: a print without a
    // new lookup prints it again.
    struct {
        QString placa, modelo, chassi, vendedor;
    } m_processo;
    bool m_mostrado = false;
    bool m_destruido = false;
    bool m_refazendoFoco = false;
};
