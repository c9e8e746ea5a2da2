/*
 * Checks the registry and finance databases against a fixed list of bookkeeping rules and returns
 * a Relatorio that holds, for each rule, a count and the first example found. Conferencia reads
 * each database through a Leitura that holds one read-only concurrency transaction, so every query
 * sees the same snapshot. conferir runs the checks in a fixed order: lancamentos fills
 * m_cabecalhos, pagamentos fills m_pagamentos and marks headers as named, and the later checks
 * read both maps. Every finding goes through achou, which finds its rule by id.
 */
#include "livros.h"

#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "contas.h"
#include "currency.h"
#include "fb/atomic_commit.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "formato.h"

namespace kolvar::livros {

namespace {

using fb::Value;

// The rules, in the order they are reported.
struct DefinicaoRegra {
    const char* id;
    const char* descricao;
    Gravidade gravidade;
};
// The order of this array is the order of the report. Each id must match the string passed to
// achou exactly, because achou ignores an id it does not find.
const DefinicaoRegra kRegras[] = {
    {"lancamento-sem-linhas", "Todo lançamento tem linhas", Gravidade::Violacao},
    {"lancamento-desbalanceado", "Os débitos de cada lançamento somam o mesmo que os créditos", Gravidade::Violacao},
    {"linha-sem-lancamento", "Toda linha tem o cabeçalho do seu lançamento", Gravidade::Violacao},
    {"linha-conta-inexistente", "Toda linha lança numa conta do plano de contas", Gravidade::Violacao},
    {"linha-lado", "Toda linha tem o lado D ou C", Gravidade::Violacao},
    {"linha-valor", "Toda linha tem valor positivo", Gravidade::Violacao},
    {"linha-repetida", "Uma só linha por lançamento, unidade, conta e lado", Gravidade::Violacao},
    {"pagamento-sem-lancamento", "Toda linha de pagamento aponta um lançamento (LPGFINANCEIRO)", Gravidade::Violacao},
    {"pagamento-sinal", "O sinal do pagamento segue o tipo do lançamento (E positivo, S negativo)",
     Gravidade::Violacao},
    {"lancamento-sem-pagamento", "Todo lançamento de dinheiro (E ou S) tem a sua linha de pagamento",
     Gravidade::Violacao},
    {"meio-sem-lancamento", "Todo cheque, cartão, depósito e financiamento pertence a um lançamento que existe",
     Gravidade::Violacao},
    {"meio-diferente-das-linhas",
     "As linhas de cheque, cartão, depósito e financiamento de um lançamento somam o que foi registrado neles",
     Gravidade::Violacao},
    {"estorno-sem-par", "Um pagamento estornado aponta o seu estorno (LPGESTORNO) e todo estorno é apontado",
     Gravidade::Violacao},
    {"estorno-nao-espelha", "O lançamento do estorno é o espelho do lançamento estornado", Gravidade::Violacao},
    {"orcamento-diferente-dos-lancamentos",
     "Os lançamentos de orçamento de um processo somam o orçamento gravado", Gravidade::Violacao},
    {"gravacao-interrompida", "Nenhuma gravação ficou pela metade (transação em limbo)", Gravidade::Violacao},
    {"pagamento-lancamento-apagado", "Pagamento cujo lançamento foi apagado no financeiro", Gravidade::Aviso},
    {"orcamento-outra-conta",
     "Lançamento de orçamento na conta de outro proprietário ou loja (alterado fora do sistema)", Gravidade::Aviso},
};

QString v(Currency c)
{
    return formato::valor(c);
}

// A posting's key: code and unit.
using Chave = std::pair<int, int>;
struct HashChave {
    // Puts the code in the high 32 bits and XORs the unit into the low bits; for example {5, 2}
    // hashes the integer (5 << 32) ^ 2.
    size_t operator()(const Chave& k) const { return std::hash<int64_t>()((int64_t(k.first) << 32) ^ k.second); }
};
QString texto(const Chave& k)
{
    // Unit 0 prints only the code: {120, 0} gives "120" and {120, 3} gives "120/3".
    return k.second == 0 ? QString::number(k.first) : QStringLiteral("%1/%2").arg(k.first).arg(k.second);
}

// A read-only snapshot of one database.
class Leitura {
public:
    explicit Leitura(fb::Connection& c)
        // A save cut short leaves rows in limbo: they are reported by their
        // own rule, and the others read past them.
        : m_c(c), m_t(&c, {QStringLiteral("read"), QStringLiteral("concurrency"), QStringLiteral("nowait"),
                           QStringLiteral("ignore_limbo")})
    {
        // Started at once, so every cada on this object reads within the same transaction.
        m_t.start();
    }
    // The transaction is only read through and is ended with abandon, never committed.
    ~Leitura() { m_t.abandon(); }

