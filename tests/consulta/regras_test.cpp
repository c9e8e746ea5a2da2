// The process search's rules that need no database: what each method does to
// the parameter field, the key rules, and the statement each method runs.
#include <gtest/gtest.h>

#include "regras.h"

using namespace kolvar::consulta;

namespace {
// A fixed date passed to both date pickers in every MontarConsulta call, so no result depends on
// today's date. Only the date method's command turns it into parameters, as the parameter-count
// checks below show.
const QDate kDia(2026, 12, 15);

// Finds a parameter by name in the command's name/value pairs and returns its value as text,
// taking the first match. A missing name records a nonfatal failure and returns an empty string,
// so the caller's comparison fails too instead of the test stopping.
QString parametro(const Comando& c, const char* nome)
{
    for (const auto& [n, v] : c.parametros)
        if (n == QLatin1String(nome))
            return v.toString();
    ADD_FAILURE() << "no parameter " << nome;
    return {};
}
}  // namespace

TEST(MetodosDaConsulta, ItensEAjustesDoCampo)
{
    // The items follow the order of the Metodo values: index 4 is "NOME CLIENTE", which is why
    // MetodoDoIndice(4) gives NomeCliente below.
    EXPECT_EQ(ItensMetodo(), QStringList({"PLACA", "Nº PROCESSO", "FICHA", "DATA CADASTRO", "NOME CLIENTE",
                                          "CPF/CNPJ CLIENTE"}));
    // One row per method: whether it uses the date pickers, the field's maximum length, and the
    // hook state expected for key press, key up and exit.
    struct Caso {
        Metodo metodo;
        bool datas;
        int maximo;
        Gancho press, up, exit;
    };
    const Caso casos[] = {
        {Metodo::Placa, false, 7, Gancho::Nenhum, Gancho::Nenhum, Gancho::Nenhum},
        {Metodo::Processo, false, 12, Gancho::Ligado, Gancho::Ligado, Gancho::Ligado},
        {Metodo::Ficha, false, 8, Gancho::Ligado, Gancho::Nenhum, Gancho::Nenhum},
        {Metodo::DataCadastro, true, 0, Gancho::Mantido, Gancho::Mantido, Gancho::Mantido},
        {Metodo::NomeCliente, false, 58, Gancho::Nenhum, Gancho::Nenhum, Gancho::Nenhum},
        {Metodo::CpfCnpj, false, 14, Gancho::Ligado, Gancho::Nenhum, Gancho::Nenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.metodo));
        const AjusteMetodo a = AjusteDe(c.metodo);
        EXPECT_EQ(a.usaDatas, c.datas);
        // The length is compared only for text methods; the date method's tamanhoMaximo is not
        // checked at all.
        if (!c.datas)
            EXPECT_EQ(a.tamanhoMaximo, c.maximo);
        EXPECT_EQ(a.keyPress, c.press);
        EXPECT_EQ(a.keyUp, c.up);
        EXPECT_EQ(a.exit, c.exit);
    }
    // With six items, -1 and 6 (one past the last index) both give an empty optional.
    EXPECT_FALSE(MetodoDoIndice(-1));
    EXPECT_FALSE(MetodoDoIndice(6));
    EXPECT_EQ(MetodoDoIndice(4), Metodo::NomeCliente);
}

TEST(CampoDoParametro, TeclasPontoESaida)
{
    // Digits and backspace (code 8) are accepted. Letters, the point, space, minus, control code
    // 22 and a character above 127 are refused.
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_TRUE(TeclaNumericaAceita(QLatin1Char(c)));
    EXPECT_TRUE(TeclaNumericaAceita(QChar(8)));
    for (QChar c : {QChar('a'), QChar('A'), QChar('.'), QChar(' '), QChar('-'), QChar(22) /* Ctrl+V */, QChar(0xE9)})
        EXPECT_FALSE(TeclaNumericaAceita(c)) << c.unicode();

    // The point comes after the eighth character, and only then.
    const auto ponto = PontoAutomatico(QStringLiteral("20261215"), false);
    // Eight characters with a key that is not backspace give the text with a point added and the
    // cursor at 9, just after the point. Seven characters, or text that already has the point,
    // give nothing.
    ASSERT_TRUE(ponto);
    EXPECT_EQ(ponto->first, QStringLiteral("20261215."));
    EXPECT_EQ(ponto->second, 9);
    EXPECT_FALSE(PontoAutomatico(QStringLiteral("20261215"), true));  // backspace back to eight
    EXPECT_FALSE(PontoAutomatico(QStringLiteral("2026121"), false));
    EXPECT_FALSE(PontoAutomatico(QStringLiteral("20261215.1"), false));

    // The typing check accepts blank text and "20261215." with an empty number part as still being
    // typed. MontarConsulta refuses that same text further down.
    for (const char* bom : {"", "   ", "20261215.1", "20261215.123", "20261215."})
        EXPECT_TRUE(ProcessoDigitadoValido(QString::fromLatin1(bom))) << bom;
    for (const char* ruim : {"2026", "20261215", "202612151", "2026121.51"})
        EXPECT_FALSE(ProcessoDigitadoValido(QString::fromLatin1(ruim))) << ruim;
    EXPECT_EQ(MensagemProcessoInvalido(), QStringLiteral("Número de Processo inválido"));
}

