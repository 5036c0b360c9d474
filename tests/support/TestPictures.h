#pragma once

#include <QByteArray>

// Small pictures for cover tests: 1x1 and 2x1 grey PNG files, valid enough for flac and opusenc to read
// their sizes, and the start and end of a JPEG file (the encoder tells pictures by their first bytes).
namespace TestPictures {

inline QByteArray FrontPng()
{
    return QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108000000003a7e9b550000000a4944415478"
                               "9c636000000002000148afa4710000000049454e44ae426082");
}

inline QByteArray BackPng()
{
    return QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000002000000010800000000d14920560000000b4944415478"
                               "9c636060000000030001b8ad3a630000000049454e44ae426082");
}

inline QByteArray Jpeg()
{
    return QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffd9");
}

} // namespace TestPictures
