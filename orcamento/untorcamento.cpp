/*
 * A modal catalog of budget items read from DtmCadastros->QOrcamento, where the clerk can add or
 * rename items and pick one for the caller. The grid is a read-only DataSetModel kept in step with
 * the dataset's current row. Rows whose code is in Orcamentos, which the caller sets, are painted
 * red and cannot be selected. Saving posts the row, then commits it together with its finance
 * account, reloading the list when that fails. Every way of closing passes through done and
 * FormClose, which leave Codigo and Descricao set only after Selecionar.
 */
#include "untorcamento.h"

#include "classregistry.h"
#include "contas.h"
#include "dataset/dataset_model.h"
#include "dataset/query.h"
#include "formato.h"
#include "fronteira.h"
#include "keypreview.h"
#include "message_service.h"
#include "untcadastros.h"
#include "fb/atomic_commit.h"
#include "lancamentos.h"
#include "untfinancelink.h"
#include "widgets.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

// Lets the class be created by name through kolvar::ClassRegistry, the way the launcher creates
// screens.
KOLVAR_REGISTER_CLASS(TFrmOrcamento);

// Nothing here sets it; the destructor only clears it when it points at the instance being
// destroyed.
TFrmOrcamento* FrmOrcamento = nullptr;

namespace {

using kolvar::DataSet;
using kolvar::Query;
namespace tela = kolvar::tela;

// What another workstation may be changing when the database refuses a write.
const QString kAssunto = QStringLiteral("item do orçamento");

Query& QConsultaCadastros()
{
    // A query shared through DtmCadastros: callers clear its SQL, open it and close it again,
    // including on error.
    return *DtmCadastros->QConsulta;
}

// The legend's square: red fill, maroon border.
class Quadrado final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QColor(128, 0, 0));
        p.setBrush(QColor(255, 0, 0));
        // Shrunk by one pixel so the one-pixel pen draws the whole border inside the 16 by 16
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Paints each cell with the colours the screen chooses for its row.
class CoresDoOrcamento final : public QStyledItemDelegate {
public:
    CoresDoOrcamento(const TFrmOrcamento* tela, QObject* parent) : QStyledItemDelegate(parent), m_tela(tela) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool selecionada = option->state & QStyle::State_Selected;
        // The screen decides the colours from the row alone; nullopt leaves the style's own
        // colours.
        const auto cores = m_tela->GridOrcamentoDrawColumnCell(index.row(), selecionada);
        if (!cores)
            return;
        // A selected row is painted from the palette's Highlight roles, so the colours go there
        // instead of the background brush.
        if (selecionada) {
            option->palette.setColor(QPalette::Highlight, cores->fundo);
            option->palette.setColor(QPalette::HighlightedText, cores->texto);
        } else {
            option->backgroundBrush = cores->fundo;
            option->palette.setColor(QPalette::Text, cores->texto);
        }
    }

private:
    const TFrmOrcamento* m_tela;
};

QPushButton* botao(QWidget* parent, const char* nome, const QString& texto, QStyle::StandardPixmap figura,
                   QRect geometria)
{
    // tela::botao places the button; this adds a standard icon from the screen's style.
    QPushButton* b = tela::botao(parent, nome, texto, geometria);
    b->setIcon(parent->style()->standardIcon(figura));
    return b;
}

}  // namespace

TFrmOrcamento::TFrmOrcamento(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmOrcamento"));
    setWindowTitle(QStringLiteral("Orçamento"));
    setFixedSize(471, 322);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The panel the flat edits stand out on.
    tela::pintarFundo(this, tela::corPainelPlano());
    // The controls must exist before FormCreate, which gives GridOrcamento its model.
    criarControles();
    // Key preview: the screen looks at every key bound for one of its controls.
    new kolvar::KeyPreview(this, [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); });
    FormCreate(this);
}

TFrmOrcamento::~TFrmOrcamento()
{
    // Closes the shared catalog dataset so it is not left open after the screen goes away.
    FormDestroy(this);
    if (FrmOrcamento == this)
        FrmOrcamento = nullptr;
}

