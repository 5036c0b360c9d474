#pragma once

#include <mpg123.h>

#include <optional>
#include <string>
#include <string_view>

class TagCollector;

// The texts of ID3 tags as libmpg123 parsed them (UTF-8): ID3v2 first, ID3v1 for what it lacks.
void collectId3(const mpg123_id3v1 *v1, const mpg123_id3v2 *v2, TagCollector &into);

// An ID3v2 tag kept in a chunk of a WAV or AIFF file, parsed by libmpg123; false when it holds no tag. With
// `picture`, the front cover's bytes (else the first picture's) go there.
bool collectId3Bytes(std::string_view bytes, TagCollector &into, std::optional<std::string> *picture = nullptr);
