#pragma once
// The one validator of the screens' free-text edits. It keeps out what the
// agency's databases cannot store: a character that Windows-1252 cannot hold
// (Japanese, an emoji...) is taken out of the text as it is typed or pasted,
// and the clerk is told which ones ("Os caracteres "日本語" não podem ser
// gravados pelo sistema e foram retirados do texto.") right after the key, so
// nothing is ever stored changed silently. Edits the office fills in capitals
// also turn what is typed into upper case (a letter whose capital the code
// page cannot hold, such as "µ", stays as typed).
//
// The widget factories (widgets.h) give every text edit this validator; set
// it by hand only on an edit made some other way.
#include <QString>
#include <QValidator>

#include "padraokit_export.h"

namespace kolvar {

class PADRAOKIT_EXPORT TextoValidator final : public QValidator {
    Q_OBJECT
public:
    explicit TextoValidator(bool maiusculas, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

    // The warning shown for the characters taken out.
    static QString mensagem(const QString& caracteres);

private:
    void avisarDepois(const QString& caracteres) const;
    bool m_maiusculas;
    mutable QString m_pendentes;
};

}  // namespace kolvar