void TFrmOrcamento::criarControles()
{
    Label1 = tela::rotulo(this, QStringLiteral("Código"), {8, 8}, "Label1");
    Label2 = tela::rotulo(this, QStringLiteral("Descrição"), {64, 8}, "Label2");
    BtnAdicionar = botao(this, "BtnAdicionar", QStringLiteral("&Adicionar"), QStyle::SP_FileIcon,
                         {112, 48, 75, 21});
    // The code edit takes at most two characters.
    EdtCodigo = tela::edit(this, "EdtCodigo", {8, 24, 49, 21}, 2, tela::Maiusculas | tela::Plano);
    // ORDESCRICAO holds 45 characters.
    EdtDescricao = tela::edit(this, "EdtDescricao", {64, 24, 401, 21}, 45, tela::Maiusculas | tela::Plano);
    BtnGravar = botao(this, "BtnGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton,
                      {192, 48, 75, 21});
    BtnCancelar = botao(this, "BtnCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton,
                        {272, 48, 75, 21});

    GridOrcamento = tela::gradeDeDados(this, "GridOrcamento", {8, 72, 457, 225});
    GridOrcamento->setFrameShape(QFrame::Box);
    GridOrcamento->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridOrcamento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridOrcamento->setTabKeyNavigation(true);
    GridOrcamento->setShowGrid(true);
    GridOrcamento->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The delegate is owned by the grid and reads the screen through m_tela for every cell it
    // paints.
    GridOrcamento->setItemDelegate(new CoresDoOrcamento(this, GridOrcamento));

    Shape1 = new Quadrado(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(8, 299, 16, 16);
    Label3 = tela::rotulo(this, QStringLiteral("Serviços Já Na Ficha"), {28, 300}, "Label3");
    {
        QFont f(QStringLiteral("Arial"), 8);
        f.setBold(true);
        Label3->setFont(f);
        QPalette pal = Label3->palette();
        pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
        Label3->setPalette(pal);
        Label3->adjustSize();
    }
    BtnSelecionar = botao(this, "BtnSelecionar", QStringLiteral("&Selecionar"), QStyle::SP_DialogApplyButton,
                          {198, 299, 75, 21});
    BtnFechar = botao(this, "BtnFechar", QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton,
                      {390, 299, 75, 21});

    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), Shape1})
        w->setFocusPolicy(Qt::NoFocus);
    setTabOrder(BtnAdicionar, EdtCodigo);
    setTabOrder(EdtCodigo, EdtDescricao);
    setTabOrder(EdtDescricao, BtnGravar);
    setTabOrder(BtnGravar, BtnCancelar);
    setTabOrder(BtnCancelar, GridOrcamento);
    setTabOrder(GridOrcamento, BtnSelecionar);
    setTabOrder(BtnSelecionar, BtnFechar);

    connect(BtnAdicionar, &QPushButton::clicked, this, &TFrmOrcamento::BtnAdicionarClick);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmOrcamento::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmOrcamento::BtnCancelarClick);
    connect(BtnSelecionar, &QPushButton::clicked, this, &TFrmOrcamento::BtnSelecionarClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmOrcamento::BtnFecharClick);
    connect(GridOrcamento, &QTableView::doubleClicked, this, &TFrmOrcamento::GridOrcamentoDblClick);
}

void TFrmOrcamento::FormCreate(QObject*)
{
    Orcamentos.clear();
    m_selecionado = false;
    Codigo = 0;
    Descricao.clear();

    m_orcamento = DtmCadastros->QOrcamento;
    m_modelo = new kolvar::DataSetModel(m_orcamento, this);
    // Columns 52 and 371 pixels wide; read-only, so the grid never edits the dataset itself.
    m_modelo->setColumns({{QStringLiteral("ORCODIGO"), QStringLiteral("Código"), 52, true},
                          {QStringLiteral("ORDESCRICAO"), QStringLiteral("Descrição"), 371, true}});
    m_modelo->setReadOnly(true);
    GridOrcamento->setModel(m_modelo);
    // The grid's highlighted row is the catalog's current row, both ways.
    connect(GridOrcamento->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Each direction acts only when the rows differ, so a change made by one handler
                // does not bounce back through the other.
                if (atual.isValid() && atual.row() != m_orcamento->recNo())
                    m_modelo->setCurrentRow(atual.row());
            });
    connect(m_orcamento, &DataSet::currentChanged, this, [this](int linha) {
        if (linha >= 0 && GridOrcamento->currentIndex().row() != linha)
            GridOrcamento->selectRow(linha);
    });
    // After a reload the grid re-selects whatever row the dataset made current.
    connect(m_orcamento, &DataSet::dataReset, this, [this]() {
        if (m_orcamento->recNo() >= 0)
            GridOrcamento->selectRow(m_orcamento->recNo());
    });

    // Reopening refreshes the list; a failure is reported and the screen still opens with whatever
    // the dataset holds.
    try {
        m_orcamento->close();
        m_orcamento->open();
    } catch (const std::exception& erro) {
        kolvar::mostrarErroDe(erro, kAssunto);
    }
    if (m_orcamento->recNo() >= 0)
        GridOrcamento->selectRow(m_orcamento->recNo());
}

void TFrmOrcamento::FormDestroy(QObject*)
{
    if (m_orcamento)
        m_orcamento->close();
    Orcamentos.clear();
}

void TFrmOrcamento::showEvent(QShowEvent* event)
{
    // Centring and initial focus happen only on the first show, so a screen moved by the clerk
    // stays put if shown again.
    if (!m_mostrado) {
        m_mostrado = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        BtnAdicionar->setFocus();
    }
    QDialog::showEvent(event);
}