    // Runs the statement and hands every row to f.
    void cada(const QString& sql, const std::function<void(const fb::Statement&)>& f,
              const std::vector<std::pair<QString, Value>>& params = {})
    {
        // A fresh statement on each call. Parameters are set by name, unlike the positional
        // binding of the test helpers.
        fb::Statement st(&m_c, &m_t);
        st.sql().setText(sql);
        for (const auto& [nome, valor] : params)
            st.setParam(nome, valor);
        st.open();
        // f sees the statement positioned on the current row and reads columns by index. The
        // reference is valid only during the call.
        while (st.fetch())
            f(st);
        st.close();
    }

private:
    fb::Connection& m_c;
    fb::Transaction m_t;
};

class Conferencia {
public:
    Conferencia(fb::Connection& registro, fb::Connection& financeiro)
        : m_registro(registro), m_financeiro(financeiro), m_reg(registro), m_fin(financeiro)
    {
        // One Regra per kRegras entry, with count 0 and an empty example, so every rule appears in
        // the report even when it never fires.
        for (const DefinicaoRegra& d : kRegras)
            m_relatorio.regras.push_back(
                {QString::fromLatin1(d.id), QString::fromUtf8(d.descricao), d.gravidade, 0, QString()});
        m_relatorio.registro = registro.databaseName();
        m_relatorio.financeiro = financeiro.databaseName();
    }

    // The order matters. pagamentos needs m_cabecalhos from lancamentos. meios and estornos read
    // the estorno flags on the headers, and estornos also needs m_pagamentos.
    Relatorio conferir()
    {
        lancamentos();
        linhas();
        pagamentos();
        meios();
        estornos();
        orcamentos();
        limbo();
        return m_relatorio;
    }

private:
    // Only the first finding of a rule sets its example; later findings only add to the count.
    // quantos lets one finding stand for several rows, so 3 orphan lines reported once add 3.
    void achou(const char* id, const QString& exemplo, int quantos = 1)
    {
        for (Regra& r : m_relatorio.regras) {
            if (r.id == QLatin1String(id)) {
                if (r.quantidade == 0)
                    r.exemplo = exemplo;
                r.quantidade += quantos;
                return;
            }
        }
    }

    struct Cabecalho {
        QString tipo;     // FLCTIPO_LANCAMENTO
        bool estorno = false;  // FLCTIPO_RECURSO "ESTORNO": a reversal posting
        bool nomeado = false;  // by a payment row
    };

    // Headers, and every posting's debits and credits.
    void lancamentos()
    {
        // Headers are keyed by (code, unit). Both text columns are trimmed, so padded values still
        // compare equal to "ESTORNO", "E" and "S".
        m_fin.cada(QStringLiteral("SELECT FLCCODIGO, FLCUNIDADE, FLCTIPO_LANCAMENTO, FLCTIPO_RECURSO FROM FIN_LANCAMENTO"),
                   [this](const fb::Statement& st) {
                       Cabecalho c;
                       c.tipo = st.value(2).toString().trimmed();
                       c.estorno = st.value(3).toString().trimmed() == QLatin1String("ESTORNO");
                       m_cabecalhos.emplace(Chave{st.value(0).toInt(), st.value(1).toInt()}, c);
                   });
        std::unordered_set<Chave, HashChave> comLinhas;
        // One grouped row per posting that has lines, giving its debit sum, credit sum and line
        // count. A line whose side is neither D nor C adds to neither sum.
        m_fin.cada(QStringLiteral("SELECT FLCCODIGO, FLCUNIDADE,"
                                  " SUM(IIF(FLITIPO_LANC = 'D', FLIVALOR, 0)), SUM(IIF(FLITIPO_LANC = 'C', FLIVALOR, 0)),"
                                  " COUNT(*) FROM FIN_LANCAMENTO_ITENS GROUP BY FLCCODIGO, FLCUNIDADE"),
                   [&](const fb::Statement& st) {
                       const Chave k{st.value(0).toInt(), st.value(1).toInt()};
                       const Currency d = st.value(2).toCurrency();
                       const Currency c = st.value(3).toCurrency();
                       // Lines with no header count once per line, not once per posting, and are
                       // left out of the balance check.
                       if (!m_cabecalhos.count(k)) {
                           achou("linha-sem-lancamento",
                                 QStringLiteral("%1 linha(s) do lançamento %2, que não existe")
                                     .arg(st.value(4).toInt64())
                                     .arg(texto(k)),
                                 int(st.value(4).toInt64()));
                           return;
                       }
                       comLinhas.insert(k);
                       // Amounts are compared exactly: debits 100,00 against credits 99,99 is
                       // reported.
                       if (d != c)
                           achou("lancamento-desbalanceado",
                                 QStringLiteral("lançamento %1: débitos %2, créditos %3").arg(texto(k), v(d), v(c)));
                   });
        // A header that never appeared among the grouped lines has no lines at all.
        for (const auto& [k, c] : m_cabecalhos)
            if (!comLinhas.count(k))
                achou("lancamento-sem-linhas", QStringLiteral("lançamento %1").arg(texto(k)));
    }

