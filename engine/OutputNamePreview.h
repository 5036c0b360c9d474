#pragma once

#include "FileTags.h"
#include "FirstListedFile.h"
#include "NamePattern.h"
#include "TagReader.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class FileSystems;
class OptionsHolder;

// The line under "Output names": the name the first listed file would get below the output folder (or beside
// it), the reason when the pattern is refused, or a word while mp3enc reads the file's tags. It follows the list,
// the options and mp3enc's answer; the tags are read in a child process, with the switches a conversion of the
// file would get, and only when the pattern uses them.
class OutputNamePreview : public QObject
{
    Q_OBJECT

public:
    // fileSystems null: the system's.
    OutputNamePreview(const QString &applicationDirectory, const OptionsHolder &options,
                      const FileSystems *fileSystems = nullptr, QObject *parent = nullptr);
    ~OutputNamePreview() override;

    // The list to follow; null: no file is listed.
    void setFirstListedFile(FirstListedFile *list);

    QString text() const { return m_text; }
    // The pattern as it stands now, refused or not.
    const NamePattern &pattern() const { return m_pattern; }

signals:
    void changed();

private:
    void update();
    void tagsRead(const QByteArray &input, const InputTags &tags);
    QStringList tagSwitches(const QString &path) const;

    const OptionsHolder &m_options;
    const FileSystems *m_fileSystems;
    std::unique_ptr<FileSystems> m_ownFileSystems;
    TagReader m_reader;
    QPointer<FirstListedFile> m_list;
    NamePattern m_pattern;
    // The tags of this file with these switches are known, or being read.
    QString m_tagsPath;
    QStringList m_tagsSwitches;
    bool m_tagsKnown = false;
    FileTags m_tags;
    QString m_text;
};
