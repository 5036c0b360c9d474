#include "PortableNames.h"

#include <QChar>
#include <QList>

using namespace Qt::StringLiterals;

namespace OutputNames {

namespace {

// Each lone surrogate as U+FFFD, so that the UTF-8 counted here is the UTF-8 the file system gets.
QString withoutLoneSurrogates(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

// The UTF-8 length of the character that starts at i (a surrogate pair is one), and how many UTF-16 units it has.
qsizetype utf8Bytes(const QString &text, qsizetype i, qsizetype &units)
{
    const char16_t c = text.at(i).unicode();
    units = 1;
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return 4;
    }
    return 3;
}

qsizetype utf8Length(const QString &text)
{
    qsizetype bytes = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units)
        bytes += utf8Bytes(text, i, units);
    return bytes;
}

// The longest start of text that fits maxBytes of UTF-8.
QString leadingBytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype units = 1;
    qsizetype i = 0;
    for (; i < text.size(); i += units) {
        const qsizetype next = utf8Bytes(text, i, units);
        if (bytes + next > maxBytes)
            break;
        bytes += next;
    }
    return text.first(i);
}

// Where a file's extension begins (its last "."), or -1 when it has none: a name's first character is no dot
// of an extension.
qsizetype extensionStart(const QString &name, NameKind kind)
{
    if (kind != NameKind::File)
        return -1;
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? dot : -1;
}

bool isForbiddenOnDrives(QChar c)
{
    switch (c.unicode()) {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        return c.category() == QChar::Other_Control;
    }
}

void removeTrailingDotsAndBlanks(QString &name)
{
    qsizetype end = name.size();
    while (end > 0 && (name.at(end - 1) == u'.' || name.at(end - 1) == u' '))
        --end;
    name.truncate(end);
}

// The device word a name begins with when Windows takes it as that device: the part before the first ".",
// without its trailing blanks. Its length, or 0.
qsizetype reservedWordLength(QStringView name)
{
    QStringView word = name.first(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    while (!word.isEmpty() && word.back() == u' ')
        word.chop(1);
    static const QList<QString> devices{u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
    for (const QString &device : devices) {
        if (word.compare(device, Qt::CaseInsensitive) == 0)
            return word.size();
    }
    if (word.size() == 4 && (word.first(3).compare(u"COM"_s, Qt::CaseInsensitive) == 0 ||
                             word.first(3).compare(u"LPT"_s, Qt::CaseInsensitive) == 0)) {
        const char16_t last = word.at(3).unicode();
        if ((last >= u'0' && last <= u'9') || last == u'\u00B9' || last == u'\u00B2' || last == u'\u00B3')
            return word.size();
    }
    return 0;
}

} // namespace

bool IsReservedOnWindows(QStringView name)
{
    return reservedWordLength(name) > 0;
}

QString CutToBytes(const QString &name, NameKind kind, qsizetype maxBytes)
{
    if (utf8Length(name) <= maxBytes)
        return name;
    const qsizetype dot = extensionStart(name, kind);
    const QString extension = dot < 0 ? QString() : name.sliced(dot);
    const qsizetype extensionBytes = utf8Length(extension);
    if (extensionBytes == 0 || extensionBytes > maxBytes / 2)
        return leadingBytes(name, maxBytes);
    return leadingBytes(name.first(dot), maxBytes - extensionBytes) + extension;
}

QString PortableName(const QString &name, NameKind kind)
{
    QString portable = withoutLoneSurrogates(name);
    for (QChar &c : portable) {
        if (isForbiddenOnDrives(c))
            c = u'_';
    }
    removeTrailingDotsAndBlanks(portable);
    if (const qsizetype word = reservedWordLength(portable))
        portable.insert(word, u'_');
    portable = CutToBytes(portable, kind);
    // a cut may end a folder's name in a dot or a blank again
    removeTrailingDotsAndBlanks(portable);
    return portable;
}

QString FileSystemName(const QString &name, NameKind kind, bool portable)
{
    if (portable)
        return PortableName(name, kind);
    QString native = withoutLoneSurrogates(name);
    for (QChar &c : native) {
        if (c == u'/' || c == u'\0')
            c = u'_';
    }
    return CutToBytes(native, kind);
}

QString PortablePath(const QString &relativePath)
{
    QStringList components = relativePath.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < components.size(); ++i) {
        QString &component = components[i];
        component = PortableName(component, i + 1 == components.size() ? NameKind::File : NameKind::Folder);
        if (component.isEmpty() || component == "."_L1 || component == ".."_L1)
            component = u"_"_s;
    }
    return components.join(u'/');
}

QString CaseFoldKey(QStringView text)
{
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const char32_t folded = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(folded)) {
            key += QChar(QChar::highSurrogate(folded));
            key += QChar(QChar::lowSurrogate(folded));
        } else {
            key += QChar(char16_t(folded));
        }
    }
    return key;
}

} // namespace OutputNames
