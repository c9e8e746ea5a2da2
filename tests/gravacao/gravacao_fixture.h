#pragma once
// A process on a pair of real databases, the data modules on them, and what
// the Ficha would hand to the save.
#include <memory>
#include <vector>

#include "db_fixture.h"
#include "fichagravacao.h"
#include "scripted_messages.h"

namespace kolvar::test {

// The committed state of a database, read on a connection of its own.
std::vector<std::vector<fb::Value>> linhas(const QString& banco, const QString& sql);

// One posting as committed: header and lines in line-number order.
struct LancamentoLido {
    int codigo = 0;
    QString historico;
    QString provisionada;  // "" when null
    QString autorizado;
    struct Item {
        int numero;
        QString conta;
        QString tipo;
        Currency valor;
    };
    std::vector<Item> itens;
    Currency debitos() const;
    Currency creditos() const;
};

class GravacaoTest : public DataModulesTest {
protected:
    static constexpr const char* kData = "20240315";
    static constexpr int kNro = 7;

    void SetUp() override;
    void TearDown() override;

    // What the screen shows for the process (owner 123, shop 45).
    gravacao::FichaValores valores();
    // A stored budget row, committed.
    void gravarItem(int lorCodigo, int item, const char* loja, const char* cliente);
    // The close of the screen: every pending write rolled back on both databases.
    void fecharTela();

    std::vector<LancamentoLido> lancamentos();
    // LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE of the process, by item.
    std::vector<std::vector<fb::Value>> orcamentoGravado();
    QString historicoAcesso();

    std::unique_ptr<ScriptedMessages> m_mensagens;
    std::unique_ptr<gravacao::FichaGravacao> m_gravacao;
    QStringList m_pgtoCodigos;
    int m_entradasEmBrowse = 0;
    std::function<void()> m_browse;
};

}  // namespace kolvar::test
