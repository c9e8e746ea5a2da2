#pragma once
// PROVISIONAL: stands in for the transaction layer's savepoint class until it
// lands on main; the dialogs' services only use this interface.
// A savepoint in one transaction: rolled back when it goes out of scope
// unless released.
#include <QString>

namespace kolvar::fb {
class Transaction;
}

namespace kolvar::formaspgto {

class PontoSalvo {
public:
    explicit PontoSalvo(fb::Transaction& transacao);
    ~PontoSalvo();
    PontoSalvo(const PontoSalvo&) = delete;
    PontoSalvo& operator=(const PontoSalvo&) = delete;
    // Keeps what was written since the savepoint.
    void release();
    // Takes back what was written since the savepoint; throws on failure.
    void rollback();

private:
    void executar(const QString& sql);
    fb::Transaction& m_transacao;
    QString m_nome;
    bool m_ativo = true;
};

}  // namespace kolvar::formaspgto
