#pragma once

// A program started from a disc or a stick has to survive the medium being taken out. Its
// code, its libraries and their data are mapped from files on that medium and read only when
// first touched; once the medium is gone, touching a page that was never read ends the
// process (SIGBUS). makeResident moves all of that into the process's own memory.

#include <atomic>

#include <QString>

namespace lum {

struct ResidentResult {
    int mappings = 0;      // mappings now held in the process's own memory
    qint64 bytes = 0;      // their size
    bool complete = true;  // false when a mapping could not be read (the medium went first) or stop was set
};

// Copies every file mapping of this process whose file lies on the file system that holds
// folder into private anonymous memory with the same contents and protection. Safe while
// other threads run and execute that very code: a read-only mapping is replaced in one step by
// its copy (mremap), a writable one is made private page by page by the kernel. Nothing ever
// faults on an unreadable page here; such a mapping is left as it was. stop, when given, is
// checked between mappings. Slow on a slow medium: call it on a worker at low priority.
ResidentResult makeResident(const QString &folder, const std::atomic_bool *stop = nullptr);

// Lowers the calling thread's processor and disc priority to the idle level, so that work
// on it never delays what the user waits for.
void lowerThreadPriority();

// The resident set of the process in bytes (VmRSS), 0 when unknown.
qint64 residentSetBytes();

} // namespace lum
