// ParseMultiSelect on any result text and current directory, with either separator.
//
// Fields (see FuzzInput.h): the dialog's result text, the current directory, and a separator (its first
// character; "/" when there is none). What must hold: a text shorter than the directory, without a pair of
// NULs after it, or with nothing before that pair gives the empty record; otherwise the directory is the
// current one ending in the separator, and the names are the parts of the text: one (without a leading
// separator, single NULs and all, as the dialog's format has it) or one per NUL, each a part of the input
// without NULs.
#include "FileSelection.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Fuzz::Fields fields(data, size);
    const QString result = fields.text(0);
    const QString current = fields.text(1);
    const QString separatorText = fields.text(2);
    const QChar separator = separatorText.isEmpty() ? FileSystem::NativeSeparator : separatorText.front();

    const FileSelection selection = ParseMultiSelect(result, current, separator);
    const QString nuls(2, QChar(u'\0'));
    const qsizetype end = result.indexOf(nuls, current.size());
    if (result.size() < current.size() || end < 0 || end == current.size()) {
        FUZZ_CHECK(selection == FileSelection{});
        FUZZ_CHECK(selection.count() == 0);
        return 0;
    }
    FUZZ_CHECK(selection.directory.endsWith(separator));
    FUZZ_CHECK(selection.directory == current || selection.directory == current + separator);
    const QString text = result.sliced(current.size(), end - current.size());
    for (const QString &name : selection.names)
        FUZZ_CHECK(Fuzz::IsWithin(name, text));
    if (text.front() == QChar(u'\0')) {
        FUZZ_CHECK(selection.count() == text.count(QChar(u'\0')));
        FUZZ_CHECK(QChar(u'\0') + selection.names.join(QChar(u'\0')) == text);
        for (const QString &name : selection.names)
            FUZZ_CHECK(!name.isEmpty() && !name.contains(QChar(u'\0'))); // two NULs in a row end the text
    } else {
        FUZZ_CHECK(selection.count() == 1);
        FUZZ_CHECK(selection.names.front() == (text.startsWith(separator) ? text.sliced(1) : text));
    }
    return 0;
}