    void linhas()
    {
        // Builds the example text shared by the line checks. A null FLIVALOR prints as "vazio"
        // instead of a formatted amount.
        const auto exemploLinha = [](const fb::Statement& st) {
            return QStringLiteral("lançamento %1, linha %2, conta %3, lado '%4', valor %5")
                .arg(texto({st.value(0).toInt(), st.value(1).toInt()}))
                .arg(st.value(2).toString(), st.value(3).toString(), st.value(4).toString(),
                     st.value(5).isNull() ? QStringLiteral("vazio") : v(st.value(5).toCurrency()));
        };
        // Each check below appends its own condition after this WHERE, so a line that breaks
        // several rules is reported under each of them.
        const QString colunas =
            QStringLiteral("SELECT I.FLCCODIGO, I.FLCUNIDADE, I.FLICODIGO, I.FPCCODIGO, I.FLITIPO_LANC, I.FLIVALOR "
                           "FROM FIN_LANCAMENTO_ITENS I WHERE ");
        // A null FPCCODIGO matches no account, so such a line is reported here too.
        m_fin.cada(colunas + QStringLiteral("NOT EXISTS (SELECT 1 FROM FIN_PLANOCONTAS P WHERE P.FPCCODIGO = I.FPCCODIGO)"),
                   [&](const fb::Statement& st) { achou("linha-conta-inexistente", exemploLinha(st)); });
        // Null is tested explicitly because NOT IN on a null is unknown and would skip the row.
        m_fin.cada(colunas + QStringLiteral("I.FLITIPO_LANC IS NULL OR I.FLITIPO_LANC NOT IN ('D', 'C')"),
                   [&](const fb::Statement& st) { achou("linha-lado", exemploLinha(st)); });
        // Zero, negative and null values all fail.
        m_fin.cada(colunas + QStringLiteral("I.FLIVALOR IS NULL OR I.FLIVALOR <= 0"),
                   [&](const fb::Statement& st) { achou("linha-valor", exemploLinha(st)); });
        // Each repeated group counts once, however many rows it has; the example gives the row
        // count.
        m_fin.cada(QStringLiteral("SELECT FLCCODIGO, FLCUNIDADE, FPCCODIGO, FLITIPO_LANC, COUNT(*) "
                                  "FROM FIN_LANCAMENTO_ITENS GROUP BY FLCCODIGO, FLCUNIDADE, FPCCODIGO, FLITIPO_LANC "
                                  "HAVING COUNT(*) > 1"),
                   [&](const fb::Statement& st) {
                       achou("linha-repetida", QStringLiteral("lançamento %1: %2 linhas na conta %3, lado %4")
                                                   .arg(texto({st.value(0).toInt(), st.value(1).toInt()}))
                                                   .arg(st.value(4).toInt64())
                                                   .arg(st.value(2).toString(), st.value(3).toString()));
                   });
    }

    // temLancamento separates a null LPGFINANCEIRO from a link to posting 0.
    struct Pagamento {
        int codigo = 0;
        QString processo;  // "data.nro"
        Currency valor;
        int estorno = 0;  // LPGESTORNO, 0 when empty
        int lancamento = 0;
        bool temLancamento = false;
    };

