// Text to date, GetYear and the tag extraction, on any sample and param block.
//
// Fields (see FuzzInput.h): the sample (a file's base name, or whatever is typed or pasted into the box), the
// param block, and a text for TextToDate. What must hold: a date has a year of 1 to 9999, the same in either
// order of day and month when the text is year-first or a bare year; GetYear gives nothing or the 1 to 4
// digits of such a year, digits that stand in its text; the extraction refuses exactly an empty sample or
// block, and places each result only by its letter among the block's first five, as a part of the sample
// without blanks at its ends. Long texts take time in proportion (the fuzzer's -timeout catches the rest).
#include "Conversions.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "TagExtraction.h"

namespace {

void CheckDate(const QString &text)
{
    const auto monthFirst = TextToDate(text, DayMonthOrder::MonthFirst);
    const auto dayFirst = TextToDate(text, DayMonthOrder::DayFirst);
    FUZZ_CHECK(monthFirst.has_value() == dayFirst.has_value()); // each order falls back to the other
    for (const auto &date : {monthFirst, dayFirst}) {
        if (date) {
            FUZZ_CHECK(date->isValid());
            FUZZ_CHECK(date->year() >= 1 && date->year() <= 9999);
        }
    }
    if (monthFirst)
        FUZZ_CHECK(monthFirst->year() == dayFirst->year());
    const auto user = TextToDate(text);
    FUZZ_CHECK(user == monthFirst || user == dayFirst);
}

void CheckYear(const QString &year, const QString &text)
{
    if (year.isEmpty())
        return;
    FUZZ_CHECK(year.size() <= 4);
    FUZZ_CHECK(year.front() != u'0');
    for (const QChar c : year)
        FUZZ_CHECK(c >= u'0' && c <= u'9');
    FUZZ_CHECK(text.contains(year));
}

bool Trimmed(const QString &text)
{
    return text.isEmpty() || (text.front() != u' ' && text.back() != u' ');
}

void CheckExtraction(const QString &block, const QString &sample)
{
    const std::optional<TagTexts> tags = ExtractTags(block, sample);
    FUZZ_CHECK(tags.has_value() == (!block.isEmpty() && !sample.isEmpty()));
    if (!tags)
        return;
    const QString letters = block.left(5).toLower();
    const std::pair<const QString *, char16_t> placed[] = {
        {&tags->title, u't'}, {&tags->artist, u'a'}, {&tags->album, u'l'}, {&tags->comment, u'c'}};
    for (const auto &[text, letter] : placed) {
        FUZZ_CHECK(text->isEmpty() || letters.contains(QChar(letter)));
        FUZZ_CHECK(Fuzz::IsWithin(*text, sample));
        FUZZ_CHECK(Trimmed(*text));
    }
    FUZZ_CHECK(tags->year.isEmpty() || letters.contains(u'y'));
    CheckYear(tags->year, sample);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Fuzz::Fields fields(data, size);
    const QString sample = fields.text(0);
    const QString block = fields.text(1);
    const QString date = fields.text(2);
    CheckDate(date);
    CheckYear(GetYear(date), date);
    CheckYear(GetYear(sample), sample);
    CheckExtraction(block, sample);
    return 0;
}
