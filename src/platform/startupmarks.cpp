/*
 * Gathers timed samples in one shared list and prints them as a single line of text. mark() reads
 * memory and CPU time first, then takes the mutex to stamp and append; summary() formats under the
 * same mutex. The enabled flag is read without it, so enable() has to come before other threads
 * call mark().
 */
#include "platform/startupmarks.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace startupmarks {
namespace {

struct Mark {
    // Only the pointer is kept, so the text must live until summary() has run, as a string literal
    // does.
    const char* name;
    double ms;
    long residentKiB;
    double cpuMs; // of the thread that marked: beside the wall time, it tells work from waiting
};

long residentKiB()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    // The second field counts pages: 5000 pages of 4 KiB give 20000 KiB. A failed parse gives 0.
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

struct Marks {
    bool enabled = false;
    QMutex guard;
    QElapsedTimer clock; // started by the first mark, which main() sets
    QList<Mark> list;
};

Marks& marks()
{
    static Marks m;
    return m;
}

} // namespace

void enable()
{
    marks().enabled = true;
}

void mark(const char* name)
{
    Marks& m = marks();
    if (!m.enabled)
        return;
    const long kib = residentKiB();
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    QMutexLocker lock(&m.guard);
    if (!m.clock.isValid())
        m.clock.start();
    // Stamped under the lock, so the times follow the list order.
    m.list.append({name, double(m.clock.nsecsElapsed()) / 1e6, kib, cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6});
}

QByteArray summary()
{
    Marks& m = marks();
    QMutexLocker lock(&m.guard);
    QByteArray out;
    for (const Mark& mk : m.list)
        out += QByteArray(mk.name) + '=' + QByteArray::number(mk.ms, 'f', 1) + "ms/" + QByteArray::number(mk.residentKiB / 1024) + "MiB/"
            + QByteArray::number(mk.cpuMs, 'f', 1) + "cpu ";
    return out.trimmed();
}

} // namespace startupmarks
