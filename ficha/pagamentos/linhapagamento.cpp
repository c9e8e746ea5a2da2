/*
 * Stores one payment row in LCRENAVAM_PAGAMENTO through the finance module's registry connection
 * and transaction. It first draws the row's code from the GEN_LCRENAVAM_PAGAMENTO generator, then
 * inserts the row under that code and returns the code.
 */
#include "linhapagamento.h"

#include "fb/statement.h"
#include "untfinancelink.h"

namespace kolvar::pagamentos {

int GravarLinhaPagamento(const NovaLinhaPagamento& l, TDtmFinanceLink* m)
{
    int codigo = 0;
    {
        // The generator statement sits in its own scope so that it is closed before the insert is
        // prepared.
        fb::Statement gen(m->ConexaoKolvar, m->TransacaoKolvar);
        gen.sql() << QStringLiteral("SELECT GEN_ID(GEN_LCRENAVAM_PAGAMENTO, 1) FROM RDB$DATABASE");
        gen.open();
        gen.fetch();
        codigo = gen.value(0).toInt();
        gen.close();
    }
    fb::Statement st(m->ConexaoKolvar, m->TransacaoKolvar);
    st.sql() << QStringLiteral("INSERT INTO LCRENAVAM_PAGAMENTO (LPGCODIGO, LPGPROCESSO_DATA, LPGPROCESSO_NRO,")
             << QStringLiteral("  LPGHISTORICO, LPGVALOR, LPGUSUARIO, LPGCADASTRO, LPGTIPO, LPGFINANCEIRO)")
             << QStringLiteral("VALUES (:LPGCODIGO, :LPGPROCESSO_DATA, :LPGPROCESSO_NRO, :LPGHISTORICO, :LPGVALOR,")
             << QStringLiteral("  :LPGUSUARIO, :LPGCADASTRO, :LPGTIPO, :LPGFINANCEIRO)");
    st.setParam(QStringLiteral("LPGCODIGO"), codigo);
    st.setParam(QStringLiteral("LPGPROCESSO_DATA"), l.processoData);
    st.setParam(QStringLiteral("LPGPROCESSO_NRO"), l.processoNro);
    // Texts are cut to their column widths (100, 40 and 1 characters), so an overlong value is
    // truncated instead of refused.
    st.setParam(QStringLiteral("LPGHISTORICO"), l.historico.left(100));
    st.setParam(QStringLiteral("LPGVALOR"), l.valor);
    st.setParam(QStringLiteral("LPGUSUARIO"), l.usuario.left(40));
    st.setParam(QStringLiteral("LPGCADASTRO"), l.cadastro);
    st.setParam(QStringLiteral("LPGTIPO"), l.tipo.left(1));
    st.setParam(QStringLiteral("LPGFINANCEIRO"), l.financeiro);
    st.execute();
    return codigo;
}

}  // namespace kolvar::pagamentos
