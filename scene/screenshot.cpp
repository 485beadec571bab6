// F11 and F12: a rectangle of the back buffer (for F11 of the sphere map's
// own framebuffer where it has one) saved as a 24-bit BMP under the first
// free name screen000.bmp ... screen998.bmp: in the start folder, or where
// that cannot be written, in the user's pictures folder.
#include "platform/win32.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "image/bmp_writer.h"
#include "image/pictures_folder.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "scene/scene.h"
#include "scene/scene_texts.h"
#include "state/settings.h"

namespace {

constexpr int SCREENSHOT_PATH_CAPACITY = 4096;
constexpr float SCREENSHOT_NOTE_SECONDS = 4.0f;

// The first free name in the first pictures folder that takes a file.
std::FILE* openInPicturesFolder(char* path, std::size_t capacity) {
    char folder[SCREENSHOT_PATH_CAPACITY];
    for (int choice = 0; choice < PICTURES_FOLDER_CHOICES; ++choice) {
        if (!picturesFolder(choice, folder, sizeof folder)) continue;
        if (!chooseScreenshotPath(folder, path, capacity)) continue;
        if (std::FILE* file = std::fopen(path, "wb")) return file;
    }
    return nullptr;
}

// "text" + the end of path that fits into one row of the screen.
void composeNote(char* note, const char* text, const char* path) {
    const std::size_t room = SCREENSHOT_NOTE_SIZE - 1 - std::strlen(text);
    const std::size_t length = std::strlen(path);
    const std::size_t textLength = std::strlen(text);
    std::memcpy(note, text, textLength);
    char* tail = note + textLength;
    if (length > room) {
        std::memcpy(tail, "...", 3);
        tail += 3;
        path += length - (room - 3);
    }
    std::memcpy(tail, path, std::strlen(path) + 1);
}

}  // namespace

void Scene::saveScreenshot(int x, int y, int width, int height) {
    // A BMP records its sizes in 32 bits; anything that cannot be described
    // there (or is empty) is not attempted.
    if (width <= 0 || height <= 0 || width > 0x7FFFFFF0 / 3) return;
    const std::size_t stride = static_cast<std::size_t>(bmpRowStride(width));
    const std::size_t size = stride * static_cast<std::size_t>(height);
    if (size > 0xFFFFFFFFu - 54u) return;
    std::uint8_t* buffer = new (std::nothrow) std::uint8_t[size]();
    if (!buffer) return;

    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, glCaps.hasBGRA ? GL_BGR_EXT : GL_RGB, GL_UNSIGNED_BYTE, buffer);

    char path[SCREENSHOT_PATH_CAPACITY];
    chooseScreenshotName(path);
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        // The start folder takes no file (a system-wide install started from
        // /, a read-only medium): the picture goes where the user keeps
        // pictures, and the user is told where.
        const int reason = errno;
        char name[16];
        std::memcpy(name, path, sizeof name);
        name[sizeof name - 1] = '\0';
        char start[SCREENSHOT_PATH_CAPACITY];
        if (GetCurrentDirectory(sizeof start, start) == 0 || start[0] == '\0') std::snprintf(start, sizeof start, ".");
        file = openInPicturesFolder(path, sizeof path);
        const bool english = settings.english;
        if (file) {
            std::fprintf(stderr, "embm: %s cannot be written in the start folder %s (%s); saved as %s\n", name,
                         start, std::strerror(reason), path);
            composeNote(screenshotNote, screenshotSavedText(english), path);
        } else {
            std::fprintf(stderr,
                         "embm: %s cannot be written in the start folder %s (%s), nor in the pictures folder or"
                         " the home folder; the screenshot is not saved\n",
                         name, start, std::strerror(reason));
            std::snprintf(screenshotNote, sizeof screenshotNote, "%s", screenshotNotSavedText(english));
        }
        std::fflush(stderr);
        screenshotNoteSeconds = SCREENSHOT_NOTE_SECONDS;
        if (!file) {
            delete[] buffer;
            return;
        }
    }
    writeBmpHeaders(file, width, height);
    if (!glCaps.hasBGRA) {
        for (int row = 0; row < height; ++row) {
            std::uint8_t* pixel = buffer + stride * static_cast<std::size_t>(row);
            for (int column = 0; column < width; ++column, pixel += 3) {
                std::uint8_t red = pixel[0];
                pixel[0] = pixel[2];
                pixel[2] = red;
            }
        }
    }
    std::fwrite(buffer, 1, size, file);
    delete[] buffer;
    std::fclose(file);
}

void Scene::saveSphereMapScreenshot() {
    const GLuint framebuffer = sphereMapTexture.framebuffer;
    GLint previous = 0;
    if (framebuffer) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    saveScreenshot(0, 0, sphereMapSize, sphereMapSize);
    if (framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}
