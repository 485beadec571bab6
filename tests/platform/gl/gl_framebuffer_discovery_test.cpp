// Which drivers get the framebuffer-object path: decided by the version and
// extension strings (resolvers answer any name), with the EXT entry points
// taken where only GL_EXT_framebuffer_object exists; and what real Mesa has.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "tests/support/offscreen_gl.h"

namespace {

// What the driver under test answers. These are globals because fakeGetString goes into the table
// as a plain function pointer and can carry no state of its own.
const char* fakeVersion = "";
const char* fakeExtensions = "";
// Names asked for since the last clear(), whether or not they resolved.
std::set<std::string> resolved;
std::string unresolvable;

// Any name other than GL_VERSION gets the extension string.
const GLubyte* EMBM_GLAPI fakeGetString(GLenum name) {
    return reinterpret_cast<const GLubyte*>(name == GL_VERSION ? fakeVersion : fakeExtensions);
}

// Only the addresses matter: they stand for entry points and are compared, not called. They repeat
// after 64 lookups.
int tokens[64];
int tokenCount = 0;

// Hands out a distinct address per name, or null for the one name given.
void* fakeResolve(const char* name) {
    // Recorded before the null return, so a name that fails to resolve still counts as asked for.
    // The row without glGenerateMipmapEXT needs this: it expects the EXT names tried and the path
    // refused.
    resolved.insert(name);
    if (unresolvable == name) return nullptr;
    return &tokens[tokenCount++ % 64];
}

struct Driver {
    const char* version;
    const char* extensions;
    // The one name fakeResolve answers with null; an empty string matches no name asked for.
    const char* missingEntry;
    bool framebufferObject;
    // Whether the EXT names are looked up, which does not by itself mean the path can be used.
    bool extNames;
};

class InventedDriverFramebuffers : public ::testing::TestWithParam<Driver> {};

}  // namespace

TEST_P(InventedDriverFramebuffers, FlagsAndEntryNames) {
    const Driver& d = GetParam();
    // The table is global, so it is put back at the end; the checks in between are EXPECTs, which
    // do not leave the test early.
    GLTable saved = glDriver;
    glDriver = GLTable{};
    glDriver.glGetString = fakeGetString;
    // The core names, as the loader resolved them before.
    auto take = [](auto& entry, const char* name) {
        // The cast takes the function type from the entry itself, so one lambda serves entries of
        // different signatures.
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(fakeResolve(name));
    };
    fakeVersion = d.version;
    fakeExtensions = d.extensions;
    unresolvable = d.missingEntry;
    resolved.clear();
    take(glDriver.glGenFramebuffers, "glGenFramebuffers");
    take(glDriver.glDeleteFramebuffers, "glDeleteFramebuffers");
    take(glDriver.glBindFramebuffer, "glBindFramebuffer");
    take(glDriver.glFramebufferTexture2D, "glFramebufferTexture2D");
    take(glDriver.glCheckFramebufferStatus, "glCheckFramebufferStatus");
    take(glDriver.glGenRenderbuffers, "glGenRenderbuffers");
    take(glDriver.glDeleteRenderbuffers, "glDeleteRenderbuffers");
    take(glDriver.glBindRenderbuffer, "glBindRenderbuffer");
    take(glDriver.glRenderbufferStorage, "glRenderbufferStorage");
    take(glDriver.glFramebufferRenderbuffer, "glFramebufferRenderbuffer");
    take(glDriver.glGenerateMipmap, "glGenerateMipmap");
    const void* coreGenerateMipmap = reinterpret_cast<const void*>(glDriver.glGenerateMipmap);
    // Forgets the core lookups above, so the counts below see only what discoverFramebufferObjects
    // asks for.
    resolved.clear();

    discoverFramebufferObjects(fakeResolve);

    EXPECT_EQ(glCaps.framebufferObject, d.framebufferObject);
    if (d.framebufferObject) {
        EXPECT_NE(glDriver.glGenerateMipmap, nullptr);
    }
    EXPECT_EQ(resolved.count("glGenerateMipmapEXT") == 1, d.extNames);
    EXPECT_EQ(resolved.count("glBindFramebufferEXT") == 1, d.extNames);
    // Where the core names serve, the entry resolved earlier must be left as it was.
    if (!d.extNames) {
        EXPECT_EQ(reinterpret_cast<const void*>(glDriver.glGenerateMipmap), coreGenerateMipmap);
    }
    glDriver = saved;
    // This flag is not part of the saved table, so it is reset by itself.
    glCaps.framebufferObject = false;
}

// Version 3.0 is enough without any extension; 2.1 needs one of the two. The 1.5 row has names
// with a character too many, which a plain substring search would accept.
INSTANTIATE_TEST_SUITE_P(
    Drivers, InventedDriverFramebuffers,
    ::testing::Values(Driver{"4.5 (Compatibility Profile) Mesa", "GL_ARB_multitexture", "", true, false},
                      Driver{"3.0", "", "", true, false},
                      Driver{"2.1", "GL_ARB_multitexture GL_ARB_framebuffer_object", "", true, false},
                      Driver{"2.1", "GL_EXT_framebuffer_object GL_ARB_multitexture", "", true, true},
                      Driver{"2.1", "GL_EXT_framebuffer_object", "glGenerateMipmapEXT", false, true},
                      Driver{"1.5", "GL_EXT_framebuffer_objectX GL_ARB_framebuffer_object_", "", false, false},
                      Driver{"1.4", "", "", false, false}));

TEST(RealMesaFramebuffers, FramebufferObjectsAndMipmapGeneration) {
    OffscreenGL gl(16, 16);
    REQUIRE_GL(gl);
    EXPECT_TRUE(glCaps.framebufferObject);
    EXPECT_NE(glDriver.glGenerateMipmap, nullptr);
}
