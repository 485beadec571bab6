// Scene set-up and release on real Mesa: the capability checks and their
// messages, missing files, the sphere-map size, the state kept across F1, and
// the perspective.
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "camera/camera.h"
#include "font/font.h"
#include "platform/double/win32_double.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "platform/gl/gl_recorder.h"
#include "platform/win32.h"
#include "image/bmp_writer.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "state/data_folder.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "state/own_pictures.h"
#include "state/settings.h"
#include "state/shell_state.h"
#include "tests/scene/gl_trace.h"
#include "tests/scene/recording.h"
#include "tests/scene/scene_fixture.h"

namespace {

const char* const MISSING_FILE_CAPTION = "Nen\xE1jden\xFD s\xFA" "bor";

class SceneSetUp : public SceneTest {};

// Builds a Scene while the recorder answers the extension string and the
// number of texture units.
void buildWithDriver(const std::string& extensions, int units, Scene*& scene) {
    glrecorder::start();
    glrecorder::overrideString(GL_EXTENSIONS, extensions);
    glrecorder::overrideInteger(GL_MAX_TEXTURE_UNITS_ARB, {units});
    scene = new Scene;
    glrecorder::stop();
    glrecorder::clear();
    glrecorder::clearOverrides();
}

}  // namespace

// Each missing requirement is reported alone, in the order multitexture,
// three units, combine, bump mapping, in the chosen language; nothing is
// loaded afterwards.
TEST_F(SceneSetUp, MissingCapabilityGivesItsMessageAndStops) {
    struct Case {
        const char* extensions;
        int units;
        const char* english;
        const char* slovak;
    } cases[] = {
        {"GL_ARB_texture_env_combine GL_ATI_envmap_bumpmap", 4, "GL_ARB_multitexture unsupported !",
         "GL_ARB_multitexture nepodporovany !"},
        {"GL_ARB_multitexture", 2, "Require 3 texture units!", "Pozadovane su 3 jednotky pre multitexturing!"},
        {"GL_ATI_envmap_bumpmap GL_ARB_multitexture", 4, "GL_ARB_texture_env_combine unsupported !",
         "GL_ARB_texture_env_combine nepodporovany !"},
        {"GL_ARB_multitexture GL_ARB_texture_env_combine GL_ARB_texture_env_combine_x", 8,
         "GL_ATI_envmap_bumpmap unsupported !", "GL_ATI_envmap_bumpmap nepodporovany !"},
    };
    HWND owner = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x4711));
    for (const Case& c : cases) {
        for (bool english : {true, false}) {
            SCOPED_TRACE(std::string(c.extensions) + (english ? " (English)" : " (Slovak)"));
            resetProgramState();
            settings.english = english;
            shellState.windowHandle = owner;
            buildWithDriver(c.extensions, c.units, scene);
            EXPECT_TRUE(loadFailed);
            std::vector<win32double::Call> boxes = win32double::callsNamed("MessageBox");
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, english ? c.english : c.slovak);
            EXPECT_EQ(boxes[0].caption, "ERROR");
            EXPECT_EQ(boxes[0].args, (std::vector<std::int64_t>{0x4711, MB_OK}));
            // Its plain line first, in the same language, points to --info.
            std::vector<win32double::Call> lines = win32double::callsNamed("PlainLine");
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].text.find(english ? c.english : c.slovak), std::string::npos) << lines[0].text;
            EXPECT_NE(lines[0].text.find(english ? "this OpenGL driver lacks" : "tento ovladac OpenGL nema"),
                      std::string::npos) << lines[0].text;
            EXPECT_NE(lines[0].text.find("embm --info"), std::string::npos) << lines[0].text;
            EXPECT_EQ(scene->font, nullptr);
            EXPECT_EQ(scene->camera, nullptr);
            EXPECT_EQ(scene->baseTexture.textureId, 0u);
            EXPECT_TRUE(win32double::callsNamed("SwapBuffers").empty()) << "no splash";
            destroyScene();
        }
    }
}

TEST_F(SceneSetUp, EntryPointThatCannotBeFetchedStopsWithoutAMessage) {
    win32double::setProcAddress("glGetTexBumpParameterivATI", nullptr);
    buildScene();
    EXPECT_TRUE(loadFailed);
    EXPECT_TRUE(win32double::callsNamed("MessageBox").empty());
    EXPECT_EQ(scene->font, nullptr);
}

