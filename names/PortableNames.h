#pragma once

#include <QString>
#include <QStringView>

// What makes a name below the output folder one that the file system takes: the rule every name follows, and
// the portable rule for names that must work on every drive (FAT, exFAT, NTFS, and copies that go there).
namespace OutputNames {

// The longest name (one path component) in UTF-8 bytes that Linux and the drives' own limit of 255 UTF-16
// units both take.
inline constexpr qsizetype MaxNameBytes = 255;

enum class NameKind {
    Folder,
    File, // its extension (after its last "." that does not begin it) is kept when it is cut
};

// The name as the file system takes it: "/" and NUL become "_", a lone surrogate becomes U+FFFD, and the name
// is cut to MaxNameBytes. With portable, it also follows PortableName. The result may be empty or "." or "..":
// what takes its place is the caller's choice.
QString FileSystemName(const QString &name, NameKind kind, bool portable);

// The portable rule: the characters \ / : * ? " < > | and control characters become "_", trailing dots and
// blanks are removed, a name reserved on Windows (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, also COM and LPT
// with a superscript 1, 2 or 3) gets a "_" after that word, also with an extension and in any letter case,
// and the name is cut to MaxNameBytes at a character boundary (a file keeping its extension).
QString PortableName(const QString &name, NameKind kind);

// True for a name that Windows takes as a device, whatever follows its first "." ("con.mp3", "LPT1 .txt").
bool IsReservedOnWindows(QStringView name);

// The name cut to at most maxBytes of UTF-8 at a character boundary; a file keeps its extension unless the
// extension alone would take more than half of it.
QString CutToBytes(const QString &name, NameKind kind, qsizetype maxBytes = MaxNameBytes);

// A path below the output folder ("a/b/song.mp3") with each component made portable, the last as a file. A
// component that comes out empty, "." or ".." becomes "_"; empty components of the path are left out.
QString PortablePath(const QString &relativePath);

// What two names that differ only in letter case have in common: the text with Unicode's simple case
// folding applied to each character, as FAT, exFAT and NTFS compare names. "Song.MP3" and "song.mp3" give the
// same key; "Straße" and "STRASSE" do not, as on those drives.
QString CaseFoldKey(QStringView text);

} // namespace OutputNames
