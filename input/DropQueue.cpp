#include "DropQueue.h"

#include "AudioFiles.h"
#include "DirectoryLister.h"
#include "DroppedFiles.h"
#include "FileErrors.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace Platform;
using namespace std::chrono_literals;

namespace {

// As the folder search's slices: the window gets its turn well within a frame or two.
constexpr std::chrono::milliseconds SliceBudget = 12ms;

} // namespace

DropQueue::DropQueue(FileList &files, DirectorySearch &search, Dialogs &dialogs, DirectoryLister &lister,
                     QObject *parent)
    : QObject(parent), m_files(files), m_search(search), m_dialogs(dialogs), m_lister(lister), m_feed(files),
      m_budget(SliceBudget)
{
    // What a drop adds, directly or through the search of a dropped folder, is what joins a run in progress.
    connect(&files, &FileList::aboutToInsert, this,
            [this](int first, int last) { m_inserting = std::pair(first, last); });
    connect(&files, &FileList::inserted, this, [this] {
        if (m_current && m_inserting) {
            for (int row = m_inserting->first; row <= m_inserting->second; ++row)
                m_current->added.append(m_files.at(row));
        }
        m_inserting.reset();
    });
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &DropQueue::runSlice);
    connect(&m_search, &DirectorySearch::searchEnded, this, &DropQueue::onSearchEnded);
    // Drops wait while any search runs, also one that started after a dropped folder's.
    connect(&m_search, &DirectorySearch::finished, this, [this] {
        if (isHandling())
            m_slice.start();
    });
}

DropQueue::~DropQueue() = default;

void DropQueue::setActions(Actions actions)
{
    m_actions = std::move(actions);
}

void DropQueue::handleDrop(const std::optional<QStringList> &fileList, bool quickConversion)
{
    m_pending.append({fileList, quickConversion, 0, {}});
    m_slice.start();
}

void DropQueue::runSlice()
{
    // An open question goes on with its answer; while a folder search runs, its end brings the drops back.
    if (m_awaitingAnswer || m_search.isRunning())
        return;
    Next next = Next::Go;
    QElapsedTimer clock;
    clock.start();
    while (isHandling()) {
        if (!m_current) {
            m_current = m_pending.takeFirst();
            if (m_current->fileList && m_actions.showPage)
                m_actions.showPage(Page::Files);
        }
        next = advance();
        if (next != Next::Go || clock.elapsed() >= m_budget.count())
            break;
    }
    m_feed.flush();
    if (next == Next::Wait)
        return;
    if (isHandling())
        m_slice.start();
    if (next == Next::StartRun) {
        // The run may take a while to return; drops that come meanwhile are handled as it goes on.
        if (m_actions.showPage)
            m_actions.showPage(Page::Convert);
        if (m_actions.startRun)
            m_actions.startRun(std::exchange(m_startWith, {}));
    }
}

DropQueue::Next DropQueue::advance()
{
    if (m_folderOutcome) {
        const DirectorySearch::Outcome outcome = *std::exchange(m_folderOutcome, std::nullopt);
        if (outcome == DirectorySearch::Outcome::GaveUp) {
            m_current.reset(); // the rest of the drop is not handled and nothing converts
            return Next::Go;
        }
    }
    const Drop &drop = *m_current;
    if (drop.fileList && drop.next < drop.fileList->size()) {
        const QString path = drop.fileList->at(drop.next);
        const std::optional<FileStepOutcome> test = RunFileStep(
            [this, path] {
                m_testedAttributes = 0;
                return m_lister.attributes(path, m_testedAttributes);
            },
            [this](int errorNumber, FileErrorHandler answered) {
                m_awaitingAnswer = true;
                m_feed.flush(); // the person sees every entry added so far
                ShowFileError(m_dialogs, nullptr, errorNumber, {}, this, std::move(answered));
            },
            [this](FileStepOutcome outcome) {
                m_awaitingAnswer = false;
                itemTested(outcome);
                m_slice.start();
            });
        return test ? itemTested(*test) : Next::Wait;
    }
    m_feed.flush(); // every entry of the drop is in the list, and counted as its own
    const bool quickConversion = drop.quickConversion;
    if (quickConversion)
        m_startWith = std::move(m_current->added);
    m_current.reset();
    return quickConversion ? Next::StartRun : Next::Go;
}

DropQueue::Next DropQueue::itemTested(FileStepOutcome outcome)
{
    if (outcome == FileStepOutcome::GaveUp) {
        m_current.reset();
        return Next::Go;
    }
    Drop &drop = *m_current;
    const QString path = drop.fileList->at(drop.next++);
    // Skipping the test runs the step it guards: the item is searched as a folder. A dropped link to a
    // folder is that folder.
    if (outcome == FileStepOutcome::Skipped || (m_testedAttributes & AttributeDirectory)) {
        m_feed.flush(); // the files dropped before the folder come before its files
        m_folderSearch = m_search.searchFolder(path);
        return Next::Wait;
    }
    if (IsDroppedSoundFile(path, m_allFormats) && !m_feed.append(path)) {
        // The list is full: the rest of the drop cannot join it. The drop ends as it would have, a quick
        // conversion included, once the person has read why.
        drop.next = drop.fileList->size();
        m_awaitingAnswer = true;
        m_feed.flush();
        TellTooManyFiles(m_dialogs, nullptr, this, [this] {
            m_awaitingAnswer = false;
            m_slice.start();
        });
        return Next::Wait;
    }
    return Next::Go;
}

void DropQueue::onSearchEnded(quint64 id, DirectorySearch::Outcome outcome)
{
    if (m_folderSearch != id)
        return;
    m_folderSearch.reset();
    m_folderOutcome = outcome;
}
