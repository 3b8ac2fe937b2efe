#pragma once

// Peak memory of one operation: how far the resident size rose above where it stood when the
// operation began, not the process's peak so far. The kernel's high-water mark is reset at the
// start (clear_refs), and freed heap is handed back first so earlier work does not hide growth.

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

class PeakMemory
{
public:
    void start()
    {
        malloc_trim(0);
        if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
            m_resettable = std::fputs("5", f) >= 0;
            m_resettable = (std::fclose(f) == 0) && m_resettable;
        }
        m_base = read("VmRSS:");
    }
    // Growth since start(), in MiB; where the mark cannot be reset, the process's peak less the
    // start is an upper bound.
    double growthMiB() const
    {
        const long peak = read("VmHWM:");
        return peak > m_base ? double(peak - m_base) / 1024.0 : 0.0;
    }
    bool exact() const { return m_resettable; }

private:
    // A field of /proc/self/status, in KiB.
    static long read(const char *key)
    {
        long value = 0;
        if (std::FILE *f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            const size_t n = std::strlen(key);
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, key, n) == 0) {
                    value = std::atol(line + n);
                    break;
                }
            std::fclose(f);
        }
        return value;
    }

    long m_base = 0;
    bool m_resettable = false;
};
