#pragma once

#include <string>
#include <sys/stat.h>

// What an output records of the source it was made from, so that a later run can tell an output that is up to
// date from one made from another recording: "<size> <seconds>.<nanoseconds>" of the source as it was opened
// (its st_size and st_mtim), e.g. "5292044 1766011234.012345678".
std::string sourceRecord(const struct stat &source);

// The ID3v2 frame that carries the record: TXXX, ISO-8859-1, description "Corvalen source". It is small enough
// that its bytes are the same in ID3v2.3 and 2.4.
std::string sourceRecordFrame(const std::string &record);

// `tag` (a whole ID3v2 tag as an MP3 file holds it, or nothing) with the record as its first frame and an older
// record left out; a tag of its own when there is none. Tags of ID3v2.3 and 2.4 keep their frames byte for byte;
// what only served the old layout goes (unsynchronisation of a whole 2.3 tag is undone, an extended header, whose
// checksum the new frame would break, is dropped). An ID3v2.2 tag is carried over into 2.4.
std::string withSourceRecord(const std::string &tag, const std::string &record);