    void pagamentos()
    {
        m_reg.cada(QStringLiteral("SELECT LPGCODIGO, LPGPROCESSO_DATA, LPGPROCESSO_NRO, LPGVALOR, LPGESTORNO, "
                                  "LPGFINANCEIRO FROM LCRENAVAM_PAGAMENTO"),
                   [this](const fb::Statement& st) {
                       Pagamento p;
                       p.codigo = st.value(0).toInt();
                       // The date text and number are joined with a dot. estornos and orcamentos
                       // match on this same form.
                       p.processo = st.value(1).toString() + QLatin1Char('.') + QString::number(st.value(2).toInt());
                       p.valor = st.value(3).toCurrency();
                       p.estorno = st.value(4).isNull() ? 0 : st.value(4).toInt();
                       p.temLancamento = !st.value(5).isNull();
                       p.lancamento = p.temLancamento ? st.value(5).toInt() : 0;
                       // std::map keyed by payment code, so every later loop runs in ascending
                       // code and the lowest code supplies each example.
                       m_pagamentos.emplace(p.codigo, p);
                   });
        for (auto& [codigo, p] : m_pagamentos) {
            const QString qual = QStringLiteral("pagamento %1 do processo %2").arg(codigo).arg(p.processo);
            if (!p.temLancamento) {
                achou("pagamento-sem-lancamento", qual);
                continue;
            }
            // Payments name a posting only by its code; the lookup always uses unit 0.
            const auto c = m_cabecalhos.find({p.lancamento, 0});
            if (c == m_cabecalhos.end()) {
                // A missing header is only a warning, and that payment's sign is not checked.
                achou("pagamento-lancamento-apagado", qual + QStringLiteral(": lançamento %1").arg(p.lancamento));
                continue;
            }
            // Read by the loop below and kept on the header for later checks. A header named by
            // several payments is simply marked again.
            c->second.nomeado = true;
            // Zero passes neither test, so a zero payment is always reported. A header type other
            // than E or S also fails.
            const bool sinalCerto = (c->second.tipo == QLatin1String("E") && p.valor > Currency())
                                    || (c->second.tipo == QLatin1String("S") && p.valor.isNegative());
            if (!sinalCerto)
                achou("pagamento-sinal", qual + QStringLiteral(": valor %1, lançamento %2 do tipo '%3'")
                                                    .arg(v(p.valor))
                                                    .arg(p.lancamento)
                                                    .arg(c->second.tipo));
        }
        // Runs after every payment has marked its header. Only E and S headers must be named.
        for (const auto& [k, c] : m_cabecalhos)
            if ((c.tipo == QLatin1String("E") || c.tipo == QLatin1String("S")) && !c.nomeado)
                achou("lancamento-sem-pagamento",
                      QStringLiteral("lançamento %1 (tipo %2)").arg(texto(k), c.tipo));
    }

