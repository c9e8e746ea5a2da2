/*
 * Builds the four dialog descriptions. debito fills every field; credito, deposito and financiado
 * start from a copy of it and overwrite what differs, so any field they leave alone keeps debito's
 * value. The public accessors build each description once, into a function-local static, and
 * return a reference to it that lasts until the program ends.
 */
#include "descricao.h"

#include "untfinancelink.h"

namespace kolvar::formaspgto {

namespace {

// Right alignment is used for the amount columns and centred alignment for the deposit's formatted
// value. Columns that set neither keep the struct's left default.
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentro = Qt::AlignHCenter | Qt::AlignVCenter;

// The debit-card dialog, the family's fullest member; the others are told
// by what they change.
DescricaoMovimento debito()
{
    DescricaoMovimento d;
    d.objeto = QStringLiteral("FrmCartao_Debito");
    d.titulo = QStringLiteral("Cartão Débito");
    d.tituloPainel = QStringLiteral("Cartão de Débito");
    d.rotuloConta = QStringLiteral("Bandeira");
    d.nomeCombo = QStringLiteral("CbBanco");
    d.nomePainel = QStringLiteral("PnCartao");
    // The columns sit side by side with a 6-pixel gap: 6 + 284 = 290, so the next starts at 296;
    // 296 + 100 + 6 = 402; and the last ends at 402 + 112 = 514.
    d.colunas = {{QStringLiteral("FCTPLANOCONTA_NOME"), QStringLiteral("Conta - Banco"), 6, 284},
                 {QStringLiteral("FCTVALOR"), QStringLiteral("Valor"), 296, 100, kDireita},
                 {QStringLiteral("FCTVALOR_COM_JUROS"), QStringLiteral("Valor Com Juros"), 402, 112, kDireita}};
    d.mostraTotalComJuros = true;
    d.enterComoTab = true;

    // This is a pointer to a member: the dialog applies it to its TDtmFinanceLink to reach the
    // dataset.
    d.dataset = &TDtmFinanceLink::QCartao;
    d.tabela = QStringLiteral("FIN_CARTAO");
    // Each member lists a different branch of accounts: 1.01.09 for debit, 1.01.08 for credit,
    // 1.01.02 for deposit and 1.01.06 for financing.
    d.prefixoContas = QStringLiteral("1.01.09.%");
    // Debit and credit share this statement. They are told apart only by :CLASS, which is bound to
    // classe ("D" or "C").
    d.sql = QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM FIN_CARTAO CT"),
                        QStringLiteral("WHERE CT.FLCCODIGO   = :LANC AND"),
                        QStringLiteral("      CT.FCTCLASSIFICACAO   = :CLASS")};
    d.classe = QStringLiteral("D");
    d.campoChave = QStringLiteral("FCTCODIGO");
    d.campoValor = QStringLiteral("FCTVALOR");
    d.campoComJuros = QStringLiteral("FCTVALOR_COM_JUROS");
    d.campoTipo = QStringLiteral("FCTTIPO");
    d.campoClassificacao = QStringLiteral("FCTCLASSIFICACAO");
    d.gravaUnidade = true;
    d.contaProvisoria = QStringLiteral("1");

