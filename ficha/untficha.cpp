#include "untficha.h"

#include "classregistry.h"
#include "dataset/dataset_model.h"
#include "dataset/field_binding.h"
#include "dataset/memtable.h"
#include "dataset/query.h"
#include "dateedit.h"
#include "processolido.h"
#include "fichagravacao.h"
#include "fichagravavel.h"
#include "formato.h"
#include "fronteira.h"
#include "message_service.h"
#include "untdados.h"
#include "untfinancelink.h"
#include "fb/transaction.h"
#include "listapagamentos.h"
#include "totais.h"
#include "untfuncoes.h"
#include "valoredit.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

KOLVAR_REGISTER_CLASS(TFrmFicha);

using kolvar::DataSet;
using kolvar::DataSetModel;
using kolvar::FieldType;
using kolvar::MemTable;
using kolvar::GanchoEventos;
using kolvar::protegido;
using kolvar::saidaDoCampo;
namespace formato = kolvar::formato;

namespace {

const QString kSemProcesso = QStringLiteral("-----");
// "Valor" in LtvPgto.
const int kColunaValor = 6;

// Paints each row of the payment list in the colour LtvPgtoCustomDrawItem
// gives it, with grid lines, and the amounts ("Valor") to the right; the
// rest of the drawing is the list's own.
class PintarPagamento final : public QStyledItemDelegate {
public:
    PintarPagamento(const TFrmFicha* ficha, QObject* parent) : QStyledItemDelegate(parent), m_ficha(ficha) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == kColunaValor)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->fillRect(option.rect, m_ficha->LtvPgtoCustomDrawItem(index.row()));
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    const TFrmFicha* m_ficha;
};

}  // namespace

TFrmFicha::TFrmFicha()
    : m_pagamentos(std::make_unique<kolvar::ficha::ListaPagamentos>())
    , PgtoCodigos(m_pagamentos->PgtoCodigos())
    , PgtoEstornos(m_pagamentos->PgtoEstornos())
    , PgtoLancamentos(m_pagamentos->PgtoLancamentos())
    , PgtoAutorizados(m_pagamentos->PgtoAutorizados())
    , PgtoEstornaveis(m_pagamentos->PgtoEstornaveis())
    , m_gravacao(std::make_unique<kolvar::gravacao::FichaGravacao>())
    , m_lido(std::make_unique<kolvar::gravacao::ProcessoLido>())
    , m_gravado(std::make_unique<Gravavel>())
{
    CriarLayout();
    m_pagamentos->usarLista(LtvPgto);
    CriarTabelas();
    LigarEventos();
    CriarConsulta();
    FormCreate(this);
}

TFrmFicha::~TFrmFicha()
{
    if (!m_destroyed)
        protegido([this] { FormDestroy(this); });
}

