#pragma once

#include "EncoderOptions.h"

class OptionCheckBox;
class OptionsHolder;
class QComboBox;
class QLineEdit;

// A control that shows one option of the holder: it takes the holder's value now and after every change, and an
// edit of the control is a change request to the holder. The control keeps no value of its own.
void BindList(QComboBox *list, OptionsHolder &options, Option option);
void BindCheck(OptionCheckBox *box, OptionsHolder &options, Option option);
void BindText(QLineEdit *box, OptionsHolder &options, Option option);
// "Simultaneous conversions": the list's entries carry the "Jobs" values that the holder keeps.
void BindJobs(QComboBox *list, OptionsHolder &options);
