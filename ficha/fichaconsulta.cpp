// The Ficha's process search: the floating panel PnConsulta, its method
// combo, the parameter field with the input rules each method attaches to it,
// the grid of results (DtmDados->QConsulta, read in parts by the search
// service) and the selection of a process into the screen.
#include "consulta.h"
#include "dataset/dataset_model.h"
#include "dataset/memtable.h"
#include "dataset/query.h"
#include "fronteira.h"
#include "message_service.h"
#include "untdados.h"
#include "untficha.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <memory>

using kolvar::DataSetModel;
using kolvar::Query;
using kolvar::consulta::Gancho;
using kolvar::consulta::Metodo;
using kolvar::GanchoEventos;
using kolvar::protegido;
using kolvar::saidaDoCampo;

void TFrmFicha::CriarConsulta()
{
    CmbConsulta->addItems(kolvar::consulta::ItensMetodo());
    CmbConsulta->setCurrentIndex(0);

    const auto clique = [this](QAbstractButton* b, void (TFrmFicha::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { protegido([&] { (this->*handler)(); }); });
    };
    clique(BtnConsultar, &TFrmFicha::BtnConsultarClick);
    clique(BtnConsultar2, &TFrmFicha::BtnConsultar2Click);
    clique(BtnSelecionar, &TFrmFicha::BtnSelecionarClick);
    clique(BtnClose2, &TFrmFicha::BtnClose2Click);
    clique(BtnClose, &TFrmFicha::BtnClose2Click);
    connect(CmbConsulta, &QComboBox::currentIndexChanged, this, [this] { protegido([this] { CmbConsultaChange(); }); });

    // The parameter field hands its keys and its exit to whichever handlers
    // the method attached.
    auto saindo = std::make_shared<bool>(false);
    new GanchoEventos(EdtParametro, [this, saindo](QObject* obj, QEvent* event) {
        if (event->type() == QEvent::KeyPress && EdtParametroKeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->text().isEmpty())
                return false;
            QChar key = ke->text().at(0);
            EdtParametroKeyPress(obj, key);
            return key.isNull();
        }
        if (event->type() == QEvent::KeyRelease && EdtParametroKeyUp) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (!ke->isAutoRepeat()) {
                const auto handler = EdtParametroKeyUp;
                protegido([&] { handler(obj, ke->key(), ke->modifiers()); });
            }
            return false;
        }
        if (saidaDoCampo(event) && EdtParametroExit && !*saindo) {
            // The field finishes its own leave first; the check, which may
            // put the focus back, comes after, as an exit handler.
            *saindo = true;
            QCoreApplication::sendEvent(obj, event);
            *saindo = false;
            const auto handler = EdtParametroExit;
            protegido([&] { handler(obj); });
            return true;
        }
        return false;
    });

    if (!DtmDados)
        return;
    Query* consulta = DtmDados->QConsulta;
    m_consulta = new kolvar::consulta::ConsultaProcessos(consulta, this);
    // A part read from the event loop reports its errors as a handler does.
    m_consulta->DefinirProtecao([](const std::function<void()>& parte) { protegido(parte); });

    DsConsulta = new DataSetModel(consulta, this);
    DsConsulta->setObjectName(QStringLiteral("DsConsulta"));
    DsConsulta->setColumns({
        {QStringLiteral("LRPROCESSO_DATA"), QStringLiteral("Processo"), 0, true},
        {QStringLiteral("LRPROCESSO_NRO"), QStringLiteral("#"), 30, true},
        {QStringLiteral("LRFICHA"), QStringLiteral("Ficha"), 60, true},
        {QStringLiteral("SCDESCRICAO"), QStringLiteral("Serviço"), 150, true},
        {QStringLiteral("PRONOME"), QStringLiteral("Cliente"), 300, true},
        {QStringLiteral("VEIPLACA"), QStringLiteral("Placa"), 70, true},
        {QStringLiteral("MMMARCAMODELO"), QStringLiteral("Marca/Modelo"), 300, true},
    });
    DsConsulta->setReadOnly(true);
    // A long result reaches the grid a few times a second while it is read,
    // and whole when the reading ends.
    DsConsulta->setAppendInterval(100);
    connect(m_consulta, &kolvar::consulta::ConsultaProcessos::Concluida, DsConsulta,
            &DataSetModel::showAppendedRows);
    GridProcesso->setModel(DsConsulta);  // the grid takes the columns' widths

    // The grid's current row and the query's follow each other, so
    // "Selecionar" takes the row the clerk sees selected.
    connect(GridProcesso->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != DtmDados->QConsulta->recNo())
                    protegido([&] { DsConsulta->setCurrentRow(current.row()); });
            });
    connect(consulta, &kolvar::DataSet::currentChanged, this, [this](int row) {
        const QModelIndex cur = GridProcesso->currentIndex();
        if (row >= 0 && row < DsConsulta->rowCount() && (!cur.isValid() || cur.row() != row))
            GridProcesso->setCurrentIndex(DsConsulta->index(row, cur.isValid() ? cur.column() : 0));
    });
}

