#include "SoundFile.h"

#include "UniqueFd.h"

#include <fcntl.h>

SoundFileHandle openSoundFile(int descriptor, int mode, SF_INFO *info)
{
    UniqueFd copy(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    if (!copy)
        return SoundFileHandle(sf_open_fd(-1, mode, info, SF_FALSE)); // fails, with libsndfile's text for why
    const int number = copy.get();
    SoundFileHandle sound(sf_open_fd(number, mode, info, SF_TRUE));
    if (sound || ::fcntl(number, F_GETFD) == -1) {
        copy.release(); // the SNDFILE has it, or libsndfile closed it already
    }
    return sound; // a libsndfile that kept the copy open after a failure: `copy` closes it
}
