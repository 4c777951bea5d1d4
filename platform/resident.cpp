#include "platform/resident.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QFile>
#include <QList>

namespace lum {

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

struct Mapping {
    uintptr_t start = 0, end = 0;
    int prot = PROT_NONE;
    bool shared = false;
};

// The file mappings of this process on the device dev, from /proc/self/maps.
QList<Mapping> mappingsOn(dev_t dev)
{
    QList<Mapping> result;
    FILE *maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return result;
    char *line = nullptr;
    size_t capacity = 0;
    while (getline(&line, &capacity, maps) > 0) {
        unsigned long long start = 0, end = 0, inode = 0;
        char perms[8] = {};
        unsigned major = 0, minor = 0;
        if (std::sscanf(line, "%llx-%llx %7s %*s %x:%x %llu", &start, &end, perms, &major, &minor, &inode) != 6)
            continue;
        if (inode == 0 || makedev(major, minor) != dev)
            continue;
        Mapping m;
        m.start = start;
        m.end = end;
        m.prot = (perms[0] == 'r' ? PROT_READ : 0) | (perms[1] == 'w' ? PROT_WRITE : 0)
                 | (perms[2] == 'x' ? PROT_EXEC : 0);
        m.shared = perms[3] == 's';
        result.append(m);
    }
    std::free(line);
    std::fclose(maps);
    return result;
}

// Reads [from, from + length) of this process into to; false when any page cannot be read.
// Unlike a plain copy, a page whose file is gone gives an error here instead of a signal.
bool readOwnMemory(void *to, uintptr_t from, size_t length)
{
    iovec local{to, length};
    iovec remote{reinterpret_cast<void *>(from), length};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(length);
}

// A read-only mapping: an anonymous copy takes its place in one step.
bool replaceByCopy(const Mapping &m)
{
    const size_t length = m.end - m.start;
    void *copy = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED)
        return false;
    if (!readOwnMemory(copy, m.start, length) || mprotect(copy, length, m.prot) != 0) {
        munmap(copy, length);
        return false;
    }
    if (mremap(copy, length, length, MREMAP_MAYMOVE | MREMAP_FIXED, reinterpret_cast<void *>(m.start)) == MAP_FAILED) {
        munmap(copy, length);
        return false;
    }
    return true;
}

// A writable private mapping may change under other threads at any moment, so it is not
// copied: the kernel gives each page its private copy as a write would, without writing.
bool makePrivate(const Mapping &m)
{
    const size_t length = m.end - m.start;
    if (madvise(reinterpret_cast<void *>(m.start), length, MADV_POPULATE_WRITE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // Kernels before 5.14: read every page in safely first, then break the sharing with an
    // atomic add of nothing, which no concurrent write can lose.
    const long page = sysconf(_SC_PAGESIZE);
    char scratch[64];
    for (uintptr_t p = m.start; p < m.end; p += uintptr_t(page)) {
        if (!readOwnMemory(scratch, p, sizeof scratch))
            return false;
        __atomic_fetch_add(reinterpret_cast<unsigned char *>(p), 0, __ATOMIC_RELAXED);
    }
    return true;
}

} // namespace

ResidentResult makeResident(const QString &folder, const std::atomic_bool *stop)
{
    ResidentResult result;
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        result.complete = false;
        return result;
    }
    for (const Mapping &m : mappingsOn(st.st_dev)) {
        if (stop && stop->load()) {
            result.complete = false;
            break;
        }
        // Reserved gaps are never touched; a writable shared mapping would lose its link to
        // the file, and the programs have none.
        if (m.prot == PROT_NONE || (m.shared && (m.prot & PROT_WRITE)))
            continue;
        const bool ok = (m.prot & PROT_WRITE) ? makePrivate(m) : (m.prot & PROT_READ) && replaceByCopy(m);
        if (!ok) {
            result.complete = false;
            continue;
        }
        ++result.mappings;
        result.bytes += qint64(m.end - m.start);
    }
    return result;
}

void lowerThreadPriority()
{
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, tid, 19);
    // ioprio_set(IOPRIO_WHO_PROCESS, tid, IOPRIO_PRIO_VALUE(IOPRIO_CLASS_IDLE, 0))
    constexpr int kWhoProcess = 1, kClassIdle = 3, kClassShift = 13;
    syscall(SYS_ioprio_set, kWhoProcess, int(tid), kClassIdle << kClassShift);
}

qint64 residentSetBytes()
{
    FILE *status = std::fopen("/proc/self/status", "re");
    if (!status)
        return 0;
    qint64 bytes = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        long long kb = 0;
        if (std::sscanf(line, "VmRSS: %lld kB", &kb) == 1) {
            bytes = kb * 1024;
            break;
        }
    }
    std::fclose(status);
    return bytes;
}

} // namespace lum
