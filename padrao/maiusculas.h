#pragma once
// Turns whatever is typed into upper case as it is typed, so comparisons with
// stored upper-case codes and names need no case folding.
#include <QValidator>

namespace kolvar {

class MaiusculasValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace kolvar
