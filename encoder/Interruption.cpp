/*
 * Records a caught SIGINT, SIGTERM or SIGHUP in a flag that install() sets up, so that callers can
 * poll requested() or throwIfRequested() between blocks instead of stopping in the handler.
 */
#include "Interruption.h"

#include "Failure.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void onSignal(int number)
{
    // A later signal overwrites the number, so signalNumber() reports the most recent one.
    g_signal = number;
}
} // namespace

namespace Interruption {

void install()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocked write returns at once
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        sigaction(number, &action, nullptr);
}

bool requested()
{
    return g_signal != 0;
}

int signalNumber()
{
    return g_signal;
}

void throwIfRequested()
{
    if (g_signal != 0)
        throw Failure(Status::CodecError, "interrupted by a signal; nothing was written");
}

} // namespace Interruption