void TFrmOrcamento::SetOrcamentos(const QStringList& orcamentos)
{
    Orcamentos = orcamentos;
    GridOrcamento->viewport()->update();  // the rows' colours depend on the list
}

bool TFrmOrcamento::jaNaFicha(const QString& codigo) const
{
    // Codes are compared as text, ignoring case.
    return Orcamentos.contains(codigo, Qt::CaseInsensitive);
}

std::optional<TFrmOrcamento::CoresCelula> TFrmOrcamento::GridOrcamentoDrawColumnCell(int row,
                                                                                     bool selecionada) const
{
    // With no codes listed, an inactive dataset, no ORCODIGO field or a row out of range, the
    // default colours are used.
    if (Orcamentos.isEmpty() || !m_orcamento || !m_orcamento->active())
        return std::nullopt;
    const int campo = m_orcamento->fieldIndex(QStringLiteral("ORCODIGO"));
    if (campo < 0 || row < 0 || row >= m_orcamento->recordCount())
        return std::nullopt;
    // valueAt reads the row directly, so painting never moves the dataset's current record.
    const bool naFicha = jaNaFicha(m_orcamento->valueAt(row, campo).toString());
    const QColor branco(255, 255, 255);
    // Selected rows are maroon for an item on the ficha and navy otherwise, with white text.
    // Unselected rows are red with white text for an item on the ficha, else white with black
    // text.
    if (selecionada)
        return CoresCelula{naFicha ? QColor(128, 0, 0) : QColor(0, 0, 128), branco};
    if (naFicha)
        return CoresCelula{QColor(255, 0, 0), branco};
    return CoresCelula{branco, QColor(0, 0, 0)};
}

void TFrmOrcamento::limparEdits()
{
    EdtCodigo->clear();
    EdtDescricao->clear();
}

void TFrmOrcamento::BtnAdicionarClick()
{
    try {
        if (m_orcamento->isEditing())
            m_orcamento->cancel();
        limparEdits();
        Query& q = QConsultaCadastros();
        q.close();
        q.sql().clear();
        // Item 99 is left out of the maximum: with codes 1, 2, 5 and 99 the query returns 5 and
        // the code edit shows 6.
        q.sql().add(QStringLiteral("SELECT MAX(ORCODIGO) FROM CDORCAMENTO WHERE ORCODIGO<>99"));
        q.open();
        Codigo = q.field(0).asInteger();  // null (no item besides 99) reads as 0
        q.close();
    } catch (const std::exception& erro) {
        QConsultaCadastros().close();
        kolvar::mostrarErroDe(erro, kAssunto);
        return;
    }
    // Codigo keeps the maximum, not the proposed code.
    EdtCodigo->setText(QString::number(Codigo + 1));
    EdtDescricao->setFocus();
}

void TFrmOrcamento::BtnGravarClick()
{
    const QString textoCodigo = EdtCodigo->text().trimmed();
    const QString descricao = EdtDescricao->text().trimmed();
    // An empty code or description does nothing, with no message.
    if (textoCodigo.isEmpty() || descricao.isEmpty())
        return;
    // Checked before anything is touched, so a bad code leaves no row behind.
    bool numero = false;
    const int codigo = textoCodigo.toInt(&numero);
    if (!numero) {
        kolvar::mostrarErro(QStringLiteral("'%1' não é um número inteiro válido.").arg(textoCodigo));
        EdtCodigo->setFocus();
        return;
    }

    try {
        // A change the database refused earlier is still pending: the edits
        // hold what the clerk wants, so start again from them.
        if (m_orcamento->isEditing())
            m_orcamento->cancel();
        // An existing code is updated in place, so Gravar both adds and renames.
        if (m_orcamento->locate(QStringLiteral("ORCODIGO"), codigo)) {
            m_orcamento->edit();
        } else {
            m_orcamento->append();
            m_orcamento->fieldByName(QStringLiteral("ORCODIGO")).setAsInteger(codigo);
        }
        m_orcamento->fieldByName(QStringLiteral("ORDESCRICAO")).setAsString(descricao);
        // When post fails the row stays in edit or insert state; the next Gravar or Adicionar
        // cancels it first.
        m_orcamento->post();
    } catch (const std::exception& erro) {
        kolvar::mostrarErroDe(erro, kAssunto);
        return;
    }
    // The item and its account are committed together: the account goes
    // through a finance transaction of its own (the Ficha's one holds the
    // ficha's pending money and is committed only by its save), and both
    // transactions are made durable at once, or neither.
    if (!gravarItemEConta(codigo, descricao))
        return;
    limparEdits();
    BtnAdicionar->setFocus();
}

