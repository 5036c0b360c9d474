#include "WavWriter.h"

#include "Arguments.h"
#include "Failure.h"
#include "Genres.h"
#include "OutputFile.h"
#include "SoundFile.h"

#include <cerrno>

namespace {
// RIFF sizes are 32 bits; the headers and the tags take their share of that.
constexpr std::int64_t RiffDataLimit = (std::int64_t(1) << 32) - (std::int64_t(64) << 20);
} // namespace

WavWriter::Container WavWriter::containerFor(std::int64_t frames, int channels)
{
    if (frames < 0 || channels <= 0 || frames > RiffDataLimit / (std::int64_t(channels) * 2))
        return Container::Automatic;
    return Container::Riff;
}

WavWriter::WavWriter(OutputFile &output, int sampleRate, int channels, Container container) : m_output(output)
{
    SF_INFO info = {};
    info.samplerate = sampleRate;
    info.channels = channels;
    // RIFF sizes stop at 4 GB (seven hours of CD audio). RF64 goes beyond, and a file that stays smaller is
    // written back as a RIFF WAV when it is closed, but with the extensible format header; audio known to fit
    // gets the plain PCM header instead.
    info.format = (container == Container::Riff ? SF_FORMAT_WAV : SF_FORMAT_RF64) | SF_FORMAT_PCM_16;
    m_channels = channels;
    if (container == Container::Riff)
        m_bytesLeft = RiffDataLimit;
    m_sound = openSoundFile(output.descriptor(), SFM_WRITE, &info);
    if (!m_sound)
        throw Failure(Status::OutputUnwritable,
                      aboutFile(output.path(), std::string("cannot write the WAV file: ") + sf_strerror(nullptr)));
    if (container == Container::Automatic)
        sf_command(m_sound.get(), SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
}

void WavWriter::setTags(const TagTexts &tags, std::vector<std::string> &notes)
{
    std::string genre = tags.genreName;
    if (tags.genre >= 0) {
        for (const auto &[number, name] : genreList()) {
            if (number == tags.genre)
                genre = name;
        }
    }
    const std::pair<int, const std::string *> texts[] = {
        {SF_STR_TITLE, &tags.title}, {SF_STR_ARTIST, &tags.artist},   {SF_STR_ALBUM, &tags.album},
        {SF_STR_DATE, &tags.year},   {SF_STR_COMMENT, &tags.comment}, {SF_STR_TRACKNUMBER, &tags.track},
        {SF_STR_GENRE, &genre}};
    for (const auto &[kind, text] : texts) {
        if (!text->empty() && sf_set_string(m_sound.get(), kind, text->c_str()) != 0)
            notes.push_back(aboutFile(m_output.path(), std::string("tags: the WAV file cannot hold this text (") +
                                                           sf_strerror(m_sound.get()) + "); skipped"));
    }
}

void WavWriter::write(const short *interleaved, std::int64_t frames)
{
    if (m_bytesLeft >= 0) {
        // The input grew after it was measured: better no file than one whose sizes wrapped around.
        m_bytesLeft -= frames * 2 * m_channels;
        if (m_bytesLeft < 0)
            m_output.fail(EFBIG);
    }
    errno = 0;
    if (sf_writef_short(m_sound.get(), interleaved, frames) != frames)
        m_output.fail(errno != 0 ? errno : EIO);
}

void WavWriter::finish()
{
    errno = 0;
    const int result = sf_close(m_sound.release());
    if (result != 0)
        m_output.fail(errno != 0 ? errno : EIO);
}
