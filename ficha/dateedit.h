#pragma once
// The Ficha's masked date field: day/month/year with the literals kept and
// "_" shown for what is not typed yet. Qt's own text() of such a field drops
// the blanks ("//" when nothing is typed); the Ficha, its change log and its
// save all speak the office's form instead, where an empty field reads
// "  /  /    " and a half-typed one keeps a blank in every empty place.
#include <QLineEdit>

#include "ficha_export.h"

class FICHA_EXPORT TDateMaskEdit : public QLineEdit {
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
};
