#pragma once

#include "LibraryHandles.h"

// libsndfile on a duplicate of `descriptor`, which the SNDFILE owns and closes. libsndfile 1.2 closes the
// descriptor it was given when an open fails, even when told to leave it open: with the caller's own
// descriptor, the caller's later close would then hit a number that may belong to another file by then.
SoundFileHandle openSoundFile(int descriptor, int mode, SF_INFO *info);
