#pragma once

#include "EncoderOptions.h"
#include "TagExtraction.h"

#include <QString>

// The encoder's option switches for one file: the options, with the extracted tag texts as fall-backs for
// the ID3 texts left empty. Every piece is appended in a fixed order; tag texts lose their double quotes.
QString BuildOptionString(const EncoderOptions &options, const TagTexts &extracted);

// A number as it follows a switch: a blank before a non-negative number, a minus sign before a negative one.
QString PaddedNumber(qint32 value);

// The year and track go out only when they are plain digits, exactly as typed.
bool IsDigitText(const QString &text);