void TFrmFicha::CriarTabelas()
{
    CdsOrcamento = new MemTable(this);
    CdsOrcamento->setObjectName(QStringLiteral("CdsOrcamento"));
    CdsOrcamento->addField(QStringLiteral("CODIGO"), FieldType::Integer);
    CdsOrcamento->addField(QStringLiteral("PLANOCONTAS"), FieldType::String, 7);
    CdsOrcamento->addField(QStringLiteral("SERVICO"), FieldType::String, 45);
    CdsOrcamento->addField(QStringLiteral("VALOR_LOJA"), FieldType::Currency);
    CdsOrcamento->addField(QStringLiteral("VALOR_CLIENTE"), FieldType::Currency);
    CdsOrcamento->setDisplayFormat(QStringLiteral("VALOR_LOJA"), QString::fromLatin1(formato::kMascaraValor));
    CdsOrcamento->setDisplayFormat(QStringLiteral("VALOR_CLIENTE"), QString::fromLatin1(formato::kMascaraValor));

    // Budget charges and cancellations being posted when the ficha is saved:
    // the save fills them and keeps them until the next save.
    CdsCaixa = m_gravacao->CdsCaixa;
    CdsEstorno = m_gravacao->CdsEstorno;
    // Interest per interest account, gathered while a receipt is posted.
    for (MemTable** t : {&CdsCartao, &CdsFinanciamento}) {
        *t = new MemTable(this);
        (*t)->addField(QStringLiteral("CONTA"), FieldType::String, 18);
        (*t)->addField(QStringLiteral("VALOR"), FieldType::Currency);
    }
    CdsCartao->setObjectName(QStringLiteral("CdsCartao"));
    CdsFinanciamento->setObjectName(QStringLiteral("CdsFinanciamento"));

    DsOrcamento = new DataSetModel(CdsOrcamento, this);
    DsOrcamento->setObjectName(QStringLiteral("DsOrcamento"));
    DsOrcamento->setColumns({
        {QStringLiteral("SERVICO"), QStringLiteral("Serviço"), 352, true},
        {QStringLiteral("VALOR_LOJA"), QStringLiteral("Loja"), 80, false},
        {QStringLiteral("VALOR_CLIENTE"), QStringLiteral("Cliente"), 80, false},
    });
    // No shop name yet: the "Loja" column starts read-only.
    DsOrcamento->setColumnReadOnly(QStringLiteral("VALOR_LOJA"), true);
    GridOrcamento->setModel(DsOrcamento);
    // A click on the highlighted cell does not start an edit of its own: the
    // grid would wait to tell it from a double click, and keys typed in that
    // wait went nowhere (the amount was lost). Typing starts the edit at once.
    GridOrcamento->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void TFrmFicha::LigarEventos()
{
    auto clique = [this](QAbstractButton* b, void (TFrmFicha::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { protegido([&] { (this->*handler)(); }); });
    };
    clique(BtnIncluir, &TFrmFicha::BtnIncluirClick);
    clique(BtnAlterar, &TFrmFicha::BtnAlterarClick);
    clique(BtnCancelar, &TFrmFicha::BtnCancelarClick);
    clique(BtnFechar, &TFrmFicha::BtnFecharClick);
    clique(BtnOrcamento, &TFrmFicha::BtnOrcamentoClick);
    clique(BtnRemover, &TFrmFicha::BtnRemoverClick);
    clique(BtnGravar, &TFrmFicha::BtnGravarClick);
    clique(BtnDtComisLoja, &TFrmFicha::BtnDtComisLojaClick);
    clique(BtnLogs, &TFrmFicha::BtnLogsClick);
    clique(BtnImprimir, &TFrmFicha::BtnImprimirClick);
    clique(BtnOk, &TFrmFicha::BtnOkClick);
    clique(btnAdicionar, &TFrmFicha::BtnAdicionarClick);
    clique(BtnSaida, &TFrmFicha::BtnSaidaClick);
    clique(btnEstorno, &TFrmFicha::BtnEstornoClick);
    clique(BtnFecharLog, &TFrmFicha::BtnOkClick);
    // The clerk's choice of agent; the screen's own resets of the combo
    // (state changes, clearing) leave the history as it is.
    connect(CmbAgente, &QComboBox::activated, this, [this] { protegido([this] { CmbAgenteChange(); }); });
    // "Consultar" and the money buttons are handled by the search and payment
    // code of the Ficha, which connects them itself.

    // The two money fields: the screens' money-edit rules ("Valor inválido"
    // as an error; a blank field stays blank).
    for (QLineEdit* campo : {edtValor, edtValorPgto})
        kolvar::regrasDeValor(campo);

    // The log panel's memo shows the access history the lookup left open.
    if (DtmDados)
        DsAcesso = new kolvar::FieldBinding(DtmDados->QAcesso, QStringLiteral("LAHISTORICO"), DBMemo1);

    LtvPgto->setItemDelegate(new PintarPagamento(this, LtvPgto));
    connect(LtvPgto, &QTreeWidget::itemSelectionChanged, this, [this] { LtvPgtoSelectItem(); });
    new GanchoEventos(LtvPgto, [this](QObject*, QEvent* event) {
        if (saidaDoCampo(event))
            LtvPgtoExit();
        return false;
    });

    // The budget grid: its current row and the table's follow each other.
    connect(GridOrcamento->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != CdsOrcamento->recNo())
                    protegido([&] { DsOrcamento->setCurrentRow(current.row()); });
            });
    connect(CdsOrcamento, &DataSet::currentChanged, this, [this](int row) {
        const QModelIndex cur = GridOrcamento->currentIndex();
        if (row >= 0 && (!cur.isValid() || cur.row() != row))
            GridOrcamento->setCurrentIndex(DsOrcamento->index(row, cur.isValid() ? cur.column() : 1));
    });
    // The grid is left when the focus goes from it (or its cell editor) to
    // another control of the screen; a switch to another window is no exit.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        const auto naGrade = [this](QWidget* w) {
            return w && (w == GridOrcamento || GridOrcamento->isAncestorOf(w));
        };
        if (naGrade(antes) && agora && !naGrade(agora) && agora->window() == this)
            protegido([this] { GridOrcamentoExit(); });
    });
    connect(DsOrcamento, &DataSetModel::editFailed, this, [](const QString& message) {
        kolvar::mostrarErro(message);
    });
    CdsOrcamento->afterInsert = [this](DataSet& ds) { CdsOrcamentoAfterInsert(ds); };
    CdsOrcamento->beforePost = [this](DataSet& ds) { CdsOrcamentoBeforePost(ds); };
    CdsOrcamento->afterPost = [this](DataSet& ds) { CdsOrcamentoAfterPost(ds); };
    connect(CdsOrcamento, &DataSet::dataReset, this, [this] { AtualizarRodapeOrcamento(); });
    connect(CdsOrcamento, &DataSet::rowChanged, this, [this] { AtualizarRodapeOrcamento(); });
}

