// The demo agency's catalogs: the registers the agency's other programs keep
// (municipalities, vehicle attributes, services, shops, operators), the
// budget-item catalog with the standard budget of each service, the company
// record, and the finance product's chart of accounts and bank list.
#include "demo.h"
#include "demo_internal.h"

namespace kolvar::schema::demo {

namespace {
using V = fb::Value;

// Code and description pairs that writeSimpleCatalog writes in this order; the codes are stored
// exactly as given.
const std::vector<CatalogItem> kColours = {
    {1, "BRANCA"}, {2, "PRETA"}, {3, "PRATA"}, {4, "VERMELHA"},
    {5, "AZUL"}, {6, "CINZA"}, {7, "VERDE"}, {8, "AMARELA"},
};
const std::vector<CatalogItem> kFuels = {
    {1, "GASOLINA"}, {2, "ÁLCOOL"}, {3, "DIESEL"}, {4, "ÁLCOOL/GASOLINA"}, {5, "GÁS NATURAL"}, {6, "ELÉTRICO"},
};
const std::vector<CatalogItem> kSpecies = {
    {1, "PASSAGEIRO"}, {2, "CARGA"}, {3, "MISTO"}, {4, "COMPETIÇÃO"}, {5, "TRAÇÃO"}, {6, "ESPECIAL"}, {7, "COLEÇÃO"},
};
const std::vector<CatalogItem> kCategories = {
    {1, "PARTICULAR"}, {2, "ALUGUEL"}, {3, "OFICIAL"}, {4, "APRENDIZAGEM"}, {5, "DIPLOMÁTICO"},
};
// The codes are not contiguous (no 1, 5, 9, 11, 12, 15 or 16), and the gaps are kept as they
// stand.
const std::vector<CatalogItem> kTypes = {
    {2, "CICLOMOTOR"}, {3, "MOTONETA"}, {4, "MOTOCICLETA"}, {6, "AUTOMÓVEL"}, {7, "MICRO-ÔNIBUS"},
    {8, "ÔNIBUS"}, {10, "REBOQUE"}, {13, "CAMIONETA"}, {14, "CAMINHÃO"}, {17, "CAMINHONETE"},
};
// The fixed part of the chart. Codes are dot-separated levels, and the bank, finance company and
// card accounts below hang under 1.01.02, 1.01.06, 1.01.08 and 1.01.09. There are 22 rows.
const std::vector<Account> kFixedAccounts = {
    {"1", "ATIVO"},
    {"1.01", "ATIVO CIRCULANTE"},
    {"1.01.01", "CAIXA"},
    {"1.01.02", "BANCOS CONTA MOVIMENTO"},
    {"1.01.06", "FINANCEIRAS A RECEBER"},
    {"1.01.08", "ADMINISTRADORAS DE CARTÃO DE CRÉDITO"},
    {"1.01.09", "BANDEIRAS DE CARTÃO DE DÉBITO"},
    {"1.01.10", "CLIENTES"},
    {"1.01.11", "LOJAS"},
    {"2", "PASSIVO"},
    {"2.01", "PASSIVO CIRCULANTE"},
    {"2.01.23", "CRÉDITOS DE CLIENTES E LOJAS"},
    {"5", "DESPESAS"},
    {"5.04", "DESPESAS FINANCEIRAS"},
    {"5.04.06", "JUROS S/ CARTÃO DE DÉBITO"},
    {"5.04.07", "JUROS S/ CARTÃO DE CRÉDITO"},
    {"5.04.11", "JUROS S/ FINANCIAMENTO"},
    {"6", "RECEITAS"},
    {"6.01", "RECEITAS DE SERVIÇOS"},
    {"8", "COMPENSAÇÃO"},
    {"8.01", "VALORES EM CARTEIRA"},
    {"8.01.01", "CHEQUES EM CARTEIRA"},
};
// `code` goes to FBCCODIGO as a number and `febraban` holds the same number as three-digit text
// with leading zeros, for example 33 and "033".
struct Bank {
    int code;
    const char* febraban;
    const char* name;
};
const std::vector<Bank> kBanks = {
    {1, "001", "BANCO DO BRASIL S.A."},
    {33, "033", "BANCO SANTANDER (BRASIL) S.A."},
    {77, "077", "BANCO INTER S.A."},
    {104, "104", "CAIXA ECONÔMICA FEDERAL"},
    {237, "237", "BANCO BRADESCO S.A."},
    {260, "260", "NU PAGAMENTOS S.A."},
    {341, "341", "ITAÚ UNIBANCO S.A."},
    {422, "422", "BANCO SAFRA S.A."},
    {748, "748", "BANCO COOPERATIVO SICREDI S.A."},
    {756, "756", "BANCO COOPERATIVO DO BRASIL S.A. - SICOOB"},
};

// One RowWriter per table with just the code and name columns, filled in the vector's order inside
// the caller's transaction.
void writeSimpleCatalog(fb::Connection& c, fb::Transaction& t, const QString& table, const QString& codeColumn,
                        const QString& nameColumn, const std::vector<CatalogItem>& rows)
{
    RowWriter w(c, t, table, {codeColumn, nameColumn});
    for (const CatalogItem& r : rows)
        w.insert({V(r.code), V(r.description)});
}

}  // namespace

const std::vector<Municipality>& municipalities()
{
    // Built on the first call and returned by reference afterwards. The codes are five-character
    // text, so leading zeros such as "07107" survive; that code is also the company's
    // EMCODMUNICIPIO.
    static const std::vector<Municipality> rows = {
        {"07107", "SÃO PAULO", "SP"},      {"06291", "CAMPINAS", "SP"},
        {"06477", "GUARULHOS", "SP"},      {"07057", "SANTO ANDRÉ", "SP"},
        {"07075", "SÃO BERNARDO DO CAMPO", "SP"}, {"06789", "OSASCO", "SP"},
        {"07071", "SANTOS", "SP"},         {"07145", "SOROCABA", "SP"},
        {"06619", "JUNDIAÍ", "SP"},        {"06969", "RIBEIRÃO PRETO", "SP"},
        {"04123", "BELO HORIZONTE", "MG"}, {"06001", "RIO DE JANEIRO", "RJ"},
    };
    return rows;
}

const std::vector<MakeModel>& makeModels()
{
    // Only the first three values (code, name, maker) are written to CDMARCAMODELO here; the rest
    // of each row is not used in this file.
    static const std::vector<MakeModel> rows = {
        {101, "VW/GOL 1.0", "VOLKSWAGEN", "9BW", 6, 1},
        {102, "FIAT/UNO MILLE", "FIAT", "9BD", 6, 1},
        {103, "CHEV/ONIX 1.0MT LT", "CHEVROLET", "9BG", 6, 1},
        {104, "FORD/KA SE 1.0 HA C", "FORD", "9BF", 6, 1},
        {105, "HONDA/CG 160 FAN", "HONDA", "9C2", 4, 1},
        {106, "TOYOTA/COROLLA XEI20FLEX", "TOYOTA", "9BR", 6, 1},
        {107, "HYUNDAI/HB20 1.0M COMF", "HYUNDAI", "9BH", 6, 1},
        {108, "RENAULT/SANDERO EXP 10", "RENAULT", "93Y", 6, 1},
        {109, "YAMAHA/FACTOR YBR125 ED", "YAMAHA", "9C6", 4, 1},
        {110, "VW/SAVEIRO CS TL MB", "VOLKSWAGEN", "9BW", 17, 2},
        {111, "M.BENZ/ACCELO 815", "MERCEDES-BENZ", "9BM", 14, 2},
        {112, "FIAT/STRADA WORKING CS", "FIAT", "9BD", 17, 2},
    };
    return rows;
}

const std::vector<BudgetItem>& budgetItems()
{
    // Amounts are whole cents, so 25369 is 253.69. This file writes only the code and description,
    // and each code also gets an account through itemAccount.
    static const std::vector<BudgetItem> rows = {
        {1, "HONORÁRIOS DO DESPACHANTE", 18000},  {2, "TAXA DE TRANSFERÊNCIA", 25369},
        {3, "LICENCIAMENTO ANUAL", 16022},         {4, "VISTORIA DE IDENTIFICAÇÃO", 9800},
        {5, "PLACAS (PAR)", 21900},                {6, "LACRE", 3500},
        {7, "IPVA", 125000},                       {8, "SEGURO OBRIGATÓRIO", 1621},
        {9, "MULTAS", 19523},                      {10, "SEGUNDA VIA DO CRV", 18000},
        {11, "ENTREGA EM DOMICÍLIO", 3000},        {12, "RECONHECIMENTO DE FIRMA", 950},
        {13, "CÓPIAS AUTENTICADAS", 1200},         {14, "INCLUSÃO DE GRAVAME", 15000},
        {15, "BAIXA DE GRAVAME", 12000},           {16, "CORREIO", 2500},
        {17, "COMUNICAÇÃO DE VENDA", 4000},        {18, "LAUDO ECV", 12000},
        {19, "INSPEÇÃO VEICULAR", 9000},           {20, "TAXA DE BAIXA DO VEÍCULO", 7500},
        {21, "ALTERAÇÃO DE CARACTERÍSTICAS", 20000}, {22, "MUDANÇA DE MUNICÍPIO", 15000},
        {23, "PRIMEIRO EMPLACAMENTO", 35000},      {24, "ESTAMPAGEM DE PLACA", 11000},
        {25, "CERTIDÃO DE PRONTUÁRIO", 4500},      {26, "PESQUISA DE DÉBITOS", 2000},
        {27, "RENOVAÇÃO DE CNH", 30000},           {28, "EXAME MÉDICO", 11000},
        {29, "EXAME PSICOTÉCNICO", 13000},         {30, "FOTO DIGITAL", 1500},
        {31, "MOTOBOY", 3500},                     {32, "TAXA BANCÁRIA", 590},
    };
    return rows;
}

const std::vector<Shop>& shops()
{
    static const std::vector<Shop> rows = {
        {1, "AUTO CENTER PAULISTA"}, {2, "JR VEÍCULOS"},       {3, "MEGA MOTOS"},
        {4, "PRIME MULTIMARCAS"},    {5, "SÃO JORGE AUTOMÓVEIS"}, {6, "GARAGEM DO JOÃO"},
        {7, "CAMPINAS CAR"},         {8, "ESTRELA SEMINOVOS"},
    };
    return rows;
}

const std::vector<CatalogItem>& services()
{
    static const std::vector<CatalogItem> rows = {
        {1, "TRANSFERÊNCIA DE PROPRIEDADE"}, {2, "LICENCIAMENTO ANUAL"},
        {3, "PRIMEIRO EMPLACAMENTO"},        {4, "SEGUNDA VIA DE CRV"},
        {5, "MUDANÇA DE MUNICÍPIO"},         {6, "ALTERAÇÃO DE CARACTERÍSTICAS"},
        {7, "BAIXA DE VEÍCULO"},             {8, "RENOVAÇÃO DE CNH"},
        {9, "INCLUSÃO DE GRAVAME"},
    };
    return rows;
}

const std::vector<CatalogItem>& financingCompanies()
{
    static const std::vector<CatalogItem> rows = {
        {1, "BV FINANCEIRA S.A."},
        {2, "ITAÚ UNIBANCO S.A."},
        {3, "BANCO SANTANDER (BRASIL) S.A."},
        {4, "BANCO BRADESCO FINANCIAMENTOS S.A."},
        {5, "AYMORÉ CRÉDITO, FINANCIAMENTO E INVESTIMENTO"},
        {6, "BANCO PAN S.A."},
    };
    return rows;
}

// Returns item codes in position order, and every list starts with item 1. For example, service 3
// gives 1, 23, 5, 6, 24. A service outside 1 to 9 gets an empty list and so no CDORCAMENTO_PADRAO
// rows.
std::vector<int> standardBudget(int service)
{
    // Positions deliberately differ from the item codes' order.
    switch (service) {
    case 1: return {1, 2, 4, 17, 12};
    case 2: return {1, 3, 7, 8};
    case 3: return {1, 23, 5, 6, 24};
    case 4: return {1, 10, 25};
    case 5: return {1, 22, 4, 5, 6};
    case 6: return {1, 21, 18, 19};
    case 7: return {1, 20, 26};
    case 8: return {1, 27, 28, 29, 30};
    case 9: return {1, 14, 26};
    default: return {};
    }
}

const std::vector<Account>& bankAccounts()
{
    static const std::vector<Account> rows = {
        {"1.01.02.001", "BANCO DO BRASIL C/C 12345-6"},
        {"1.01.02.002", "ITAÚ C/C 09871-2"},
        {"1.01.02.003", "CAIXA ECONÔMICA C/C 00456-7"},
    };
    return rows;
}

const std::vector<Account>& financeAccounts()
{
    static const std::vector<Account> rows = {
        {"1.01.06.001", "BV FINANCEIRA"},
        {"1.01.06.002", "SANTANDER FINANCIAMENTOS"},
        {"1.01.06.003", "BANCO PAN"},
    };
    return rows;
}

const std::vector<Account>& creditCardAccounts()
{
    static const std::vector<Account> rows = {
        {"1.01.08.001", "CIELO - CRÉDITO"},
        {"1.01.08.002", "REDE - CRÉDITO"},
        {"1.01.08.003", "GETNET - CRÉDITO"},
    };
    return rows;
}

const std::vector<Account>& debitCardAccounts()
{
    static const std::vector<Account> rows = {
        {"1.01.09.001", "VISA ELECTRON"},
        {"1.01.09.002", "MAESTRO"},
        {"1.01.09.003", "ELO DÉBITO"},
    };
    return rows;
}

// Operator 1 is the only one with the manager flag set.
const std::vector<Operator>& operators()
{
    // Passwords are upper case: the password screen upper-cases what is typed.
    static const std::vector<Operator> rows = {
        {1, "ROBERTO ALMEIDA", "GERENTE26", true},
        {2, "MARIA SILVA", "MARIA01", false},
        {3, "JOAO SOUZA", "JOAO02", false},
        {4, "ANA PAULA COSTA", "ANA03", false},
    };
    return rows;
}

// Writes every registry catalog inside `t` without committing. Each writer lives in its own block,
// so it is destroyed before the next table's writer is made.
void fillRegistryCatalogs(fb::Connection& c, fb::Transaction& t)
{
    {
        RowWriter w(c, t, QStringLiteral("CDMUNICIPIO"),
                    {QStringLiteral("MUCODIGO"), QStringLiteral("MUMUNICIPIO"), QStringLiteral("MUUF")});
        for (const Municipality& m : municipalities())
            w.insert({V(m.code), V(m.name), V(m.uf)});
    }
    {
        RowWriter w(c, t, QStringLiteral("CDMARCAMODELO"),
                    {QStringLiteral("MMCODIGO"), QStringLiteral("MMMARCAMODELO"), QStringLiteral("MMFABRICANTE")});
        for (const MakeModel& m : makeModels())
            w.insert({V(m.code), V(m.name), V(m.maker)});
    }
    // The seven two-column catalogs share one helper; services and financing companies come from
    // the same lists the rest of the demo reads.
    writeSimpleCatalog(c, t, QStringLiteral("CDCOR"), QStringLiteral("CRCODIGO"), QStringLiteral("CRCOR"), kColours);
    writeSimpleCatalog(c, t, QStringLiteral("CDCOMBUSTIVEL"), QStringLiteral("CBCODIGO"),
                       QStringLiteral("CBCOMBUSTIVEL"), kFuels);
    writeSimpleCatalog(c, t, QStringLiteral("CDESPECIE"), QStringLiteral("ESCODIGO"), QStringLiteral("ESESPECIE"),
                       kSpecies);
    writeSimpleCatalog(c, t, QStringLiteral("CDCATEGORIA"), QStringLiteral("CTCODIGO"),
                       QStringLiteral("CTCATEGORIA"), kCategories);
    writeSimpleCatalog(c, t, QStringLiteral("CDTIPO"), QStringLiteral("TPCODIGO"), QStringLiteral("TPTIPO"), kTypes);
    writeSimpleCatalog(c, t, QStringLiteral("CDSERVICO"), QStringLiteral("SCCODIGO"), QStringLiteral("SCDESCRICAO"),
                       services());
    writeSimpleCatalog(c, t, QStringLiteral("CDFINANCIADORA"), QStringLiteral("FNCODIGO"),
                       QStringLiteral("FNFINANCIADORA"), financingCompanies());
    {
        RowWriter w(c, t, QStringLiteral("CDLOJA"), {QStringLiteral("LJCODIGO"), QStringLiteral("LJNOME")});
        for (const Shop& s : shops())
            w.insert({V(s.code), V(s.name)});
    }
    {
        RowWriter w(c, t, QStringLiteral("CDUSUARIO"),
                    {QStringLiteral("USCODIGO"), QStringLiteral("USNOME"), QStringLiteral("USSENHA"),
                     QStringLiteral("USGERENTE")});
        // USGERENTE is "S" or "N", except operator 4, who gets NULL, so the demo keeps one
        // operator without the flag.
        for (const Operator& o : operators())
            w.insert({V(o.code), V(o.name), V(o.password), o.code == 4 ? V() : V(o.manager ? "S" : "N")});
    }
    {
        RowWriter w(c, t, QStringLiteral("CDORCAMENTO"),
                    {QStringLiteral("ORCODIGO"), QStringLiteral("ORDESCRICAO"), QStringLiteral("ORCOD_PLANO_CONTAS")});
        // ORCOD_PLANO_CONTAS holds the same itemAccount code that fillFinanceCatalogs creates in
        // FIN_PLANOCONTAS, which ties each item to its finance account.
        for (const BudgetItem& b : budgetItems())
            w.insert({V(b.code), V(b.description), V(itemAccount(b.code))});
    }
    {
        // Written last position first, so only ORDER BY gives the list's order.
        RowWriter w(c, t, QStringLiteral("CDORCAMENTO_PADRAO"),
                    {QStringLiteral("ORPCODIGO"), QStringLiteral("ORPSERVICO"), QStringLiteral("ORPPOSICAO")});
        for (const CatalogItem& s : services()) {
            const std::vector<int> items = standardBudget(s.code);
            // Position is (i + 1) * 10, written from the end. Service 1 gives item 12 at position
            // 50, then 17 at 40, 4 at 30, 2 at 20 and 1 at 10, so the insert order is the reverse
            // of the list.
            for (int i = int(items.size()) - 1; i >= 0; --i)
                w.insert({V(items[size_t(i)]), V(s.code), V((i + 1) * 10)});
        }
    }
    {
        // The single company row, whose logo column receives the bytes of demoLogoJpeg.
        RowWriter w(c, t, QStringLiteral("CDEMPRESA"),
                    {QStringLiteral("EMFANTASIA"), QStringLiteral("EMENDERECO"), QStringLiteral("EMNUMERO"),
                     QStringLiteral("EMBAIRRO"), QStringLiteral("EMCEP"), QStringLiteral("EMCODMUNICIPIO"),
                     QStringLiteral("EMTELEFONE"), QStringLiteral("EMEMAIL"), QStringLiteral("EMREGISTROSSP"),
                     QStringLiteral("EMP_NRO_CIRETRAN"), QStringLiteral("EMLOGOMARCA")});
        // The postal code is eight digits with no hyphen, stored as text like the other fields.
        w.insert({V("DESPACHANTE BOA VIAGEM"), V("AV. BRIGADEIRO LUÍS ANTÔNIO"), V("1578"), V("BELA VISTA"),
                  V("01318002"), V("07107"), V("(11)3284-5500"), V("contato@boaviagem.com.br"), V("SSP-004512"),
                  V("001"), V(demoLogoJpeg())});
    }
}

// Writes the chart of accounts and the bank list inside `t` without committing. It returns what
// the accounts writer counts, which with these lists is 22 fixed + 12 bank, finance and card
// accounts + 32 item accounts = 66 rows.
int fillFinanceCatalogs(fb::Connection& c, fb::Transaction& t)
{
    RowWriter accounts(c, t, QStringLiteral("FIN_PLANOCONTAS"),
                       {QStringLiteral("FPCCODIGO"), QStringLiteral("FPCDESCRICAO"), QStringLiteral("FPCSALDO")});
    // Every account starts with a zero balance; balances come only from the postings written
    // later.
    auto add = [&](const std::vector<Account>& rows) {
        for (const Account& a : rows)
            accounts.insert({V(a.code), V(a.name), money(0)});
    };
    add(kFixedAccounts);
    add(bankAccounts());
    add(financeAccounts());
    add(creditCardAccounts());
    add(debitCardAccounts());
    // Item accounts reuse the item's description as the account name.
    for (const BudgetItem& b : budgetItems())
        accounts.insert({V(itemAccount(b.code)), V(b.description), money(0)});

    // The accounts writer is still alive here, so its count at the end covers only the account
    // rows, not the banks.
    RowWriter banks(c, t, QStringLiteral("FIN_BANCO"),
                    {QStringLiteral("FBCCODIGO"), QStringLiteral("FBCOD_FEBRABAN"), QStringLiteral("FBCNOME")});
    for (const Bank& b : kBanks)
        banks.insert({V(b.code), V(b.febraban), V(b.name)});
    return accounts.count();
}

}  // namespace kolvar::schema::demo
