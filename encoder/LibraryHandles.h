#pragma once

#include <FLAC/stream_decoder.h>
#include <lame/lame.h>
#include <mpg123.h>
#include <opusfile.h>
#include <sndfile.h>

#include <memory>

// Owners of the C libraries' handles: an exception or an early return frees them like any other value.

struct LameCloser
{
    void operator()(lame_t lame) const { lame_close(lame); }
};
using LameHandle = std::unique_ptr<lame_global_flags, LameCloser>;

struct Mpg123Closer
{
    void operator()(mpg123_handle *handle) const
    {
        mpg123_close(handle); // harmless on a handle that was never opened
        mpg123_delete(handle);
    }
};
using Mpg123Handle = std::unique_ptr<mpg123_handle, Mpg123Closer>;

struct SoundFileCloser
{
    void operator()(SNDFILE *sound) const { sf_close(sound); }
};
using SoundFileHandle = std::unique_ptr<SNDFILE, SoundFileCloser>;

struct FlacDecoderCloser
{
    void operator()(FLAC__StreamDecoder *decoder) const { FLAC__stream_decoder_delete(decoder); }
};
using FlacDecoderHandle = std::unique_ptr<FLAC__StreamDecoder, FlacDecoderCloser>;

struct OpusFileCloser
{
    void operator()(OggOpusFile *file) const { op_free(file); }
};
using OpusFileHandle = std::unique_ptr<OggOpusFile, OpusFileCloser>;