bool TFrmOrcamento::gravarItemEConta(int codigo, const QString& descricao)
{
    QString erro;
    try {
        kolvar::lancamentos::ContasProprias contas;
        // The item's account is written under ContaItem(codigo) with the same description.
        contas.plano().gravar(ContaItem(codigo), descricao);
        const kolvar::fb::CommitResult r = kolvar::fb::commitTogether(
            {{DtmCadastros->transacao, kBancoRegistro}, {&contas.transacao(), kBancoFinanceiro}});
        if (r.outcome != kolvar::fb::CommitOutcome::RolledBack)
            return true;  // Incomplete: decided, finished at the next start
        // A rolled-back commit may carry no error, leaving only the generic message below.
        erro = r.error ? r.error->message() : QString();
    } catch (const std::exception& e) {
        erro = kolvar::mensagemDoErro(e, kAssunto).texto;
        try {
            // Errors from undoing are swallowed so the original error is the one shown.
            DtmCadastros->Desfazer();
        } catch (...) {
        }
    }
    // Nothing is stored: the grid must not show the item as if it were.
    QString texto = QStringLiteral("Não foi possível gravar o item %1 no cadastro de orçamentos.").arg(codigo);
    // The underlying error follows the generic sentence after a carriage return.
    if (!erro.isEmpty())
        texto += QLatin1Char('\r') + erro;
    kolvar::mostrarErro(texto);
    try {
        m_orcamento->close();
        // Reloads the catalog so the grid drops the row that was posted but not committed.
        m_orcamento->open();
    } catch (const std::exception& e) {
        kolvar::mostrarErroDe(e, kAssunto);
    }
    // false keeps the edits filled, so the clerk can try again.
    return false;
}

void TFrmOrcamento::BtnCancelarClick()
{
    // Read before cancel, which ends the insert state.
    const bool inserindo = m_orcamento->state() == DataSet::State::Insert;
    try {
        if (m_orcamento->isEditing())
            m_orcamento->cancel();
        // Desfazer runs whether or not a row was being edited.
        DtmCadastros->Desfazer();
    } catch (const std::exception& erro) {
        kolvar::mostrarErroDe(erro, kAssunto);
        return;
    }
    // A new row leaves nothing to restore, so the edits are only cleared.
    if (inserindo) {
        limparEdits();
        return;
    }
    // Otherwise the edits are refilled from the stored row of Codigo; if it is no longer there,
    // they keep what they hold.
    if (m_orcamento->active() && m_orcamento->locate(QStringLiteral("ORCODIGO"), Codigo)) {
        EdtCodigo->setText(m_orcamento->fieldByName(QStringLiteral("ORCODIGO")).asString());
        EdtDescricao->setText(m_orcamento->fieldByName(QStringLiteral("ORDESCRICAO")).asString());
    }
}

void TFrmOrcamento::GridOrcamentoDblClick()
{
    if (!m_orcamento->active() || m_orcamento->isEmpty())
        return;
    EdtCodigo->setText(m_orcamento->fieldByName(QStringLiteral("ORCODIGO")).asString());
    EdtDescricao->setText(m_orcamento->fieldByName(QStringLiteral("ORDESCRICAO")).asString());
    // Codigo tracks the row loaded into the edits, so Cancelar can restore it.
    Codigo = m_orcamento->fieldByName(QStringLiteral("ORCODIGO")).asInteger();
}

void TFrmOrcamento::BtnSelecionarClick()
{
    if (!m_orcamento->active() || m_orcamento->isEmpty())
        return;
    // Items already on the ficha cannot be chosen; the screen stays open.
    if (jaNaFicha(m_orcamento->fieldByName(QStringLiteral("ORCODIGO")).asString())) {
        kolvar::avisar(QStringLiteral("Este serviço já está disponível na ficha!"));
        return;
    }
    // Set before accept, whose done call runs FormClose, which keeps Codigo and Descricao only
    // when this flag is set.
    m_selecionado = true;
    Codigo = m_orcamento->fieldByName(QStringLiteral("ORCODIGO")).asInteger();
    Descricao = m_orcamento->fieldByName(QStringLiteral("ORDESCRICAO")).asString();
    accept();
}

void TFrmOrcamento::BtnFecharClick()
{
    // For a shown QDialog, close rejects it, which also passes through done and FormClose.
    close();
}

void TFrmOrcamento::done(int result)
{
    // Every ending (accept, reject, Escape, close) goes through done, so FormClose runs before the
    // result is set.
    FormClose(this);
    QDialog::done(result);
}

void TFrmOrcamento::FormClose(QObject*)
{
    if (!m_selecionado) {
        // A caller reading after a rejected dialog sees code 0 and an empty description.
        Codigo = 0;
        Descricao.clear();
    }
}

void TFrmOrcamento::FormKeyPress(QObject*, QChar& key)
{
    // Enter moves focus to the next control, like Tab.
    kolvar::enterComoTab(this, key);
}
