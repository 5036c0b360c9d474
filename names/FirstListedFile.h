#pragma once

#include <QObject>
#include <QString>

#include <optional>

// A file as the list holds it, for naming its output.
struct ListedFile
{
    QString path;
    QString root; // the folder a search found it in; empty for a file added on its own

    bool operator==(const ListedFile &) const = default;
};

// Where the "Output names" preview learns which file is listed first: the window hands the Advanced panel one of
// these over its file list, so the panel knows nothing of the list itself.
class FirstListedFile : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Nothing when the list is empty.
    virtual std::optional<ListedFile> firstListedFile() const = 0;

signals:
    // The first listed file may be another one now.
    void firstListedFileChanged();
};
