/*
 * Answers the sandbox's disk questions straight from POSIX calls, keeping no state between calls.
 * Canonicalising peels missing components off the end of a path until realpath accepts the rest,
 * then glues them back on. The calls that take a C string reject a null or empty path before
 * touching the disk.
 */
#include "platform/path_checks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool Platform_CanonicalPath(const std::string& absolutePath, std::string* canonical)
{
    if (absolutePath.empty() || absolutePath[0] != '/') return false;
    std::string head = absolutePath;
    while (head.size() > 1 && head.back() == '/') head.pop_back();
    std::string tail;  // components below head that do not exist
    // With only /data on disk, and it a link to /srv, "/data/new/a.txt" takes two rounds to reach
    // head "/data" and tail "new/a.txt", giving "/srv/new/a.txt".
    for (;;) {
        char resolved[PATH_MAX];
        if (realpath(head.c_str(), resolved)) {
            std::string out(resolved);
            if (!tail.empty()) {
                // Only the root resolves to a text that already ends in '/'.
                if (out.back() != '/') out += '/';
                out += tail;
            }
            *canonical = out;
            return true;
        }
        if (errno != ENOENT && errno != ENOTDIR) return false;
        // Something is there that realpath could not follow: a dangling link.
        struct stat st;
        if (lstat(head.c_str(), &st) == 0) return false;
        size_t slash = head.rfind('/');
        if (slash == std::string::npos) return false;
        std::string name = head.substr(slash + 1);
        tail = tail.empty() ? name : name + "/" + tail;
        head = slash == 0 ? std::string("/") : head.substr(0, slash);
    }
}

bool Platform_CanReadFile(const char* path)
{
    if (!path || !*path) return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Asks the open descriptor, not the path, so the answer is about the very file that was
    // opened.
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular;
}

bool Platform_WriteWholeFile(const char* path, const void* bytes, size_t count)
{
    if (!path || !*path) return false;
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* data = static_cast<const char*>(bytes);
    size_t done = 0;
    bool ok = true;
    while (done < count) {
        ssize_t put = write(fd, data + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            ok = false;
            break;
        }
        // A write may take fewer bytes than asked; the loop goes on from there.
        done += static_cast<size_t>(put);
    }
    // Some file systems report a failed write only at close.
    if (close(fd) != 0) ok = false;
    return ok;
}

bool Platform_DeleteFile(const char* path)
{
    if (!path || !*path) return false;
    struct stat st;
    // lstat looks at a link itself, so a link to a directory can still be removed.
    if (lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(path) == 0;
}

FILE* Platform_OpenFile(const char* path, const char* mode)
{
    if (!path || !*path || !mode) return nullptr;
    return std::fopen(path, mode);
}