// ---------------------------------------------------------------- creation

void TFrmFicha::FormCreate(QObject* sender)
{
    TFrmPadrao::FormCreate(sender);
    m_processoCarregado = false;
    m_inclusaoOrcamentoLiberada = true;
    m_pagamentos->limpar();
    LinhasLog.clear();
    SetCadState(csBrowse);
    const QString titulos[] = {QStringLiteral("DATA"), QStringLiteral("TAXAS"),
                               QStringLiteral("IPVA"), QStringLiteral("DPVAT"),
                               QStringLiteral("RELACRAÇÃO"), QStringLiteral("LACR. LOCAL"),
                               QStringLiteral("OUTROS")};
    for (int r = 0; r < 7; ++r)
        GridSenha->item(r, 0)->setText(titulos[r]);
    for (MemTable* t : {CdsOrcamento, CdsCaixa, CdsEstorno, CdsCartao, CdsFinanciamento})
        t->open();
    PnConsulta->move(9, 8);
    PnLogs->move(280, 256);
}

void TFrmFicha::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        m_shown = true;
        protegido([this] { FormShow(this); });
    }
    TFrmPadrao::showEvent(event);
}

void TFrmFicha::FormShow(QObject*)
{
    // Operator's name.
    kolvar::Query* q = DtmDados->QConsulta;
    q->close();
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT USNOME FROM CDUSUARIO WHERE USCODIGO=:USCODIGO");
    q->setParam(QStringLiteral("USCODIGO"), CodUsuario);
    q->open();
    SetUsuario(q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("USNOME")).asString());
    q->close();

    // A key that cannot be a process key (longer than the column) finds
    // nothing; it must not reach the database as a value that does not fit.
    const bool chaveCabe = ProcessoData.size() <= 8;

    if (chaveCabe) {
        kolvar::Query* p = DtmDados->QPesquisa;
        p->close();
        p->sql().clear();
        p->sql() << QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM") << QStringLiteral("WHERE")
                 << QStringLiteral("LRPROCESSO_DATA =:LRPROCESSO_DATA AND")
                 << QStringLiteral("LRPROCESSO_NRO =:LRPROCESSO_NRO");
        p->setParam(QStringLiteral("LRPROCESSO_DATA"), ProcessoData);
        p->setParam(QStringLiteral("LRPROCESSO_NRO"), ProcessoNro);
        p->open();
        if (!p->isEmpty())
            edtObservacao->setText(p->fieldByName(QStringLiteral("LROBSERVACAO")).asString());
        p->close();
    }

    SetCodLcto(0);
    SetCodUnid(0);

    if (chaveCabe && !ProcessoData.trimmed().isEmpty() && ProcessoNro > 0) {
        if (LocalizarProcesso(ProcessoData, ProcessoNro))
            BtnAlterarClick();
    }
}

void TFrmFicha::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        // "Fechar", the window's close button: unsaved work is not dropped unasked.
        const bool fechar = ResolverAlteracoesPendentes();
        if (fechar)
            protegido([this] { FormClose(this); });
        m_closing = false;
        if (!fechar)
            return;
    }
    TFrmPadrao::done(result);
}

void TFrmFicha::FormClose(QObject*)
{
    // What "Gravar" did not commit is dropped, on both databases (the clerk
    // was asked first when the screen held unsaved changes).
    DesfazerPendentes();
}

void TFrmFicha::DesfazerPendentes()
{
    if (DtmFinanceLink && DtmFinanceLink->Transacao->active())
        DtmFinanceLink->DesfazerFinances();
    if (DtmDados && DtmDados->EmTransacao())
        DtmDados->Desfazer();
}

