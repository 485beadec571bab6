// What the shader layer cannot draw as the fixed pipeline would, said once
// per kind on stderr (a draw is repeated every frame; its line is not) and
// answered as a GL error where the program can ask for one.
#pragma once

namespace shaderlayer {

enum class Complaint {
    ProgramNotBuilt,  // the driver rejected a state's program: its draws are lost
    Texture1D3D,      // glEnable(GL_TEXTURE_1D or GL_TEXTURE_3D)
    Stipple,          // line and polygon stipples, smooth points
    DisplayLists,     // glNewList and the other list calls
    PhaseProgramsNotBuilt,
    Count
};

// Writes "embm: shader layer: <what>" to stderr unless this kind was said
// since the last install.
void complainOnce(Complaint kind, const char* what);
// Forgets what was said (at install).
void resetComplaints();

}  // namespace shaderlayer