// Every missing texture file gets its own message, in load order; the other
// loads and the camera still happen, the fixed GL state does not.
TEST_F(SceneSetUp, MissingTextureFilesAreReportedInLoadOrder) {
    ScratchDirectory dir({"base.jpg", "bump.jpg"});
    std::vector<GLCall> calls = recordCalls([&] { buildScene(); });
    EXPECT_TRUE(loadFailed);
    std::vector<win32double::Call> boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "data/base.jpg");
    EXPECT_EQ(boxes[1].text, "data/bump.jpg");
    for (const auto& box : boxes) EXPECT_EQ(box.caption, MISSING_FILE_CAPTION);
    // Each box has its own plain line, naming its file.
    std::vector<win32double::Call> lines = win32double::callsNamed("PlainLine");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("data/base.jpg: the file is missing"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[1].text.find("data/bump.jpg: the file is missing"), std::string::npos) << lines[1].text;
    EXPECT_NE(scene->camera, nullptr);
    EXPECT_NE(scene->skyboxFaces[5].textureId, 0u) << "the later loads still ran";
    EXPECT_NE(scene->cubeMapTexture.textureId, 0u);
    EXPECT_EQ(findCall(calls, "glShadeModel"), calls.size()) << "no fixed GL state after a failed load";
    destroyScene();
}

TEST_F(SceneSetUp, MissingFontStopsBeforeTheSplash) {
    ScratchDirectory dir({"font.bmp"});
    buildScene();
    EXPECT_TRUE(loadFailed);
    std::vector<win32double::Call> boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "data/font.bmp");
    EXPECT_NE(scene->font, nullptr) << "the font object stays for release";
    EXPECT_EQ(scene->camera, nullptr);
    EXPECT_EQ(scene->sphereMapTexture.textureId, 0u);
    EXPECT_TRUE(win32double::callsNamed("SwapBuffers").empty());
    destroyScene();
}

// Started from a folder without data/, the Scene reads the settings and
// every picture from the data folder the shell found, at set-up and at an M
// press, and names a missing file there by its full path.
TEST_F(SceneSetUp, FilesComeFromTheFoundDataFolder) {
    ScratchDirectory data({"base.jpg"});
    data.writeFile("data/init.txt", "renderableTexture = 64\n");
    char pattern[] = "/tmp/embm-elsewhere-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    ASSERT_EQ(chdir(pattern), 0);
    std::snprintf(dataFolder, sizeof dataFolder, "%s/", data.path().c_str());

    buildScene();
    std::vector<win32double::Call> boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, data.path() + "/data/base.jpg");
    EXPECT_EQ(scene->sphereMapSize, 64) << "the settings of the data folder";
    EXPECT_NE(scene->font, nullptr);
    EXPECT_NE(scene->bumpTexture.textureId, 0u);
    EXPECT_NE(scene->skyboxFaces[5].textureId, 0u);
    EXPECT_NE(scene->cubeMapTexture.textureId, 0u);

    ASSERT_EQ(unlink((data.path() + "/data/bump.jpg").c_str()), 0);
    press(KEY_M);
    frame();
    boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, data.path() + "/data/bump.jpg");
    destroyScene();
    rmdir(pattern);
}

// loadFailed belongs to one set-up: a failure of an earlier Scene (a bump
// file missing at an M press, since restored) does not end the next one.
TEST_F(SceneSetUp, EachSetUpStartsWithLoadFailedClear) {
    loadFailed = true;
    buildScene();
    EXPECT_FALSE(loadFailed);
    EXPECT_NE(scene->camera, nullptr);
}

TEST_F(SceneSetUp, ReleaseIsSafeTwiceAndGivesBackEveryTexture) {
    buildScene();
    ASSERT_FALSE(loadFailed);
    std::vector<GLuint> names = {scene->baseTexture.textureId, scene->bumpTexture.textureId,
                                 scene->sphereMapTexture.textureId, scene->cubeMapTexture.textureId};
    for (const Texture& face : scene->skyboxFaces) names.push_back(face.textureId);
    scene->release();
    EXPECT_EQ(scene->font, nullptr);
    EXPECT_EQ(scene->camera, nullptr);
    for (GLuint name : names) EXPECT_FALSE(glIsTexture(name)) << "texture " << name;
    scene->release();
    EXPECT_EQ(win32double::cursorDisplayCount(), 0) << "the camera gave the cursor back";
}

