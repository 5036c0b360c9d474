/*
 * Keeps a numbered trail of checkpoint lines in a settings store, and builds the text of each
 * checkpoint. checkpoint advances the counter through NextCounter and writes the text under the
 * key that KeyOf makes from it. deleteTrail drops the section, then removes the store's file when
 * only whitespace is left in it. Each Checkpoint function is a fixed prefix with its value
 * appended unchanged.
 */
#include "RunTrace.h"

#include "Settings.h"
#include "UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Blank lines at most: a file longer than this holds something.
constexpr qint64 MaxEmptySize = 4096;

} // namespace

// Not a setting: the trace keeps its own file, which no settings key reaches.
const QString RunTrace::Application = QStringLiteral("Corvalen");
const QString RunTrace::Section = QStringLiteral("DEBUG");

// Durable would cost a flush to the disk per checkpoint; the trail only has to outlive a crash of the program.
RunTrace::RunTrace(const QString &configDirectory)
    : m_store(std::make_unique<SettingsStore>(Application, configDirectory, SettingsFile::Durability::InPlace))
{}

RunTrace::RunTrace(const Settings &settings)
    : m_store(settings.openStore(Application, SettingsFile::Durability::InPlace))
{}

qint32 RunTrace::NextCounter(qint32 counter)
{
    // The counter runs from 0 to 1000, so the ring holds 1001 keys: 999 gives 1000, and 1000 gives
    // 0.
    return counter > 999 ? 0 : counter + 1;
}

QString RunTrace::KeyOf(qint32 counter)
{
    // Three is a minimum width: 7 gives Info007, and 1000 gives Info1000.
    return QStringLiteral("Info%1").arg(counter, 3, 10, QLatin1Char('0'));
}

void RunTrace::checkpoint(const QString &text)
{
    // The counter advances before the write, so a fresh trace's first checkpoint goes to Info001;
    // Info000 is reached only after Info1000.
    m_counter = NextCounter(m_counter);
    m_store->write(Section, KeyOf(m_counter), text);
}

void RunTrace::deleteTrail()
{
    m_store->deleteSection(Section);
    // The trail was all the file held: no empty file stays behind in the person's configuration folder.
    const QByteArray path = QFile::encodeName(m_store->filePath());
    struct stat st
    {};
    // lstat does not follow a symbolic link, so only a regular file itself can be removed; a file
    // larger than MaxEmptySize is kept without being read.
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxEmptySize)
        return;
    const UniqueFd file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // The buffer is one byte larger than the size lstat saw, so a file that grew since fills it
    // and its read exceeds st_size, and the file stays: for a size of 10, the buffer is 11, and 11
    // bytes read keeps it.
    QByteArray bytes(qsizetype(st.st_size) + 1, '\0');
    // A failed open counts as a failed read, so nothing is unlinked.
    const ssize_t got = file ? ::read(file.get(), bytes.data(), size_t(bytes.size())) : -1;
    // trimmed strips whitespace, so a file holding only blank lines is deleted.
    if (got >= 0 && got <= st.st_size && bytes.left(got).trimmed().isEmpty())
        ::unlink(path.constData());
}

namespace Checkpoint {

namespace {

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

QString Boolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString ApplicationDirectory(const QString &directory)
{
    return QStringLiteral("CS_C:pfn$") + directory;
}

QString OutputDirectory(const QString &directory)
{
    return QStringLiteral("CS_C:fpod$") + directory;
}

QString LastIndex(qint32 last)
{
    return QStringLiteral("CS_C:for2lc$") + number(last);
}

QString OverallShape(qint32 shapeKind, qint32 i, qint32 last)
{
    // With shapeKind 2, i 0 and last 9 the text ends in "pa:2 i:0 e:9".
    return QStringLiteral("CS_C:pc$pa:") + number(shapeKind) + QStringLiteral(" i:") + number(i) +
           QStringLiteral(" e:") + number(last);
}

QString OverallScale(qint32 i, qint32 last)
{
    return QStringLiteral("CS_C:sc$ i:") + number(i) + QStringLiteral(" e:") + number(last);
}

QString CurrentFile(const QString &input)
{
    return QStringLiteral("CS_C:cFN$") + input;
}

QString Encoding()
{
    return QStringLiteral("CS_C:Ecing$gFn");
}

QString CaptionToolTip(const QString &toolTip)
{
    return QStringLiteral("CS_C:TTT$") + toolTip;
}

QString SwitchTextComing()
{
    return QStringLiteral("CS_C:optS$...");
}

QString SwitchText(const QString &switchText)
{
    return QStringLiteral("CS_C:optS$") + switchText;
}

QString OutputPathComing()
{
    return QStringLiteral("CS_C:fpod$...");
}

QString OutputDirectoryPathComing()
{
    return QStringLiteral("CS_C:fpod$gFn...");
}

QString OutputDirectoryPath(const QString &withoutExtension)
{
    return QStringLiteral("CS_C:fpod$gFn:") + withoutExtension;
}

QString InputFolderPathComing()
{
    return QStringLiteral("CS_C:fpod$gPF...");
}

QString InputFolderPath(const QString &withoutExtension)
{
    return QStringLiteral("CS_C:fpod$gPF:") + withoutExtension;
}

QString ExtensionComing()
{
    return QStringLiteral("CS_C:rt4$cFN...");
}

QString WavOutput(const QString &output)
{
    return QStringLiteral("CS_C:rt4$t:") + output;
}

QString Mp3Output(const QString &output)
{
    return QStringLiteral("CS_C:rt4$e:") + output;
}

QString ExistingOutputLookup()
{
    return QStringLiteral("CS_C:DIR$");
}

QString OverwriteAnswer(int answer)
{
    // Shares its prefix with ExistingOutputLookup, so the lookup and its answer differ only by the
    // appended number.
    return QStringLiteral("CS_C:DIR$") + number(answer);
}

QString LaunchOutput(const QString &output)
{
    return QStringLiteral("CS_C:SE$of:") + output;
}

QString LaunchResult(int result)
{
    return QStringLiteral("CS_C:SE$") + number(result);
}

QString WaitComing()
{
    return QStringLiteral("CS_C:Do$L");
}

QString WaitOver(bool cancelRequested, bool abortRequested, bool encoderBusy)
{
    // Each flag is written as True or False: a cancel alone ends in "WC:True WS:False WM:False".
    return QStringLiteral("CS_C:MSG$WC:") + Boolean(cancelRequested) + QStringLiteral(" WS:") +
           Boolean(abortRequested) + QStringLiteral(" WM:") + Boolean(encoderBusy);
}

QString RunEnd()
{
    return QStringLiteral("CS_C:END$OK");
}

} // namespace Checkpoint
