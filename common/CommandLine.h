#pragma once

#include <QStringList>

// Splits a command line into words at blanks and tabs; keeps at most 1024 words.
QStringList SplitCommandLine(const QString &commandLine);
