/*
 * Turns one input file of a batch into the values a run needs. These are the encoder's switch text
 * and argument list, the output path, the folders to create, and the texts of captions, done-list
 * entries and messages. Paths are looked up with lstat or stat on their encoded names. Relative
 * paths are made absolute against the current directory, so later steps agree on one folder.
 * Folders are created one step at a time, stopping at the first failure and naming that folder.
 * The functions keep no state and can be called in any order.
 */
#include "BatchBookkeeping.h"

#include "AudioFiles.h"
#include "Conversions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace Batch {

QString OptionPart(const QString &input, const QString &optionString)
{
    // An MP3 input gets only --decode, and OutputPathOf then names its output .wav.
    return AudioFiles::IsMp3(input) ? QStringLiteral(" --decode ") : optionString;
}

QString SwitchText(const QString &optionPart, int descriptor)
{
    return optionPart + QStringLiteral(" --nwh ") + QString::number(descriptor);
}

// For example, a "b c" "" gives a, b c and an empty argument. A quote inside a word only toggles
// grouping, so x"y z" gives xy z.
QStringList SplitOptionString(const QString &options)
{
    QStringList arguments;
    QString current;
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : options) {
        if (c == u'"') {
            quoted = !quoted;
            inWord = true; // "" is an argument of its own, even when empty
        } else if (c == u' ' && !quoted) {
            if (inWord)
                arguments.append(std::exchange(current, {}));
            inWord = false;
        } else {
            current.append(c);
            inWord = true;
        }
    }
    if (inWord)
        arguments.append(current);
    return arguments;
}

QStringList EncoderArguments(const QString &optionPart, int descriptor, const QString &input, const QString &output,
                             const QString &coverFallback)
{
    QStringList arguments = SplitOptionString(optionPart);
    // An argument of its own: a picture's path is never split or read as switches.
    if (!coverFallback.isEmpty())
        arguments << QStringLiteral("--cover-fallback") << coverFallback;
    arguments << QStringLiteral("--nwh") << QString::number(descriptor) << QStringLiteral("--") << input << output;
    return arguments;
}

bool PathExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st
    {};
    // lstat does not follow a final link, so a dangling link still counts.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString AbsolutePathOf(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/'))
        return path;
    // Joined as text only, so "." and ".." steps stay in place.
    return FileSystem::WithTrailingSeparator(QDir::currentPath()) + path;
}

QString OutputDirectoryOf(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return {};
    const QString directory = AbsolutePathOf(text);
    if (!PathExists(directory))
        return {};
    return FileSystem::WithTrailingSeparator(directory, separator);
}

QString MissingOutputDirectoryOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QString directory = AbsolutePathOf(text);
    struct stat st
    {};
    // Not there, or a file stands where a folder on the way should be: both name nothing.
    if (::lstat(QFile::encodeName(directory).constData(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR))
        return {};
    return directory;
}

QString CreateOutputDirectoryQuestion(const QString &directory)
{
    return QStringLiteral("The output directory %1 does not exist. Create it?").arg(directory);
}

Expected<> MakeDirectory(const QString &directory)
{
    // Step by step from the root down, so that the answer names the very folder that could not be made.
    QString folder;
    // Empty steps are dropped, so doubled or trailing slashes make no extra step; a leading slash
    // is put back by hand.
    const QStringList steps = directory.split(u'/', Qt::SkipEmptyParts);
    if (directory.startsWith(u'/'))
        folder = QStringLiteral("/");
    for (const QString &step : steps) {
        folder += step;
        const QByteArray name = QFile::encodeName(folder);
        struct stat st
        {};
        // stat follows links, so a link to a folder counts as a folder on the way.
        if (::stat(name.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return Unexpected{
                    QStringLiteral("Could not create the folder %1: a file of that name is in the way.").arg(folder)};
        } else if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST) {
            return Unexpected{
                QStringLiteral("Could not create the folder %1: %2.").arg(folder, qt_error_string(errno))};
        }
        // The separator is added after each step: "a/b" is tried as "a", then "a/b".
        folder += u'/';
    }
    return {};
}

