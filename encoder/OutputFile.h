#pragma once

#include "UniqueFd.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

// Writes the result to a temporary file beside the output (unnamed where the file system allows, else hidden)
// and moves it into place on commit(): a failed or interrupted conversion leaves no partial file and an
// existing output as it was. An output that is the input itself (same device and inode, whatever the path) is
// refused before anything is created, and so is a name that could not be created in its folder.
// An existing output that is not a regular file is refused before anything opens it: opening a pipe waits for
// a reader that may never come, and a device may do anything. Only /dev/null is written directly.
// An output that did not exist at the start is never replaced: when another program (a second encoder with
// the same output) made it meanwhile, that file is kept and this result is dropped.
class OutputFile
{
public:
    // What the result is. An existing file whose name says it is a source of the other kind (b.wav when
    // encoding, b.mp3 when decoding) is no older result but another recording, and is never replaced.
    enum class Content { Any, Mp3, Wav };

    OutputFile(const std::string &path, const struct stat &input, Content content = Content::Any);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    int descriptor() const { return m_file.get(); }
    const std::string &path() const { return m_path; }
    bool seekable() const { return !m_direct; }

    void write(const unsigned char *data, std::size_t size);
    void writeAt(off_t offset, const unsigned char *data, std::size_t size);
    void commit();

    // Throws the failure for an error number met while writing.
    [[noreturn]] void fail(int error) const;

    // The temporary file's name in the output's folder: short and of bounded length, so that it fits wherever
    // the output's own name fits. It names this machine and process, so that a later run can tell a file left
    // by a killed encoder from one that is still being written.
    static std::string temporaryName();
    // A temporary file of an encoder of this machine whose process is gone: nobody will finish or remove it.
    static bool isStaleTemporary(std::string_view name);
    // Moves `from` to `to` within one folder unless `to` exists; false with errno set (EEXIST when it exists).
    static bool renameWithoutReplacing(int folder, const char *from, const char *to);

private:
    void openFolder(const std::string &folder);
    void checkCreatable();
    void createTemporary(const struct stat *existing);
    void sweepStaleTemporaries() const;
    void nameUnnamedFile();
    [[noreturn]] void failAppeared() const;

    std::string m_path;
    std::string m_name;      // of the file that is replaced: the output, or where its link points
    std::string m_temporary; // the temporary file's name: none while it is unnamed, none once renamed
    UniqueFd m_folder;       // the folder of m_name; every name is taken relative to it
    UniqueFd m_file;
    bool m_direct = false;
    bool m_replacing = false;
    bool m_existed = false; // anything under the output name at the start, even a dangling link
};
