#include "SettingsStore.h"

#include "SettingsSchema.h"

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

// Files that exist but could not be read, with the reason: no store of this program writes to them until
// it ends, whoever asks, so that the settings a person cannot see now are not destroyed.
QHash<QString, QString> &RefusedFiles()
{
    static QHash<QString, QString> refused;
    return refused;
}

} // namespace

SettingsStore::SettingsStore(const QString &application, const QString &configDirectory)
    : m_path(QDir(configDirectory.isEmpty() ? defaultConfigDirectory() : configDirectory)
                 .filePath(application + QStringLiteral(".ini"))),
      m_encodedPath(QFile::encodeName(m_path)),
      m_durability(application == SettingsKeys::TraceApplication ? SettingsFile::Durability::Fast
                                                                 : SettingsFile::Durability::Durable)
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
    if (const auto refused = RefusedFiles().constFind(m_path); refused != RefusedFiles().cend()) {
        m_readError = *refused;
        m_blocks.clear();
        return;
    }
    const SettingsFile::Stamp current = SettingsFile::StampOf(m_encodedPath);
    if (m_everLoaded && current == m_loaded)
        return;
    m_everLoaded = true;
    m_loaded = current;
    m_blocks.clear();
    const SettingsFile::ReadResult result = SettingsFile::Read(m_encodedPath);
    if (result.state == SettingsFile::ReadResult::State::Unreadable) {
        m_readError = result.reason;
        RefusedFiles().insert(m_path, result.reason);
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
        Line line{data.sliced(start, end - start), {}, {}};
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

SettingsStore::Line *SettingsStore::findLine(const QString &section, const QString &key) const
{
    // A key written twice counts with its last line, as it did when the file was read.
    for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block) {
        if (!block->hasName || block->name != section)
            continue;
        for (auto line = block->lines.rbegin(); line != block->lines.rend(); ++line) {
            if (!line->key.isEmpty() && line->key == key)
                return &*line;
        }
    }
    return nullptr;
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
    bool changed = false;
    for (const auto &[key, value] : values)
        changed = change(section, key, value) || changed;
    // Nothing changes: the file stays as it is, byte for byte.
    return !changed || save();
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
    return true;
}

bool SettingsStore::deleteSection(const QString &section)
{
    refresh();
    if (!m_readError.isEmpty()) {
        m_lastError = m_readError + QStringLiteral("; nothing was written to it");
        return false;
    }
    const auto removed = m_blocks.removeIf([&](const Block &b) { return b.hasName && b.name == section; });
    if (removed == 0)
        return false;
    return save();
}

bool SettingsStore::save()
{
    QByteArray data;
    data.reserve(m_loaded.size > 0 ? m_loaded.size + 4096 : 4096);
    for (const Block &block : std::as_const(m_blocks)) {
        for (const Line &line : block.lines) {
            if (!data.isEmpty() && !data.endsWith('\n'))
                data += '\n'; // a last line without its line end gets one when something follows it
            data += line.bytes;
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