void TFrmFicha::FormDestroy(QObject*)
{
    m_destroyed = true;
    // The search's input handlers, attached to the parameter field at run time.
    EdtParametroKeyPress = nullptr;
    EdtParametroKeyUp = nullptr;
    EdtParametroExit = nullptr;
    m_pagamentos->limpar();
    LinhasLog.clear();
    for (MemTable* t : {CdsOrcamento, CdsCaixa, CdsEstorno, CdsCartao, CdsFinanciamento}) {
        if (t->active() && !t->isEmpty())
            t->emptyDataSet();
        t->close();
    }
    if (DtmDados)
        DtmDados->FecharDataSets();
    if (DtmFinanceLink)
        DtmFinanceLink->FecharDataSets();
}

// ---------------------------------------------------------------- states

void TFrmFicha::SetCadState(TCadState state)
{
    m_cadState = state;
    const bool editando = state == csInsert || state == csEdit;
    BtnIncluir->setEnabled(!editando);
    BtnConsultar->setEnabled(!editando);
    BtnAlterar->setEnabled(!editando);
    BtnGravar->setEnabled(editando);
    BtnCancelar->setEnabled(editando);
    BtnImprimir->setEnabled(!editando);
    PnComplemento->setEnabled(editando);
    PnAgenda->setEnabled(editando);
    DsOrcamento->setReadOnly(!editando);
    CmbAgente->setCurrentIndex(-1);
    CmbAgente->setEnabled(editando);
    edtHistoricoPgto->setEnabled(editando);
    // The complement value keeps what the lookup loaded: the save stores this
    // field, so resetting it here would store 0 over the value on every save.
    edtValor->setEnabled(editando);
    btnAdicionar->setEnabled(editando);
    btnEstorno->setEnabled(editando);
    BtnOrcamento->setEnabled(editando);
    BtnRemover->setEnabled(editando);
    edtValorPgto->setText(QStringLiteral("0,00"));
    edtValorPgto->setEnabled(editando);
    BtnSaida->setEnabled(editando);
    BtnDtComisLoja->setEnabled(editando);
}

void TFrmFicha::SetPlaca(const QString& v)
{
    m_placa = v;
    edtHistoricoPgto->setText(v);
}

void TFrmFicha::SetNomeLoja(const QString& v)
{
    m_nomeLoja = v;
    DsOrcamento->setColumnReadOnly(QStringLiteral("VALOR_LOJA"), v.trimmed().isEmpty());
}

// ---------------------------------------------------------------- buttons

void TFrmFicha::BtnIncluirClick()
{
    // Including fills the ficha of the process given to the screen: whose
    // process it is (owner, shop, plate), its observation and commission date
    // stay; what the ficha holds is cleared.
    LimparFicha();
    RecalcularTotais();
    LerProcessoCarregado();
    SetCadState(csInsert);
    MarcarSemAlteracoes();
    GridOrcamento->setFocus();
}

void TFrmFicha::BtnAlterarClick()
{
    if (LblProcesso->text() != kSemProcesso) {
        SetCadState(csEdit);
        GridOrcamento->setFocus();
    } else {
        kolvar::avisar(QStringLiteral("Não há processo para alteração."));
    }
}

void TFrmFicha::BtnCancelarClick()
{
    if (m_cadState == csInsert) {
        LimparCampos();
    } else if (m_cadState == csEdit) {
        LimparCampos();
        LocalizarProcesso(ProcessoData, ProcessoNro);
    }
    SetCadState(csBrowse);
    close();
}

void TFrmFicha::BtnFecharClick()
{
    close();
}

void TFrmFicha::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the Ficha: closing drops the unsaved work, so it
    // takes "Fechar" or "Cancelar".
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TFrmPadrao::keyPressEvent(event);
}

// ---------------------------------------------------------------- clearing

