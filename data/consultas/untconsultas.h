#pragma once
// TDtmConsultas: three free queries on the shared registry connection and
// transaction of DtmConexao. They carry no statement of their own: a caller
// closes the query, clears its text, adds its lines, binds the named
// parameters, opens (select) or executes (anything else), reads by column name
// and closes it again.
//
// The queries follow DtmConexao: when it is re-created they are closed and
// bound to the new connection (see avisosConexao()).
#include <QObject>

#include "consultas_export.h"

namespace kolvar {
class Query;
}

class CONSULTAS_EXPORT TDtmConsultas : public QObject {
    Q_OBJECT
public:
    explicit TDtmConsultas(QObject* parent = nullptr);
    ~TDtmConsultas() override;

    kolvar::Query* const QConsulta;
    kolvar::Query* const QPesquisa;
    kolvar::Query* const QAuxiliar;

    // Closes every dataset open on the shared connection, whichever module or
    // screen owns it.
    void FecharDataSets();

private:
    void vincular();
    void desvincular();
};

extern CONSULTAS_EXPORT TDtmConsultas* DtmConsultas;

// Frees the current module (if any) and creates it again, bound to the
// current DtmConexao.
CONSULTAS_EXPORT void criarDtmConsultas();
CONSULTAS_EXPORT void liberarDtmConsultas();
