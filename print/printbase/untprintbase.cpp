/*
 * Builds the base preview screen: a tab widget whose "Formulário" page holds a grey scroll box
 * around a fixed white frame, PnImpressao, plus a footer with "Imprimir" and "Fechar". Document
 * screens lay out their labels and edits on PnImpressao. CriarAlinhamento adds the alignment tab
 * and keeps it in GuiaAlinhamento. ImprimirCampos needs that call to have been made, and reads
 * each field's edit text from PnImpressao by object name and the positions from that page.
 */
#include "untprintbase.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "trabalho.h"

TFrmPrintBase::TFrmPrintBase(QWidget* parent) : TFrmPadrao(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Guias = new QTabWidget(this);
    Guias->setObjectName(QStringLiteral("Guias"));
    GuiaFormulario = new QWidget;
    GuiaFormulario->setObjectName(QStringLiteral("GuiaFormulario"));
    Guias->addTab(GuiaFormulario, QStringLiteral("Formulário"));
    auto* pagina = new QVBoxLayout(GuiaFormulario);
    pagina->setContentsMargins(0, 0, 0, 0);

    SbxImpressao = new QScrollArea(GuiaFormulario);
    SbxImpressao->setObjectName(QStringLiteral("SbxImpressao"));
    SbxImpressao->setBackgroundRole(QPalette::Dark);
    QPalette cinza = SbxImpressao->palette();
    cinza.setColor(QPalette::Dark, Qt::gray);
    SbxImpressao->setPalette(cinza);
    pagina->addWidget(SbxImpressao);

    // The paper: the scroll box's content is the paper plus its margin.
    auto* fundo = new QWidget;
    fundo->setAutoFillBackground(false);
    PnImpressao = new QFrame(fundo);
    PnImpressao->setObjectName(QStringLiteral("PnImpressao"));
    QPalette branco = PnImpressao->palette();
    branco.setColor(QPalette::Window, Qt::white);
    PnImpressao->setPalette(branco);
    // Its own role: a child takes its parent's (the scroll box's grey) otherwise.
    PnImpressao->setBackgroundRole(QPalette::Window);
    PnImpressao->setAutoFillBackground(true);
    // The paper sits 3 units in from the sides and 7 from the top and bottom, so the content is
    // 751 by 564.
    PnImpressao->setGeometry(3, 7, 745, 550);
    fundo->resize(3 + 745 + 3, 7 + 550 + 7);
    SbxImpressao->setWidget(fundo);
    // Not resizable: the paper keeps its size and the box scrolls instead.
    SbxImpressao->setWidgetResizable(false);
    layout->addWidget(Guias, 1);

    PnRodape = new QFrame(this);
    PnRodape->setObjectName(QStringLiteral("PnRodape"));
    PnRodape->setFixedHeight(29);
    PnRodape->setFrameShape(QFrame::Panel);
    PnRodape->setFrameShadow(QFrame::Raised);
    BtnImprimir = new QPushButton(QStringLiteral("Imprimir"), PnRodape);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setGeometry(352, 3, 75, 23);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), PnRodape);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnFechar->setGeometry(704, 3, 75, 23);
    for (QPushButton* b : {BtnImprimir, BtnFechar})
        b->setAutoDefault(false);
    layout->addWidget(PnRodape);

    // The lambda calls the virtual BtnImprimirClick, so a document screen's override is what runs.
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmPrintBase::BtnFecharClick);
    setClientSize(790, 640);
}

TFrmPrintBase::~TFrmPrintBase() = default;

void TFrmPrintBase::BtnFecharClick()
{
    close();
}

TGuiaAlinhamento* TFrmPrintBase::CriarAlinhamento(kolvar::printbase::DescricaoDocumento descricao)
{
    // Created without a parent; addTab reparents it into Guias, which then owns it.
    GuiaAlinhamento = new TGuiaAlinhamento(std::move(descricao));
    Guias->addTab(GuiaAlinhamento, QStringLiteral("Alinhamento"));
    return GuiaAlinhamento;
}

bool TFrmPrintBase::ImprimirCampos()
{
    if (!GuiaAlinhamento)
        return false;
    const auto& doc = GuiaAlinhamento->descricao();
    QStringList textos;
    // One text per field, in print order, so texts and positions line up by index; a field whose
    // edit is not found gets an empty text.
    for (const auto& campo : doc.campos) {
        const auto* edit = PnImpressao->findChild<QLineEdit*>(campo.edit);
        textos << (edit ? edit->text() : QString());
    }
    // Positions come from the spin edits as they are now, so adjustments that were not saved are
    // printed too.
    return kolvar::impressao::imprimir(windowTitle(),
                                       kolvar::printbase::desenhoDosCampos(doc.pontos, textos, GuiaAlinhamento->posicoes()));
}
