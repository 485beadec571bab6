// The texts the Scene puts on screen and in its message boxes, in English and
// Slovak, with the character cells they are printed at.
#pragma once

// One line of the help page. scaleX 0 means an unscaled print; otherwise the
// line is printed with that horizontal scale (and a vertical scale of 1).
struct HelpLine {
    int row;
    int column;
    int charSet;
    float scaleX;
    const char* text;
};

struct HelpPage {
    const HelpLine* lines;
    int count;
};

const HelpPage& helpPage(bool english);

// The title of the help page and the credit line below it.
constexpr const char* HELP_TITLE = "Program: DOT3 bump mapping";
constexpr int HELP_TITLE_COLUMN = 15;
constexpr int HELP_TITLE_ROW = 1;
constexpr int HELP_CREDIT_COLUMN = 8;
constexpr int HELP_CREDIT_ROW = 2;
const char* helpCredit(bool english);

// Row 1 of the status display: "phase 8 to 11 <description>".
struct PhaseLineColumns {
    int word;
    int number;
    int count;
    int description;
};
const PhaseLineColumns& phaseLineColumns(bool english);
const char* phaseWord(bool english);
const char* phaseCountText(bool english);
// The description of a phase 1..11; null outside.
const char* phaseDescription(int phase, bool english);

// Row 0: the mouse mode at column 52, the camera mode right-aligned to end at
// column 72.
constexpr int MOUSE_MODE_COLUMN = 52;
inline const char* mouseModeName(bool q3) { return q3 ? "q3" : "3ds"; }
struct CameraModeLabel {
    int column;
    const char* text;
};
CameraModeLabel cameraModeLabel(int cameraMode);

// The splash screen drawn while the resources load, in text-space units.
struct SplashLine {
    int x;
    int y;
    float scaleX;
    float scaleY;
    const char* text;
};
constexpr int SPLASH_LINE_COUNT = 3;
// The lines in drawing order for the given language.
void splashLines(bool english, SplashLine out[SPLASH_LINE_COUNT]);

// Messages of the set-up for a missing capability, caption "ERROR".
enum class MissingCapability { Multitexture, ThreeUnits, EnvCombine, EnvmapBumpmap };
const char* missingCapabilityText(MissingCapability which, bool english);

// The note below the status lines after a screenshot that the start folder
// did not take: the first is followed by the path it was saved as.
const char* screenshotSavedText(bool english);
const char* screenshotNotSavedText(bool english);
// The note when every screenshot name is taken and no other folder took it.
const char* screenshotNamesTakenText(bool english);
