#pragma once

class InputFile;

// What the first Ogg page of a file holds, told by its first packet.
enum class OggCodec { None, Vorbis, Opus, Flac, Other };
OggCodec oggCodec(const InputFile &file);

// Whether the file's last whole Ogg page (its checksum right) ends a stream. A download broken off leaves a last
// page without the end-of-stream mark, or none that is whole.
bool oggEndsWhole(const InputFile &file);
