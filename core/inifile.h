#pragma once
// INI files as the Windows profile functions read and write them, which is
// how the agency's files were always written: sections and keys compared
// without case, the first section and the first key of a name win, values
// trimmed, lines ended by CR LF or LF, texts in Windows-1252. Writing a key
// changes its line in place (keeping the key's spelling in the file) or
// appends it to its section; every other line is kept as it was.
//
// (Qt's QSettings sorts keys, compares them with case and does not read
// "0x1A" as a number, so the layout files need this reader.)
#include <QString>
#include <QStringList>
#include <optional>

#include "kolvar_core_export.h"

namespace kolvar {

// The integer of an INI value as the profile functions read it: optional
// blanks, an optional sign, then decimal digits, or "0x"/"$" and hexadecimal
// digits. Nothing else may follow; the value must fit in 32 bits.
KOLVAR_CORE_EXPORT std::optional<int> inteiroIni(const QString& texto);

class KOLVAR_CORE_EXPORT ArquivoIni {
public:
    ArquivoIni() = default;
    // From the text of a file (any line ending).
    static ArquivoIni deTexto(const QString& texto);

    // The value of key in section (trimmed), or nothing.
    std::optional<QString> valor(const QString& secao, const QString& chave) const;
    // The integer of key in section; padrao when the key is missing or its
    // value is not an integer.
    int inteiro(const QString& secao, const QString& chave, int padrao) const;
    // Sets key in section, creating the section at the end when missing.
    void escrever(const QString& secao, const QString& chave, const QString& valor);
    void escrever(const QString& secao, const QString& chave, int valor)
    {
        escrever(secao, chave, QString::number(valor));
    }

    // The whole file, lines ended by CR LF.
    QString texto() const;

private:
    // Index of the first line of the section's header, or -1.
    int secao(const QString& nome) const;
    // Index of the key's line within the section starting at `inicio`, or -1.
    int chave(int inicio, const QString& nome) const;

    QStringList m_linhas;
};

}  // namespace kolvar
