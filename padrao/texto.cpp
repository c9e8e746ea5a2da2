/*
 * Keeps free text to what win1252::foraDoCodigo accepts. When upper case is on, each character is
 * first replaced by its capital if that capital is accepted. Any character still reported is then
 * removed, and the cursor is moved back by what was removed before it. A single warning listing
 * the removed characters is shown later from the event loop. Characters removed by several calls
 * before the loop runs again are collected in m_pendentes and share that one warning.
 */
#include "texto.h"

#include "message_service.h"
#include "win1252.h"

#include <QPointer>
#include <QTimer>

namespace kolvar {

TextoValidator::TextoValidator(bool maiusculas, QObject* parent) : QValidator(parent), m_maiusculas(maiusculas) {}

QString TextoValidator::mensagem(const QString& caracteres)
{
    return QStringLiteral("Os caracteres \"%1\" não podem ser gravados pelo sistema e foram retirados do texto.")
        .arg(caracteres);
}

QValidator::State TextoValidator::validate(QString& input, int& pos) const
{
    if (m_maiusculas) {
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar maiuscula = input[i].toUpper();
            // A capital is kept only if the code page can hold it; otherwise the letter stays as
            // typed.
            if (maiuscula != input[i] && win1252::foraDoCodigo(QStringView(&maiuscula, 1)).isEmpty())
                input[i] = maiuscula;
        }
    }
    const QString fora = win1252::foraDoCodigo(input);
    if (fora.isEmpty())
        return Acceptable;
    QString limpo;
    limpo.reserve(input.size());
    int novaPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        // A surrogate pair is tested and removed as one unit. For example, "a😀b" with pos 3
        // becomes "ab" with pos 1.
        const bool par = input[i].isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate();
        const qsizetype tamanho = par ? 2 : 1;
        if (win1252::foraDoCodigo(QStringView(input).mid(i, tamanho)).isEmpty()) {
            limpo += QStringView(input).mid(i, tamanho);
        } else if (i < pos) {
            novaPos -= int(tamanho);
        }
        // Skips the second half of a pair that has already been handled.
        i += tamanho - 1;
    }
    input = limpo;
    pos = std::max(0, novaPos);
    avisarDepois(fora);
    return Acceptable;
}

void TextoValidator::avisarDepois(const QString& caracteres) const
{
    // Not from inside the edit's own change: right after the key or paste.
    // Several keys before the event loop runs again give one warning.
    const bool agendado = !m_pendentes.isEmpty();
    for (qsizetype i = 0; i < caracteres.size(); ++i) {
        const bool par = caracteres[i].isHighSurrogate() && i + 1 < caracteres.size();
        const QStringView c = QStringView(caracteres).mid(i, par ? 2 : 1);
        if (!m_pendentes.contains(c))
            m_pendentes += c;
        if (par)
            ++i;
    }
    if (agendado)
        return;
    // If the validator is destroyed before the timer fires, the lambda does nothing.
    QPointer<const TextoValidator> eu(this);
    QTimer::singleShot(0, [eu]() {
        if (!eu)
            return;
        const QString texto = mensagem(eu->m_pendentes);
        // The list is cleared before the warning is shown, so the next removal queues a new timer.
        eu->m_pendentes.clear();
        avisar(texto);
    });
}

}  // namespace kolvar
