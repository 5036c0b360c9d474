#pragma once

// The run flags that the batch run, the progress reactions, Cancel and the window's unload share. Only the
// user-interface thread touches them.
struct RunFlags
{
    // Set just before each launch; cleared by the encoder's end or failure report, a failed launch, and
    // the unload. While it is set, Start does nothing.
    bool EncoderBusy = false;
    // Set by the first Cancel; cleared by a run at its start and when it obeys the request.
    bool CancelRequested = false;
    // Set by a confirmed second Cancel; cleared only at the start of a run.
    bool AbortRequested = false;
};
