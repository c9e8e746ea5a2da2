#pragma once
// TFrmFicha: the ledger screen of one process. The clerk sees and edits the
// process's dates, budget, fees and money movements here; the payment
// dialogs, the budget catalog, the password screen and the ficha print are
// opened from it.
//
// The class is split over several files:
//   untficha.cpp          creation, show/close/destroy, states, keyboard, money fields
//   fichalayout.cpp       the widgets and their places
//   fichalocalizar.cpp    process lookup, payment list, fees, totals table
//   fichaorcamento.cpp    the budget table, its grid and its buttons
//   fichagravar.cpp       saving, closing with unsaved changes, the commission date,
//                         the agent's history, the log panel
//   fichaimprimir.cpp     "Imprimir": reads the ledger sheet's values (drawn by folhaficha.cpp)
//   listapagamentos.cpp   the payment rows: LtvPgto and its five lists in step
//   fichaconsulta.cpp     the process search panel
//   fichareceber.cpp      "Adicionar": a payment received
//   fichasaida.cpp        "Saída": money paid out
//   fichaestorno.cpp      "Estorno" / "Remover": a payment row reversed or removed
// The totals table is worked out by a pure function (pagamentos/totais.h);
// the money acts' services live in pagamentos/ (see valoresficha.h there).
#include <functional>
#include <memory>
#include <optional>

#include <QDate>
#include <QStringList>

#include "currency.h"
#include "ficha_export.h"
#include "untpadrao.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDateMaskEdit;
class TFrmFormaPgto;

namespace kolvar {
namespace ficha {
class ListaPagamentos;
}
namespace pagamentos {
struct ValoresFicha;
struct ValoresTotais;
}  // namespace pagamentos
class DataSet;
class DataSetModel;
class FieldBinding;
class MemTable;
namespace consulta {
class ConsultaProcessos;
}
namespace gravacao {
class FichaGravacao;
struct FichaValores;
struct ProcessoLido;
}  // namespace gravacao
}  // namespace kolvar

// The editing state of the Ficha: viewing, including, editing.
enum TCadState { csBrowse, csInsert, csEdit };

class FICHA_EXPORT TFrmFicha : public TFrmPadrao {
    Q_OBJECT
    // First, so that the read-only lists below can refer to it.
    std::unique_ptr<kolvar::ficha::ListaPagamentos> m_pagamentos;

public:
    TFrmFicha();
    ~TFrmFicha() override;

    // ---- editing state
    TCadState CadState() const { return m_cadState; }
    void SetCadState(TCadState state);

    // ---- values kept by the screen (plain setters unless noted)
    QString Usuario() const { return m_usuario; }
    void SetUsuario(const QString& v) { m_usuario = v; }
    int CodProprietario() const { return m_codProprietario; }
    void SetCodProprietario(int v) { m_codProprietario = v; }
    QString NomeProprietario() const { return m_nomeProprietario; }
    void SetNomeProprietario(const QString& v) { m_nomeProprietario = v; }
    QString Chassi() const { return m_chassi; }
    void SetChassi(const QString& v) { m_chassi = v; }
    QString Placa() const { return m_placa; }
    // Also writes the value into edtHistoricoPgto.
    void SetPlaca(const QString& v);
    int CodLoja() const { return m_codLoja; }
    void SetCodLoja(int v) { m_codLoja = v; }
    QString NomeLoja() const { return m_nomeLoja; }
    // Also makes the budget grid's "Loja" column read-only while the name is blank.
    void SetNomeLoja(const QString& v);
    int Servico() const { return m_servico; }
    void SetServico(int v) { m_servico = v; }
    int CodLcto() const { return m_codLcto; }
    void SetCodLcto(int v) { m_codLcto = v; }
    int CodUnid() const { return m_codUnid; }
    void SetCodUnid(int v) { m_codUnid = v; }

