#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

// The most resident memory this process has had, in KiB (VmHWM); 0 where the system does
// not tell. Header-only, so the bare-window floor program reads it the same way.
inline long peakResidentKiB()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::atol(line + 6);
            break;
        }
    }
    std::fclose(f);
    return kib;
}

// Page faults this process has taken so far, all threads: each is kernel time spent before
// memory can be used, so the start-up benchmark reports them beside the peak.
inline long pageFaultsSoFar()
{
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt + usage.ru_majflt : 0;
}
