#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/hooks.h"

PlatformPathKind Platform_PathKind(const char* path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0) return PlatformPathKind::Missing;
    if (S_ISREG(st.st_mode)) return PlatformPathKind::File;
    if (S_ISDIR(st.st_mode)) return PlatformPathKind::Directory;
    return PlatformPathKind::Other;
}

bool Platform_MakeDirectory(const char* path)
{
    if (mkdir(path, 0777) == 0) return true;
    // Another process may have made it between our check and the call.
    return errno == EEXIST && Platform_PathKind(path) == PlatformPathKind::Directory;
}

namespace {

// Opens the folder `name` below `parentFd` without following a link in its
// last component; a folder we may not list gets owner rwx once.
int OpenFolderNoFollow(int parentFd, const char* name)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(parentFd, name, flags);
    if (fd >= 0 || errno != EACCES) return fd;
    struct stat st;
    if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) return -1;
    if (fchmodat(parentFd, name, st.st_mode | S_IRWXU, 0) != 0) return -1;
    return openat(parentFd, name, flags);
}

// Empties the open folder `fd` (taking ownership of it) and closes it.
bool EmptyFolder(int fd)
{
    struct stat self;
    if (fstat(fd, &self) == 0 && (self.st_mode & S_IRWXU) != S_IRWXU) {
        fchmod(fd, self.st_mode | S_IRWXU);
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    bool ok = true;
    while (ok) {
        errno = 0;
        dirent* entry = readdir(dir);
        if (!entry) {
            ok = errno == 0;
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat st;
        if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
        } else if (S_ISDIR(st.st_mode)) {
            int child = OpenFolderNoFollow(fd, name);
            ok = child >= 0 && EmptyFolder(child) && unlinkat(fd, name, AT_REMOVEDIR) == 0;
        } else {
            ok = unlinkat(fd, name, 0) == 0;
        }
    }
    closedir(dir);
    return ok;
}

}  // namespace

bool Platform_RemoveTree(const char* path)
{
    int fd = OpenFolderNoFollow(AT_FDCWD, path);
    if (fd < 0) return false;
    if (!EmptyFolder(fd)) return false;
    return rmdir(path) == 0;
}

int Platform_Rename(const char* from, const char* to)
{
    return std::rename(from, to);
}

std::string Platform_CurrentDirectory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return std::string();
    return std::string(buffer);
}

char* Platform_ReadWholeFile(const char* path, size_t* size)
{
    if (size) *size = 0;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) >= 0x7FFFFFFFull) {
        close(fd);
        return nullptr;
    }
    size_t length = static_cast<size_t>(st.st_size);
    char* data = static_cast<char*>(PLATFORM_ALLOC(length + 1, true));
    if (!data) {
        close(fd);
        return nullptr;
    }
    size_t done = 0;
    while (done < length) {
        ssize_t got = read(fd, data + done, length - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the file shrank: keep what was there
        done += static_cast<size_t>(got);
    }
    close(fd);
    data[done] = 0;
    if (size) *size = done;
    return data;
}

namespace {

// The mapping's length: the data, its zero byte, whole pages.
size_t MappedSpan(size_t size)
{
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (size + 1 + page - 1) / page * page;
}

}  // namespace

char* Platform_MapWholeFile(const char* path, size_t* size)
{
    if (size) *size = 0;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<unsigned long long>(st.st_size) >= 0x7FFFFFFFull) {
        close(fd);
        return nullptr;
    }
    const auto length = static_cast<size_t>(st.st_size);
    const size_t span = MappedSpan(length);
    // Zero pages first, the file over their start: whatever the length, the
    // byte after the data lies in the file's last page (zero past its end) or
    // in a zero page.
    void* area = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    void* file = mmap(area, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0);
    close(fd);
    if (file == MAP_FAILED) {
        munmap(area, span);
        return nullptr;
    }
    if (size) *size = length;
    return static_cast<char*>(area);
}

void Platform_UnmapWholeFile(char* data, size_t size)
{
    if (data) munmap(data, MappedSpan(size));
}