    Currency VLOrcamento() const { return m_vlOrcamento; }
    void SetVLOrcamento(Currency v) { m_vlOrcamento = v; }
    Currency VCOrcamento() const { return m_vcOrcamento; }
    void SetVCOrcamento(Currency v) { m_vcOrcamento = v; }
    Currency VLRecebido() const { return m_vlRecebido; }
    void SetVLRecebido(Currency v) { m_vlRecebido = v; }
    Currency VCRecebido() const { return m_vcRecebido; }
    void SetVCRecebido(Currency v) { m_vcRecebido = v; }
    Currency VLCredito() const { return m_vlCredito; }
    void SetVLCredito(Currency v) { m_vlCredito = v; }
    Currency VCCredito() const { return m_vcCredito; }
    void SetVCCredito(Currency v) { m_vcCredito = v; }
    Currency VLDebito() const { return m_vlDebito; }
    void SetVLDebito(Currency v) { m_vlDebito = v; }
    Currency VCDebito() const { return m_vcDebito; }
    void SetVCDebito(Currency v) { m_vcDebito = v; }

    // The complement as loaded, for the change log (a null date is no date).
    QDate LDataDUT, LDataVistoria, LDataInmetro, LData;
    QDate LDataAgenda1, LDataAgenda2, LDataAgenda3, LDataAgenda4;
    Currency LValor;

    // The payment rows: LtvPgto and its five lists, changed only through it.
    kolvar::ficha::ListaPagamentos& Pagamentos() { return *m_pagamentos; }
    // One entry per row of LtvPgto, in the same order (read only).
    const QStringList& PgtoCodigos;
    const QStringList& PgtoEstornos;
    const QStringList& PgtoLancamentos;
    const QStringList& PgtoAutorizados;
    const QStringList& PgtoEstornaveis;
    // Lines of the change log being built.
    QStringList LinhasLog;

    bool ProcessoCarregado() const { return m_processoCarregado; }
    bool InclusaoOrcamentoLiberada() const { return m_inclusaoOrcamentoLiberada; }

    // ---- lookup and totals
    bool LocalizarProcesso(const QString& data, int nro);
    // Shows the totals table from the eight amounts above and leaves them as
    // its steps do (capped, moved into the credit, netted).
    void MostrarValores();
    // Works every total out again from the raw amounts (TotaisDaFicha) and
    // shows it: after a budget change or removal, and after a money act.
    void RecalcularTotais();
    // The raw amounts of the totals: the budget sums, the signed sums of the
    // payment rows, and the credit and debit the process started from (credit
    // 0 and the stored debit beyond what the rows count after a lookup).
    kolvar::pagamentos::ValoresTotais TotaisDaFicha() const;
    // The same from budget sums already read (none: no budget rows).
    kolvar::pagamentos::ValoresTotais TotaisDaFicha(std::optional<Currency> orcamentoLoja,
                                                    std::optional<Currency> orcamentoCliente) const;
    // Clears everything a lookup fills: dates, value, observation, owner,
    // shop, plate, commission date, budget amounts, fees, payment rows and
    // every total. The budget rows stay, at zero.
    void LimparCampos();

    // ---- the money acts: what they read from the screen (pagamentos/valoresficha.h)
    kolvar::pagamentos::ValoresFicha ValoresDaFicha();

    // ---- unsaved changes
    // The screen, in an editing state, holds something a save would write
    // and that is not saved: dates, value, observation, commission date,
    // budget, payment rows (an amount still open in a budget cell counts once
    // it is taken into the table).
    bool AlteracoesPendentes() const;
    // Before the screen leaves what it shows (closing, opening another
    // process): with unsaved changes asks "Deseja gravar as alterações?".
    // Sim saves, Não rolls the pending work back, Cancelar stays. True when the
    // screen may go on: nothing to save, saved, or rolled back.
    bool ResolverAlteracoesPendentes();

