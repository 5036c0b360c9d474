#pragma once

#include <cstdio>

struct Arguments;

// --print-tags: for each input, one line on `to` with one JSON object that tells what a conversion of it would
// write as tags (read as a conversion reads them, the tag switches winning field by field), or why it cannot be
// read. Reads no audio and opens only regular files. The exit status: 0 when every input was read, 1 when one was
// not, 2 when `to` cannot be written (the reader has gone: the rest is not read).
int printTags(const Arguments &arguments, std::FILE *to);
