#pragma once

#include <string>
#include <vector>

struct Arguments;
class Reporter;

// WAV (or any audio libsndfile reads) to MP3. Throws Failure; on return the output is in place, and the lines
// returned are notes for standard error about what was converted with a change.
std::vector<std::string> encodeFile(const Arguments &arguments, Reporter &reporter);
