#include "SoundFile.h"

#include "UniqueFd.h"

#include <fcntl.h>

SNDFILE *openSoundFile(int descriptor, int mode, SF_INFO *info)
{
    UniqueFd copy(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    if (!copy)
        return sf_open_fd(-1, mode, info, SF_FALSE); // fails, with libsndfile's own text for the cause
    const int number = copy.get();
    SNDFILE *sound = sf_open_fd(number, mode, info, SF_TRUE);
    if (sound != nullptr || ::fcntl(number, F_GETFD) == -1) {
        copy.release(); // the SNDFILE has it, or libsndfile closed it already
    }
    return sound; // a libsndfile that kept the copy open after a failure: `copy` closes it
}