    // ---- handlers
    void FormShow(QObject* sender);
    void FormClose(QObject* sender);
    void FormDestroy(QObject* sender);
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnCancelarClick();
    void BtnFecharClick();
    void EdtValorKeyPress(QObject* sender, QChar& key);
    void EdtValorExit(QObject* sender);
    void LtvPgtoSelectItem();
    void LtvPgtoExit();
    // The background of a row of LtvPgto: lime when its posting is authorised.
    QColor LtvPgtoCustomDrawItem(int row) const;

    void CdsOrcamentoAfterInsert(kolvar::DataSet& ds);
    void CdsOrcamentoBeforePost(kolvar::DataSet& ds);
    void CdsOrcamentoAfterPost(kolvar::DataSet& ds);
    void GridOrcamentoExit();
    void BtnOrcamentoClick();
    void BtnRemoverClick();

    // ---- money received: "Adicionar" (fichareceber.cpp)
    void BtnAdicionarClick();
    // ---- money paid out: "Saída" (fichasaida.cpp)
    void BtnSaidaClick();

    // ---- undoing a payment row: "Estorno" / "Remover" (fichaestorno.cpp)
    void BtnEstornoClick();
    // The reversal authorization was given on this screen: not asked again.
    bool EstornoLiberado() const { return m_estornoLiberado; }

    // ---- printing: the ledger sheet of the process (fichaimprimir.cpp)
    void BtnImprimirClick();

    // ---- saving and the change log
    void BtnGravarClick();
    // The save behind "Gravar": true when it was written and committed.
    bool GravarFicha();
    void BtnDtComisLojaClick();
    void CmbAgenteChange();
    // Appends the change-log lines of the edited complement to the access
    // history (not committed); LinhasLog holds them afterwards.
    void GravarLogs();
    void BtnLogsClick();
    // Hides PnLogs: "Ok" and the title bar's "X".
    void BtnOkClick();

    // ---- process search (PnConsulta)
    void BtnConsultarClick();
    void CmbConsultaChange();
    // Input rules of EdtParametro, attached to it by CmbConsultaChange.
    void NoKeyPress(QObject* sender, QChar& key);
    void NoKeyUp(QObject* sender, int key, Qt::KeyboardModifiers shift);
    void NoExit(QObject* sender);
    void BtnConsultar2Click();
    void BtnSelecionarClick();
    // Hides PnConsulta: "Fechar" and the title bar's "X".
    void BtnClose2Click();
    // The key-press, key-up and exit handlers of EdtParametro (empty: none).
    std::function<void(QObject*, QChar&)> EdtParametroKeyPress;
    std::function<void(QObject*, int, Qt::KeyboardModifiers)> EdtParametroKeyUp;
    std::function<void(QObject*)> EdtParametroExit;
    // Rows of the last search are still being read into DtmDados->QConsulta
    // (they come in parts from the event loop).
    bool ConsultaEmAndamento() const;
    // How much of a search one part reads (rows, milliseconds): for tests
    // that want many parts from a few rows.
    void DefinirParteDaConsulta(int linhas, int ms);

    // ---- in-memory tables
    kolvar::MemTable* CdsOrcamento = nullptr;
    kolvar::MemTable* CdsCaixa = nullptr;
    kolvar::MemTable* CdsEstorno = nullptr;
    kolvar::MemTable* CdsCartao = nullptr;
    kolvar::MemTable* CdsFinanciamento = nullptr;
    kolvar::DataSetModel* DsOrcamento = nullptr;

    // ---- controls
    QFrame* PnAgenda = nullptr;
    QLabel* LblProcesso = nullptr;
    QLabel* LblFicha = nullptr;
    QLabel* LblLoja = nullptr;
    TDateMaskEdit* dtpDut = nullptr;
    TDateMaskEdit* edtdata = nullptr;
    TDateMaskEdit* dtpVistoria = nullptr;
    TDateMaskEdit* dtpInMetro = nullptr;
    QLineEdit* edtObservacao = nullptr;

