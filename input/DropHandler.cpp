#include "DropHandler.h"

#include "DirectoryLister.h"
#include "DirectorySearch.h"
#include "DroppedFiles.h"
#include "FileErrors.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QScopedValueRollback>

using namespace Platform;

namespace {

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

DropHandler::DropHandler(QListWidget *files, DirectorySearch &search, Dialogs &dialogs, DirectoryLister &lister,
                         QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_files(files), m_search(search), m_dialogs(dialogs), m_lister(lister),
      m_dialogParent(dialogParent)
{
    connect(&m_search, &DirectorySearch::finished, this, &DropHandler::handlePendingLater);
}

void DropHandler::setActions(Actions actions)
{
    m_actions = std::move(actions);
}

void DropHandler::addTarget(QWidget *target, bool quickConversion)
{
    target->setAcceptDrops(true);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target)) {
        target = area->viewport();
        target->setAcceptDrops(true);
    }
    m_targets.insert(target, quickConversion);
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, [this](QObject *gone) { m_targets.remove(gone); });
}

bool DropHandler::acceptsAt(QWidget *target, const QPoint &position) const
{
    // Drops that reach a window from a control in front of it (a button, a page) are not the window's.
    QWidget *front = target->childAt(position);
    return !front || m_targets.contains(front);
}

bool DropHandler::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto *target = static_cast<QWidget *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    if (!acceptsAt(target, drop->position().toPoint())) {
        drop->ignore();
        return true;
    }
    acceptAsCopy(drop);
    if (type == QEvent::Drop) {
        // The data belongs to the drag and is gone once the event returns: take the paths now.
        m_pending.append({DroppedFileList(*drop->mimeData()), m_targets.value(watched)});
        handlePendingLater();
    }
    return true;
}

void DropHandler::handlePendingLater()
{
    QMetaObject::invokeMethod(this, &DropHandler::handlePending, Qt::QueuedConnection);
}

void DropHandler::handlePending()
{
    // One drop at a time, and none inside a search: the listing has a single state.
    if (m_handling || m_search.isRunning() || m_pending.isEmpty())
        return;
    const Drop drop = m_pending.takeFirst();
    handleDrop(drop.fileList, drop.quickConversion);
    if (!m_pending.isEmpty())
        handlePendingLater();
}

void DropHandler::handleDrop(const std::optional<QStringList> &fileList, bool quickConversion)
{
    if (fileList) {
        bool completed = false;
        {
            const QScopedValueRollback handling(m_handling, true);
            if (m_actions.showPage)
                m_actions.showPage(0);
            completed = addItems(*fileList);
        }
        // Drops that came meanwhile are handled next, also while the conversion below runs.
        if (!m_pending.isEmpty())
            handlePendingLater();
        if (!completed)
            return;
    }
    if (quickConversion) {
        if (m_actions.showPage)
            m_actions.showPage(2);
        if (m_actions.startRun)
            m_actions.startRun();
    }
}

bool DropHandler::addItems(const QStringList &paths)
{
    for (const QString &path : paths) {
        bool folder = false;
        for (;;) {
            int attributes = 0;
            const int error = m_lister.attributes(path, attributes);
            if (error == 0) {
                folder = attributes & AttributeDirectory; // a dropped link to a folder is that folder
                break;
            }
            const int code = fileError(error);
            if (code == FileErrorRepeat)
                continue;
            if (code != FileErrorSkip)
                return false;
            folder = true; // skipping the test runs the step it guards
            break;
        }
        if (folder) {
            if (m_search.searchFolder(path) == DirectorySearch::Outcome::GaveUp)
                return false;
        } else if (IsDroppedSoundFile(path)) {
            m_files->addItem(path);
        }
    }
    return true;
}

int DropHandler::fileError(int errorNumber)
{
    return ShowFileError(m_dialogs, m_dialogParent ? m_dialogParent->window() : nullptr, errorNumber);
}
