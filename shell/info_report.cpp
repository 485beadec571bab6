/*
 * Prints what the program finds on this machine: driver, limits, data folder and settings.
 * runInfoReport finds the data folder, loads the settings, opens a hidden window with an OpenGL
 * context, builds the whole text and closes everything before printing. The order matters: the
 * window takes its size and color depth from the settings, and the driver is asked while the
 * context is current. The handles live in shellState, where closeHiddenContext finds them after
 * success or failure.
 */
#include "shell/info_report.h"

#include <cstdarg>
#include <cstdio>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "platform/gl/gl_context_kind.h"
#include "platform/gl/gl_path_reason.h"
#include "platform/win32.h"
#include "shell/data_folder_search.h"
#include "shell/window.h"
#include "state/data_folder.h"
#include "state/regular_file.h"
#include "state/render_settings.h"
#include "state/settings.h"
#include "state/shell_state.h"

#ifndef EMBM_VERSION
#define EMBM_VERSION "unknown"
#endif

namespace {

// Declared apart from its definition because GCC takes the attribute only on a declaration. It has
// the arguments checked against the format; 2 and 3 are the positions of the format and of the
// first argument after it.
void add(std::string& out, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

void add(std::string& out, const char* format, ...) {
    // One call adds at most 8191 characters; vsnprintf cuts the rest.
    char line[8192];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    out += line;
}

const char* driverString(GLenum name) {
    // The driver's own answers, not the shader layer's.
    using GetString = const GLubyte*(EMBM_GLAPI*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(glDriverEntry("glGetString"));
    // A missing entry point and a null answer both end as "(not answered)", so %s is not given a
    // null pointer.
    const GLubyte* text = getString ? getString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "(not answered)";
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

void addContext(std::string& out) {
    const GLContextFacts& facts = glPathInUse().facts;
    add(out, "OpenGL vendor:   %s\n", driverString(GL_VENDOR));
    add(out, "OpenGL renderer: %s\n", driverString(GL_RENDERER));
    add(out, "OpenGL version:  %s\n", driverString(GL_VERSION));
    add(out, "profile:         %s (%s %d.%d)\n", glContextKindName(facts.kind),
        facts.kind == GLContextKind::Es ? "OpenGL ES" : "OpenGL", facts.major, facts.minor);
    // The number is 100 times the major version plus the minor: 330 prints as 3.30 and 300 as
    // 3.00, hence the two digits.
    if (facts.glsl > 0)
        add(out, "GLSL version:    %d.%02d\n", facts.glsl / 100, facts.glsl % 100);
    else
        add(out, "GLSL version:    none\n");
    const GLPathDescription path = describeCurrentGLPath();
    add(out, "draws with:      %s\n", path.path);
    add(out, "  because:       %s\n", path.why);
}

// As the program sees them: through the table, the layer in front.
void addCapabilities(std::string& out) {
    add(out, "limits:          texture %d, cube map %d, texture units %d, anisotropy %d\n", glCaps.maxTextureSize,
        glCaps.maxCubeMapSize, glCaps.textureUnits, glCaps.maxAnisotropy);
    add(out, "needed (as seen): GL_ARB_multitexture %s, 3 texture units %s, GL_ARB_texture_env_combine %s, "
             "GL_ATI_envmap_bumpmap %s\n",
        yesNo(glCaps.hasMultitexture), yesNo(glCaps.textureUnits >= 3), yesNo(glCaps.hasTextureEnvCombine),
        yesNo(glCaps.hasEnvmapBumpmap));
    add(out, "optional:        cube map %s, BGRA %s, edge clamp %s, generated mipmaps %s, compression %s, "
             "framebuffer objects %s\n",
        yesNo(glCaps.hasCubeMap), yesNo(glCaps.hasBGRA), yesNo(glCaps.hasEdgeClamp), yesNo(glCaps.hasGenerateMipmap),
        yesNo(glCaps.hasTextureCompression), yesNo(glCaps.framebufferObject));
}

void addDataAndSettings(std::string& out) {
    // A failed search leaves the last folder tried in dataFolder, so its text cannot tell whether
    // data was found.
    if (dataFolderFound()) {
        add(out, "data folder:     %sdata\n", dataFolder);
    } else {
        add(out, "data folder:     none found; searched");
        // Each folder already ends with its separator, so "data" is joined directly. With no
        // folder tried, the line ends after "searched".
        for (int i = 0; i < searchedDataFolderCount(); ++i)
            add(out, "%s %sdata", i ? "," : "", searchedDataFolder(i));
        add(out, "\n");
    }
    const DataPath path(SETTINGS_PATH);
    // Opened only to learn whether it is there; the path is printed in either case.
    std::FILE* file = openRegularFile(path.c_str());
    if (file) std::fclose(file);
    add(out, "settings:        %s%s\n", path.c_str(), file ? "" : " (not there: the defaults)");
    int sphereMapSize = 0;
    int textureFilter = 0;
    loadRenderSettings(path.c_str(), sphereMapSize, textureFilter);
    add(out, "  width %d, height %d, colorbit %d, fullscreen %s, language %s, renderableTexture %d, "
             "filterForCubeMap %d\n",
        settings.width, settings.height, settings.colorBits, settings.fullscreen ? "yes" : "no",
        settings.english ? "English" : "Slovak", sphereMapSize, textureFilter);
}

// The window and context of the opening, without the window ever shown;
// null when a step fails, which is then named.
const char* makeHiddenContext() {
    // A failing step leaves the handles made so far in shellState, so the caller must run
    // closeHiddenContext after a failure too.
    if (!registerWindowClass()) return "the window class could not be registered";
    RECT rect{0, 0, settings.width, settings.height};
    // Widens the rectangle by the frame so that the client area gets the size in the settings. The
    // left and top edges can become negative, hence the differences passed as width and height
    // below.
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    shellState.windowHandle = CreateWindowEx(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, WINDOW_CLASS_NAME, "embm --info",
                                             WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                             rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                             shellState.instanceHandle, nullptr);
    if (!shellState.windowHandle) return "no window could be made (is there a display?)";
    shellState.deviceContext = GetDC(shellState.windowHandle);
    if (!shellState.deviceContext) return "the window has no device context";
    const PIXELFORMATDESCRIPTOR descriptor = programPixelFormat(settings.colorBits);
    const int format = ChoosePixelFormat(shellState.deviceContext, &descriptor);
    // The pixel format must be set before wglCreateContext, which makes a context for the format
    // the device context has.
    if (!format || !SetPixelFormat(shellState.deviceContext, format, &descriptor))
        return "no pixel format for the colorbit setting";
    shellState.renderingContext = wglCreateContext(shellState.deviceContext);
    if (!shellState.renderingContext) return "the driver made no OpenGL context";
    if (!wglMakeCurrent(shellState.deviceContext, shellState.renderingContext))
        return "the OpenGL context could not be made current";
    return nullptr;
}

// Undoes makeHiddenContext in reverse, also when it stopped halfway. The rendering context is made
// not current before it is deleted, the device context goes back while its window still exists,
// and the class comes last because Windows refuses to unregister it while a window of it remains.
void closeHiddenContext() {
    if (shellState.renderingContext) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(shellState.renderingContext);
        shellState.renderingContext = nullptr;
    }
    if (shellState.deviceContext) ReleaseDC(shellState.windowHandle, shellState.deviceContext);
    shellState.deviceContext = nullptr;
    if (shellState.windowHandle) DestroyWindow(shellState.windowHandle);
    shellState.windowHandle = nullptr;
    UnregisterClass(WINDOW_CLASS_NAME, shellState.instanceHandle);
}

}  // namespace

// Needs a current context, with discoverGLCapabilities already run; runInfoReport sees to both.
std::string infoReportText() {
    std::string out;
    add(out, "embm %s\n", EMBM_VERSION);
    addContext(out);
    addCapabilities(out);
    addDataAndSettings(out);
    return out;
}

int runInfoReport() {
    findDataFolder();
    loadSettings();
    // Each reason is a string literal, so it can still be printed after the cleanup.
    if (const char* failed = makeHiddenContext()) {
        closeHiddenContext();
        std::fprintf(stderr, "embm --info: no OpenGL context could be made: %s.\n", failed);
        return 1;
    }
    discoverGLCapabilities();
    // The string holds its own copy of the driver's answers, so it can be printed once the context
    // is gone.
    const std::string report = infoReportText();
    closeHiddenContext();
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    return 0;
}
