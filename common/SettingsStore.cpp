#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>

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

// A comment line that fills size bytes: blanks after ";", or a blank line where only one byte is left.
QByteArray Filler(qsizetype size)
{
    if (size <= 0)
        return {};
    if (size == 1)
        return QByteArrayLiteral("\n");
    return ';' + QByteArray(size - 2, ' ') + '\n';
}

bool IsFiller(const QByteArray &line)
{
    if (line == "\n")
        return true;
    return line.size() >= 2 && line.startsWith(';') && line.endsWith('\n') &&
           std::all_of(line.cbegin() + 1, line.cend() - 1, [](char c) { return c == ' '; });
}

// The room a line of size bytes gets: half again, so that the next longer value of a path still fits, up to
// a limit that keeps a thousand lines far from the largest settings file.
qsizetype RoomFor(qsizetype size)
{
    constexpr qsizetype Unit = 64;
    constexpr qsizetype Largest = 2048;
    return std::min(Largest, (size + size / 2 + Unit - 1) / Unit * Unit);
}

} // namespace

SettingsStore::SettingsStore(const QString &application, const QString &configDirectory,
                             SettingsFile::Durability durability, std::shared_ptr<UnreadableFiles> unreadable)
    : m_path(QDir(configDirectory.isEmpty() ? defaultConfigDirectory() : configDirectory)
                 .filePath(application + QStringLiteral(".ini"))),
      m_encodedPath(QFile::encodeName(m_path)), m_durability(durability),
      m_unreadable(unreadable ? std::move(unreadable) : std::make_shared<UnreadableFiles>())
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

void SettingsStore::refresh() const
{
    if (const QString refused = m_unreadable->reasonFor(m_path); !refused.isEmpty()) {
        m_readError = refused;
        m_blocks.clear();
        m_indexed = false;
        return;
    }
    const SettingsFile::Stamp current = SettingsFile::StampOf(m_encodedPath);
    if (m_everLoaded && current == m_loaded)
        return;
    m_everLoaded = true;
    m_loaded = current;
    m_blocks.clear();
    m_indexed = false;
    const SettingsFile::ReadResult result = SettingsFile::Read(m_encodedPath);
    if (result.state == SettingsFile::ReadResult::State::Unreadable) {
        m_readError = result.reason;
        m_unreadable->remember(m_path, result.reason);
        return;
    }
    parse(result.data);
}

void SettingsStore::parse(const QByteArray &data) const
{
    m_blocks.append(Block{}); // what stands before the first section: kept, never trusted
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        Line line{data.sliced(start, end - start), {}, {}, start};
        start = end;
        QByteArrayView text = line.bytes;
        if (text.endsWith('\n'))
            text.chop(1);
        if (text.endsWith('\r'))
            text.chop(1);
        if (text.startsWith('[') && text.endsWith(']')) {
            const QString name = unescape(text.sliced(1, text.size() - 2));
            m_blocks.append(Block{true, name, {line}});
            continue;
        }
        const qsizetype eq = text.indexOf('=');
        if (m_blocks.last().hasName && eq > 0) {
            line.key = unescape(text.first(eq));
            line.value = unescape(text.sliced(eq + 1));
        }
        m_blocks.last().lines.append(line);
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

SettingsStore::Position SettingsStore::find(const QString &section, const QString &key) const
{
    // A key written twice counts with its last line, as it did when the file was read.
    if (!m_indexed) {
        m_index.clear();
        for (qsizetype b = 0; b < m_blocks.size(); ++b) {
            const Block &block = m_blocks.at(b);
            for (qsizetype i = 0; block.hasName && i < block.lines.size(); ++i) {
                if (!block.lines.at(i).key.isEmpty())
                    m_index.insert({block.name, block.lines.at(i).key}, {b, i});
            }
        }
        m_indexed = true;
    }
    const auto at = m_index.constFind({section, key});
    if (at == m_index.cend())
        return {};
    return {&m_blocks[at->first], at->second};
}

SettingsStore::Line *SettingsStore::findLine(const QString &section, const QString &key) const
{
    const Position at = find(section, key);
    return at.block ? &at.block->lines[at.line] : nullptr;
}

QString SettingsStore::read(const QString &section, const QString &key, const QString &fallback) const
{
    refresh();
    const Line *line = findLine(section, key);
    return line ? line->value : fallback;
}

bool SettingsStore::contains(const QString &section, const QString &key) const
{
    refresh();
    return findLine(section, key) != nullptr;
}

bool SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    return write(section, {{key, value}});
}

