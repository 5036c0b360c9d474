#pragma once

#include <stdexcept>
#include <string>

// Exit status of mp3enc; the window reads the same number as the failure status of its report.
enum class Status : int {
    Ok = 0,
    InputUnreadable = 1,
    OutputUnwritable = 2,
    OutputIsInput = 3,
    BadSwitch = 4,
    CodecError = 5,
};

// A conversion that cannot go on: the text is the one line for standard error, naming the file and the cause.
class Failure : public std::runtime_error
{
public:
    Failure(Status status, const std::string &message) : std::runtime_error(message), m_status(status) {}

    Status status() const { return m_status; }

private:
    Status m_status;
};

// "<path>: <cause>", the shape of every message about a file.
inline std::string aboutFile(const std::string &path, const std::string &cause)
{
    return path + ": " + cause;
}
