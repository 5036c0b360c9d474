/*
 * A check box that speaks the CheckValue numbers 0, 1 and 2 instead of Qt::CheckState.
 * valueChanged follows every state change, including those made by setValue.
 */
#include "OptionCheckBox.h"

#include "EncoderOptions.h"

OptionCheckBox::OptionCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    // Qt's own numbers (0, 2, 1) never leave this class.
    connect(this, &QCheckBox::stateChanged, this, [this] { emit valueChanged(value()); });
}

int OptionCheckBox::value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return CheckValue::Ticked;
    case Qt::PartiallyChecked:
        return CheckValue::Grayed;
    case Qt::Unchecked:
        break;
    }
    // Unchecked leaves the switch and reads as Clear.
    return CheckValue::Clear;
}

void OptionCheckBox::setValue(int value)
{
    switch (value) {
    case CheckValue::Ticked:
        setCheckState(Qt::Checked);
        break;
    case CheckValue::Grayed:
        setCheckState(Qt::PartiallyChecked);
        break;
    // Any other number, such as -1, shows as clear.
    default:
        setCheckState(Qt::Unchecked);
        break;
    }
}

// A click goes from ticked to clear, and from clear or grayed to ticked. A person never produces
// grayed, which only arrives through setValue.
void OptionCheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
