#pragma once
// FichaGravacao: what "Gravar" does on the Ficha, apart from the screen.
//
// The screen copies what the save reads into a FichaValores and calls
// Gravar(); everything is written through the data modules (DtmFinanceLink's
// QComplemento, QConexao, QOrcamento, QPagamento; the accounts and postings
// through the posting writer, lancamentos.h; DtmDados' QAcesso) and the three
// transactions are committed together by TransacoesFicha.
//
//   kolvar::gravacao::FichaValores v = ...;          // from the screen
//   v.PgtoCodigos = &PgtoCodigos;                     // updated as rows are stored
//   v.lido = &m_lido;                                 // what the screen loaded
//   switch (m_gravacao.Gravar(v, [this] { SetCadState(csBrowse); })) { ... }
//
// Before writing anything the save takes the process row (so that two saves
// of one process follow each other) and compares what is committed with what
// the screen loaded: when another user changed the complement, observation,
// budget or payment rows in between, it stops with ConflitoDeEdicao and
// writes nothing.
//
// A save that stops before the commit (a half-typed date, a database error, a
// row locked by another workstation, a conflict) throws to the caller and
// leaves the databases exactly as they were before it started: the writes it
// made are undone (savepoints), the writes of the money operations made
// earlier on the screen stay pending, and PgtoCodigos is as it was. The
// screen shows the error and stays as it is; a later save starts afresh.
//
// A commit that is refused undoes everything pending on the ficha (see
// transacoesficha.h): Gravar then says so to the clerk and returns
// NaoComitado, and the screen has to load the process again.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QString>
#include <QStringList>

#include "logficha.h"
#include "processolido.h"
#include "regras.h"

namespace kolvar {
class DataSet;
class MemTable;
class Query;
}  // namespace kolvar

namespace kolvar::gravacao {

// The Ficha's state when the save runs: csInsert writes the "INCLUIU O
// PROCESSO" line, csEdit the change log, csBrowse (the button is disabled
// there, but the handler can still be called) no history at all.
enum class EstadoEdicao { Inclusao, Alteracao, Consulta };

// One row of LtvPgto, by column.
struct LinhaPagamento {
    QString agente;     // "Agente": "CLIENTE" or "LOJA"
    QString historico;  // "Histórico"
    QString usuario;    // "Usuário"
    QString valor;      // "Valor": "1.234,56", or "(50,00)" for money out
};

// Everything the save reads from the screen, as plain values.
struct FichaValores {
    QString ProcessoData;
    int ProcessoNro = 0;
    EstadoEdicao estado = EstadoEdicao::Alteracao;

    CamposComplemento campos;  // date texts as typed and edtValor
    // Credit and debit of each side as the totals table works them out
    // (pagamentos/totais.h), stored in the complement.
    Currency creditoCliente;
    Currency creditoLoja;
    Currency debitoCliente;
    Currency debitoLoja;
    QString BtnDtComisLoja = QStringLiteral("__/__/____");  // caption
    QString edtObservacao;

    QString LblProcesso;  // captions, for the posting histories
    QString LblFicha;
    QString Placa;
    int CodProprietario = 0;
    QString NomeProprietario;
    int CodLoja = 0;
    QString NomeLoja;
    QString Usuario;  // operator's name

    std::vector<ItemTela> orcamento;  // CdsOrcamento (see ItensOrcamento)

    // LtvPgto and its lists, one entry per row. A row whose PgtoCodigos entry
    // is "0" was taken on screen and is stored by the save; its entry then
    // becomes the new LPGCODIGO. The list is the screen's own.
    std::vector<LinhaPagamento> pagamentos;
    QStringList* PgtoCodigos = nullptr;
    QStringList PgtoLancamentos;

    ComplementoCarregado carregado;  // for GravarLogs

    // What the screen loaded (LerProcesso right after the lookup). Compared
    // with what is committed before anything is written; after a successful
    // commit it holds what the save made durable. Required.
    ProcessoLido* lido = nullptr;
};

// The save stops because another user changed the process since this screen
// loaded it. The message is the clerk's.
class ConflitoDeEdicao : public std::runtime_error {
public:
    explicit ConflitoDeEdicao(const QStringList& diferencas);
    QStringList diferencas() const { return m_diferencas; }

private:
    QStringList m_diferencas;
};

// A budget amount for a side that has no agent account: owner or shop code 0.
class SemAgenteNoOrcamento : public std::runtime_error {
public:
    explicit SemAgenteNoOrcamento(bool cliente);
};

// The rows of CdsOrcamento (CODIGO, VALOR_LOJA, VALOR_CLIENTE; empty = 0).
// The table's current row is kept.
std::vector<ItemTela> ItensOrcamento(DataSet& cdsOrcamento);

enum class ResultadoGravacao {
    SemProcesso,  // no process key: shared transaction rolled back, error shown
    Gravado,      // written and committed
    NaoComitado,  // the commit was refused: nothing written, everything pending on
                  // the ficha rolled back; "Erro ao gravar Processo:" shown
    Incompleto,   // committed in part (a connection lost between the commits):
                  // the rest is finished when the process is next opened; shown
};

class FichaGravacao {
public:
    FichaGravacao();
    ~FichaGravacao();
    FichaGravacao(const FichaGravacao&) = delete;
    FichaGravacao& operator=(const FichaGravacao&) = delete;

    // BtnGravarClick without the screen. `entrarEmBrowse` sets the screen's
    // state to csBrowse; it is called where the save leaves the editing state
    // (no process key; just before the commit). Errors before the commit are
    // thrown (kolvar::ErroConversao, kolvar::fb::Error, kolvar::DataSetError,
    // ConflitoDeEdicao, SemAgenteNoOrcamento, lancamentos::LancamentoRecusado)
    // with nothing left written; the screen shows them.
    ResultadoGravacao Gravar(FichaValores& valores, const std::function<void()>& entrarEmBrowse);

    // Appends the change-log lines of an edited ficha to the process's access
    // history (DtmDados.QAcesso, shared transaction; nothing is committed) and
    // returns them. A process without an access row gets nothing.
    QStringList GravarLogs(const FichaValores& valores);

    // The change-log lines built by the last GravarLogs.
    QStringList LinhasLog;

    // The budget movements of the last save: amounts charged and cancelled
    // (CONTA, VALOR_LOJA, VALOR_CLIENTE), kept until the next save.
    MemTable* const CdsCaixa;
    MemTable* const CdsEstorno;

private:
    void travarEConferir(const FichaValores& v);
    void gravarComplemento(const FichaValores& v);
    void gravarObservacao(const FichaValores& v);
    void gravarOrcamento(const FichaValores& v);
    void criarContas(const FichaValores& v);
    void lancarOrcamento(const FichaValores& v);
    void gravarPagamentos(FichaValores& v, QList<int>& gravados);
    void gravarInclusao(const FichaValores& v);
    ResultadoGravacao comitar(FichaValores& v, const QList<int>& pagamentosGravados, const ProcessoLido& gravado);
};

}  // namespace kolvar::gravacao
