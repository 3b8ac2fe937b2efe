/*
 * Gives a line edit a validator, parented to it, that upper-cases any input and always accepts it.
 */
#include "CaixaAlta.h"

#include <QLineEdit>
#include <QValidator>

namespace
{
class MaiusculasValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
} // namespace

void forcaCaixaAlta(QLineEdit *edit)
{
    edit->setValidator(new MaiusculasValidator(edit));
}
