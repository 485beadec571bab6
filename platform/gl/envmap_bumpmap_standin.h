// A stand-in for GL_ATI_envmap_bumpmap on drivers that lack it.
//
// Where the driver offers GL_ARB_fragment_program (and multitexturing) but not
// the ATI extension, the stand-in sits in front of a few table entries:
// - glGetString(GL_EXTENSIONS) lists "GL_ATI_envmap_bumpmap" after the
//   driver's names;
// - glTexBumpParameter{i,f}vATI and glGetTexBumpParameter{i,f}vATI keep the
//   rotation matrix and answer the matrix size (4) and the bump-capable units
//   (every unit it follows); other names record GL_INVALID_ENUM, which its
//   glGetError reports;
// - glActiveTextureARB, glEnable/glDisable of texture targets and glTexEnv*
//   are followed per unit; GL_COMBINE_RGB = GL_BUMP_ENVMAP_ATI and
//   GL_BUMP_TARGET_ATI are kept here and never reach the driver, and
//   glGetTexEnv* answers them;
// - glBegin, glCallLists and glDrawArrays: when an enabled unit carries a
//   bump map, the draw runs with a fragment program that reproduces the
//   enabled units' combiners with the dependent read
//   (platform/gl/standin_program_text.h); the first draw without a bump unit
//   switches it off again, so every other draw stays fixed function (clears,
//   copies and reads do not use it);
// - glBindTexture, glTexImage2D, glCopyTexImage2D, gluBuild2DMipmaps and
//   glDeleteTextures: the program depends on the format of some units'
//   textures, which the stand-in remembers per texture object
//   (platform/gl/standin_texture_formats.h), so that a draw asks the driver
//   nothing; a texture whose image came another way is asked for once.
// What it does not follow: state changes compiled into display lists (after
// a list that binds or specifies textures it reads the bindings again and
// asks for every format anew), texture environments and bindings restored by
// glPopAttrib, and textures changed by another context sharing them (the
// system uses none of these).
#pragma once

// Where the driver lists GL_ATI_envmap_bumpmap, does nothing. Where it does not
// but offers GL_ARB_fragment_program, puts the stand-in in front of the table
// entries it needs and adds the extension's name to the GL_EXTENSIONS string.
// Called by loadGLEntryPoints for every new context; forgets all state of the
// previous one.
void installEnvmapBumpmapStandIn();

// Forgets the state of the previous context (its objects went with it) and
// stays out of the table: for a new context that another layer draws on.
void releaseEnvmapBumpmapStandIn();

// True while the stand-in is in front of the table.
bool envmapBumpmapStandInActive();

// Counters for tests and benchmarks: fragment programs compiled (and of those
// rejected by the driver) since the last install, and draws that ran with one.
struct EnvmapBumpmapStandInStats {
    int programsBuilt = 0;
    int programsRejected = 0;
    int bumpDraws = 0;
};
const EnvmapBumpmapStandInStats& envmapBumpmapStandInStats();

// The driver's message for the last rejected program, "" when none.
const char* envmapBumpmapStandInLastProgramError();
