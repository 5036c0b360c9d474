#pragma once

struct Arguments;
class Reporter;

// MP3 to a 16-bit PCM WAV. Throws Failure; on return the output is in place.
void decodeFile(const Arguments &arguments, Reporter &reporter);
