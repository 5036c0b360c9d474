#include "DropHandler.h"

#include "DirectoryLister.h"
#include "DroppedFiles.h"
#include "FileErrors.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>

using namespace Platform;
using namespace std::chrono_literals;

namespace {

// As the folder search's slices: the window gets its turn well within a frame or two.
constexpr std::chrono::milliseconds SliceBudget = 12ms;

// Dropped files are copied into the list, never moved: a source that honours "move" would delete them.
void acceptAsCopy(QDropEvent *event)
{
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        event->setDropAction(event->proposedAction());
    event->accept();
}

} // namespace

DropHandler::DropHandler(FileList &files, DirectorySearch &search, Dialogs &dialogs, DirectoryLister &lister,
                         QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_files(files), m_search(search), m_dialogs(dialogs), m_lister(lister),
      m_dialogParent(dialogParent), m_feed(files), m_budget(SliceBudget)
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
    connect(&m_slice, &QTimer::timeout, this, &DropHandler::runSlice);
    connect(&m_search, &DirectorySearch::searchEnded, this, &DropHandler::onSearchEnded);
    // Every widget sees drag events through the application, also those that a page adds later and those
    // that take drops of their own (a text box would insert a dropped path or link as text).
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    // Drops wait while any search runs, also one that started after a dropped folder's.
    connect(&m_search, &DirectorySearch::finished, this, [this] {
        if (isHandling())
            m_slice.start();
    });
}

DropHandler::~DropHandler()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void DropHandler::setActions(Actions actions)
{
    m_actions = std::move(actions);
}

void DropHandler::addTarget(QWidget *target, bool quickConversion)
{
    const auto take = [this, quickConversion](QWidget *widget) {
        widget->setAcceptDrops(true);
        m_targets.insert(widget, quickConversion);
        connect(widget, &QObject::destroyed, this, [this](QObject *gone) { m_targets.remove(gone); });
    };
    take(target);
    // A list takes drops on its entries (the viewport) and on its scroll bars.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        take(area->viewport());
}

bool DropHandler::acceptsAt(QWidget *target, const QPoint &position) const
{
    // Everything inside a list (its scroll bars) is the list; drops that reach a window from a control in
    // front of it (a button, a page) are not the window's.
    if (qobject_cast<QAbstractScrollArea *>(target))
        return true;
    QWidget *front = target->childAt(position);
    return !front || m_targets.contains(front);
}

bool DropHandler::isInTargetWindow(const QWidget *widget) const
{
    const QWidget *window = widget->window();
    for (auto it = m_targets.keyBegin(); it != m_targets.keyEnd(); ++it) {
        if (static_cast<const QWidget *>(*it)->window() == window)
            return true;
    }
    return false;
}

bool DropHandler::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *target = static_cast<QWidget *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    if (!m_targets.contains(target)) {
        // Only the window, its background picture and the file list take drops; other windows (a file
        // dialog) keep their own.
        if (!isInTargetWindow(target))
            return QObject::eventFilter(watched, event);
        drop->ignore();
        return true;
    }
    if (!acceptsAt(target, drop->position().toPoint())) {
        drop->ignore();
        return true;
    }
    acceptAsCopy(drop);
    // The data belongs to the drag and is gone once the event returns: take the paths now.
    if (type == QEvent::Drop)
        handleDrop(DroppedFileList(*drop->mimeData()), m_targets.value(watched));
    return true;
}

void DropHandler::handleDrop(const std::optional<QStringList> &fileList, bool quickConversion)
{
    m_pending.append({fileList, quickConversion, 0, {}});
    m_slice.start();
}

QWidget *DropHandler::dialogWindow() const
{
    return m_dialogParent ? m_dialogParent->window() : nullptr;
}

void DropHandler::runSlice()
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

DropHandler::Next DropHandler::advance()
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
                ShowFileError(m_dialogs, dialogWindow(), errorNumber, {}, this, std::move(answered));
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

DropHandler::Next DropHandler::itemTested(FileStepOutcome outcome)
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
        TellTooManyFiles(m_dialogs, dialogWindow(), this, [this] {
            m_awaitingAnswer = false;
            m_slice.start();
        });
        return Next::Wait;
    }
    return Next::Go;
}

void DropHandler::onSearchEnded(quint64 id, DirectorySearch::Outcome outcome)
{
    if (m_folderSearch != id)
        return;
    m_folderSearch.reset();
    m_folderOutcome = outcome;
}
