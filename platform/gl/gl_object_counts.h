// Counts of the GL objects alive, for long runs that look for leaks: textures,
// display lists, fragment programs, framebuffers and renderbuffers made and
// not yet deleted. Off unless the environment variable EMBM_GL_OBJECT_COUNTS
// names a file; then the table's entries that make and delete objects are
// wrapped (in glDriver, so the stand-in's own calls count too), and one line
//   contexts=N textures=N lists=N programs=N framebuffers=N renderbuffers=N
//   left_textures=N left_lists=N ... (one line in the file)
// is appended to the file at each SIGUSR1 (where the system has signals) and
// at exit. The plain counts are those of the current context; left_ sums what
// earlier contexts still held when the next one replaced them (their driver
// freed it with them). Off, nothing is wrapped; on, no call allocates.
#pragma once

// Called by the loader with glDriver filled from a new context, before the
// table is copied from it: wraps the entries when counting is asked for.
void countGLObjectsIfAsked();