void TFrmFicha::LimparFicha()
{
    CmbAgente->setCurrentIndex(-1);
    for (TDateMaskEdit* d : {dtpDut, dtpVistoria, dtpInMetro})
        d->SetText(QString::fromLatin1(formato::kDataVazia));
    edtValor->setText(QStringLiteral("0,00"));
    for (TDateMaskEdit* d : {edtdata, EdtAgenda1, EdtAgenda2, EdtAgenda3, EdtAgenda4})
        d->SetText(QString::fromLatin1(formato::kDataVazia));
    edtHistoricoPgto->clear();
    m_pagamentos->limpar();
    LblProcesso->setText(kSemProcesso);
    LblFicha->setText(kSemProcesso);

    // The rows stay, at zero, as the template of services; the next load
    // fills them again by code.
    if (CdsOrcamento->active()) {
        SemTotais semTotais(m_semTotais);
        CdsOrcamento->disableControls();
        struct Retomar {
            MemTable* t;
            ~Retomar()
            {
                if (t->isEditing())
                    t->cancel();
                t->enableControls();
            }
        } retomar{CdsOrcamento};
        CdsOrcamento->checkBrowseMode();
        for (int row = 0; row < CdsOrcamento->recordCount(); ++row) {
            CdsOrcamento->setRecNo(row);
            CdsOrcamento->edit();
            CdsOrcamento->fieldByName(QStringLiteral("VALOR_LOJA")).setAsCurrency(Currency());
            CdsOrcamento->fieldByName(QStringLiteral("VALOR_CLIENTE")).setAsCurrency(Currency());
            CdsOrcamento->post();
        }
    }

    for (int r = 1; r <= 6; ++r)
        GridSenha->item(r, 1)->setText(QString());

    LDataDUT = LDataVistoria = LDataInmetro = LData = QDate();
    LDataAgenda1 = LDataAgenda2 = LDataAgenda3 = LDataAgenda4 = QDate();
    LValor = Currency();
    btnEstorno->hide();
}

void TFrmFicha::LimparCampos()
{
    LimparFicha();
    // And whatever else a lookup fills, so that a process opened next on this
    // screen shows nothing of the one before (a lookup fills only what its
    // process has).
    edtObservacao->clear();
    SetCodProprietario(0);
    SetNomeProprietario(QString());
    SetChassi(QString());
    SetPlaca(QString());
    SetCodLoja(0);
    SetNomeLoja(QString());
    LblLoja->setText(kSemProcesso);
    SetServico(0);
    BtnDtComisLoja->setText(QStringLiteral("__/__/____"));
    LblTotal->clear();
    LblStatus->clear();
    m_base = BaseTotais();
    RecalcularTotais();
}

// ---------------------------------------------------------------- keyboard

QTableView* TFrmFicha::GradeDeDados(QObject* sender) const
{
    for (QObject* o = sender; o && o != this; o = o->parent()) {
        if (auto* grid = qobject_cast<QTableView*>(o))
            return qobject_cast<DataSetModel*>(grid->model()) ? grid : nullptr;
    }
    return nullptr;
}

void TFrmFicha::FormKeyPress(QObject* sender, QChar& key)
{
    if (key != QChar(13))
        return;
    // The grid lets Enter through unswallowed; the toolkit then offers the
    // same key to the grid's parents, which is not a new key press.
    if (sender != QApplication::focusWidget())
        return;
    if (QTableView* grid = GradeDeDados(sender)) {
        AndarNaGrade(grid, sender, key);
        return;
    }
    TFrmPadrao::FormKeyPress(sender, key);
}

void TFrmFicha::AndarNaGrade(QTableView* grid, QObject* sender, QChar& key)
{
    auto* model = static_cast<DataSetModel*>(grid->model());
    DataSet* ds = model->dataSet();
    if (sender != grid) {
        // Enter inside a cell editor: the typed value is taken first (the
        // editor then is gone, so the key has nobody else to go to).
        auto* editor = qobject_cast<QWidget*>(sender);
        QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grid, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        key = QChar(0);
    }
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    const QModelIndex cur = grid->currentIndex();
    const int row = cur.isValid() ? cur.row() : std::max(ds->recNo(), 0);
    const int col = cur.isValid() ? cur.column() : 0;
    if (col < model->columnCount() - 1) {
        grid->setCurrentIndex(model->index(row, col + 1));
    } else if (!ds->eof()) {
        const int antes = ds->recNo();
        ds->next();
        if (ds->recNo() != antes)
            grid->setCurrentIndex(model->index(ds->recNo(), 1));
    }
}

// ---------------------------------------------------------------- money fields

void TFrmFicha::EdtValorKeyPress(QObject*, QChar& key)
{
    kolvar::CampoValor::filtrarTecla(key);
}

void TFrmFicha::EdtValorExit(QObject* sender)
{
    if (kolvar::CampoValor* campo = kolvar::CampoValor::de(sender))
        campo->sair();
}
