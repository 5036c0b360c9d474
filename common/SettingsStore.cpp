#include "SettingsStore.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool needsEscape(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return c == '\\' || (u < 0x20 && c != '\t') || u == 0x7f;
}

QByteArray escape(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Most texts hold nothing to escape: they go as they are (every checkpoint rewrites the whole file).
    if (std::none_of(utf8.cbegin(), utf8.cend(), needsEscape))
        return utf8;
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if ((u < 0x20 && c != '\t') || u == 0x7f) {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QString unescape(QByteArrayView raw)
{
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const char next = raw[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == 'r') {
            out += '\r';
        } else if (next == 'x' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 && hexValue(raw[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2]));
            i += 2;
        } else {
            out += next; // "\\" and anything unknown stand for the character itself
        }
    }
    return QString::fromUtf8(out);
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

// Puts the temporary file in place of the old one. Exchanging the two and then removing the old one keeps
// a whole file at the path at every moment, as a rename does, without the flush to the disk that some file
// systems (ext4) make when a rename replaces a file: a checkpoint costs a tenth of a millisecond, not two.
bool replaceFile(const QByteArray &temp, const QByteArray &path)
{
    struct stat st
    {};
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, path.constData(), RENAME_EXCHANGE) == 0) {
        ::unlink(temp.constData()); // now the old file
        return true;
    }
    // No file yet, something else than a file (which a rename refuses or replaces as before), or a file
    // system without the exchange.
    return ::rename(temp.constData(), path.constData()) == 0;
}

} // namespace

SettingsStore::SettingsStore(const QString &application, const QString &configDirectory)
    : m_path(QDir(configDirectory.isEmpty() ? defaultConfigDirectory() : configDirectory)
                 .filePath(application + QStringLiteral(".ini")))
{}

QString SettingsStore::defaultConfigDirectory()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString SettingsStore::filePath() const
{
    return m_path;
}

SettingsStore::FileStamp SettingsStore::stamp() const
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return {};
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

void SettingsStore::refresh() const
{
    const FileStamp current = stamp();
    if (current == m_loaded)
        return;
    m_sections.clear();
    m_loaded = current;
    QFile file(m_path);
    if (!current.exists || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    Section *section = nullptr;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArrayView line(data.constData() + start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString name = unescape(line.sliced(1, line.size() - 2));
            section = findSection(name);
            if (!section) {
                m_sections.append({name, {}});
                section = &m_sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!section || eq <= 0)
            continue; // not ours: ignored rather than trusted
        const QString key = unescape(line.first(eq));
        const QString value = unescape(line.sliced(eq + 1));
        auto it = std::find_if(section->entries.begin(), section->entries.end(),
                               [&](const Entry &e) { return e.key == key; });
        if (it != section->entries.end())
            *it = {key, value, entryLine(key, value)};
        else
            section->entries.append({key, value, entryLine(key, value)});
    }
}

QByteArray SettingsStore::entryLine(const QString &key, const QString &value)
{
    QByteArray line = escape(key);
    line.replace('=', "\\x3D");
    if (line.startsWith('['))
        line.replace(0, 1, "\\x5B"); // a key line must never read as a section line
    return line + '=' + escape(value) + '\n';
}

SettingsStore::Section *SettingsStore::findSection(const QString &name) const
{
    for (Section &section : m_sections) {
        if (section.name == name)
            return &section;
    }
    return nullptr;
}

QString SettingsStore::read(const QString &section, const QString &key, const QString &fallback) const
{
    refresh();
    if (const Section *s = findSection(section)) {
        for (const Entry &e : s->entries) {
            if (e.key == key)
                return e.value;
        }
    }
    return fallback;
}

bool SettingsStore::contains(const QString &section, const QString &key) const
{
    refresh();
    if (const Section *s = findSection(section)) {
        return std::any_of(s->entries.begin(), s->entries.end(), [&](const Entry &e) { return e.key == key; });
    }
    return false;
}

bool SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    refresh();
    Section *s = findSection(section);
    if (!s) {
        m_sections.append({section, {}});
        s = &m_sections.last();
    }
    auto it = std::find_if(s->entries.begin(), s->entries.end(), [&](const Entry &e) { return e.key == key; });
    if (it != s->entries.end())
        *it = {key, value, entryLine(key, value)};
    else
        s->entries.append({key, value, entryLine(key, value)});
    return save();
}

bool SettingsStore::deleteSection(const QString &section)
{
    refresh();
    const auto before = m_sections.size();
    m_sections.removeIf([&](const Section &s) { return s.name == section; });
    if (m_sections.size() == before)
        return false;
    return save();
}

bool SettingsStore::save()
{
    QByteArray data;
    data.reserve(m_loaded.size > 0 ? m_loaded.size + 4096 : 4096);
    for (const Section &section : std::as_const(m_sections)) {
        data += '[' + escape(section.name) + "]\n";
        for (const Entry &e : section.entries)
            data += e.line;
    }

    QByteArray temp = QFile::encodeName(m_path) + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // First write on this machine: the configuration folder may not exist yet.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        temp = QFile::encodeName(m_path) + ".XXXXXX";
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
    }
    if (fd < 0) {
        fail(QStringLiteral("Cannot create a file in %1").arg(QFileInfo(m_path).absolutePath()), errno);
        m_loaded = FileStamp{true, -2, -2, 0}; // forget the unsaved change on the next read
        return false;
    }
    const bool written = writeAll(fd, data);
    int error = written ? 0 : errno;
    const bool closed = ::close(fd) == 0;
    if (closed && error == 0 && replaceFile(temp, QFile::encodeName(m_path))) {
        m_loaded = stamp();
        return true;
    }
    if (error == 0)
        error = errno;
    fail(QStringLiteral("Cannot write %1").arg(m_path), error);
    ::unlink(temp.constData());
    m_loaded = FileStamp{true, -2, -2, 0};
    return false;
}

void SettingsStore::fail(const QString &what, int error)
{
    m_lastError = what + QStringLiteral(": ") + QString::fromLocal8Bit(::strerror(error));
}

QString SettingsStore::lastError() const
{
    return m_lastError;
}

bool SettingsStore::flush()
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(QStringLiteral("Cannot open %1").arg(m_path), errno);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced)
        fail(QStringLiteral("Cannot write %1 to the disk").arg(m_path), errno);
    ::close(fd);
    const int dir = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return synced;
}