bool TFrmFicha::ConsultaEmAndamento() const
{
    return m_consulta && m_consulta->EmAndamento();
}

void TFrmFicha::DefinirParteDaConsulta(int linhas, int ms)
{
    if (m_consulta)
        m_consulta->DefinirParte(linhas, ms);
}

// ---------------------------------------------------------------- panel

void TFrmFicha::BtnConsultarClick()
{
    PnConsulta->show();
    PnConsulta->raise();
    DtpData1->setDate(QDate::currentDate());
    DtpData2->setDate(QDate::currentDate());
    EdtParametro->clear();
    if (EdtParametro->isVisible())
        EdtParametro->setFocus();
    else
        DtpData1->setFocus();
}

void TFrmFicha::CmbConsultaChange()
{
    const std::optional<Metodo> metodo = kolvar::consulta::MetodoDoIndice(CmbConsulta->currentIndex());
    if (!metodo)
        return;
    const kolvar::consulta::AjusteMetodo ajuste = kolvar::consulta::AjusteDe(*metodo);
    EdtParametro->setVisible(!ajuste.usaDatas);
    DtpData1->setVisible(ajuste.usaDatas);
    LblParametro->setVisible(ajuste.usaDatas);
    DtpData2->setVisible(ajuste.usaDatas);
    EdtParametro->clear();
    if (!ajuste.usaDatas)
        EdtParametro->setMaxLength(ajuste.tamanhoMaximo);

    if (ajuste.keyPress != Gancho::Mantido)
        EdtParametroKeyPress = nullptr;
    if (ajuste.keyPress == Gancho::Ligado)
        EdtParametroKeyPress = [this](QObject* sender, QChar& key) { NoKeyPress(sender, key); };
    if (ajuste.keyUp != Gancho::Mantido)
        EdtParametroKeyUp = nullptr;
    if (ajuste.keyUp == Gancho::Ligado)
        EdtParametroKeyUp = [this](QObject* sender, int key, Qt::KeyboardModifiers shift) { NoKeyUp(sender, key, shift); };
    if (ajuste.exit != Gancho::Mantido)
        EdtParametroExit = nullptr;
    if (ajuste.exit == Gancho::Ligado)
        EdtParametroExit = [this](QObject* sender) { NoExit(sender); };

    if (ajuste.usaDatas)
        DtpData1->setFocus();
    else
        EdtParametro->setFocus();
}

void TFrmFicha::NoKeyPress(QObject*, QChar& key)
{
    if (!kolvar::consulta::TeclaNumericaAceita(key))
        key = QChar(0);
}

void TFrmFicha::NoKeyUp(QObject*, int key, Qt::KeyboardModifiers)
{
    const auto comPonto = kolvar::consulta::PontoAutomatico(EdtParametro->text(), key == Qt::Key_Backspace);
    if (!comPonto)
        return;
    EdtParametro->setText(comPonto->first);
    EdtParametro->setCursorPosition(comPonto->second);
}

