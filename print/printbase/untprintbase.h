#pragma once
// TFrmPrintBase: the base screen of the documents shown as an image of the
// paper before they are printed (the ficha sheet, the process cover, the
// licence cover, the envelope). The document screen places its fixed texts
// (labels, never printed) and its values (edit fields) on PnImpressao where
// they stand on paper, and assigns its own BtnImprimirClick.
//
// A document printed on pre-printed stationery is a description of its fields
// (DescricaoDocumento) plus that screen: CriarAlinhamento() adds the
// "Alinhamento" page for them, and ImprimirCampos() prints each field's text
// at its position. The printer dialog is the print path's (impressao::imprimir),
// which goes through the message service.
#include "alinhamento.h"
#include "posicoes.h"
#include "printbase_export.h"
#include "untpadrao.h"

class QFrame;
class QPushButton;
class QScrollArea;
class QTabWidget;

class PRINTBASE_EXPORT TFrmPrintBase : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmPrintBase(QWidget* parent = nullptr);
    ~TFrmPrintBase() override;

    // "Imprimir": the document's own printing (the base prints nothing).
    virtual void BtnImprimirClick() {}
    void BtnFecharClick();

    QFrame* PnRodape = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QPushButton* BtnFechar = nullptr;
    QTabWidget* Guias = nullptr;
    QWidget* GuiaFormulario = nullptr;
    QScrollArea* SbxImpressao = nullptr;
    QFrame* PnImpressao = nullptr;
    // The "Alinhamento" page, for documents with field positions.
    TGuiaAlinhamento* GuiaAlinhamento = nullptr;

protected:
    // Adds the "Alinhamento" page for the document's fields and loads their
    // positions (call from the document's creation).
    TGuiaAlinhamento* CriarAlinhamento(kolvar::printbase::DescricaoDocumento descricao);
    // Prints the current text of each field's edit (an edit of PnImpressao
    // found by its object name) at the field's position, in "Courier New" of
    // the document's size, one page. True when it was printed.
    bool ImprimirCampos();
};
