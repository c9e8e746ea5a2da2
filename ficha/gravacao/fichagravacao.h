#pragma once
// FichaGravacao: what "Gravar" does on the Ficha, apart from the screen.
//
// The screen copies what the save reads into a FichaValores and calls
// Gravar(); everything is written through the data modules (DtmFinanceLink's
// QComplemento, QConexao, QOrcamento, QPlanoContas, QLancamento,
// QLancamentoItens, QPagamento; DtmDados' QAcesso) and committed in this
// order: the shared registry transaction (DtmDados.Comitar), then
// DtmFinanceLink.ComitarFinances (finance first, then its registry side).
//
//   kolvar::gravacao::FichaValores v = ...;          // from the screen
//   v.PgtoCodigos = &PgtoCodigos;                     // updated as rows are stored
//   switch (m_gravacao.Gravar(v, [this] { SetCadState(csBrowse); })) { ... }
//
// A save that stops before the commit (a half-typed date, a database error, a
// row locked by another workstation) throws to the caller and leaves the
// databases exactly as they were before it started: the writes it made are
// undone (savepoints), the writes of the money operations made earlier on the
// screen stay pending, and PgtoCodigos is as it was. The screen shows the
// error and stays as it is; a later save starts afresh.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "logficha.h"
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
    QString LblClienteCred = QStringLiteral("0,00");
    QString LblLojaCred = QStringLiteral("0,00");
    QString LblClienteDeb = QStringLiteral("0,00");
    QString LblLojaDeb = QStringLiteral("0,00");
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
};

// The rows of CdsOrcamento (CODIGO, VALOR_LOJA, VALOR_CLIENTE; empty = 0).
// The table's current row is kept.
std::vector<ItemTela> ItensOrcamento(DataSet& cdsOrcamento);

enum class ResultadoGravacao {
    SemProcesso,  // no process key: shared transaction rolled back, error shown
    Gravado,      // written and committed
    NaoComitado,  // written, but a commit failed: "Erro ao gravar Processo:" shown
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
    // thrown (kolvar::ErroConversao, kolvar::fb::Error, kolvar::DataSetError)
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
    void gravarComplemento(const FichaValores& v);
    void gravarObservacao(const FichaValores& v);
    void gravarOrcamento(const FichaValores& v);
    void criarContas(const FichaValores& v);
    void lancarOrcamento(const FichaValores& v);
    void gravarPagamentos(FichaValores& v, QList<int>& gravados);
    void gravarInclusao(const FichaValores& v);
    bool comitar(FichaValores& v, const QList<int>& pagamentosGravados);

    bool lancamentoConfirmado(int flcCodigo) const;

    class Savepoints;
    std::unique_ptr<Savepoints> m_savepoints;

    // The budget as the finance database knows it when it differs from the
    // stored rows: after a save whose postings were committed while the
    // registry side of the finance module was rolled back. The next save of
    // that process posts against it, so nothing is charged or cancelled twice.
    struct OrcamentoLancado {
        QString data;
        int nro = 0;
        std::vector<ItemGravado> itens;
    };
    std::optional<OrcamentoLancado> m_lancado;
    // Of the save under way: the budget as finance will know it, the postings written.
    std::vector<ItemGravado> m_lancadoDepois;
    QList<int> m_lancamentos;
};

}  // namespace kolvar::gravacao