bool SettingsStore::write(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    refresh();
    if (!m_readError.isEmpty()) {
        m_lastError = m_readError + QStringLiteral("; nothing was written to it");
        return false;
    }
    if (m_durability == SettingsFile::Durability::InPlace && values.size() == 1) {
        if (const std::optional<bool> written = writeInPlace(section, values.first().first, values.first().second))
            return *written;
    }
    bool changed = false;
    for (const auto &[key, value] : values)
        changed = change(section, key, value) || changed;
    // Nothing changes: the file stays as it is, byte for byte.
    if (!changed)
        return true;
    if (m_durability == SettingsFile::Durability::InPlace)
        makeRoom(section);
    return save();
}

std::optional<bool> SettingsStore::writeInPlace(const QString &section, const QString &key, const QString &text)
{
    const QString value = QString::fromUtf8(text.toUtf8());
    const QByteArray entry = entryLine(key, value);
    if (const Position at = find(section, key); at.block) {
        QList<Line> &lines = at.block->lines;
        if (lines.at(at.line).value == value)
            return true;
        qsizetype end = at.line + 1;
        qsizetype room = lines.at(at.line).bytes.size();
        if (!room || !lines.at(at.line).bytes.endsWith('\n'))
            return std::nullopt; // the last line without its line end: the file grows by one
        while (end < lines.size() && IsFiller(lines.at(end).bytes))
            room += lines.at(end++).bytes.size();
        if (entry.size() > room)
            return std::nullopt;
        noteLineSize(entry.size());
        const qint64 offset = lines.at(at.line).offset;
        const QByteArray filler = Filler(room - entry.size());
        if (!writeRecord(offset, entry + filler))
            return false;
        lines[at.line] = {entry, key, value, offset};
        const Line roomLine{filler, {}, {}, offset + entry.size()};
        if (end - at.line == 2 && !filler.isEmpty()) {
            lines[at.line + 1] = roomLine; // the usual case: one room line before and after
        } else {
            lines.remove(at.line + 1, end - at.line - 1);
            if (!filler.isEmpty())
                lines.insert(at.line + 1, roomLine);
            m_indexed = false;
        }
        return true;
    }
    // A new key goes after the last line of its section: in place only where that is the end of the file.
    if (m_blocks.isEmpty() || !m_loaded.exists)
        return std::nullopt;
    Block &last = m_blocks.last();
    if (!last.hasName || last.name != section || !last.lines.last().bytes.endsWith('\n'))
        return std::nullopt;
    noteLineSize(entry.size());
    const qint64 offset = m_loaded.size;
    const QByteArray filler = Filler(std::max(m_room, entry.size()) - entry.size());
    if (!writeRecord(offset, entry + filler))
        return false;
    last.lines.append({entry, key, value, offset});
    if (m_indexed)
        m_index.insert({section, key}, {m_blocks.size() - 1, last.lines.size() - 1});
    if (!filler.isEmpty())
        last.lines.append({filler, {}, {}, offset + entry.size()});
    return true;
}

// One write call of a whole line and its room: the file reads as before or as after it at every moment.
bool SettingsStore::writeRecord(qint64 offset, const QByteArray &record)
{
    if (!m_file || m_fileStamp.device != m_loaded.device || m_fileStamp.inode != m_loaded.inode) {
        QString reason;
        m_file = SettingsFile::OpenForUpdate(m_encodedPath, reason);
        if (!m_file) {
            m_lastError = reason;
            m_everLoaded = false;
            return false;
        }
    }
    if (const QString error = SettingsFile::WriteAt(m_file.get(), offset, record, m_encodedPath); !error.isEmpty()) {
        m_lastError = error;
        m_everLoaded = false; // what reached the file is read again
        return false;
    }
    m_fileStamp = m_loaded = SettingsFile::StampOf(m_file.get());
    return true;
}

