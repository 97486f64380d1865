// Preloaded into the program under test (LD_PRELOAD): holds the process at
// one file operation, so that a test can kill it, or act meanwhile, at that
// very point. QB_HOLD_AT names the points, "open:SUFFIX" or "rename:SUFFIX"
// (the path opened, by open() or fopen(), or the new name of a rename, ends
// with SUFFIX), several of them split by '|'. When the
// thread that gets there is held, the file $QB_HOLD_DIR/held appears (with
// the process id and the path); the operation goes on once the test creates
// $QB_HOLD_DIR/release. The first such operation only is held.
// With QB_NO_HARD_LINKS set, hard links fail as on a disk without them.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <atomic>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

std::atomic<int> held{0};

// Whether "OP:SUFFIX", one of the points of QB_HOLD_AT (split at '|'), names this operation.
bool matches(const char *op, const char *path)
{
    const char *points = getenv("QB_HOLD_AT");
    if (!points || !path)
        return false;
    const size_t opLength = strlen(op);
    const size_t pathLength = strlen(path);
    for (const char *point = points; *point;) {
        const char *end = strchr(point, '|');
        const size_t length = end ? size_t(end - point) : strlen(point);
        if (length > opLength + 1 && strncmp(point, op, opLength) == 0 && point[opLength] == ':') {
            const char *suffix = point + opLength + 1;
            const size_t suffixLength = length - opLength - 1;
            if (pathLength >= suffixLength && strncmp(path + pathLength - suffixLength, suffix, suffixLength) == 0)
                return true;
        }
        if (!end)
            break;
        point = end + 1;
    }
    return false;
}

void holdAt(const char *op, const char *path)
{
    const char *dir = getenv("QB_HOLD_DIR");
    if (!dir || !matches(op, path) || held.exchange(1))
        return;
    char name[4096];
    snprintf(name, sizeof name, "%s/held.tmp", dir);
    const int fd = int(syscall(SYS_openat, AT_FDCWD, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd >= 0) {
        char line[4200];
        const int n = snprintf(line, sizeof line, "%d %s\n", int(getpid()), path);
        [[maybe_unused]] const ssize_t written = write(fd, line, size_t(n));
        close(fd);
        char final[4096];
        snprintf(final, sizeof final, "%s/held", dir);
        syscall(SYS_renameat, AT_FDCWD, name, AT_FDCWD, final);
    }
    snprintf(name, sizeof name, "%s/release", dir);
    struct stat info {};
    const timespec tick = {0, 10 * 1000 * 1000};
    while (syscall(SYS_newfstatat, AT_FDCWD, name, &info, 0) != 0)
        nanosleep(&tick, nullptr);
}

void *next(const char *name) { return dlsym(RTLD_NEXT, name); }

mode_t modeOf(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    holdAt("open", path);
    return ((int (*)(const char *, int, ...))next("open"))(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    holdAt("open", path);
    return ((int (*)(const char *, int, ...))next("open64"))(path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    holdAt("open", path);
    return ((int (*)(int, const char *, int, ...))next("openat"))(dir, path, flags, mode);
}

int openat64(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    holdAt("open", path);
    return ((int (*)(int, const char *, int, ...))next("openat64"))(dir, path, flags, mode);
}

// The C library opens what fopen() names without going through open().
FILE *fopen(const char *path, const char *mode)
{
    holdAt("open", path);
    return ((FILE * (*)(const char *, const char *)) next("fopen"))(path, mode);
}

FILE *fopen64(const char *path, const char *mode)
{
    holdAt("open", path);
    return ((FILE * (*)(const char *, const char *)) next("fopen64"))(path, mode);
}

int rename(const char *from, const char *to)
{
    holdAt("rename", to);
    return ((int (*)(const char *, const char *))next("rename"))(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    holdAt("rename", to);
    return ((int (*)(int, const char *, int, const char *))next("renameat"))(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    holdAt("rename", to);
    return ((int (*)(int, const char *, int, const char *, unsigned int))next("renameat2"))(fromDir, from, toDir, to,
                                                                                            flags);
}

int link(const char *from, const char *to)
{
    if (getenv("QB_NO_HARD_LINKS")) {
        errno = EPERM;
        return -1;
    }
    return ((int (*)(const char *, const char *))next("link"))(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    if (getenv("QB_NO_HARD_LINKS")) {
        errno = EPERM;
        return -1;
    }
    return ((int (*)(int, const char *, int, const char *, int))next("linkat"))(fromDir, from, toDir, to, flags);
}

} // extern "C"
