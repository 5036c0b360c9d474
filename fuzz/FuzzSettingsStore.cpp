// The settings store's file reader and writer on a file it does not control.
//
// Fields (see FuzzInput.h): the bytes of the settings file, then the section, key and value of one write.
// What must hold: reading any key of the file works; the write succeeds, changes the line of its key or adds
// one line (and its section line when the section is new) and leaves every other line as it was, byte for
// byte; a second store reads the value back as its UTF-8 bytes were written, and every other key as it
// was; no value adds a key or a section; writing the same value again leaves the file as it is.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "SettingsStore.h"
#include "SettingsTable.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>

#include <cstdlib>
#include <unistd.h>

namespace {

// The run trace's application. Its store is made Fast: a fuzzer writing thousands of files a second must
// not force each to the disk. The file format is the same for every application.
const QString &Application()
{
    static const QString application = QStringLiteral("Corvalen");
    return application;
}

const QString &Folder()
{
    static const QString *folder = [] { // never destroyed: the removal at exit needs it
        // tmpfs where there is one: nothing of this needs to reach a disk
        QByteArray pattern =
            QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm/corvalen-fuzz-XXXXXX" : "/tmp/corvalen-fuzz-XXXXXX";
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        const auto *path = new QString(QFile::decodeName(pattern));
        std::atexit([] { QDir(Folder()).removeRecursively(); });
        return path;
    }();
    return *folder;
}

QString FilePath()
{
    return Folder() + u'/' + Application() + QStringLiteral(".ini");
}

QByteArray ReadFile()
{
    QFile file(FilePath());
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void WriteFile(const QByteArray &bytes)
{
    QFile file(FilePath());
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The documented format, read independently of the store: "[name]" lines open a section, "key=value" lines
// after one hold a key, "\\", "\n", "\r" and "\xHH" escape a character. Only used to name the keys a file
// holds, so that the store can be asked for each of them.
QString Unescaped(QByteArrayView raw)
{
    QByteArray out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const char next = raw[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == 'r') {
            out += '\r';
        } else if (next == 'x' && i + 2 < raw.size() && HexDigit(raw[i + 1]) >= 0 && HexDigit(raw[i + 2]) >= 0) {
            out += char(HexDigit(raw[i + 1]) * 16 + HexDigit(raw[i + 2]));
            i += 2;
        } else {
            out += next;
        }
    }
    return QString::fromUtf8(out);
}

using Key = std::pair<QString, QString>; // section, key

QList<QByteArray> LinesOf(const QByteArray &data)
{
    QList<QByteArray> lines = data.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line end
    return lines;
}

QByteArrayView WithoutCr(QByteArrayView line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

bool IsSectionLine(QByteArrayView line)
{
    line = WithoutCr(line);
    return line.startsWith('[') && line.endsWith(']');
}

QList<Key> KeysOf(const QByteArray &data)
{
    QList<Key> keys;
    bool inSection = false;
    QString section;
    for (const QByteArray &line : LinesOf(data)) {
        const QByteArrayView text = WithoutCr(line);
        if (IsSectionLine(text)) {
            inSection = true;
            section = Unescaped(text.sliced(1, text.size() - 2));
            continue;
        }
        const qsizetype eq = text.indexOf('=');
        if (inSection && eq > 0)
            keys.append({section, Unescaped(text.first(eq))});
    }
    return keys;
}

struct Seen
{
    bool present = false;
    QString value;
    bool operator==(const Seen &) const = default;
};

Seen Look(const SettingsStore &store, const Key &key)
{
    static const QString absent = QStringLiteral("\x01absent");
    const Seen seen{store.contains(key.first, key.second), store.read(key.first, key.second, absent)};
    FUZZ_CHECK(seen.present || seen.value == absent);
    return seen;
}

bool HasSection(const QByteArray &data, const QString &section)
{
    for (const QByteArray &line : LinesOf(data)) {
        const QByteArrayView text = WithoutCr(line);
        if (IsSectionLine(text) && Unescaped(text.sliced(1, text.size() - 2)) == section)
            return true;
    }
    return false;
}

// The new file against the old: the same lines, but for one line changed, one line added to a section, or
// a section line and one line added at the end. A key line never reads as a section line.
void CheckOneLineChanged(const QByteArray &before, const QByteArray &after, bool sectionExisted)
{
    const QList<QByteArray> old = LinesOf(before);
    const QList<QByteArray> now = LinesOf(after);
    qsizetype head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const qsizetype removed = old.size() - head - tail;
    const qsizetype added = now.size() - head - tail;
    if (sectionExisted) {
        FUZZ_CHECK(removed <= 1 && added == 1);
    } else {
        FUZZ_CHECK(removed == 0 && tail == 0 && added == 2);
        FUZZ_CHECK(IsSectionLine(now[head]));
    }
    FUZZ_CHECK(!IsSectionLine(now[head + added - 1]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Fuzz::Fields fields(data, size);
    const QByteArray file = fields.bytes(0);
    // The program's sections and keys are valid Unicode; a value may be anything a QString holds.
    const auto unicode = [](const QString &text) { return QString::fromUtf8(text.toUtf8()); };
    const QString section = fields.count() > 1 ? unicode(fields.text(1)) : SettingKeys::Section.toString();
    const QString key = fields.count() > 2 ? unicode(fields.text(2)) : SettingKeys::NormalTxtCfg.row.key.toString();
    const QString value = fields.text(3);
    // What the store writes is the value's UTF-8; a lone surrogate has none and becomes "?".
    const QString expected = unicode(value);
    const Key written{section, key};
    WriteFile(file);

    // The keys the file holds (the first and last twenty of a long file: each read looks at the file on the
    // disk and through all its lines), the one to be written and the program's own.
    QList<Key> keys = KeysOf(file);
    if (keys.size() > 40)
        keys = keys.first(20) + keys.last(20);
    keys.append(written);
    for (const SettingRow &own : SettingsTable())
        keys.append({own.section.toString(), own.key.toString()});
    keys.append({QStringLiteral("DEBUG"), QStringLiteral("Info001")}); // the run trace's first line

    SettingsStore store(Application(), Folder(), SettingsFile::Durability::Fast);
    FUZZ_CHECK(store.readError().isEmpty());
    QHash<Key, Seen> before;
    for (const Key &k : keys)
        before.insert(k, Look(store, k));
    if (key.isEmpty())
        return 0; // no key line can have an empty key; nothing to write
    FUZZ_CHECK(store.write(section, key, value));
    const QByteArray after = ReadFile();
    if (before.value(written).present && before.value(written).value == expected) {
        FUZZ_CHECK(after == file); // the same value: nothing written
    } else {
        CheckOneLineChanged(file, after, HasSection(file, section));
    }

    // A second store reads what the first one wrote.
    SettingsStore again(Application(), Folder(), SettingsFile::Durability::Fast);
    FUZZ_CHECK(again.readError().isEmpty());
    for (const Key &k : std::as_const(keys)) {
        const Seen seen = Look(again, k);
        if (k == written)
            FUZZ_CHECK(seen.present && seen.value == expected);
        else
            FUZZ_CHECK(seen == before.value(k));
    }
    // No value adds a key or a section.
    const QList<Key> keysBefore = KeysOf(file);
    const QSet<Key> known(keysBefore.cbegin(), keysBefore.cend());
    for (const Key &k : KeysOf(after))
        FUZZ_CHECK(known.contains(k) || k == written);

    // The value it holds now, written again, changes nothing.
    FUZZ_CHECK(again.write(section, key, again.read(section, key)));
    FUZZ_CHECK(ReadFile() == after);
    return 0;
}
