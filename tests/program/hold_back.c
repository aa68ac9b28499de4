/* Holds a program back for a moment at one step, as a slow disk or a busy
 * machine would, so that a test can let another program overtake it there.
 * Loaded with LD_PRELOAD; the environment says where:
 *
 *   HOLD_BACK_FLOCK  the first flock() on a file whose path ends with this waits
 *   HOLD_BACK_READ   the first open64() that makes nothing (a read) of a file
 *                    whose path ends with this waits, before it opens
 *   HOLD_BACK_MS     how long the wait is, in milliseconds
 *   HOLD_BACK_MARK   a file made when the wait begins: the test knows then
 *                    that the program is held
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

static int ends_with(const char* text, const char* suffix) {
    const size_t t = strlen(text);
    const size_t s = strlen(suffix);
    return s > 0 && t >= s && strcmp(text + t - s, suffix) == 0;
}

/* Waits once for each kind of step, the first time a path matches. */
static void hold_at(const char* variable, const char* path, int* done) {
    const char* suffix = getenv(variable);
    if (!suffix || !path || *done || !ends_with(path, suffix))
        return;
    if (__atomic_exchange_n(done, 1, __ATOMIC_SEQ_CST))
        return;
    const char* mark = getenv("HOLD_BACK_MARK");
    if (mark) {
        FILE* made = fopen(mark, "w");
        if (made)
            fclose(made);
    }
    const char* ms = getenv("HOLD_BACK_MS");
    const long wait = ms ? atol(ms) : 0;
    struct timespec left = {wait / 1000, (wait % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0) {
    }
}

static int flock_held;
static int read_held;

int flock(int fd, int operation) {
    static int (*real)(int, int);
    if (!real)
        real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    if (!flock_held && getenv("HOLD_BACK_FLOCK")) {
        char link[64];
        char path[PATH_MAX];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = readlink(link, path, sizeof path - 1);
        if (length > 0) {
            path[length] = '\0';
            hold_at("HOLD_BACK_FLOCK", path, &flock_held);
        }
    }
    return real(fd, operation);
}

/* An open, through the real call of its name; a plain open (a read) waits first
 * when asked. The toolkit, which reads the lock, opens its files through open64. */
static int held_open(const char* name, const char* path, int flags, va_list more) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE))
        mode = va_arg(more, mode_t);
    else
        hold_at("HOLD_BACK_READ", path, &read_held);
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, name);
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list more;
    va_start(more, flags);
    const int fd = held_open("open64", path, flags, more);
    va_end(more);
    return fd;
}
