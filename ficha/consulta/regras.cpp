/*
 * Turns the clerk's search method and typed text into a Comando without touching the database. A
 * blank text does nothing, and a malformed process number is refused with a message. A ficha
 * outside the column's range gives SemResultado. Anything else becomes the six fixed statement
 * lines plus one WHERE condition and its named parameters. The key rules of the parameter field
 * share the process-number shape checked here: eight characters, a point in ninth position, then
 * digits.
 */
#include "regras.h"

#include <limits>

namespace kolvar::consulta {

namespace {

// Accepts ASCII 0 to 9 only and returns false for empty text, so an empty process number part is
// refused.
bool soDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The condition lines follow the six fixed lines, so the WHERE clause ends the statement.
Comando executar(QStringList condicao, std::vector<std::pair<QString, fb::Value>> parametros)
{
    Comando c;
    c.tipo = Comando::Tipo::Executar;
    c.linhas = LinhasConsulta() + condicao;
    c.parametros = std::move(parametros);
    return c;
}

}  // namespace

QStringList ItensMetodo()
{
    return {QStringLiteral("PLACA"),         QStringLiteral("Nº PROCESSO"),  QStringLiteral("FICHA"),
            QStringLiteral("DATA CADASTRO"), QStringLiteral("NOME CLIENTE"), QStringLiteral("CPF/CNPJ CLIENTE")};
}

AjusteMetodo AjusteDe(Metodo metodo)
{
    using G = Gancho;
    switch (metodo) {
    case Metodo::Placa:
        return {false, 7, G::Nenhum, G::Nenhum, G::Nenhum};
    case Metodo::Processo:
        // Twelve characters hold a whole process number: eight of date part, the point and three
        // digits.
        return {false, 12, G::Ligado, G::Ligado, G::Ligado};
    case Metodo::Ficha:
        return {false, 8, G::Ligado, G::Nenhum, G::Nenhum};
    case Metodo::DataCadastro:
        // The date method changes none of the field's handlers, and its length of 0 is not
        // applied.
        return {true, 0, G::Mantido, G::Mantido, G::Mantido};
    case Metodo::NomeCliente:
        return {false, 58, G::Nenhum, G::Nenhum, G::Nenhum};
    case Metodo::CpfCnpj:
        return {false, 14, G::Ligado, G::Nenhum, G::Nenhum};
    }
    // Reached only for a value outside the enumerators; every handler is left Mantido.
    return {};
}

std::optional<Metodo> MetodoDoIndice(int indice)
{
    if (indice < 0 || indice >= kQuantidadeMetodos)
        return std::nullopt;
    // The cast relies on the enumerator values following the combo order 0 to 5.
    return Metodo(indice);
}

bool TeclaNumericaAceita(QChar tecla)
{
    return tecla == QChar(8) || (tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9'));
}

std::optional<std::pair<QString, int>> PontoAutomatico(const QString& texto, bool teclaBackspace)
{
    if (teclaBackspace || texto.size() != 8)
        return std::nullopt;
    // Example: "12345678" becomes "12345678.", with the caret at 9, just past the point.
    return std::make_pair(texto + QLatin1Char('.'), 9);
}

bool ProcessoDigitadoValido(const QString& texto)
{
    const QString t = texto.trimmed();
    // Index 8 is the ninth character; "12345678." alone passes here, and MontarConsulta then
    // refuses its empty number part.
    return t.isEmpty() || (t.size() >= 9 && t.at(8) == QLatin1Char('.'));
}

QString MensagemProcessoInvalido()
{
    return QStringLiteral("Número de Processo inválido");
}

QStringList LinhasConsulta()
{
    return {QStringLiteral("SELECT LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA,  "),
            QStringLiteral("SCDESCRICAO, PRONOME, VEIPLACA, MMMARCAMODELO FROM"),
            QStringLiteral("LCRENAVAM INNER JOIN CDSERVICO ON SCCODIGO=LRUSOFORMULARIO"),
            QStringLiteral("INNER JOIN CDPROPRIETARIO ON PROCODIGO=LRCODPROPRIETARIO"),
            QStringLiteral("INNER JOIN CDVEICULO ON VEICHASSI=LRCHASSI INNER  "),
            QStringLiteral("JOIN CDMARCAMODELO ON MMCODIGO=VEICODVEICULO      ")};
}

Comando MontarConsulta(Metodo metodo, const QString& texto, const QDate& data1, const QDate& data2)
{
    const QString t = texto.trimmed();
    // A blank text gives the default Comando, Tipo::Nada; the date method ignores the text.
    if (metodo != Metodo::DataCadastro && t.isEmpty())
        return {};

    switch (metodo) {
    case Metodo::Placa:
        return executar({QStringLiteral("WHERE VEIPLACA=:VEIPLACA")}, {{QStringLiteral("VEIPLACA"), t}});

    case Metodo::Processo: {
        // Date part, point, number part: the number part reaches an integer
        // column as text, so it must be digits or the database refuses it.
        const QString numero = t.mid(9, 3).trimmed();
        if (!ProcessoDigitadoValido(t) || t.size() > 12 || !soDigitos(numero)) {
            Comando c;
            c.tipo = Comando::Tipo::Recusado;
            c.mensagem = MensagemProcessoInvalido();
            return c;
        }
        return executar({QStringLiteral("WHERE LRPROCESSO_DATA=:LRPROCESSO_DATA AND"),
                         QStringLiteral("LRPROCESSO_NRO=:LRPROCESSO_NRO")},
                        {{QStringLiteral("LRPROCESSO_DATA"), t.left(8)}, {QStringLiteral("LRPROCESSO_NRO"), numero}});
    }

    case Metodo::Ficha: {
        // A ficha number is a whole number of an integer column; any other
        // text (pasted letters, a number too large) matches no ficha.
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        // soDigitos also rejects a leading sign that toLongLong would accept. The parameter is
        // sent as the text t, not as n.
        if (!soDigitos(t) || !ok || n > std::numeric_limits<int32_t>::max()) {
            Comando c;
            c.tipo = Comando::Tipo::SemResultado;
            return c;
        }
        return executar({QStringLiteral("WHERE LRFICHA=:LRFICHA")}, {{QStringLiteral("LRFICHA"), t}});
    }

    case Metodo::DataCadastro:
        // The CAST compares by day, and BETWEEN includes both ends; an invalid QDate becomes a
        // null parameter through Value's constructor.
        return executar({QStringLiteral("WHERE CAST(LRDATACADASTRO AS DATE) BETWEEN"), QStringLiteral(":DATA1 AND :DATA2")},
                        {{QStringLiteral("DATA1"), fb::Value(data1)}, {QStringLiteral("DATA2"), fb::Value(data2)}});

    case Metodo::NomeCliente:
        // The text is wrapped in % so that it matches anywhere in the name.
        return executar({QStringLiteral("WHERE PRONOME LIKE :PRONOME")},
                        {{QStringLiteral("PRONOME"), QLatin1Char('%') + t + QLatin1Char('%')}});

    case Metodo::CpfCnpj:
        return executar({QStringLiteral("WHERE PROCPF_CNPJ=:PROCPF_CNPJ")}, {{QStringLiteral("PROCPF_CNPJ"), t}});
    }
    // Reached only for a value outside the enumerators: the default Comando, which does nothing.
    return {};
}

}  // namespace kolvar::consulta
