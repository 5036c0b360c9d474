#pragma once

#include "UniqueFd.h"

#include <string>
#include <sys/stat.h>

// The input, opened only when it is a regular file: a FIFO, a folder or a device is refused at once.
class InputFile
{
public:
    explicit InputFile(const std::string &path);
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    const std::string &path() const { return m_path; }
    int descriptor() const { return m_descriptor.get(); }
    const struct stat &info() const { return m_info; }
    long long size() const { return static_cast<long long>(m_info.st_size); }

private:
    std::string m_path;
    UniqueFd m_descriptor;
    struct stat m_info = {};
};
