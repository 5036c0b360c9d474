#pragma once

#include "DirectorySearch.h"
#include "FileErrors.h"
#include "FileList.h"
#include "FileListFeed.h"
#include "Page.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace Platform {
class Dialogs;
class DirectoryLister;
} // namespace Platform

// Dropped files and folders, as lists of paths: sound files join the file list, folders go through the
// folder search. A drop that asks for quick conversion (one on the window or its background picture) also
// starts the conversion.
//
// The handling runs in slices on the event loop, one drop after another and only
// while no folder search runs; a dropped folder is searched by the folder search, and the drop goes on
// with its next item when that search has ended. A question (a file error, a full list) makes the drop
// wait for its answer, which goes on with it.
class DropQueue : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(Page page)> showPage; // the Click of CmdStep
        // The Click of CmdStart, with the entries this drop added: during a run they join it instead.
        std::function<void(const QList<FileEntry> &added)> startRun;
    };

    DropQueue(FileList &files, DirectorySearch &search, Platform::Dialogs &dialogs, Platform::DirectoryLister &lister,
              QObject *parent = nullptr);
    ~DropQueue() override;

    void setActions(Actions actions);
    // Queues the drop handling of one drop. fileList is empty when the dropped data offered none.
    void handleDrop(const std::optional<QStringList> &fileList, bool quickConversion);
    // True while a drop waits or adds its items (the conversion it starts is no longer part of it).
    bool isHandling() const { return m_current.has_value() || !m_pending.isEmpty(); }

    // As the folder search's: zero handles one dropped item per slice.
    void setSliceBudget(std::chrono::milliseconds budget) { m_budget = budget; }
    // "Also convert FLAC, AIFF, Ogg and Opus": dropped files of those formats are taken too.
    void setAllFormats(bool allFormats) { m_allFormats = allFormats; }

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

    void runSlice();
    Next advance();
    // Takes the dropped item whose folder test ended so.
    Next itemTested(FileStepOutcome outcome);
    void onSearchEnded(quint64 id, DirectorySearch::Outcome outcome);

    FileList &m_files;
    DirectorySearch &m_search;
    Platform::Dialogs &m_dialogs;
    Platform::DirectoryLister &m_lister;
    FileListFeed m_feed;
    Actions m_actions;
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
