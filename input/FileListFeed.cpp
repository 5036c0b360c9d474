#include "FileListFeed.h"

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>

namespace {

// Often enough to look continuous, seldom enough that laying out 30000 entries costs little in total.
constexpr qint64 FlushIntervalMs = 80;

bool isPersonsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

FileListFeed::FileListFeed(QListWidget *list, QObject *parent) : QObject(parent), m_list(list)
{
    m_sinceFlush.start();
}

FileListFeed::~FileListFeed()
{
    flush();
}

int FileListFeed::count() const
{
    return (m_list ? m_list->count() : 0) + int(m_pending.size());
}

void FileListFeed::append(const QString &path)
{
    m_pending.append(path);
    watchInput(true);
    flushIfDue();
}

void FileListFeed::flushIfDue()
{
    if (!m_pending.isEmpty() && m_sinceFlush.elapsed() >= FlushIntervalMs)
        flush();
}

void FileListFeed::flush()
{
    m_sinceFlush.restart();
    watchInput(false);
    if (m_pending.isEmpty())
        return;
    if (m_list)
        m_list->addItems(m_pending);
    m_pending.clear();
}

bool FileListFeed::eventFilter(QObject *watched, QEvent *event)
{
    if (isPersonsInput(event->type()))
        flush();
    return QObject::eventFilter(watched, event);
}

void FileListFeed::watchInput(bool on)
{
    if (on == m_watching || !QCoreApplication::instance())
        return;
    m_watching = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}