    d.contaAoSairDoCombo = true;
    d.comJurosDoValor = true;
    d.semConta = QStringLiteral("Você deve preencher a bandeira do cartão.");
    d.editValor = QStringLiteral("DBEdit9");
    d.editComJuros = QStringLiteral("DBEdit1");
    return d;
}

DescricaoMovimento credito()
{
    // Credit keeps debit's dataset, table, statement, columns and behaviour. Only the names,
    // labels, account branch and class change, and its combo's object name differs in case
    // ("CBBanco").
    DescricaoMovimento d = debito();
    d.objeto = QStringLiteral("FrmCartao_Credito");
    d.titulo = QStringLiteral("Cartão Crédito");
    d.tituloPainel = QStringLiteral("Cartão de Crédito");
    d.rotuloConta = QStringLiteral("Administradora");
    d.nomeCombo = QStringLiteral("CBBanco");
    d.prefixoContas = QStringLiteral("1.01.08.%");
    d.classe = QStringLiteral("C");
    return d;
}

DescricaoMovimento deposito()
{
    // Deposit clears the fields it has no use for, because an empty value means "none" for them.
    // With gravaUnidade false, FLCUNIDADE stays 0, and its statement has no :CLASS. It still
    // inherits semConta and editValor from debit.
    DescricaoMovimento d = debito();
    d.objeto = QStringLiteral("FrmDeposito_banco");
    d.titulo = QStringLiteral("Depósito em Banco");
    d.tituloPainel = QStringLiteral("Depósito Bancário");
    d.rotuloConta = QStringLiteral("Conta Destino");
    d.nomePainel = QStringLiteral("PnDeposito");
    d.colunas = {{QStringLiteral("FDBVALOR_FORMATADO"), QStringLiteral("Valor"), 6, 110, kCentro},
                 {QStringLiteral("FDBPLANOCONTA_NOME"), QStringLiteral("Conta - Banco Destino"), 122, 392}};
    d.mostraTotalComJuros = false;
    d.enterComoTab = false;

    d.dataset = &TDtmFinanceLink::QDeposito;
    d.tabela = QStringLiteral("FIN_DEPOSITO_BANCO");
    d.prefixoContas = QStringLiteral("1.01.02.%");
    d.sql = QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM FIN_DEPOSITO_BANCO DB"),
                        QStringLiteral("WHERE DB.FLCCODIGO=:LANC")};
    d.classe.clear();
    d.campoChave = QStringLiteral("FDBCODIGO");
    d.campoValor = QStringLiteral("RDBVALOR");
    d.campoComJuros.clear();
    d.campoTipo = QStringLiteral("FDBTIPO");
    d.campoClassificacao.clear();
    d.gravaUnidade = false;
    d.contaProvisoria.clear();

    d.contaAoSairDoCombo = false;
    d.comJurosDoValor = false;
    d.editComJuros.clear();
    return d;
}

DescricaoMovimento financiado()
{
    // Financing keeps debit's combo name, editValor and editComJuros, and both of its interest
    // flags, so "Total Com Juros" is shown and Enter moves to the next field.
    DescricaoMovimento d = debito();
    d.objeto = QStringLiteral("FrmFinanciamento");
    d.titulo = QStringLiteral("Financiamento");
    d.tituloPainel = QStringLiteral("Financiamento");
    d.rotuloConta = QStringLiteral("Financeira");
    d.nomePainel = QStringLiteral("PnFinanciamento");
    d.colunas = {{QStringLiteral("FINVALOR"), QStringLiteral("Valor"), 6, 100, kDireita},
                 {QStringLiteral("FINPLANOCONTA_NOME"), QStringLiteral("Financeira"), 112, 284},
                 {QStringLiteral("FINVALOR_COM_JUROS"), QStringLiteral("Valor Com Juros"), 402, 112, kDireita}};

    d.dataset = &TDtmFinanceLink::QFinanciamento;
    d.tabela = QStringLiteral("FIN_FINANCIAMENTO");
    d.prefixoContas = QStringLiteral("1.01.06.%");
    d.sql = QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM FIN_FINANCIAMENTO"),
                        QStringLiteral("WHERE FLCCODIGO   = :LANC")};
    d.classe.clear();
    d.campoChave = QStringLiteral("FINCODIGO");
    d.campoValor = QStringLiteral("FINVALOR");
    d.campoComJuros = QStringLiteral("FINVALOR_COM_JUROS");
    d.campoTipo = QStringLiteral("FINTIPO");
    d.campoClassificacao.clear();
    d.gravaUnidade = true;
    d.contaProvisoria.clear();

    d.contaAoSairDoCombo = false;
    d.comJurosDoValor = true;
    d.semConta = QStringLiteral("Você deve preencher a financeira.");
    return d;
}

}  // namespace

const DescricaoMovimento& cartaoDebito()
{
    // The static is built on the first call, and C++ makes that first initialisation thread-safe.
    // Every later call returns the same object.
    static const DescricaoMovimento d = debito();
    return d;
}

const DescricaoMovimento& cartaoCredito()
{
    static const DescricaoMovimento d = credito();
    return d;
}

const DescricaoMovimento& depositoBanco()
{
    static const DescricaoMovimento d = deposito();
    return d;
}

const DescricaoMovimento& financiamento()
{
    static const DescricaoMovimento d = financiado();
    return d;
}

}  // namespace kolvar::formaspgto