void SettingsStore::noteLineSize(qsizetype size)
{
    m_room = std::max(m_room, RoomFor(size));
}

// Every line of the section gets the room of the longest one seen, its own size at least, so that the
// next longer value fits in place: the file is replaced again only when a value outgrows them all.
void SettingsStore::makeRoom(const QString &section)
{
    for (Block &block : m_blocks) {
        if (!block.hasName || block.name != section)
            continue;
        for (const Line &line : std::as_const(block.lines)) {
            if (!line.key.isEmpty())
                noteLineSize(line.bytes.size());
        }
    }
    for (Block &block : m_blocks) {
        if (!block.hasName || block.name != section)
            continue;
        QList<Line> lines;
        lines.reserve(block.lines.size() * 2);
        for (qsizetype i = 0; i < block.lines.size(); ++i) {
            const Line &line = block.lines.at(i);
            if (line.key.isEmpty()) {
                lines.append(line);
                continue;
            }
            lines.append(line);
            while (i + 1 < block.lines.size() && IsFiller(block.lines.at(i + 1).bytes))
                ++i;
            if (line.bytes.endsWith('\n')) {
                if (const QByteArray filler = Filler(m_room - line.bytes.size()); !filler.isEmpty())
                    lines.append({filler, {}, {}, 0});
            }
        }
        block.lines = std::move(lines);
        m_indexed = false;
    }
}

// The line of the key gets the value, or a new line at the end of the section holds it. False when the key
// already held that value.
bool SettingsStore::change(const QString &section, const QString &key, const QString &text)
{
    // Compared as the file would give it back: a lone surrogate has no UTF-8 and is written as "?", so a value
    // that holds one can already be on the disk, on a line whose CR and escaping must then stay.
    const QString value = QString::fromUtf8(text.toUtf8());
    if (Line *line = findLine(section, key)) {
        if (line->value == value)
            return false;
        *line = {entryLine(key, value), key, value};
        return true;
    }
    auto block = std::find_if(m_blocks.rbegin(), m_blocks.rend(),
                              [&](const Block &b) { return b.hasName && b.name == section; });
    if (block == m_blocks.rend()) {
        m_blocks.append(Block{true, section, {Line{'[' + escape(section) + "]\n", {}, {}}}});
        block = m_blocks.rbegin();
    }
    block->lines.append({entryLine(key, value), key, value});
    m_indexed = false;
    return true;
}

bool SettingsStore::deleteSection(const QString &section)
{
    refresh();
    if (!m_readError.isEmpty()) {
        m_lastError = m_readError + QStringLiteral("; nothing was written to it");
        return false;
    }
    m_indexed = false;
    const auto removed = m_blocks.removeIf([&](const Block &b) { return b.hasName && b.name == section; });
    if (removed == 0)
        return false;
    return save();
}

bool SettingsStore::save()
{
    QByteArray data;
    data.reserve(m_loaded.size > 0 ? m_loaded.size + 4096 : 4096);
    Line *previous = nullptr;
    for (Block &block : m_blocks) {
        for (Line &line : block.lines) {
            if (previous && !previous->bytes.endsWith('\n')) {
                data += '\n'; // a last line without its line end gets one when something follows it
                previous->bytes += '\n';
            }
            line.offset = data.size();
            data += line.bytes;
            previous = &line;
        }
    }
    const QString error = SettingsFile::Replace(m_encodedPath, data, m_durability);
    if (!error.isEmpty()) {
        m_lastError = error;
        m_everLoaded = false; // forget the change that was not written: the next read reads the file
        return false;
    }
    m_loaded = SettingsFile::StampOf(m_encodedPath);
    return true;
}

QString SettingsStore::lastError() const
{
    return m_lastError;
}

QString SettingsStore::readError() const
{
    refresh();
    return m_readError;
}

bool SettingsStore::flush()
{
    refresh();
    QString error = m_readError.isEmpty() ? SettingsFile::Sync(m_encodedPath) : m_readError;
    if (error.isEmpty())
        return true;
    m_lastError = error;
    return false;
}
