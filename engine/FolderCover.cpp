#include "FolderCover.h"

#include "AudioFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace {

bool HasApic(TagLib::ID3v2::Tag *tag)
{
    return tag && !tag->frameListMap()["APIC"].isEmpty();
}

bool HasXiphPicture(TagLib::Ogg::XiphComment *comment)
{
    return comment && !comment->pictureList().isEmpty();
}

} // namespace

namespace FolderCover {

bool SourceHasPicture(const QString &input)
{
    const QByteArray name = QFile::encodeName(input);
    const QString suffix = QFileInfo(input).suffix().toLower();
    // Only the tags are read, not the audio properties.
    constexpr bool NoProperties = false;
    if (suffix == u"flac") {
        TagLib::FLAC::File file(name.constData(), NoProperties);
        return file.isValid() && (!file.pictureList().isEmpty() || HasXiphPicture(file.xiphComment()));
    }
    if (suffix == u"ogg" || suffix == u"oga") {
        TagLib::Ogg::Vorbis::File file(name.constData(), NoProperties);
        return file.isValid() && HasXiphPicture(file.tag());
    }
    if (suffix == u"opus") {
        TagLib::Ogg::Opus::File file(name.constData(), NoProperties);
        return file.isValid() && HasXiphPicture(file.tag());
    }
    if (suffix == u"wav") {
        TagLib::RIFF::WAV::File file(name.constData(), NoProperties);
        return file.isValid() && file.hasID3v2Tag() && HasApic(file.ID3v2Tag());
    }
    if (suffix == u"aif" || suffix == u"aiff" || suffix == u"aifc") {
        TagLib::RIFF::AIFF::File file(name.constData(), NoProperties);
        return file.isValid() && file.hasID3v2Tag() && HasApic(file.tag());
    }
    return false;
}

} // namespace FolderCover

QString FolderCovers::coverFor(const QString &input)
{
    if (AudioFiles::IsMp3(input))
        return {};
    const QString folder = QFileInfo(input).absolutePath();
    auto found = m_byFolder.constFind(folder);
    if (found == m_byFolder.cend())
        found = m_byFolder.insert(folder, lookUp(folder));
    if (found->isEmpty() || FolderCover::SourceHasPicture(input))
        return {};
    return *found;
}

QString FolderCovers::lookUp(const QString &folder) const
{
    // One listing of the folder, however many files it holds; the first name in this order wins.
    static const QStringList Names{QStringLiteral("cover.jpg"),  QStringLiteral("cover.png"),
                                   QStringLiteral("folder.jpg"), QStringLiteral("folder.png"),
                                   QStringLiteral("front.jpg"),  QStringLiteral("front.png")};
    const QStringList present = QDir(folder).entryList(Names, QDir::Files | QDir::Readable);
    for (const QString &name : Names) {
        for (const QString &entry : present) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return QDir(folder).filePath(entry);
        }
    }
    return {};
}
