#pragma once
// The masked date field of the screens: day/month/year with the literals kept
// and "_" shown for what is not typed yet. Qt's own text() of such a field
// drops the blanks ("//" when nothing is typed); the screens, their change
// logs and their saves speak the office's form instead, where an empty field
// reads "  /  /    " and a half-typed one keeps a blank in every empty place.
//
// A field knows the name the clerk reads beside it (setNomeCampo), so an
// error about its date says which field it is.
#include <optional>

#include <QDate>
#include <QLineEdit>

#include "padraokit_export.h"

class PADRAOKIT_EXPORT TDateMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateMaskEdit(QWidget* parent = nullptr);

    // "dd/mm/yyyy" with a blank for every place not typed: "  /  /    " when
    // empty, "12/03/    " when only day and month were typed.
    QString Text() const;
    // Accepts "  /  /    " (and the empty text) as "no date".
    void SetText(const QString& text);
    // True when nothing at all is typed.
    bool vazio() const;

    // The field's name as the clerk reads it ("DUT", "Vistoria").
    void setNomeCampo(const QString& nome) { m_nomeCampo = nome; }
    QString nomeCampo() const { return m_nomeCampo; }
    // The date typed; no value when nothing is typed. A date half typed or
    // impossible throws kolvar::ErroConversao naming the field:
    // "DUT: '31/02/2026' não é uma data válida".
    std::optional<QDate> data() const;

private:
    QString m_nomeCampo;
};