// Copied from the lower-left square of the window, the sphere map must fit
// both the driver's texture limit and the window; drawn through its own
// framebuffer, the driver's limit and a side of at most 1024. A side that
// does not fit becomes the largest power of two that does.
TEST_F(SceneSetUp, SphereMapSizeIsFittedToTheDriverAndTheWindow) {
    struct Case {
        int configured;
        int maxTextureSize;  // 0: the driver's own
        bool framebufferObjects;
        int expected;
    } cases[] = {
        {128, 0, false, 128}, {256, 0, false, 256}, {600, 0, false, 600}, {601, 0, false, 512},
        {1024, 0, false, 512}, {300, 256, false, 256}, {-8, 0, false, 128},
        {256, 0, true, 256},   {601, 0, true, 601},   {1024, 0, true, 1024}, {300, 256, true, 256},
        {-8, 0, true, 128},    {1025, 0, true, 1024}, {8192, 0, true, 1024}, {2048, 512, true, 512},
    };
    const bool found = glCaps.framebufferObject;
    ASSERT_TRUE(found) << "Mesa has framebuffer objects";
    for (const Case& c : cases) {
        SCOPED_TRACE("renderableTexture " + std::to_string(c.configured) +
                     (c.framebufferObjects ? " with framebuffer objects" : " with copies"));
        resetProgramState();
        glCaps.framebufferObject = c.framebufferObjects;
        ScratchDirectory dir({"init.txt"});
        dir.writeFile("data/init.txt", "renderableTexture = " + std::to_string(c.configured) + "\n");
        glrecorder::start();
        if (c.maxTextureSize) glrecorder::overrideInteger(GL_MAX_TEXTURE_SIZE, {c.maxTextureSize});
        buildScene();
        glrecorder::stop();
        glrecorder::clearOverrides();
        std::vector<GLCall> calls = recordCalls([&] { frame(); });
        ASSERT_FALSE(loadFailed);
        EXPECT_EQ(scene->sphereMapSize, c.expected);
        int w = 0, h = 0;
        textureRGB(scene->sphereMapTexture.textureId, w, h);
        EXPECT_EQ(w, c.expected);
        EXPECT_EQ(h, c.expected);
        EXPECT_EQ(scene->sphereMapTexture.framebuffer != 0, c.framebufferObjects);
        // The pass covers the whole map, in the window or in its framebuffer.
        size_t viewport = findCall(calls, "glViewport");
        ASSERT_LT(viewport, calls.size());
        EXPECT_EQ(calls[viewport].args, (std::vector<double>{0, 0, double(c.expected), double(c.expected)}));
        size_t copy = findCall(calls, "glCopyTexSubImage2D");
        if (c.framebufferObjects) {
            EXPECT_EQ(copy, calls.size());
        } else {
            ASSERT_LT(copy, calls.size());
            EXPECT_EQ(calls[copy].args[6], c.expected);
            EXPECT_EQ(calls[copy].args[7], c.expected);
        }
        destroyScene();
        glCaps.framebufferObject = found;
    }
}

