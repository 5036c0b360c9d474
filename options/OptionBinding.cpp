#include "OptionBinding.h"

#include "OptionCheckBox.h"
#include "OptionsHolder.h"
#include "SettingsFormat.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Runs show now and whenever the holder announces the option; a control destroyed first is disconnected.
template<typename Show> void Follow(QObject *control, OptionsHolder &options, Option option, Show show)
{
    show();
    QObject::connect(&options, &OptionsHolder::changed, control, [option, show](Option changed) {
        if (changed == option)
            show();
    });
}

} // namespace

void BindList(QComboBox *list, OptionsHolder &options, Option option)
{
    Follow(list, options, option, [list, &options, option] { list->setCurrentIndex(options.number(option)); });
    QObject::connect(list, &QComboBox::currentIndexChanged, &options,
                     [&options, option](int index) { options.setNumber(option, index); });
}

void BindCheck(OptionCheckBox *box, OptionsHolder &options, Option option)
{
    Follow(box, options, option, [box, &options, option] { box->setValue(options.number(option)); });
    QObject::connect(box, &OptionCheckBox::valueChanged, &options,
                     [&options, option](int value) { options.setNumber(option, value); });
}

void BindText(QLineEdit *box, OptionsHolder &options, Option option)
{
    Follow(box, options, option, [box, &options, option] {
        if (const QString text = options.text(option); box->text() != text)
            box->setText(text);
    });
    // The box's text as it is now, not the signal's: a text that the box cleans is announced twice, the
    // cleaned one first.
    QObject::connect(box, &QLineEdit::textChanged, &options,
                     [box, &options, option] { options.setText(option, box->text()); });
}

void BindJobs(QComboBox *list, OptionsHolder &options)
{
    Follow(list, options, Option::Jobs, [list, &options] { list->setCurrentIndex(JobsIndex(options.run().jobs)); });
    QObject::connect(list, &QComboBox::currentIndexChanged, &options, [list, &options](int index) {
        if (index >= 0)
            options.setNumber(Option::Jobs, list->itemData(index).toInt());
    });
}