QString FileStemOf(const QString &input, QChar separator)
{
    // With no separator, lastIndexOf gives -1 and +1 keeps the whole text. song.flac gives song,
    // archive.tar.gz gives archive.tar, and .hidden gives an empty stem.
    const QString name = input.mid(input.lastIndexOf(separator) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString FolderOf(const QString &input, QChar separator)
{
    // /m/a.flac gives /m/; a.flac gives an empty folder.
    return input.left(input.lastIndexOf(separator) + 1);
}

OutputPath OutputPathOf(const QString &input, const QString &outputDirectory, QChar separator)
{
    OutputPath output;
    // /in/x.flac with the output directory /out/ gives /out/x and /out/x.mp3.
    output.withoutExtension =
        (outputDirectory.isEmpty() ? FolderOf(input, separator) : outputDirectory) + FileStemOf(input, separator);
    output.path =
        output.withoutExtension + (AudioFiles::IsMp3(input) ? QStringLiteral(".wav") : QStringLiteral(".mp3"));
    return output;
}

QString KeptFolderOf(const QString &input, const QString &root, QChar separator)
{
    if (root.isEmpty())
        return {};
    // base ends in a separator, so /m/ab/ is not taken as lying below the root /m/a.
    const QString base = FileSystem::WithTrailingSeparator(root, separator);
    const QString folder = FolderOf(input, separator);
    if (!folder.startsWith(base) || folder.size() == base.size())
        return {};
    const QString kept = folder.mid(base.size());
    // With root /m and input /m/a/b/x.flac, the result is a/b/.
    for (const QString &step : kept.split(separator, Qt::SkipEmptyParts)) {
        if (step == QLatin1String(".") || step == QLatin1String(".."))
            return {};
    }
    return kept;
}

Expected<> MakeFolders(const QString &outputDirectory, const QString &subFolder)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(outputDirectory).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    // Step by step from the output directory down, so that the answer names the very folder that could not be made.
    QString folder = FileSystem::WithTrailingSeparator(outputDirectory, u'/');
    for (const QString &step : subFolder.split(u'/', Qt::SkipEmptyParts)) {
        folder += step;
        const QByteArray name = QFile::encodeName(folder);
        // As in MakeDirectory: a file in the way refuses, and EEXIST from mkdir is accepted.
        if (::stat(name.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return Unexpected{
                    QStringLiteral("Could not create the folder %1: a file of that name is in the way.").arg(folder)};
        } else if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST) {
            return Unexpected{
                QStringLiteral("Could not create the folder %1: %2.").arg(folder, qt_error_string(errno))};
        }
        folder += u'/';
    }
    return {};
}

QString ComparablePathOf(const QString &path)
{
    const QString absolute = AbsolutePathOf(path);
    QString head = absolute;
    QString tail;
    // Steps are removed from the end until an existing part resolves, and they are then put back
    // after it. With /link pointing to /data and no folder new, /link/new/out.mp3 gives
    // /data/new/out.mp3.
    while (!head.isEmpty()) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty())
            return tail.isEmpty() ? canonical : FileSystem::WithTrailingSeparator(canonical, u'/') + tail;
        const qsizetype slash = head.lastIndexOf(u'/');
        // The walk stops at the root, or at a head with no slash, and the absolute text is
        // returned unresolved; an empty path comes back empty.
        if (slash < 0 || head == u"/")
            break;
        const QString name = head.mid(slash + 1);
        tail = tail.isEmpty() ? name : name + u'/' + tail;
        // A slash at index 0 leaves the root itself as the next head.
        head = slash == 0 ? QStringLiteral("/") : head.left(slash);
    }
    return absolute;
}

QString OverallPercentText(qint32 i, qint32 last)
{
    if (last <= 0)
        return QStringLiteral("100%");
    // i 1 of last 8 is 12.5, which rounds to 13 and gives "13%". i 0 gives "00%" through the zero
    // padding to width 2.
    const double percent = RoundHalfAwayFromZero(double(i) / double(last) * 100.0);
    return QStringLiteral("%1%").arg(qint64(percent), 2, 10, QLatin1Char('0'));
}

QString EncodingCaption(const QString &input, int others, QChar separator)
{
    // others 2 gives " (+2 more)"; 0 or fewer adds nothing.
    const QString more = others > 0 ? QStringLiteral(" (+%1 more)").arg(others) : QString();
    return QStringLiteral("Encoding ") + FileStemOf(input, separator) + more + QStringLiteral(" ...");
}

QString IdleCaption()
{
    return QStringLiteral("Encoding ...");
}

QString SkipEntry(const QString &input)
{
    return QStringLiteral("Skip:") + input;
}

QString ErrorEntry(const QString &input)
{
    return QStringLiteral("Error:") + input;
}

QString OverwriteQuestion(const QString &output)
{
    return QStringLiteral("output file(") + output +
           QStringLiteral(") already exists, \r\ndo you wish to overwrite it?");
}

QString LaunchFailureText(int result, const QString &switchText, const QString &program)
{
    return QStringLiteral("Return Error Number:") + QString::number(result) + QStringLiteral("\r\nValues:") +
           switchText + QStringLiteral("\r\nProgram:") + program;
}

QString NotStartedReason(int result, const QString &program)
{
    return QStringLiteral("Not converted: %1 could not be started (error %2).").arg(program).arg(result);
}

bool IsRegularFile(const QString &path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString MissingOutputReason(const QString &output)
{
    return QStringLiteral("mp3enc reported success, but %1 is not there.").arg(output);
}

qint32 WholeNumberOf(const QString &tag)
{
    // Halves round to even: a tag read as 2.5 gives 2, and 3.5 gives 4.
    return qint32(RoundHalfEven(LeadingNumber(tag)));
}

} // namespace Batch
