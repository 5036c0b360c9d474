#pragma once

// The processors this process may run on: its CPU affinity (as set by taskset, a container or a job
// scheduler), not every processor of the machine; at least 1.
int UsableProcessorCount();
