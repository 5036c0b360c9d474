#pragma once

#include "UniqueFd.h"

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Writes the result to a temporary file beside the output (unnamed where the file system allows, else hidden)
// and moves it into place on commit(): a failed or interrupted conversion leaves no partial file and an
// existing output as it was. An output that is the input itself (same device and inode, whatever the path) is
// refused before anything is created, and so is a name that could not be created in its folder.
// A pipe or character device given as output (such as /dev/null) is written directly: nothing there to keep.
class OutputFile
{
public:
    OutputFile(const std::string &path, const struct stat &input);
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

    // The temporary file's name in the output's folder: short and of fixed length, so that it fits wherever
    // the output's own name fits.
    static std::string temporaryName();

private:
    void openFolder(const std::string &folder);
    void checkCreatable();
    void createTemporary(const struct stat *existing);
    void nameUnnamedFile();

    std::string m_path;
    std::string m_name;      // of the file that is replaced: the output, or where its link points
    std::string m_temporary; // the temporary file's name: none while it is unnamed, none once renamed
    UniqueFd m_folder;       // the folder of m_name; every name is taken relative to it
    UniqueFd m_file;
    bool m_direct = false;
    bool m_replacing = false;
};