    // Cheques, cards, deposits and financings: each belongs to a posting, and
    // the posting's debit lines on their accounts add up to them.
    void meios()
    {
        // Each query returns the row's own code and its posting code. A null posting code prints
        // as "(nenhum)".
        const auto semLancamento = [this](const QString& sql, const QString& oQue) {
            m_fin.cada(sql, [&](const fb::Statement& st) {
                achou("meio-sem-lancamento",
                      QStringLiteral("%1 %2: lançamento %3 não existe")
                          .arg(oQue)
                          .arg(st.value(0).toInt())
                          .arg(st.value(1).isNull() ? QStringLiteral("(nenhum)") : QString::number(st.value(1).toInt())));
            });
        };
        // Appended after a WHERE, so each query using it must alias its table as X. A null
        // FLCCODIGO matches no header, so a row with no posting is reported as well.
        const QString naoExiste = QStringLiteral(
            " NOT EXISTS (SELECT 1 FROM FIN_LANCAMENTO L WHERE L.FLCCODIGO = X.FLCCODIGO AND L.FLCUNIDADE = X.FLCUNIDADE)");
        // A cheque no posting links: read both tables once (the link table's
        // key starts with the posting, so a subquery by cheque would scan it
        // once per cheque).
        std::unordered_set<Chave, HashChave> ligados;
        m_fin.cada(QStringLiteral("SELECT FCHCODIGO, FCHUNIDADE FROM FIN_LANC_CHEQUE"),
                   [&](const fb::Statement& st) { ligados.insert({st.value(0).toInt(), st.value(1).toInt()}); });
        // A cheque counts as linked when its (code, unit) appears in FIN_LANC_CHEQUE, whichever
        // posting the link names; links to missing postings are caught by the next query.
        m_fin.cada(QStringLiteral("SELECT FCHCODIGO, FCHUNIDADE FROM FIN_CHEQUE"), [&](const fb::Statement& st) {
            if (!ligados.count({st.value(0).toInt(), st.value(1).toInt()}))
                achou("meio-sem-lancamento",
                      QStringLiteral("cheque %1: lançamento (nenhum) não existe").arg(st.value(0).toInt()));
        });
        semLancamento(QStringLiteral("SELECT X.FCHCODIGO, X.FLCCODIGO FROM FIN_LANC_CHEQUE X WHERE") + naoExiste,
                      QStringLiteral("cheque"));
        semLancamento(QStringLiteral("SELECT X.FCTCODIGO, X.FLCCODIGO FROM FIN_CARTAO X WHERE") + naoExiste,
                      QStringLiteral("cartão"));
        semLancamento(QStringLiteral("SELECT X.FDBCODIGO, X.FLCCODIGO FROM FIN_DEPOSITO_BANCO X WHERE") + naoExiste,
                      QStringLiteral("depósito"));
        semLancamento(QStringLiteral("SELECT X.FINCODIGO, X.FLCCODIGO FROM FIN_FINANCIAMENTO X WHERE") + naoExiste,
                      QStringLiteral("financiamento"));

        // (posting, account) -> amount, from the lines and from the rows.
        using PorConta = std::map<std::pair<Chave, QString>, Currency>;
        PorConta dasLinhas, dosMeios;
        // Only debit lines on account 8.01.01 or under the four listed prefixes are summed, one
        // entry per (posting, account).
        m_fin.cada(QStringLiteral("SELECT FLCCODIGO, FLCUNIDADE, FPCCODIGO, SUM(FLIVALOR) FROM FIN_LANCAMENTO_ITENS "
                                  "WHERE FLITIPO_LANC = 'D' AND (FPCCODIGO = '8.01.01' OR "
                                  "FPCCODIGO STARTING WITH '1.01.02.' OR FPCCODIGO STARTING WITH '1.01.06.' OR "
                                  "FPCCODIGO STARTING WITH '1.01.08.' OR FPCCODIGO STARTING WITH '1.01.09.') "
                                  "GROUP BY FLCCODIGO, FLCUNIDADE, FPCCODIGO"),
                   [&](const fb::Statement& st) {
                       dasLinhas[{{st.value(0).toInt(), st.value(1).toInt()}, st.value(2).toString()}] +=
                           st.value(3).toCurrency();
                   });
        const auto somar = [&](const QString& sql) {
            m_fin.cada(sql, [&](const fb::Statement& st) {
                // Uses += so that several queries landing on the same (posting, account) add up
                // instead of overwriting each other.
                dosMeios[{{st.value(0).toInt(), st.value(1).toInt()}, st.value(2).toString()}] += st.value(3).toCurrency();
            });
        };
        // Cheques are compared under the fixed account 8.01.01, the same key used for the line sum
        // above.
        somar(QStringLiteral("SELECT LC.FLCCODIGO, LC.FLCUNIDADE, '8.01.01', SUM(CH.FCHVALOR) FROM FIN_LANC_CHEQUE LC "
                             "JOIN FIN_CHEQUE CH ON CH.FCHCODIGO = LC.FCHCODIGO AND CH.FCHUNIDADE = LC.FCHUNIDADE "
                             "GROUP BY LC.FLCCODIGO, LC.FLCUNIDADE"));
        // A card or a financing is posted at the larger of its net and gross amounts.
        somar(QStringLiteral("SELECT FLCCODIGO, FLCUNIDADE, FPCCODIGO, SUM(MAXVALUE(COALESCE(FCTVALOR, 0), "
                             "COALESCE(FCTVALOR_COM_JUROS, 0))) FROM FIN_CARTAO GROUP BY FLCCODIGO, FLCUNIDADE, FPCCODIGO"));
        somar(QStringLiteral("SELECT FLCCODIGO, FLCUNIDADE, FPCCODIGO, SUM(RDBVALOR) FROM FIN_DEPOSITO_BANCO "
                             "GROUP BY FLCCODIGO, FLCUNIDADE, FPCCODIGO"));
        // Same larger-of-two rule as for cards. COALESCE counts a null amount as 0, so 500,00 with
        // a null amount counts as 500,00.
        somar(QStringLiteral("SELECT FLCCODIGO, FLCUNIDADE, FPCCODIGO, SUM(MAXVALUE(COALESCE(FINVALOR, 0), "
                             "COALESCE(FINVALOR_COM_JUROS, 0))) FROM FIN_FINANCIAMENTO "
                             "GROUP BY FLCCODIGO, FLCUNIDADE, FPCCODIGO"));

        // Compared per posting; a reversal mirrors the entry's lines and has no
        // rows of its own, and rows of a missing posting were counted above.
        std::map<Chave, QString> diferentes;
        // Skips keys whose header is missing or is a reversal, and keeps only the first difference
        // per posting. The text always puts the line amount first whichever map is being walked.
        const auto comparar = [&](const PorConta& a, const PorConta& b) {
            for (const auto& [chave, valor] : a) {
                const auto c = m_cabecalhos.find(chave.first);
                if (c == m_cabecalhos.end() || c->second.estorno || diferentes.count(chave.first))
                    continue;
                const auto outro = b.find(chave);
                const Currency valorOutro = outro == b.end() ? Currency() : outro->second;
                if (valorOutro != valor)
                    diferentes[chave.first] = QStringLiteral("lançamento %1, conta %2: linhas %3, registrado %4")
                                                  .arg(texto(chave.first), chave.second,
                                                       v(&a == &dasLinhas ? valor : valorOutro),
                                                       v(&a == &dasLinhas ? valorOutro : valor));
            }
        };
        // Both directions are needed so that an account present on only one side is compared
        // against zero. For example, lines of 300,00 on 8.01.01 with no cheque gives "linhas
        // 300,00, registrado 0,00".
        comparar(dasLinhas, dosMeios);
        comparar(dosMeios, dasLinhas);
        // diferentes is ordered by posting, so the example comes from the lowest differing
        // posting.
        for (const auto& [chave, exemplo] : diferentes)
            achou("meio-diferente-das-linhas", exemplo);
    }

