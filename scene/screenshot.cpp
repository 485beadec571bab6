// F11 and F12: a rectangle of the back buffer (for F11 of the sphere map's
// own framebuffer where it has one) saved as a 24-bit BMP under the first
// free name screen000.bmp ... screen998.bmp.
#include "platform/win32.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "image/bmp_writer.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "scene/scene.h"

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

    char name[16];
    chooseScreenshotName(name);
    std::FILE* file = std::fopen(name, "wb");
    if (!file) {
        delete[] buffer;
        return;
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
