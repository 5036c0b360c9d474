/*
 * Remembers, by index, the identity of each input of the run and which source wrote each output
 * during it. With those, DecideOutput can refuse to overwrite another input and can tell an
 * up-to-date output from one this run just made from a different source. addInputs must grow the
 * slots before noteInput can fill them.
 */
#include "OutputGuard.h"

#include "BatchBookkeeping.h"
#include "FileSystem.h"
#include "FileSystems.h"
#include "PortableNames.h"

#include <algorithm>

using OutputCheck::FileIdentity;

void OutputGuard::addInputs(qsizetype count)
{
    m_inputs.resize(m_inputs.size() + count);
    m_looked.resize(m_looked.size() + count, false);
}

void OutputGuard::noteInput(qsizetype index, const std::optional<FileIdentity> &identity)
{
    // Each index is recorded once: later calls keep the first identity, and m_known counts each
    // input only once.
    if (index < 0 || index >= m_inputs.size() || m_looked[index])
        return;
    m_looked[index] = true;
    ++m_known;
    m_inputs[index] = identity;
    // An input without an identity still counts as looked at, but no output can ever match it.
    if (identity)
        m_byIdentity[*identity].append(index);
}

bool OutputGuard::isAnotherInput(const FileIdentity &output, qsizetype index) const
{
    const auto found = m_byIdentity.constFind(output);
    if (found == m_byIdentity.cend())
        return false;
    // An output that is the same file as its own input does not count; any other index with that
    // identity does.
    return std::any_of(found->cbegin(), found->cend(), [index](qsizetype other) { return other != index; });
}

void OutputGuard::noteWritten(const FileIdentity &output, qsizetype index)
{
    // A later write to the same output replaces the earlier entry, so only the last source is
    // kept.
    m_written.insert(output, inputIdentity(index));
}

OutputGuard::Written OutputGuard::writtenAt(const FileIdentity &output, qsizetype index) const
{
    const auto found = m_written.constFind(output);
    if (found == m_written.cend())
        return Written::Nothing;
    const std::optional<FileIdentity> source = inputIdentity(index);
    // An unknown source identity counts as another source.
    return source && *found == source ? Written::FromThisSource : Written::FromAnotherSource;
}

namespace Batch {

OutputVerdict DecideOutput(const OutputSituation &situation)
{
    if (!situation.exists)
        return OutputVerdict::Launch;
    if (situation.isAnotherInput)
        return OutputVerdict::IsAnInput;
    // The order matters: a clash with another input is refused even when the output is up to date.
    if (situation.upToDate && situation.written != OutputGuard::Written::FromAnotherSource)
        return OutputVerdict::Skip;
    if (!situation.overwrite || situation.written != OutputGuard::Written::Nothing)
        return OutputVerdict::Ask;
    return OutputVerdict::Launch;
}

// For example, with /media/usb case-insensitive and /media not, /media/usb/A/B.mp3 keeps
// "/media/usb/" and folds only "A/B.mp3".
QString SameOutputKey(const QString &outputPath, const FileSystems &fileSystems)
{
    const QString path = ComparablePathOf(outputPath);
    const auto parentOf = [](const QString &folder) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        return slash <= 0 ? QStringLiteral("/") : folder.left(slash);
    };
    QString top = parentOf(path);
    if (!fileSystems.of(top).caseInsensitive)
        return path;
    // Up to the folder the drive is mounted on: only the names on it fold.
    while (top != u'/') {
        const QString parent = parentOf(top);
        if (!fileSystems.of(parent).caseInsensitive)
            break;
        top = parent;
    }
    const qsizetype kept = top == u'/' ? 1 : top.size() + 1;
    return path.left(kept) + OutputNames::CaseFoldKey(QStringView(path).sliced(kept));
}

QString OutputIsAnInputReason(const QString &output)
{
    // Without a separator, lastIndexOf gives -1, so the whole path is used.
    const QString name = output.mid(output.lastIndexOf(FileSystem::NativeSeparator) + 1);
    return QStringLiteral("its output %1 is another input of this run").arg(name);
}

} // namespace Batch