TEST(ComandoDaConsulta, LinhasEParametrosDeCadaMetodo)
{
    // The six fixed SELECT lines shared by every method. Some end in spaces, and the equality
    // check compares them character for character.
    const QStringList inicio = {"SELECT LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA,  ",
                                "SCDESCRICAO, PRONOME, VEIPLACA, MMMARCAMODELO FROM",
                                "LCRENAVAM INNER JOIN CDSERVICO ON SCCODIGO=LRUSOFORMULARIO",
                                "INNER JOIN CDPROPRIETARIO ON PROCODIGO=LRCODPROPRIETARIO",
                                "INNER JOIN CDVEICULO ON VEICHASSI=LRCHASSI INNER  ",
                                "JOIN CDMARCAMODELO ON MMCODIGO=VEICODVEICULO      "};
    EXPECT_EQ(LinhasConsulta(), inicio);

    struct Caso {
        Metodo metodo;
        const char* texto;
        QStringList condicao;
        std::vector<std::pair<const char*, QString>> parametros;
    };
    // Worked traces: " ABC1234 " is trimmed to ABC1234. "20261215.12" is split at the point into
    // date "20261215" and number "12". "0042" keeps its leading zeros as text. A name is trimmed
    // and wrapped in % on both ends.
    const Caso casos[] = {
        {Metodo::Placa, " ABC1234 ", {"WHERE VEIPLACA=:VEIPLACA"}, {{"VEIPLACA", "ABC1234"}}},
        {Metodo::Processo, "20261215.12",
         {"WHERE LRPROCESSO_DATA=:LRPROCESSO_DATA AND", "LRPROCESSO_NRO=:LRPROCESSO_NRO"},
         {{"LRPROCESSO_DATA", "20261215"}, {"LRPROCESSO_NRO", "12"}}},
        {Metodo::Ficha, "0042", {"WHERE LRFICHA=:LRFICHA"}, {{"LRFICHA", "0042"}}},
        {Metodo::NomeCliente, " SILVA ", {"WHERE PRONOME LIKE :PRONOME"}, {{"PRONOME", "%SILVA%"}}},
        // "%" keeps its LIKE meaning: the clerk may skip the middle of a name.
        {Metodo::NomeCliente, "JOSÉ%SILVA", {"WHERE PRONOME LIKE :PRONOME"}, {{"PRONOME", "%JOSÉ%SILVA%"}}},
        {Metodo::CpfCnpj, "12345678909", {"WHERE PROCPF_CNPJ=:PROCPF_CNPJ"}, {{"PROCPF_CNPJ", "12345678909"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const Comando cmd = MontarConsulta(c.metodo, QString::fromUtf8(c.texto), kDia, kDia);
        ASSERT_EQ(cmd.tipo, Comando::Tipo::Executar);
        EXPECT_EQ(cmd.linhas, inicio + c.condicao);
        // The sizes are compared before the lookups, so an extra parameter fails even when every
        // expected one matches.
        ASSERT_EQ(cmd.parametros.size(), c.parametros.size());
        for (const auto& [nome, valor] : c.parametros)
            EXPECT_EQ(parametro(cmd, nome), valor) << nome;
    }

    // Dates go as dates, the same day in both pickers included.
    const Comando datas = MontarConsulta(Metodo::DataCadastro, QString(), kDia, kDia.addDays(3));
    ASSERT_EQ(datas.tipo, Comando::Tipo::Executar);
    EXPECT_EQ(datas.linhas, inicio + QStringList({"WHERE CAST(LRDATACADASTRO AS DATE) BETWEEN", ":DATA1 AND :DATA2"}));
    ASSERT_EQ(datas.parametros.size(), 2u);
    // The first date goes as a Date value, not as text. With a three-day span, DATA1 is kDia and
    // DATA2 is kDia plus 3.
    EXPECT_EQ(datas.parametros[0].second.kind(), kolvar::fb::Value::Kind::Date);
    EXPECT_EQ(datas.parametros[0].second.toDate(), kDia);
    EXPECT_EQ(datas.parametros[1].second.toDate(), kDia.addDays(3));
}

TEST(ComandoDaConsulta, ParametroVazioInvalidoOuImpossivel)
{
    // A blank parameter does nothing at all, for every method but the dates.
    for (int i = 0; i < kQuantidadeMetodos; ++i) {
        const Metodo m = Metodo(i);
        // A blank text gives Nada for every method except DataCadastro, which ignores the text and
        // still runs.
        const Comando c = MontarConsulta(m, QStringLiteral("   "), kDia, kDia);
        EXPECT_EQ(c.tipo, m == Metodo::DataCadastro ? Comando::Tipo::Executar : Comando::Tipo::Nada) << i;
    }
    // A process number whose number part is missing or not numeric never
    // reaches the database: the clerk gets the field's own message.
    for (const char* texto : {"20261215.", "20261215.AB", "20261215.1A", "20261215", "2026121.5", "20261215.1 2",
                              "20261215.-1"}) {
        const Comando c = MontarConsulta(Metodo::Processo, QString::fromLatin1(texto), kDia, kDia);
        // Each of these is refused with the field's message: an empty number part, letters, no
        // point, the point in the wrong place, an inner space, or a sign.
        EXPECT_EQ(c.tipo, Comando::Tipo::Recusado) << texto;
        EXPECT_EQ(c.mensagem, QStringLiteral("Número de Processo inválido")) << texto;
    }
    // A ficha text that is no ficha number finds nothing without asking.
    for (const char* texto : {"12A", "99999999999", "2147483648", "-5"})
        EXPECT_EQ(MontarConsulta(Metodo::Ficha, QString::fromLatin1(texto), kDia, kDia).tipo,
                  Comando::Tipo::SemResultado)
            << texto;
    // 2147483647 is the largest signed 32-bit value and still runs. The loop above shows that
    // 2147483648, one past it, and negative or lettered text give SemResultado.
    EXPECT_EQ(MontarConsulta(Metodo::Ficha, QStringLiteral("2147483647"), kDia, kDia).tipo, Comando::Tipo::Executar);
}
