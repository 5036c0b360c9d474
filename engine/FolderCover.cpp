#include "FolderCover.h"

#include "AudioFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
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
    // Read as the encoder reads it: by the file's content where the name says too little (an .oga may hold FLAC
    // or Vorbis). Only the tags are read, not the audio properties.
    const TagLib::FileRef ref(QFile::encodeName(input).constData(), false);
    TagLib::File *file = ref.file();
    if (!file || !file->isValid())
        return false;
    if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file))
        return !flac->pictureList().isEmpty() || HasXiphPicture(flac->xiphComment());
    if (auto *wav = dynamic_cast<TagLib::RIFF::WAV::File *>(file))
        return wav->hasID3v2Tag() && HasApic(wav->ID3v2Tag());
    if (auto *aiff = dynamic_cast<TagLib::RIFF::AIFF::File *>(file))
        return aiff->hasID3v2Tag() && HasApic(aiff->tag());
    // Ogg Vorbis, Opus and FLAC: the pictures are in the comment header.
    return HasXiphPicture(dynamic_cast<TagLib::Ogg::XiphComment *>(file->tag()));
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
