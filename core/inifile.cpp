/*
 * Keeps an INI file as its list of lines and answers every lookup by scanning them, so untouched
 * lines, comments and blank lines are written back unchanged. secao finds a header line by name
 * without case; chave scans the lines after it, up to the next header, for a key=value line.
 * valor, inteiro and escrever all build on those two indexes. escrever edits m_linhas in place,
 * and texto joins the lines again with CR LF.
 */
#include "inifile.h"

#include <QRegularExpression>
#include <climits>

namespace kolvar {

namespace {

bool ehCabecalho(const QString& linha)
{
    const QString t = linha.trimmed();
    // Any line whose trimmed text starts with '[' is a header; without a ']' the name runs to the
    // end of the line.
    return t.startsWith(QLatin1Char('['));
}

QString nomeDaSecao(const QString& linha)
{
    QString t = linha.trimmed().mid(1);
    const int fim = t.indexOf(QLatin1Char(']'));
    if (fim >= 0)
        t.truncate(fim);
    return t.trimmed();
}

// Key and value of a "key=value" line; nothing for comments and other lines.
std::optional<std::pair<QString, QString>> par(const QString& linha)
{
    const QString t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const int igual = t.indexOf(QLatin1Char('='));
    // Rejects lines with no '=' and lines starting with '=' (an empty key).
    if (igual <= 0)
        return std::nullopt;
    // Split at the first '=', so later '=' signs belong to the value.
    return std::make_pair(t.left(igual).trimmed(), t.mid(igual + 1).trimmed());
}

}  // namespace

std::optional<int> inteiroIni(const QString& texto)
{
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    // "0x" needs digits after it; a bare "0x" stays decimal and then fails on the 'x'.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && t.size() > 2) {
        base = 16;
        t.remove(0, 2);
    } else if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return std::nullopt;
    qint64 n = 0;
    for (QChar c : t) {
        // Only ASCII digits count; isDigit alone would accept digits of other scripts.
        const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                      : base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                          ? c.toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0)
            return std::nullopt;
        n = n * base + d;
        // Stops as soon as the magnitude passes 2^32, so a long run of digits cannot overflow
        // qint64.
        if (n > qint64(1) << 32)
            return std::nullopt;
    }
    // A hexadecimal text names the 32 bits themselves ("0xFFFFFFFF" is -1).
    if (base == 16 && n <= 0xFFFFFFFFLL && !negativo)
        return int(quint32(n));
    if (negativo)
        n = -n;
    // "2147483648" is rejected, while "-2147483648" fits.
    if (n < INT_MIN || n > INT_MAX)
        return std::nullopt;
    return int(n);
}

ArquivoIni ArquivoIni::deTexto(const QString& texto)
{
    ArquivoIni ini;
    // CR LF is tried first, so that pair is one line ending, not two.
    ini.m_linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // The last line ending leaves an empty line behind.
    if (!ini.m_linhas.isEmpty() && ini.m_linhas.last().isEmpty())
        ini.m_linhas.removeLast();
    return ini;
}

int ArquivoIni::secao(const QString& nome) const
{
    for (int i = 0; i < m_linhas.size(); ++i)
        if (ehCabecalho(m_linhas[i]) && nomeDaSecao(m_linhas[i]).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ArquivoIni::chave(int inicio, const QString& nome) const
{
    for (int i = inicio + 1; i < m_linhas.size() && !ehCabecalho(m_linhas[i]); ++i) {
        const auto p = par(m_linhas[i]);
        // The first matching key before the next header wins.
        if (p && p->first.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> ArquivoIni::valor(const QString& secao, const QString& chave) const
{
    const int s = this->secao(secao);
    if (s < 0)
        return std::nullopt;
    const int k = this->chave(s, chave);
    if (k < 0)
        return std::nullopt;
    // par cannot be empty here, since chave returns only lines that par accepted.
    return par(m_linhas[k])->second;
}

int ArquivoIni::inteiro(const QString& secao, const QString& chave, int padrao) const
{
    const auto v = valor(secao, chave);
    if (!v)
        return padrao;
    return inteiroIni(*v).value_or(padrao);
}

void ArquivoIni::escrever(const QString& secao, const QString& chave, const QString& valor)
{
    int s = this->secao(secao);
    if (s < 0) {
        if (!m_linhas.isEmpty() && !m_linhas.last().trimmed().isEmpty())
            m_linhas << QString();
        m_linhas << QLatin1Char('[') + secao + QLatin1Char(']');
        s = int(m_linhas.size()) - 1;
    }
    const int k = this->chave(s, chave);
    if (k >= 0) {
        // The file's spelling of the key is kept, but blanks around '=' are dropped: "Key = x"
        // becomes "Key=new".
        m_linhas[k] = par(m_linhas[k])->first + QLatin1Char('=') + valor;
        return;
    }
    // After the section's last key or value line (blank lines between
    // sections stay between sections).
    int fim = s;
    // fim ends on the section's last non-blank line (comments included), so the new key goes
    // before the blank lines that end the section.
    for (int i = s + 1; i < m_linhas.size() && !ehCabecalho(m_linhas[i]); ++i)
        if (!m_linhas[i].trimmed().isEmpty())
            fim = i;
    m_linhas.insert(fim + 1, chave + QLatin1Char('=') + valor);
}

QString ArquivoIni::texto() const
{
    QString t;
    for (const QString& linha : m_linhas)
        t += linha + QStringLiteral("\r\n");
    return t;
}

}  // namespace kolvar
