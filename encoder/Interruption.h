#pragma once

// SIGINT, SIGTERM and SIGHUP only raise a flag: the conversion stops at the next block and cleans up.
namespace Interruption {
void install();
bool requested();
int signalNumber();
void throwIfRequested(); // throws Failure(CodecError)
} // namespace Interruption
