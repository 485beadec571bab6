#include "image/screenshot_file.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>

#include "image/bmp_writer.h"

namespace {

constexpr int LAST_SCREENSHOT_NUMBER = 998;

// A descriptor for a new file at path, or -1 with errno (EEXIST when any
// directory entry, a dangling symlink included, already has the name).
int createExclusively(const char* path) {
#ifdef _WIN32
    return _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    int flags = O_WRONLY | O_CREAT | O_EXCL;
#ifdef O_NOFOLLOW
    flags |= O_NOFOLLOW;
#endif
#ifdef O_CLOEXEC
    flags |= O_CLOEXEC;
#endif
    return open(path, flags, 0666);
#endif
}

std::FILE* streamFor(int descriptor) {
#ifdef _WIN32
    return _fdopen(descriptor, "wb");
#else
    return fdopen(descriptor, "wb");
#endif
}

void closeDescriptor(int descriptor) {
#ifdef _WIN32
    _close(descriptor);
#else
    close(descriptor);
#endif
}

// errno after a failed stream call; EIO where the library left none.
int failure() { return errno != 0 ? errno : EIO; }

// Headers and rows into file, then the close: 0, or the errno of the first
// step that failed. The file is closed either way.
int writeAndClose(std::FILE* file, int width, int height, const std::uint8_t* rows) {
    const std::size_t size = static_cast<std::size_t>(bmpRowStride(width)) * static_cast<std::size_t>(height);
    errno = 0;
    int error = 0;
    if (!writeBmpHeaders(file, width, height)) error = failure();
    if (error == 0 && std::fwrite(rows, 1, size, file) != size) error = failure();
    errno = 0;
    if (std::fclose(file) != 0 && error == 0) error = failure();
    return error;
}

}  // namespace

ScreenshotResult saveScreenshotFile(const char* folder, int width, int height, const std::uint8_t* rows,
                                    char* path, std::size_t capacity) {
    for (int number = 0; number <= LAST_SCREENSHOT_NUMBER; ++number) {
        const int written = std::snprintf(path, capacity, "%sscreen%03d.bmp", folder, number);
        if (written <= 0 || static_cast<std::size_t>(written) >= capacity) {
            if (capacity > 0) path[0] = '\0';
            return {ScreenshotOutcome::Failed, ENAMETOOLONG};
        }
        const int descriptor = createExclusively(path);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            return {ScreenshotOutcome::Failed, errno};
        }
        std::FILE* file = streamFor(descriptor);
        if (!file) {
            const int error = failure();
            closeDescriptor(descriptor);
            std::remove(path);
            return {ScreenshotOutcome::Failed, error};
        }
        const int error = writeAndClose(file, width, height, rows);
        if (error != 0) {
            // The name is ours: a partial picture is not left behind.
            std::remove(path);
            return {ScreenshotOutcome::Failed, error};
        }
        return {ScreenshotOutcome::Saved, 0};
    }
    return {ScreenshotOutcome::AllNamesTaken, 0};
}
