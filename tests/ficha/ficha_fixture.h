#pragma once
// A Ficha on real databases: an empty registry and finance database in a
// private root (where the data modules find them without configuration), the
// data modules re-created on them, and small helpers to put rows in them the
// way the agency's other programs would (committed, on a connection of their own).
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <QString>
#include <QStringList>

#include "fb/value.h"
#include "scripted_messages.h"
#include "temp_root.h"

class TFrmFicha;

namespace kolvar::fb {
class Connection;
}

namespace kolvar::test {

// Statements on a database, outside the data modules, committed at once.
class Banco {
public:
    explicit Banco(const QString& databaseName);
    ~Banco();
    void exec(const QString& sql);
    fb::Value scalar(const QString& sql);
    // Every row of a query, as committed.
    std::vector<std::vector<fb::Value>> linhas(const QString& sql);

private:
    std::unique_ptr<fb::Connection> m_connection;
};

struct Processo {
    QString data = QStringLiteral("20261201");
    int nro = 1;
    int proprietario = 10;
    QString chassi = QStringLiteral("9BWZZZ377VT004251");
    QString loja = QStringLiteral("5");  // SQL text: "NULL" for none
    int servico = 3;
    int ficha = 77;
    QString observacao = QStringLiteral("CLIENTE VOLTA SEXTA");
};

class FichaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The catalog, a shop, an operator, an owner with a vehicle.
    static void cadastrosBasicos(Banco& banco);
    void processo(const Processo& p);
    void orcamentoGravado(const Processo& p, int item, const QString& loja, const QString& cliente);
    // A payment row and, when posting > 0, its finance posting.
    void pagamento(const Processo& p, int codigo, const QString& tipo, const QString& valor, int posting,
                   const QString& tipoLancamento = QStringLiteral("E"), const QString& autorizado = QStringLiteral("S"),
                   const QString& estorno = QStringLiteral("NULL"), const QString& recurso = QStringLiteral("DINHEIRO"));
    void guia(const Processo& p, int indice, const QString& servico, const QString& valor);

    // Creates the screen with the launcher's context and shows it.
    TFrmFicha* abrir(const QString& data, int nro, int usuario = 1);
    TFrmFicha* abrir(const Processo& p) { return abrir(p.data, p.nro); }

    TempRoot m_root;
    QString m_registry;
    QString m_finance;
    std::unique_ptr<Banco> m_reg;
    std::unique_ptr<Banco> m_fin;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<TFrmFicha> m_ficha;
};

}  // namespace kolvar::test
