#pragma once
// TLabelGeraNumExt (unit LabelGeraNumExt): a label whose caption is its
// Numero written out in Brazilian Portuguese words, optionally as reais and
// centavos: 1234,56 with Moeda gives
//   "Um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos".
// The wording keeps the office's long-standing forms ("Um mil", "Dois
// milhões de reais"); receipts printed over the years read that way.
#include <QLabel>
#include <QString>

#include "amountwords_export.h"

// Word tables (UTF-8, capital first letter). Unidades 1..9, Dez 0..9 (ten to
// nineteen), Dezenas 2..9, Centenas 1..9 ("Cem"; "Cento" above 100 is chosen
// by the writer); the other entries are empty texts.
AMOUNTWORDS_EXPORT extern const char* const Unidades[10];
AMOUNTWORDS_EXPORT extern const char* const Dez[10];
AMOUNTWORDS_EXPORT extern const char* const Dezenas[10];
AMOUNTWORDS_EXPORT extern const char* const Centenas[10];

class AMOUNTWORDS_EXPORT TLabelGeraNumExt : public QLabel {
    Q_OBJECT
    Q_PROPERTY(double Numero READ Numero WRITE SetNumero)
    Q_PROPERTY(bool Moeda READ Moeda WRITE SetMoeda)
    Q_PROPERTY(bool SoPrimMaiscula READ SoPrimMaiscula WRITE SetSoPrimMaiscula)

public:
    // Numero starts at 0 and the caption empty: nothing is written until
    // SetNumero is called.
    explicit TLabelGeraNumExt(QWidget* owner = nullptr);

    double Numero() const { return m_numero; }
    // Stores the value and sets the caption to its words (Moeda decides the
    // currency words).
    void SetNumero(double valor);

    bool Moeda() const { return m_moeda; }
    // Takes effect at the next SetNumero.
    void SetMoeda(bool moeda) { m_moeda = moeda; }

    // Kept with the component; the caption always gets an initial capital and
    // lower case otherwise, whatever its value.
    bool SoPrimMaiscula() const { return m_soPrimMaiscula; }
    void SetSoPrimMaiscula(bool valor) { m_soPrimMaiscula = valor; }

    // The caption SetNumero writes for a value, without a label. The absolute
    // value is written, rounded to cents; only the last 12 integer digits are
    // read; a value that is not finite is written as 0.
    static QString Extenso(double valor, bool moeda);
    // The first character in upper case and all others in lower case; only
    // A-Z and a-z change, accented letters stay as they are.
    static QString PrimeiraMaiuscula(const QString& texto);

private:
    double m_numero = 0;
    bool m_moeda = false;
    bool m_soPrimMaiscula = false;
};
