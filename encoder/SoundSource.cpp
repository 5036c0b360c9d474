#include "SoundSource.h"

#include <algorithm>
#include <vector>

// Only a source that says its samples fit 16 bits is read this way; the others give floats.
std::int64_t SoundSource::read(short *out, std::int64_t frames)
{
    std::vector<float> block(std::size_t(frames) * layout().size());
    const std::int64_t got = read(block.data(), frames);
    for (std::size_t i = 0; i < std::size_t(got) * layout().size(); ++i)
        out[i] = short(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f);
    return got;
}

const char *SoundSource::text(int) const
{
    return "";
}
