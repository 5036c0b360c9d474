#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class DirectorySearch;
class QListWidget;
class QWidget;
namespace Platform {
class Dialogs;
class DirectoryLister;
} // namespace Platform

// Files and folders dropped on the window: WAV and MP3 files join the file list, folders go through the
// folder search. A drop on the window or its background picture also starts the conversion.
//
// The drop event only takes the dropped paths and returns, so the program that started the drag is not
// kept waiting; the handling runs right after, one drop at a time and never inside a running search.
class DropHandler : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(int page)> showPage; // the Click of CmdStep with a page index
        std::function<void()> startRun;         // the Click of CmdStart
    };

    DropHandler(QListWidget *files, DirectorySearch &search, Platform::Dialogs &dialogs,
                Platform::DirectoryLister &lister, QWidget *dialogParent, QObject *parent = nullptr);

    void setActions(Actions actions);
    // Drops on target are taken, with or without quick conversion; for a list, drops on its viewport. Where
    // another control stands in front of the target, its drops are refused.
    void addTarget(QWidget *target, bool quickConversion);

    // The drop handling itself. fileList is empty when the dropped data offered none.
    void handleDrop(const std::optional<QStringList> &fileList, bool quickConversion);
    // True while a drop adds its items (the conversion it starts is no longer part of it).
    bool isHandling() const { return m_handling; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Drop
    {
        std::optional<QStringList> fileList;
        bool quickConversion = false;
    };

    bool acceptsAt(QWidget *target, const QPoint &position) const;
    void handlePending();
    void handlePendingLater();
    // Step 1 for every item; false when the person gave up.
    bool addItems(const QStringList &paths);
    int fileError(int errorNumber);

    QListWidget *m_files;
    DirectorySearch &m_search;
    Platform::Dialogs &m_dialogs;
    Platform::DirectoryLister &m_lister;
    QWidget *m_dialogParent;
    Actions m_actions;
    QHash<QObject *, bool> m_targets; // watched widget: quick conversion
    QList<Drop> m_pending;
    bool m_handling = false;
};
