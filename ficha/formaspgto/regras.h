#pragma once
// The rules of the payment-method dialogs that need no database and no
// window: which bank a clerk named, the date typing aid, the chooser's check
// before it closes, and reading what was typed in an entry panel into values
// (or a refusal that names the field).
#include <optional>
#include <variant>

#include <QDate>
#include <QString>
#include <QStringList>

#include "currency.h"

namespace kolvar::formaspgto {

// ---------------------------------------------------------------- banks

// The cheque dialog's bank lists, in the order of the combo's items: item i,
// code i and clearing code i belong to the same bank.
struct ListaBancos {
    QStringList codigos;   // FBCCODIGO as text
    QStringList febraban;  // FBCOD_FEBRABAN
    QStringList nomes;     // FBCNOME (the combo's items)
    int tamanho() const { return int(nomes.size()); }
};

// The position of the bank the text names, looked up exactly (after trimming)
// as a bank code first, then as a clearing code, then as a name; -1 when it
// names none, and also for a blank text.
int localizarBanco(const ListaBancos& bancos, const QString& texto);

// The text the combo shows when what was typed names no bank.
inline const QString kBancoInvalido = QStringLiteral("Banco inválido!");

// ---------------------------------------------------------------- date typing aid

// The text of a date edit after a key other than backspace: a text of 2 or 5
// characters gets a "/" appended, so eight digits typed in a row become
// dd/mm/yyyy. Any other text is returned as it is.
QString ajudaData(const QString& texto);

// ---------------------------------------------------------------- the chooser

enum class Conferencia { Confere, SemValor, TotalDiferente };

// What "Salvar" of the chooser finds. The two amounts are compared as the
// chooser shows them ("###,###,##0.00"), i.e. to the cent; a paid total
// shown as "0,00" is "no amount entered" whatever is to be received.
Conferencia conferirFormas(Currency aReceber, Currency pago);
// The warning of a refusal ("Você deve entrar com o valor.", "O total pago
// deve ser igual ao total informado."); empty for Confere.
QString mensagem(Conferencia c);

// ---------------------------------------------------------------- entry panels

// A refusal of what was typed: the message for the clerk and the object name
// of the edit that gets the focus.
struct Recusa {
    QString mensagem;
    QString campo;
};

inline const QString kSemValor = QStringLiteral("Você deve preencher o valor.");
inline const QString kValorInvalido = QStringLiteral("Valor inválido");
inline const QString kJurosMenorQueValor =
    QStringLiteral("O valor com juros não pode ser menor que o valor.");

// An amount typed in an entry panel ("1.500,50", "1500,5", "80"): nothing
// when the text is blank or is no amount (several commas, a sign, a letter).
std::optional<Currency> lerValor(const QString& texto);

// The texts of the cheque entry panel, by edit.
struct TextosCheque {
    QString agencia;       // DBEdit1  FCHAGENCIA
    QString conta;         // DBEdit2  FCHCONTACORR
    QString dataConta;     // DBEdit3  FCHDATA_CONTA
    QString numero;        // DBEdit4  FCHCHEQUE_NRO
    QString cpfCnpj;       // DBEdit5  FCHEMITENTE_CPFCNPJ
    QString nome;          // DBEdit6  FCHEMITENTE_NOME
    QString data;          // DBEdit7  FCHDATA
    QString dataBom;       // DBEdit8  FCHDATA_BOM
    QString valor;         // DBEdit9  FCHVALOR
};

// A cheque as it is written; a text left blank is no value (null).
struct ValoresCheque {
    QString agencia, conta, cpfCnpj, nome;  // trimmed; empty is null
    std::optional<QDate> dataConta, data, dataBom;
    std::optional<int> numero;
    Currency valor;
};

// Reads the panel, or refuses with the first field in tab order that the
// finance database would refuse or that leaves the cheque without an amount:
// a text longer than its column, a cheque number that is no whole number, a
// date that is partly typed or does not exist, an amount that is missing,
// zero or unreadable. Every message names the field.
std::variant<ValoresCheque, Recusa> lerCheque(const TextosCheque& t);

// The amounts of a card, deposit or financing entry.
struct ValoresMovimento {
    Currency valor;
    std::optional<Currency> comJuros;  // only for the members that have the column
};

// Reads the amount (and, when the member has one, the amount with interest)
// typed in a family panel. The amount is refused when missing or zero (`semValor`
// names its edit) or unreadable; the amount with interest, when blank, takes
// the amount; when below the amount it is refused.
std::variant<ValoresMovimento, Recusa> lerMovimento(const QString& valor, const QString& campoValor,
                                                     const std::optional<QString>& comJuros,
                                                     const QString& campoJuros);

}  // namespace kolvar::formaspgto