    QFrame* PnOrcamento = nullptr;
    QTableView* GridOrcamento = nullptr;
    QPushButton* BtnOrcamento = nullptr;
    QPushButton* BtnRemover = nullptr;
    QLabel* LblOrcTotalLoja = nullptr;     // footer sum TOTAL_LOJA
    QLabel* LblOrcTotalCliente = nullptr;  // footer sum TOTAL_CLIENTE

    QFrame* PnComplemento = nullptr;
    QTableWidget* GridSenha = nullptr;
    QLabel* LblTotal = nullptr;
    QFrame* PnValor = nullptr;  // hidden, zero size: holds edtValor
    QLineEdit* edtValor = nullptr;

    QFrame* PnPagamentos = nullptr;
    QComboBox* CmbAgente = nullptr;
    QLineEdit* edtHistoricoPgto = nullptr;
    QLineEdit* edtValorPgto = nullptr;
    QPushButton* btnAdicionar = nullptr;
    QTreeWidget* LtvPgto = nullptr;
    QPushButton* btnEstorno = nullptr;
    QPushButton* BtnSaida = nullptr;
    QToolButton* BtnDtComisLoja = nullptr;
    QLabel* LblAgenda = nullptr;
    TDateMaskEdit* EdtAgenda1 = nullptr;
    TDateMaskEdit* EdtAgenda2 = nullptr;
    TDateMaskEdit* EdtAgenda3 = nullptr;
    TDateMaskEdit* EdtAgenda4 = nullptr;
    QLabel *LblLojaOrc = nullptr, *LblLojaRec = nullptr, *LblLojaARec = nullptr,
           *LblLojaDeb = nullptr, *LblLojaCred = nullptr;
    QLabel *LblClienteOrc = nullptr, *LblClienteRec = nullptr, *LblClienteARec = nullptr,
           *LblClienteDeb = nullptr, *LblClienteCred = nullptr;
    QLabel *LblTotalOrc = nullptr, *LblTotalRec = nullptr, *LblTotalARec = nullptr,
           *LblTotalDeb = nullptr, *LblTotalCred = nullptr;

    QFrame* PnFuncoes = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnConsultar = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnLogs = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QPushButton* BtnFechar = nullptr;
    // A short note after a save ("Processo gravado às 14:32."), instead of a box.
    QLabel* LblStatus = nullptr;

    QFrame* PnConsulta = nullptr;
    QToolButton* BtnClose = nullptr;  // the title bar's "X"
    QComboBox* CmbConsulta = nullptr;
    QLineEdit* EdtParametro = nullptr;
    QDateEdit* DtpData1 = nullptr;
    QDateEdit* DtpData2 = nullptr;
    QLabel* LblParametro = nullptr;  // "à" between the two dates
    QPushButton* BtnConsultar2 = nullptr;
    QTableView* GridProcesso = nullptr;
    QPushButton* BtnSelecionar = nullptr;
    QPushButton* BtnClose2 = nullptr;
    // The search grid's rows: DtmDados->QConsulta.
    kolvar::DataSetModel* DsConsulta = nullptr;
    QFrame* PnLogs = nullptr;
    QLabel* LblTituloLog = nullptr;  // "Log do Processo %s"
    QToolButton* BtnFecharLog = nullptr;  // the title bar's "X"
    QPlainTextEdit* DBMemo1 = nullptr;
    QPushButton* BtnOk = nullptr;
    // LAHISTORICO of DtmDados->QAcesso shown in DBMemo1.
    kolvar::FieldBinding* DsAcesso = nullptr;

protected:
    void FormCreate(QObject* sender) override;
    void FormKeyPress(QObject* sender, QChar& key) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void done(int result) override;

private:
    void CriarLayout();
    // The search panel's controls and their handlers (fichaconsulta.cpp).
    void CriarConsulta();
    // Loads a process on a screen that may show another one, as completely
    // as opening the screen on it; false when it does not exist.
    bool CarregarProcessoCompleto(const QString& data, int nro);
    void CriarTabelas();
    void LigarEventos();
    void CarregarOrcamento(const QString& data, int nro, int servico);
    // The dates, value, budget amounts, fees and payment rows of LimparCampos,
    // without the process's owner, shop, observation and commission date.
    void LimparFicha();
    // What a save would write, as the screen shows it now, and as it was
    // when the screen last matched the databases.
    struct Gravavel;  // fichagravavel.h
    Gravavel EstadoGravavel() const;
    void MarcarSemAlteracoes();
    // Rolls back what the screen wrote and did not commit, on both databases.
    void DesfazerPendentes();
    // Refuses a negative amount in the budget grid, keeping the cell.
    void RecusarValorDaGrade(int row, const QString& campo);
    void CarregarPagamentos(const QString& data, int nro);
    void CarregarTaxas(const QString& data, int nro);
    void AtualizarRodapeOrcamento();
    // The data grid that sender (the grid or its cell editor) belongs to, or null.
    QTableView* GradeDeDados(QObject* sender) const;
    void AndarNaGrade(QTableView* grid, QObject* sender, QChar& key);
    // What the save reads from the screen.
    kolvar::gravacao::FichaValores ValoresDaTela();
    // Takes what is typed in an open cell of the budget grid into the table.
    void PostarGradeOrcamento();

