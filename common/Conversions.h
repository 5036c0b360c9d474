#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Text to number and text to date, as the option string, the settings and the tag extraction read them.

// True when the text is not empty and reads as a number: optional blanks around it, an optional sign,
// digits with an optional decimal point and an optional exponent.
bool IsNumeric(const QString &text);

// The number at the start of the text, after leading blanks; 0 when the text starts with no number.
double LeadingNumber(const QString &text);

// Round to the nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
// Round to the nearest whole number, a half away from zero (12.5 -> 13, -12.5 -> -13).
double RoundHalfAwayFromZero(double value);

// A field read as a whole 16-bit number: numeric, rounded half to even, within -32768..32767; else nothing.
std::optional<qint16> WholeNumber16(const QString &text);

// The text as a date: month-day-year, day-month-year (the user's order first) and year-month-day, with
// "-", "/" or "." between the parts and a four-digit year; a bare four-digit year is the first of January.
std::optional<QDate> TextToDate(const QString &text);

// Which order of day and month the user's locale writes; exposed so tests can pin it.
enum class DayMonthOrder { MonthFirst, DayFirst };
DayMonthOrder UserDayMonthOrder();
std::optional<QDate> TextToDate(const QString &text, DayMonthOrder order);
