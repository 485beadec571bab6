// A stand-in for GL_ATI_envmap_bumpmap on drivers that lack it.
#pragma once

// Where the driver lists GL_ATI_envmap_bumpmap, does nothing. Where it does not
// but offers GL_ARB_fragment_program, puts the stand-in in front of the table
// entries it needs and adds the extension's name to the GL_EXTENSIONS string.
// Called by loadGLEntryPoints for every new context.
void installEnvmapBumpmapStandIn();

// True while the stand-in is in front of the table.
bool envmapBumpmapStandInActive();
