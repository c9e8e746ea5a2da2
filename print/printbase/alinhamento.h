#pragma once
// The "Alinhamento" page of a document printed on pre-printed stationery:
// one row per printed field with its X ("COLUNA") and Y ("LINHA") spin edits,
// the nudge cross that moves every field together, and "&Padrão",
// "&Salvar" and "&Cancelar". The positions live in the spin edits while the
// screen is open; the layout file is read when the page is made and by
// "&Cancelar", and written only by "&Salvar".
#include <QWidget>
#include <vector>

#include "posicoes.h"
#include "printbase_export.h"

class QPushButton;
class QSpinBox;
class QToolButton;

class PRINTBASE_EXPORT TGuiaAlinhamento : public QWidget {
    Q_OBJECT
public:
    // Builds the page and loads the positions (the document's creation).
    explicit TGuiaAlinhamento(kolvar::printbase::DescricaoDocumento descricao, QWidget* parent = nullptr);

    const kolvar::printbase::DescricaoDocumento& descricao() const { return m_doc; }
    // The positions on the page, in print order.
    std::vector<QPoint> posicoes() const;
    void setPosicoes(const std::vector<QPoint>& posicoes);

    // Creates the configuration folder when missing and loads the layout file
    // (or the built-in positions when there is none).
    void FormCreate();
    void BtnPadraoClick();
    void BtnSalvarClick();
    void BtnCancelarClick();
    void btnSobeClick();
    void btnDesceClick();
    void btnEsquerdaClick();
    void bynDireitaClick();

    std::vector<QSpinBox*> EdtX, EdtY;
    QToolButton* btnSobe = nullptr;
    QToolButton* btnDesce = nullptr;
    QToolButton* btnEsquerda = nullptr;
    QToolButton* bynDireita = nullptr;
    QPushButton* BtnPadrao = nullptr;
    QPushButton* BtnSalvar = nullptr;
    QPushButton* BtnCancelar = nullptr;

private:
    // Loads the layout file; with defaultSemArquivo, no file means the
    // built-in positions (creation), otherwise the values stay ("&Cancelar").
    void carregar(bool padraoSemArquivo);
    void criarLinhas();
    void criarCruz();
    void somar(std::vector<QSpinBox*>& edits, int delta);

    kolvar::printbase::DescricaoDocumento m_doc;
};