// After F1 the new Scene continues with the kept display state: the bump
// texture has the kept bumpiness and the camera the kept camera and mouse
// modes.
TEST_F(SceneSetUp, NewSceneAgreesWithTheKeptDisplayState) {
    displayState.bumpiness = 1.0f;
    buildScene();
    for (int i = 0; i < 3; ++i) {
        press(KEY_M);
        frame();
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> afterPresses = textureRGB(scene->bumpTexture.textureId, w, h);
    press(KEY_C);
    frame();
    press(KEY_V);
    frame();
    press(KEY_V);
    frame();
    ASSERT_EQ(displayState.cameraMode, 1);
    ASSERT_FALSE(displayState.mouseModeQ3);
    destroyScene();

    buildScene();  // what F1 does, with the display state kept
    ASSERT_FALSE(loadFailed);
    EXPECT_EQ(textureRGB(scene->bumpTexture.textureId, w, h), afterPresses);
    EXPECT_FALSE(scene->camera->orbit);
    EXPECT_FALSE(scene->camera->mouseCaptured);
    EXPECT_TRUE(scene->camera->mode3ds);
    EXPECT_EQ(scene->camera->bindings[MoveForward][1], 255);
    EXPECT_EQ(scene->camera->bindings[Closer][1], 255);
    EXPECT_GE(win32double::cursorDisplayCount(), 0) << "the cursor is visible in 3ds mode";
    press(KEY_C);
    frame();
    EXPECT_TRUE(displayState.mouseModeQ3);
    EXPECT_TRUE(scene->camera->mouseCaptured);
    EXPECT_EQ(scene->camera->bindings[MoveForward][1], 1) << "left button moves forward without the orbit bit";
}

// A height of 0 (a minimized window) keeps 0 but sets a viewport of height
// 1; in a window the set-up takes the client size, in full screen the
// configured one.
TEST_F(SceneSetUp, ResizeAndTheSizeTakenAtSetUp) {
    buildScene();
    struct Case {
        int width, height, viewportHeight;
    } cases[] = {{640, 480, 480}, {640, 0, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        scene->resize(c.width, c.height);
        EXPECT_EQ(scene->viewportWidth, c.width);
        EXPECT_EQ(scene->viewportHeight, c.height);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.viewportHeight);
    }
    EXPECT_EQ((std::make_pair(scene->viewportWidth, scene->viewportHeight)), std::make_pair(1, 1));
    destroyScene();

    buildScene();
    EXPECT_EQ(scene->viewportWidth, 800) << "full screen: the configured size";
    EXPECT_EQ(scene->viewportHeight, 600);
    destroyScene();

    settings.fullscreen = false;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpszClassName = "OpenGL";
    RegisterClassExA(&windowClass);
    shellState.windowHandle = CreateWindowExA(0, "OpenGL", "test", WS_POPUP, 0, 0, 640, 400, nullptr, nullptr,
                                              nullptr, nullptr);
    ASSERT_NE(shellState.windowHandle, nullptr);
    buildScene();
    EXPECT_EQ(scene->viewportWidth, 640) << "in a window: the client size";
    EXPECT_EQ(scene->viewportHeight, 400);
}

// The fixed state the set-up leaves, read back from the driver: the
// perspective against gluPerspective's definition (45 degrees, 0.1 to the far
// plane of 100), the enables, the light and the material. Lighting and face
// culling stay off, so the meshes are drawn unlit from both sides.
TEST_F(SceneSetUp, FixedStateAndPerspectiveAfterSetUp) {
    buildScene();
    ASSERT_FALSE(loadFailed);

    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const double focal = 1.0 / std::tan(22.5 * 3.14159265358979 / 180.0);
    const double nearPlane = 0.1, farPlane = 100.0, aspect = 800.0 / 600.0;
    EXPECT_NEAR(projection[0], focal / aspect, 1e-5);
    EXPECT_NEAR(projection[5], focal, 1e-5);
    EXPECT_NEAR(projection[10], (farPlane + nearPlane) / (nearPlane - farPlane), 1e-5);
    EXPECT_NEAR(projection[11], -1.0, 1e-6);
    EXPECT_NEAR(projection[14], 2.0 * farPlane * nearPlane / (nearPlane - farPlane), 1e-5);
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    GLfloat modelview[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0f : 0.0f) << "modelview element " << i;

    struct Switch {
        GLenum capability;
        bool enabled;
    } switches[] = {{GL_TEXTURE_2D, true}, {GL_DEPTH_TEST, true}, {GL_LIGHT0, true},
                    {GL_LIGHTING, false},  {GL_CULL_FACE, false}, {GL_BLEND, false}};
    for (const Switch& s : switches)
        EXPECT_EQ(glIsEnabled(s.capability) == GL_TRUE, s.enabled) << "capability 0x" << std::hex << s.capability;

    struct IntegerState {
        GLenum name;
        GLint value;
    } integers[] = {{GL_SHADE_MODEL, GL_SMOOTH},
                    {GL_DEPTH_FUNC, GL_LEQUAL},
                    {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST},
                    {GL_CULL_FACE_MODE, GL_BACK}};
    for (const IntegerState& s : integers) {
        GLint value = 0;
        glGetIntegerv(s.name, &value);
        EXPECT_EQ(value, s.value) << "state 0x" << std::hex << s.name;
    }

    struct VectorState {
        const char* what;
        GLfloat got[4];
        GLfloat want[4];
    } vectors[] = {{"clear colour", {}, {0, 0, 0, 0}},
                   {"light model ambient", {}, {0.2f, 0.2f, 0.2f, 1}},
                   {"light 0 diffuse", {}, {0.8f, 0.8f, 0.8f, 1}},
                   {"light 0 position (eye space, given under the identity)", {}, {0, 0, 1, 0}},
                   {"front ambient", {}, {1, 1, 1, 1}},
                   {"front diffuse", {}, {1, 1, 1, 1}},
                   {"current colour", {}, {1, 1, 1, 1}}};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, vectors[0].got);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, vectors[1].got);
    using GetParameterFn = void (*)(GLenum, GLenum, GLfloat*);
    auto getLight = reinterpret_cast<GetParameterFn>(OffscreenGL::procAddress("glGetLightfv"));
    auto getMaterial = reinterpret_cast<GetParameterFn>(OffscreenGL::procAddress("glGetMaterialfv"));
    ASSERT_NE(getLight, nullptr);
    ASSERT_NE(getMaterial, nullptr);
    getLight(GL_LIGHT0, GL_DIFFUSE, vectors[2].got);
    getLight(GL_LIGHT0, GL_POSITION, vectors[3].got);
    getMaterial(GL_FRONT, GL_AMBIENT, vectors[4].got);
    getMaterial(GL_FRONT, GL_DIFFUSE, vectors[5].got);
    glGetFloatv(GL_CURRENT_COLOR, vectors[6].got);
    for (const VectorState& v : vectors)
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v.got[i], v.want[i], 1e-6) << v.what << " component " << i;

    GLfloat clearDepth = 0.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f);
}

