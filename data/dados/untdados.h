#pragma once
// TDtmDados: the process datasets, two free queries and the commit/rollback of
// the shared registry transaction. Everything runs on DtmConexao's connection
// and transaction (re-bound when DtmConexao is re-created).
//
// Updatable datasets: a select "SELECT * FROM <table> WHERE <col>=:<col> AND ..."
// and the four write statements in updateSql() (the SQL<Name> of each dataset:
// QProcesso->updateSql() is SQLProcesso), built from the table's columns and
// key (data/common/tables.cpp). Posting runs modify/insert at once, deleting
// runs delete, all in the shared transaction; nothing is cached.
//
//   Dataset        Table                 Select parameters
//   QProcesso      LCRENAVAM             LRPROCESSO_DATA, LRPROCESSO_NRO   (LRFICHA from ULTIMA_FICHA)
//   QVeiculo       CDVEICULO             VEICHASSI
//   QProprietario  CDPROPRIETARIO        PROCPF_CNPJ        (written back by PROCODIGO)
//   QTaxa          LCRENAVAM_BANCO       LB_INDICE
//   QValor         LCRENAVAM_VALOR       LVPROCESSO_DATA, LVPROCESSO_NRO, LVCOD_PLANO_CONTAS
//   QPendencia     LCRENAVAM_PENDENCIA   LPPROCESSO_DATA, LPPROCESSO_NRO, LPINDICE   (read-only)
//   QAcesso        LCRENAVAM_ACESSO      LAPROCESSO_DATA, LAPROCESSO_NRO
//   QObservacao    LCRENAVAM_OBSERVACAO  LOPROCESSO_DATA, LOPROCESSO_NRO
#include <QObject>
#include <vector>

#include "dados_export.h"

namespace kolvar {
class Query;
}

class DADOS_EXPORT TDtmDados : public QObject {
    Q_OBJECT
public:
    explicit TDtmDados(QObject* parent = nullptr);
    ~TDtmDados() override;

    kolvar::Query* const QConsulta;
    kolvar::Query* const QPesquisa;
    kolvar::Query* const QProcesso;
    kolvar::Query* const QVeiculo;
    kolvar::Query* const QProprietario;
    kolvar::Query* const QTaxa;
    kolvar::Query* const QValor;
    kolvar::Query* const QPendencia;
    kolvar::Query* const QAcesso;
    kolvar::Query* const QObservacao;

    // Commits the shared transaction, retaining it (open datasets stay usable);
    // true. When the commit fails: Desfazer() and false, no message, no error.
    bool Comitar();
    // Rolls the shared transaction back, retaining it. Throws the database
    // error when there is no active transaction.
    void Desfazer();
    // True while the shared transaction is active.
    bool EmTransacao() const;
    // Closes every dataset open on the shared connection, whichever module or
    // screen owns it.
    void FecharDataSets();

private:
    void vincular();
    void desvincular();
    std::vector<kolvar::Query*> todas() const;
};

extern DADOS_EXPORT TDtmDados* DtmDados;

// Frees the current module (if any) and creates it again, bound to the
// current DtmConexao.
DADOS_EXPORT void criarDtmDados();
DADOS_EXPORT void liberarDtmDados();
