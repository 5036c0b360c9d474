#pragma once

#include "DirectorySearch.h"
#include "FileErrors.h"
#include "FileList.h"
#include "FileListFeed.h"
#include "Page.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;
namespace Platform {
class Dialogs;
class DirectoryLister;
} // namespace Platform

// Files and folders dropped on the window: WAV and MP3 files join the file list, folders go through the
// folder search. A drop on the window or its background picture also starts the conversion.
//
// The drop event only takes the dropped paths and returns, so the program that started the drag is not
// kept waiting. The handling runs afterwards in slices on the event loop, one drop after another and only
// while no folder search runs; a dropped folder is searched by the folder search, and the drop goes on
// with its next item when that search has ended. A question (a file error, a full list) makes the drop
// wait for its answer, which goes on with it.
class DropHandler : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(Page page)> showPage; // the Click of CmdStep
        // The Click of CmdStart, with the entries this drop added: during a run they join it instead.
        std::function<void(const QList<FileEntry> &added)> startRun;
    };

    DropHandler(FileList &files, DirectorySearch &search, Platform::Dialogs &dialogs, Platform::DirectoryLister &lister,
                QWidget *dialogParent, QObject *parent = nullptr);
    ~DropHandler() override;

    void setActions(Actions actions);
    // Drops on target are taken, with or without quick conversion; for a list, drops on its viewport. Where
    // another control stands in front of the target, its drops are refused, and so are drops on every other
    // control of the targets' window.
    void addTarget(QWidget *target, bool quickConversion);

    // Queues the drop handling of one drop. fileList is empty when the dropped data offered none.
    void handleDrop(const std::optional<QStringList> &fileList, bool quickConversion);
    // True while a drop waits or adds its items (the conversion it starts is no longer part of it).
    bool isHandling() const { return m_current.has_value() || !m_pending.isEmpty(); }

    // As the folder search's: zero handles one dropped item per slice.
    void setSliceBudget(std::chrono::milliseconds budget) { m_budget = budget; }
    // "Also convert FLAC, AIFF, Ogg and Opus": dropped files of those formats are taken too.
    void setAllFormats(bool allFormats) { m_allFormats = allFormats; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Drop
    {
        std::optional<QStringList> fileList;
        bool quickConversion = false;
        qsizetype next = 0;     // the next dropped item to handle
        QList<FileEntry> added; // what it has added to the list so far, its folders' files included
    };
    // Wait: for an answer or for the search of a dropped folder, which start the next slice.
    enum class Next { Go, Wait, StartRun };

    bool acceptsAt(QWidget *target, const QPoint &position) const;
    bool isInTargetWindow(const QWidget *widget) const;
    QWidget *dialogWindow() const;
    void runSlice();
    Next advance();
    // Takes the dropped item whose folder test ended so.
    Next itemTested(FileStepOutcome outcome);
    void onSearchEnded(quint64 id, DirectorySearch::Outcome outcome);

    FileList &m_files;
    DirectorySearch &m_search;
    Platform::Dialogs &m_dialogs;
    Platform::DirectoryLister &m_lister;
    QWidget *m_dialogParent;
    FileListFeed m_feed;
    Actions m_actions;
    QHash<QObject *, bool> m_targets; // watched widget: quick conversion
    QList<Drop> m_pending;
    std::optional<Drop> m_current;
    QList<FileEntry> m_startWith;                            // the entries of the drop that starts a run
    std::optional<std::pair<int, int>> m_inserting;          // rows the list is about to take
    std::optional<quint64> m_folderSearch;                   // the search of a dropped folder, while it runs
    std::optional<DirectorySearch::Outcome> m_folderOutcome; // how it ended, until the drop goes on
    int m_testedAttributes = 0;                              // what the folder test of the current item found
    bool m_awaitingAnswer = false;
    QTimer m_slice;
    std::chrono::milliseconds m_budget;
    bool m_allFormats = false;
};
