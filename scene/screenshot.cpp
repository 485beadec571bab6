// F11 and F12: a rectangle of the back buffer (for F11 of the sphere map's
// own framebuffer where it has one) saved as a 24-bit BMP under the first
// free name screen000.bmp ... screen998.bmp: in the start folder, or where
// it cannot be written there, in the user's pictures folder. Nothing is
// overwritten, and a shot that is not saved is reported.
#include "platform/win32.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "image/bmp_writer.h"
#include "image/pictures_folder.h"
#include "image/screenshot_file.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "scene/scene.h"
#include "scene/scene_texts.h"
#include "state/settings.h"

namespace {

constexpr int SCREENSHOT_PATH_CAPACITY = 4096;
constexpr float SCREENSHOT_NOTE_SECONDS = 4.0f;

// One line on standard error for a folder that did not take the picture.
void sayNotTaken(const char* where, const char* folder, const ScreenshotResult& result, const char* path) {
    if (result.outcome == ScreenshotOutcome::AllNamesTaken)
        std::fprintf(stderr, "embm: screen000.bmp ... screen998.bmp all exist in the %s %s; none is overwritten\n",
                     where, folder);
    else
        std::fprintf(stderr, "embm: %s cannot be written in the %s %s (%s)\n", path[0] ? path : "screen000.bmp",
                     where, folder, std::strerror(result.error));
}

// The first pictures folder that takes the picture; each one that does not
// is said on standard error.
bool saveInPicturesFolder(int width, int height, const std::uint8_t* rows, char* path, std::size_t capacity) {
    char folder[SCREENSHOT_PATH_CAPACITY];
    for (int choice = 0; choice < PICTURES_FOLDER_CHOICES; ++choice) {
        if (!picturesFolder(choice, folder, sizeof folder)) continue;
        const ScreenshotResult result = saveScreenshotFile(folder, width, height, rows, path, capacity);
        if (result.outcome == ScreenshotOutcome::Saved) return true;
        sayNotTaken("folder", folder, result, path);
    }
    return false;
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

    char path[SCREENSHOT_PATH_CAPACITY];
    const ScreenshotResult result = saveScreenshotFile("", width, height, buffer, path, sizeof path);
    if (result.outcome != ScreenshotOutcome::Saved) {
        // The start folder did not take it (a system-wide install started
        // from /, a read-only medium, a full disk, every name taken): the
        // picture goes where the user keeps pictures, and the user is told.
        char start[SCREENSHOT_PATH_CAPACITY];
        if (GetCurrentDirectory(sizeof start, start) == 0 || start[0] == '\0') std::snprintf(start, sizeof start, ".");
        sayNotTaken("start folder", start, result, path);
        const bool saved = saveInPicturesFolder(width, height, buffer, path, sizeof path);
        const bool english = settings.english;
        if (saved) {
            std::fprintf(stderr, "embm: the screenshot is saved as %s\n", path);
            composeNote(screenshotNote, screenshotSavedText(english), path);
        } else {
            std::fprintf(stderr, "embm: no folder took the screenshot (start folder, pictures folder, home folder);"
                                 " the screenshot is not saved\n");
            const char* text = result.outcome == ScreenshotOutcome::AllNamesTaken ? screenshotNamesTakenText(english)
                                                                                  : screenshotNotSavedText(english);
            std::snprintf(screenshotNote, sizeof screenshotNote, "%s", text);
        }
        std::fflush(stderr);
        screenshotNoteSeconds = SCREENSHOT_NOTE_SECONDS;
    }
    delete[] buffer;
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
