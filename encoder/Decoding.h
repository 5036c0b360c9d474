#pragma once

#include <string>
#include <vector>

struct Arguments;
class Reporter;

// MP3 to a 16-bit PCM WAV (RF64 beyond 4 GB), streamed: its header is completed at the end. Throws Failure; on return
// the output is in place, and the lines returned are notes for standard error.
std::vector<std::string> decodeFile(const Arguments &arguments, Reporter &reporter);
