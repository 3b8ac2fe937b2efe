/*
 * Forces the letters typed into a line edit to one case by installing a validator that rewrites
 * the input and always accepts it, replacing any validator the box had.
 */
#include "CaseForcing.h"

#include <QLineEdit>
#include <QValidator>

namespace
{
class CaseValidator : public QValidator
{
public:
    CaseValidator(bool upper, QObject *parent) : QValidator(parent), m_upper(upper) {}
    State validate(QString &input, int &) const override
    {
        // Every state is Acceptable, so only the case changes; no input is ever refused.
        input = m_upper ? input.toUpper() : input.toLower();
        return Acceptable;
    }
    void fixup(QString &input) const override
    {
        input = m_upper ? input.toUpper() : input.toLower();
    }

private:
    bool m_upper;
};

} // namespace

void forceUpperCase(QLineEdit *edit)
{
    edit->setValidator(new CaseValidator(true, edit));
}

void forceLowerCase(QLineEdit *edit)
{
    edit->setValidator(new CaseValidator(false, edit));
}
