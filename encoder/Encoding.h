#pragma once

struct Arguments;
class Reporter;

// WAV (or any audio libsndfile reads) to MP3. Throws Failure; on return the output is in place.
void encodeFile(const Arguments &arguments, Reporter &reporter);
