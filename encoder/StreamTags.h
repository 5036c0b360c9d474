#pragma once

class InputFile;
class TagCollector;

// The Vorbis comments of a FLAC file or of an Ogg Vorbis, Opus or FLAC stream, read by TagLib; false for any
// other file. The FLAC picture blocks, or else the METADATA_BLOCK_PICTURE comments, go to the collector when it
// wants pictures.
bool readStreamTags(const InputFile &input, TagCollector &into);