    // A reversed entry names its reversal (one way), and the reversal's posting
    // mirrors the entry's.
    void estornos()
    {
        // Lines of the postings that take part in a reversal.
        std::unordered_map<int, std::map<std::pair<QString, QString>, Currency>> linhas;
        // Loads only unit-0 lines of headers with FLCESTORNO = 'S', summed per (account, side) so
        // that split lines compare as one.
        m_fin.cada(QStringLiteral("SELECT I.FLCCODIGO, I.FPCCODIGO, I.FLITIPO_LANC, I.FLIVALOR "
                                  "FROM FIN_LANCAMENTO_ITENS I JOIN FIN_LANCAMENTO L ON L.FLCCODIGO = I.FLCCODIGO "
                                  "AND L.FLCUNIDADE = I.FLCUNIDADE WHERE L.FLCESTORNO = 'S' AND I.FLCUNIDADE = 0"),
                   [&](const fb::Statement& st) {
                       linhas[st.value(0).toInt()][{st.value(1).toString(), st.value(2).toString()}] +=
                           st.value(3).toCurrency();
                   });
        // Collects every code that some payment names as its reversal, whether or not that pairing
        // passes the checks below.
        std::unordered_set<int> apontados;
        for (const auto& [codigo, p] : m_pagamentos) {
            if (p.estorno == 0)
                continue;
            apontados.insert(p.estorno);
            const auto r = m_pagamentos.find(p.estorno);
            // The reversal must be a payment of the same processo; a missing code and one from
            // another processo give the same finding.
            if (r == m_pagamentos.end() || r->second.processo != p.processo) {
                achou("estorno-sem-par", QStringLiteral("pagamento %1 do processo %2 aponta o estorno %3, que não existe "
                                                        "nesse processo")
                                             .arg(codigo)
                                             .arg(p.processo)
                                             .arg(p.estorno));
                continue;
            }
            if (!p.temLancamento || !r->second.temLancamento || !m_cabecalhos.count({p.lancamento, 0})
                || !m_cabecalhos.count({r->second.lancamento, 0}))
                continue;  // a posting deleted in the finance product: warned above
            // The reversal's lines with D and C swapped: a D line of 50,00 on an account becomes a
            // C line of 50,00. The result must equal the entry's lines in every account, side and
            // sum. A posting that was not loaded yields an empty map, so two such postings compare
            // equal.
            std::map<std::pair<QString, QString>, Currency> espelho;
            for (const auto& [contaLado, valor] : linhas[r->second.lancamento])
                espelho[{contaLado.first,
                         contaLado.second == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D")}] += valor;
            if (espelho != linhas[p.lancamento])
                achou("estorno-nao-espelha", QStringLiteral("pagamento %1 (lançamento %2) e estorno %3 (lançamento %4)")
                                                 .arg(codigo)
                                                 .arg(p.lancamento)
                                                 .arg(p.estorno)
                                                 .arg(r->second.lancamento));
        }
        // Needs apontados to be complete, hence the second pass. A payment whose unit-0 header
        // carries the ESTORNO flag but which no other payment names is unpaired.
        for (const auto& [codigo, p] : m_pagamentos) {
            const auto c = m_cabecalhos.find({p.lancamento, 0});
            if (p.temLancamento && c != m_cabecalhos.end() && c->second.estorno && !apontados.count(codigo))
                achou("estorno-sem-par", QStringLiteral("estorno %1 do processo %2: nenhum pagamento o aponta")
                                             .arg(codigo)
                                             .arg(p.processo));
        }
    }

    struct Orcamento {
        std::map<QString, Currency> itens;  // item account -> amount
        Currency cliente, loja;
    };

    void orcamentos()
    {
        struct Processo {
            int proprietario = 0;
            int loja = 0;
        };
        // Keyed in the same "data.nro" form as the payments. A null owner or shop is stored as 0.
        std::map<QString, Processo> processos;
        m_reg.cada(QStringLiteral("SELECT LRPROCESSO_DATA, LRPROCESSO_NRO, LRCODPROPRIETARIO, LRLOJA FROM LCRENAVAM"),
                   [&](const fb::Statement& st) {
                       processos[st.value(0).toString() + QLatin1Char('.') + QString::number(st.value(1).toInt())] = {
                           st.value(2).isNull() ? 0 : st.value(2).toInt(),
                           st.value(3).isNull() ? 0 : st.value(3).toInt()};
                   });
        std::map<QString, Orcamento> gravado, lancado;
        // The recorded budget per processo. The shop and client parts of each item are added under
        // the account ContaItem gives, and the client and shop totals are also kept apart.
        m_reg.cada(QStringLiteral("SELECT LORPROCESSO_DATA, LORPROCESSO_NRO, LORORCAMENTO, "
                                  "SUM(COALESCE(LORVALOR_LOJA, 0)), SUM(COALESCE(LORVALOR_CLIENTE, 0)) "
                                  "FROM LCRENAVAM_ORCAMENTO GROUP BY LORPROCESSO_DATA, LORPROCESSO_NRO, LORORCAMENTO"),
                   [&](const fb::Statement& st) {
                       Orcamento& o =
                           gravado[st.value(0).toString() + QLatin1Char('.') + QString::number(st.value(1).toInt())];
                       const Currency loja = st.value(3).toCurrency();
                       const Currency cliente = st.value(4).toCurrency();
                       o.itens[ContaItem(st.value(2).toInt())] += loja + cliente;
                       o.loja += loja;
                       o.cliente += cliente;
                   });

        const QString cobranca = QStringLiteral("ORÇAMENTO PROC ");
        const QString cancelamento = QStringLiteral("CANCELAMENTO SERVIÇOS PROC ");
        std::set<QString> outraConta;
        // Only headers with a null FLCTIPO_LANCAMENTO whose history starts with one of the two
        // prefixes. Both prefixes are bound as named parameters.
        m_fin.cada(QStringLiteral("SELECT L.FLCHISTORICO, I.FPCCODIGO, I.FLITIPO_LANC, I.FLIVALOR "
                                  "FROM FIN_LANCAMENTO L JOIN FIN_LANCAMENTO_ITENS I ON I.FLCCODIGO = L.FLCCODIGO "
                                  "AND I.FLCUNIDADE = L.FLCUNIDADE WHERE L.FLCTIPO_LANCAMENTO IS NULL AND "
                                  "(L.FLCHISTORICO STARTING WITH :COBRANCA OR L.FLCHISTORICO STARTING WITH :CANCELAMENTO)"),
                   [&](const fb::Statement& st) {
                       const QString historico = st.value(0).toString();
                       // The processo is the text after the prefix, up to " FC " and trimmed:
                       // "ORÇAMENTO PROC A.42 FC 9" gives "A.42". Without " FC " the whole
                       // remainder is used.
                       const QString resto =
                           historico.mid(historico.startsWith(cobranca) ? cobranca.size() : cancelamento.size());
                       const QString processo = resto.section(QStringLiteral(" FC "), 0, 0).trimmed();
                       const QString conta = st.value(1).toString();
                       const bool debito = st.value(2).toString() == QLatin1String("D");
                       const Currency valor = st.value(3).toCurrency();
                       Orcamento& o = lancado[processo];
                       // Items are credited when charged and debited when
                       // cancelled; the agents the other way round.
                       if (conta.startsWith(QLatin1String("6.01."))) {
                           o.itens[conta] += debito ? -valor : valor;
                           return;
                       }
                       // A line on an account matching none of the three prefixes changes nothing
                       // in the Orcamento.
                       const bool cliente = conta.startsWith(QLatin1String("1.01.10."));
                       const bool loja = conta.startsWith(QLatin1String("1.01.11."));
                       if (cliente)
                           o.cliente += debito ? valor : -valor;
                       if (loja)
                           o.loja += debito ? valor : -valor;
                       const auto p = processos.find(processo);
                       // The owner is checked against client lines and the shop against shop
                       // lines, only for a processo found in LCRENAVAM. A code of 0 gives an empty
                       // expected account, printed as "ninguém", so any such line is flagged.
                       if ((cliente || loja) && p != processos.end()) {
                           const int codigo = cliente ? p->second.proprietario : p->second.loja;
                           const QString atual = codigo == 0 ? QString() : (cliente ? ContaCliente(codigo) : ContaLoja(codigo));
                           // outraConta allows one warning per processo, however many of its lines
                           // disagree.
                           if (conta != atual && outraConta.insert(processo).second)
                               achou("orcamento-outra-conta",
                                     QStringLiteral("processo %1: lançamento na conta %2, o processo é de %3")
                                         .arg(processo, conta, atual.isEmpty() ? QStringLiteral("ninguém") : atual));
                       }
                   },
                   {{QStringLiteral("COBRANCA"), cobranca}, {QStringLiteral("CANCELAMENTO"), cancelamento}});

        // The union of both sides, so a processo that is only recorded, or only posted, is
        // compared against an empty Orcamento.
        std::set<QString> todos;
        for (const auto& [p, o] : gravado)
            todos.insert(p);
        for (const auto& [p, o] : lancado)
            todos.insert(p);
        // Works on a copy and drops accounts whose amount is zero, so an item charged and then
        // fully cancelled equals one never posted.
        const auto semZeros = [](std::map<QString, Currency> m) {
            for (auto it = m.begin(); it != m.end();)
                it = it->second.isZero() ? m.erase(it) : std::next(it);
            return m;
        };
        for (const QString& p : todos) {
            const Orcamento g = gravado.count(p) ? gravado[p] : Orcamento();
            const Orcamento l = lancado.count(p) ? lancado[p] : Orcamento();
            if (semZeros(g.itens) == semZeros(l.itens) && g.cliente == l.cliente && g.loja == l.loja)
                continue;
            QString exemplo = QStringLiteral("processo %1: orçamento gravado cliente %2, loja %3; lançado cliente %4, loja %5")
                                  .arg(p, v(g.cliente), v(g.loja), v(l.cliente), v(l.loja));
            // Adds only the first recorded account that differs. If the difference lies only in
            // posted accounts, the example shows just the totals.
            for (const auto& [conta, valor] : semZeros(g.itens)) {
                const auto outro = l.itens.find(conta);
                if (outro == l.itens.end() || outro->second != valor) {
                    exemplo += QStringLiteral("; conta %1: gravado %2, lançado %3")
                                   .arg(conta, v(valor), v(outro == l.itens.end() ? Currency() : outro->second));
                    break;
                }
            }
            achou("orcamento-diferente-dos-lancamentos", exemplo);
        }
    }

    void limbo()
    {
        // Both databases are checked; each limbo transaction that is not attached counts once.
        for (fb::Connection* c : {&m_registro, &m_financeiro}) {
            for (const fb::LimboTransaction& t : fb::limboTransactions(*c)) {
                if (t.attached)
                    continue;  // a commit under way on another workstation
                achou("gravacao-interrompida", QStringLiteral("%1: transação %2 em limbo (%3)")
                                                   .arg(c->databaseName())
                                                   .arg(t.id)
                                                   .arg(QString::fromLatin1(t.description)));
            }
        }
    }

    fb::Connection& m_registro;
    fb::Connection& m_financeiro;
    // Initialised after the two references. Constructing them starts one transaction per database
    // that lasts the whole check.
    Leitura m_reg;
    Leitura m_fin;
    Relatorio m_relatorio;
    // Filled only by lancamentos, and read by pagamentos, meios and estornos; pagamentos also sets
    // nomeado.
    std::unordered_map<Chave, Cabecalho, HashChave> m_cabecalhos;
    std::map<int, Pagamento> m_pagamentos;
};

}  // namespace

// Adds the counts of all violation rules, so it counts findings, not rules.
int Relatorio::violacoes() const
{
    int n = 0;
    for (const Regra& r : regras)
        if (r.gravidade == Gravidade::Violacao)
            n += r.quantidade;
    return n;
}

int Relatorio::avisos() const
{
    int n = 0;
    for (const Regra& r : regras)
        if (r.gravidade == Gravidade::Aviso)
            n += r.quantidade;
    return n;
}

// The pointer points into regras and stays valid while this Relatorio is alive and unchanged. An
// unknown id gives nullptr.
const Regra* Relatorio::regra(const QString& id) const
{
    for (const Regra& r : regras)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Ids of the violation rules that fired at least once; warnings are left out.
QStringList Relatorio::violadas() const
{
    QStringList ids;
    for (const Regra& r : regras)
        if (r.gravidade == Gravidade::Violacao && r.quantidade > 0)
            ids << r.id;
    return ids;
}

QString Relatorio::texto() const
{
    QString t = QStringLiteral("Conferência dos livros\n  cadastro:   %1\n  financeiro: %2\n").arg(registro, financeiro);
    for (const Gravidade g : {Gravidade::Violacao, Gravidade::Aviso}) {
        t += g == Gravidade::Violacao ? QStringLiteral("Regras (violações):\n") : QStringLiteral("Avisos:\n");
        for (const Regra& r : regras) {
            if (r.gravidade != g)
                continue;
            // The count is right-aligned in 6 columns, and the id is left-aligned and padded to 36
            // by the negative field width.
            t += QStringLiteral("  %1  %2  %3\n").arg(r.quantidade, 6).arg(r.id, -36).arg(r.descricao);
            if (r.quantidade > 0)
                t += QStringLiteral("          exemplo: %1\n").arg(r.exemplo);
        }
    }
    t += QStringLiteral("Resultado: %1 violação(ões), %2 aviso(s).\n").arg(violacoes()).arg(avisos());
    return t;
}

// Expects both connections to be connected already. The report reflects one snapshot per database.
Relatorio ConferirLivros(fb::Connection& registro, fb::Connection& financeiro)
{
    Conferencia c(registro, financeiro);
    return c.conferir();
}

Relatorio ConferirLivros(const QString& registro, const QStringList& paramsRegistro, const QString& financeiro,
                         const QStringList& paramsFinanceiro)
{
    // Both connections exist only for this call, and each connect runs before the check opens its
    // transactions.
    fb::Connection r(registro, paramsRegistro);
    fb::Connection f(financeiro, paramsFinanceiro);
    r.connect();
    f.connect();
    return ConferirLivros(r, f);
}

}  // namespace kolvar::livros
