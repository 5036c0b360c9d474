#pragma once

#include <QString>

// What a file is, judged by its name, the same way wherever the program asks: the drop filter, the file
// list and the run.
namespace AudioFiles {

// An MP3 to decode: the name ends in ".mp3", in any letter case.
bool IsMp3(const QString &path);
// A WAV file: the name ends in ".wav", in any letter case.
bool IsWav(const QString &path);
// A file the encoder makes an MP3 of when every format is on: WAV, FLAC, AIFF, Ogg or Opus, by its
// extension in any letter case. Never an MP3.
bool IsEncodable(const QString &path);
// The file chooser's patterns of those: "*.wav *.flac *.aif *.aiff *.aifc *.ogg *.oga *.opus".
QString EncodablePatterns();

} // namespace AudioFiles
