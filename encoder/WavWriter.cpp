#include "WavWriter.h"

#include "Failure.h"
#include "OutputFile.h"

#include <cerrno>

WavWriter::WavWriter(OutputFile &output, int sampleRate, int channels, Container container) : m_output(output)
{
    SF_INFO info = {};
    info.samplerate = sampleRate;
    info.channels = channels;
    // RIFF sizes stop at 4 GB (seven hours of CD audio): RF64 goes beyond, and a file that stays smaller is
    // written back as a RIFF WAV when it is closed.
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    m_sound = sf_open_fd(output.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (m_sound == nullptr)
        throw Failure(Status::OutputUnwritable,
                      aboutFile(output.path(), std::string("cannot write the WAV file: ") + sf_strerror(nullptr)));
    if (container == Container::Automatic)
        sf_command(m_sound, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
}

WavWriter::~WavWriter()
{
    if (m_sound != nullptr)
        sf_close(m_sound);
}

void WavWriter::write(const short *interleaved, std::int64_t frames)
{
    errno = 0;
    if (sf_writef_short(m_sound, interleaved, frames) != frames)
        m_output.fail(errno != 0 ? errno : EIO);
}

void WavWriter::finish()
{
    errno = 0;
    const int result = sf_close(m_sound);
    m_sound = nullptr;
    if (result != 0)
        m_output.fail(errno != 0 ? errno : EIO);
}
