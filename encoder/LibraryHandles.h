#pragma once

#include <lame/lame.h>
#include <mpg123.h>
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
