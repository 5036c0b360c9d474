/*
 * Splits text into words at spaces and tabs, with no quoting; runs of blanks produce no empty
 * words.
 */
#include "CommandLine.h"

QStringList SplitCommandLine(const QString &commandLine)
{
    constexpr qsizetype MaxWords = 1024;
    QStringList words;
    QString word;
    for (const QChar c : commandLine) {
        if (c == u' ' || c == u'\t') {
            if (!word.isEmpty()) {
                // Once 1024 words are kept, the next complete word ends the split, and it and all
                // that follow are dropped.
                if (words.size() == MaxWords)
                    return words;
                words.append(word);
                word.clear();
            }
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty() && words.size() < MaxWords)
        words.append(word);
    return words;
}