    // Reads again what the save writes, as the databases hold it now (after
    // a lookup, or when a new ficha is begun), for the save to compare.
    void LerProcessoCarregado();

    // The receipt's payment chooser, built on the first receipt and kept
    // (a child of the screen).
    TFrmFormaPgto& FormaPgto();
    TFrmFormaPgto* m_formaPgto = nullptr;

    // Runs the searches into DtmDados->QConsulta and reads their rows in parts.
    kolvar::consulta::ConsultaProcessos* m_consulta = nullptr;
    // Writes the ficha; owns CdsCaixa and CdsEstorno.
    std::unique_ptr<kolvar::gravacao::FichaGravacao> m_gravacao;
    // What the screen loaded of the rows the save writes.
    std::unique_ptr<kolvar::gravacao::ProcessoLido> m_lido;
    // The screen as it was when it last matched the databases.
    std::unique_ptr<Gravavel> m_gravado;

    // The credit and debit each side started from: the totals' raw amounts
    // besides the budget and the payment rows.
    struct BaseTotais {
        Currency creditoLoja, creditoCliente, debitoLoja, debitoCliente;
    } m_base;
    // While the budget table is being filled or cleared row by row, the
    // totals wait for the end (SemTotais holds them for a scope).
    bool m_semTotais = false;
    struct SemTotais {
        bool& semTotais;
        bool antes;
        explicit SemTotais(bool& f) : semTotais(f), antes(f) { semTotais = true; }
        ~SemTotais() { semTotais = antes; }
    };

    TCadState m_cadState = csBrowse;
    QString m_usuario;
    int m_codProprietario = 0;
    QString m_nomeProprietario;
    QString m_chassi;
    QString m_placa;
    int m_codLoja = 0;
    QString m_nomeLoja;
    int m_servico = 0;
    int m_codLcto = 0;
    int m_codUnid = 0;
    Currency m_vlOrcamento, m_vcOrcamento, m_vlRecebido, m_vcRecebido;
    Currency m_vlCredito, m_vcCredito, m_vlDebito, m_vcDebito;
    // The amount each label of the totals table shows (rows Loja, Cliente,
    // Total; columns as MostrarValores lists them), once shown.
    std::optional<Currency> m_totaisMostrados[3][5];

    bool m_processoCarregado = false;
    bool m_estornoLiberado = false;
    bool m_inclusaoOrcamentoLiberada = true;
    bool m_shown = false;
    bool m_closing = false;
    bool m_destroyed = false;
};
