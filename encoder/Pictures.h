#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A picture that goes into the MP3's ID3v2 tag.
struct Picture
{
    std::string mime; // image/jpeg or image/png, told by the bytes
    std::string data;
    int type = 3;            // as ID3 and FLAC number them: 3 the front cover, 4 the back cover, ...
    std::string description; // UTF-8
};

// Covers are a few hundred kilobytes; beyond this a "picture" is a broken or hostile file.
constexpr std::size_t kMaxPicture = 16 << 20;
// An ID3v2 tag that holds such a picture and its texts.
constexpr std::size_t kMaxId3Tag = kMaxPicture + (1 << 20);

// "image/jpeg" or "image/png" from the first bytes, empty for anything else.
std::string pictureMime(std::string_view data);

// The bytes as a picture, or nothing with a note ("<path>: <where>: ...; skipped") when they are too large or
// neither JPEG nor PNG.
std::optional<Picture> checkedPicture(std::string data, const std::string &path, const std::string &where,
                                      std::vector<std::string> &notes);

// A picture file given on the command line as the front cover, or nothing with a note ("<path>: <where>: ...")
// when it is not a regular file, cannot be read, or is no JPEG or PNG of at most 16 MB. Opening it never waits
// (a FIFO) and never opens a device.
std::optional<Picture> readCoverFile(const std::string &path, const std::string &where,
                                     std::vector<std::string> &notes);