void TFrmFicha::NoExit(QObject*)
{
    if (kolvar::consulta::ProcessoDigitadoValido(EdtParametro->text()))
        return;
    kolvar::mostrarErro(kolvar::consulta::MensagemProcessoInvalido());
    if (EdtParametro->isVisible())
        EdtParametro->setFocus();
}

// ---------------------------------------------------------------- search

void TFrmFicha::BtnConsultar2Click()
{
    const std::optional<Metodo> metodo = kolvar::consulta::MetodoDoIndice(CmbConsulta->currentIndex());
    if (!metodo || !m_consulta)
        return;
    const kolvar::consulta::Comando comando =
        kolvar::consulta::MontarConsulta(*metodo, EdtParametro->text(), DtpData1->date(), DtpData2->date());
    switch (comando.tipo) {
    case kolvar::consulta::Comando::Tipo::Nada:
        return;
    case kolvar::consulta::Comando::Tipo::Recusado:
        kolvar::mostrarErro(comando.mensagem);
        if (EdtParametro->isVisible())
            EdtParametro->setFocus();
        return;
    case kolvar::consulta::Comando::Tipo::SemResultado:
    case kolvar::consulta::Comando::Tipo::Executar:
        m_consulta->Executar(comando);
        return;
    }
}

void TFrmFicha::BtnSelecionarClick()
{
    Query* q = DtmDados->QConsulta;
    // Only a search's own rows can be selected (the lookups put other
    // statements in the same query, and close it when they are done).
    if (!q->active() || q->recNo() < 0 || q->fieldIndex(QStringLiteral("LRPROCESSO_DATA")) < 0
        || q->fieldIndex(QStringLiteral("LRPROCESSO_NRO")) < 0)
        return;
    const QString data = q->fieldByName(QStringLiteral("LRPROCESSO_DATA")).asString();
    const int nro = q->fieldByName(QStringLiteral("LRPROCESSO_NRO")).asInteger();

    // The process on screen keeps its pending work to itself: saved or
    // dropped now (asked as when the screen closes), never committed later by
    // the next process's save. Whatever is still open in the transactions
    // without showing on the screen is A's too, and goes.
    const TCadState estado = m_cadState;
    if (!ResolverAlteracoesPendentes())
        return;
    DesfazerPendentes();
    q->close();
    // The key first: the lookup reads what the save will compare under the
    // screen's key.
    const QString dataAntes = ProcessoData;
    const int nroAntes = ProcessoNro;
    ProcessoData = data;
    ProcessoNro = nro;
    if (CarregarProcessoCompleto(data, nro)) {
        PnConsulta->hide();
    } else {
        // Gone since the search: the screen shows its own process again, as
        // the databases hold it, rather than an empty ficha under its key.
        ProcessoData = dataAntes;
        ProcessoNro = nroAntes;
        if (ProcessoData.size() <= 8 && !ProcessoData.trimmed().isEmpty() && ProcessoNro > 0)
            CarregarProcessoCompleto(ProcessoData, ProcessoNro);
    }
    // Selecting does not change the editing state (a save asked for above
    // ends the editing; the clerk goes on editing the process now shown).
    if (m_cadState != estado && LblProcesso->text() != QStringLiteral("-----"))
        SetCadState(estado);
}

bool TFrmFicha::CarregarProcessoCompleto(const QString& data, int nro)
{
    LimparCampos();
    // What clearing leaves alone, back to what a newly opened screen has: the
    // posting being taken, the change-log lines, and the budget rows (the
    // lookup reuses rows left at zero, so another process's items would stay
    // on this one's budget and be stored with it).
    SetCodLcto(0);
    SetCodUnid(0);
    LinhasLog.clear();
    if (CdsOrcamento->active() && !CdsOrcamento->isEmpty())
        CdsOrcamento->emptyDataSet();
    m_processoCarregado = false;
    return LocalizarProcesso(data, nro);
}

void TFrmFicha::BtnClose2Click()
{
    PnConsulta->hide();
}