// A person's own pictures take the place of data/base.jpg and data/bump.jpg
// at set-up and at an M press, whatever their format; the data folder's
// files stay as they were.
TEST_F(SceneSetUp, OwnPicturesTakeThePlaceOfTheDataFolders) {
    ScratchDirectory dir;
    const long baseSize = dir.fileSize("data/base.jpg");
    std::uint8_t pixels[4 * 2 * 3];
    for (std::size_t i = 0; i < sizeof pixels; ++i) pixels[i] = static_cast<std::uint8_t>(17 + i * 7);
    Image image;
    image.bytesPerPixel = 3;
    image.width = 4;
    image.height = 2;
    image.pixels = pixels;
    const std::string earth = dir.path() + "/mine.bmp";
    writeBmp(image, earth.c_str());
    const std::string height = dir.path() + "/height.tga";
    const unsigned char tga[18 + 12] = {0,  0,  2,   0,  0,  0,   0,   0,   0,  0,  0,   0,  2,  0,  2,
                                        0,  24, 0,   10, 10, 10,  200, 200, 200, 30, 30,  30, 90, 90, 90};
    dir.writeFile("height.tga", std::string(reinterpret_cast<const char*>(tga), sizeof tga));
    ASSERT_TRUE(setOwnPicture(OwnPicture::EarthTexture, earth.c_str()));
    ASSERT_TRUE(setOwnPicture(OwnPicture::HeightMap, height.c_str()));

    buildScene();
    EXPECT_FALSE(loadFailed);
    for (const auto& box : win32double::callsNamed("MessageBox")) ADD_FAILURE() << "box: " << box.text;
    int w = 0, h = 0;
    EXPECT_EQ(textureRGB(scene->baseTexture.textureId, w, h),
              std::vector<std::uint8_t>(pixels, pixels + sizeof pixels));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);

    // The height map is read again at M: from the person's file.
    ASSERT_EQ(unlink(height.c_str()), 0);
    press(KEY_M);
    frame();
    const std::vector<win32double::Call> boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, height);
    destroyScene();
    EXPECT_EQ(dir.fileSize("data/base.jpg"), baseSize);
    setOwnPicture(OwnPicture::EarthTexture, nullptr);
    setOwnPicture(OwnPicture::HeightMap, nullptr);
}
