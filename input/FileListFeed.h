#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QListWidget;

// Appends found files to the file list in bursts. A list view lays itself out and repaints after every
// insertion it sees between two event passes; one insertion per yield would cost milliseconds each on a
// long list. So the entries gather here and reach the list about twelve times a second, and at once when
// the person presses a key or a button (so Remove, Clear, Start and the picker always see every entry
// found so far), before a message box and when the search ends.
class FileListFeed : public QObject
{
    Q_OBJECT

public:
    explicit FileListFeed(QListWidget *list, QObject *parent = nullptr);
    ~FileListFeed() override;

    // Entries in the list plus those still to reach it.
    int count() const;
    void append(const QString &path);
    // Hands the gathered entries over when the last hand-over is long enough ago.
    void flushIfDue();
    void flush();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchInput(bool on);

    QPointer<QListWidget> m_list;
    QStringList m_pending;
    QElapsedTimer m_sinceFlush;
    bool m_watching = false;
};
