#include "Processors.h"

#include <QThread>

#include <cerrno>
#include <sched.h>

int UsableProcessorCount()
{
    // The set is sized for the machine: a fixed cpu_set_t covers only 1024 processors.
    for (int size = 1024; size <= 1 << 20; size *= 2) {
        cpu_set_t *set = CPU_ALLOC(size);
        if (!set)
            break;
        const size_t bytes = CPU_ALLOC_SIZE(size);
        const int result = ::sched_getaffinity(0, bytes, set);
        const int count = result == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (result == 0)
            return count > 0 ? count : 1;
        if (errno != EINVAL)
            break;
    }
    return qMax(QThread::idealThreadCount(), 1);
}
