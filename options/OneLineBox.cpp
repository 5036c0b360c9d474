#include "OneLineBox.h"

#include "OptionRules.h"

#include <QLineEdit>
#include <QValidator>

#include <limits>

namespace {

// Runs on every edit by a person. QLineEdit takes the cleaned text from the validator, so a pasted or dropped
// tab never shows. An edit that would pass the limit is refused as a whole.
class OneLineValidator final : public QValidator
{
public:
    OneLineValidator(int limit, QObject *parent) : QValidator(parent), m_limit(limit) {}
    State validate(QString &input, int &position) const override
    {
        input = OneLine(input, position);
        return m_limit > 0 && input.size() > m_limit ? Invalid : Acceptable;
    }

private:
    int m_limit;
};

} // namespace

OneLineBox::OneLineBox(QLineEdit *box, int typedLimit) : QObject(box), m_box(box)
{
    box->setValidator(new OneLineValidator(typedLimit, box));
    if (typedLimit > 0)
        box->setMaxLength(std::numeric_limits<int>::max()); // the limit is the validator's; setText keeps all
    // QLineEdit::setText passes no validator: a text set by code is cleaned right after it arrives.
    connect(box, &QLineEdit::textChanged, this, &OneLineBox::cleanTextSetByCode);
}

void OneLineBox::cleanTextSetByCode(const QString &text)
{
    int position = m_box->cursorPosition();
    const QString clean = OneLine(text, position);
    if (clean == text)
        return;
    m_box->setText(clean);
    m_box->setCursorPosition(position);
}
