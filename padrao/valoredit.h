#pragma once
// The money edits of the screens. Every one of them takes only digits, the
// comma and backspace as typed characters (Tab, Enter and the editing keys
// such as Ctrl+A, Ctrl+C, Ctrl+V keep working), and checks what it holds when
// the clerk leaves it: a text that reads as an amount is written back as
// "###,##0.00"; one that does not is refused with a message and the focus
// goes back to the edit. What differs from screen to screen is a parameter
// (RegrasValor):
//
//   screen                          message, kind               blank text becomes
//   Ficha's value edits (default)   "Valor inválido", error     stays blank, nothing else
//   receipt slip                    "Valor inválido!", error    "0,00", nothing else
//   money-out dialog                "Valor inválido!", warning  "0,00", nothing else
//   cash dialog                     (none: read as 0)           "0", then read as any amount
//
//   kolvar::RegrasValor r;
//   r.mensagem = QStringLiteral("Valor inválido!");
//   r.tipo = kolvar::MessageKind::Warning;
//   r.vazio = kolvar::RegrasValor::Vazio::ZeroFormatado;
//   r.aposValor = [this](QLineEdit*, Currency) { recalcularTotal(); };
//   kolvar::regrasDeValor(EdtDinheiro, r);
//
// While a refused edit takes the focus back, no other money edit's leave is
// checked, so two refused edits never hand the focus to each other for ever.
#include <functional>

#include <QLineEdit>
#include <QObject>
#include <QString>

#include "currency.h"
#include "message_service.h"
#include "padraokit_export.h"

namespace kolvar {

struct RegrasValor {
    // Shown for a text that is not an amount. Empty: such a text is never
    // refused; it reads as RetornarMoeda reads it (0 when it has no digits).
    QString mensagem = QStringLiteral("Valor inválido");
    MessageKind tipo = MessageKind::Error;
    enum class Vazio {
        Fica,           // a blank edit stays blank; nothing happens
        Zero,           // it becomes "0" and is then read as any amount
        ZeroFormatado,  // it becomes "0,00"; aposValor is not called
    };
    Vazio vazio = Vazio::Fica;
    // Entering the edit leaves only its digits and comma, ready for typing.
    bool limparAoEntrar = false;
    // Called after an amount was read and written back formatted.
    std::function<void(QLineEdit*, Currency)> aposValor;
};

class PADRAOKIT_EXPORT CampoValor final : public QObject {
    Q_OBJECT
public:
    // Gives edit the rules; owned by edit.
    CampoValor(QLineEdit* edit, RegrasValor regras);

    // The rules attached to edit, or null.
    static CampoValor* de(QObject* edit);
    // The typed-key rule: digits, the comma and backspace pass; other
    // printable characters become 0 (swallowed); control characters pass.
    static void filtrarTecla(QChar& key);
    // The leave check, as described above.
    void sair();

    const RegrasValor& regras() const { return m_regras; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    RegrasValor m_regras;
    bool m_saindo = false;
};

// Shorthand: new CampoValor(edit, regras).
PADRAOKIT_EXPORT CampoValor* regrasDeValor(QLineEdit* edit, RegrasValor regras = {});

}  // namespace kolvar
