/*
 * Keeps the fixed wording of the screen as constant tables and literals, and hands it out through
 * small lookup functions that take the language as a bool on each call. No language is remembered
 * here, so a caller that passes a changed setting gets the other wording at once. Whatever is
 * returned points to static storage: it stays valid for the whole run and must not be freed.
 * Positions travel with the words because the two languages differ in length, so a changed text
 * may need its column or scale changed too.
 */
#include "scene/scene_texts.h"

#include "camera/camera_modes.h"

namespace {

// Row 10 is left out, which puts an empty line between the two groups. Headings use charSet 0 and
// entries charSet 1. The two longest lines, rows 14 and 20, are narrowed by 0.94 and 0.75; the
// rest print unscaled.
const HelpLine englishHelp[] = {
    {3, 10, 0, 0.0f, "Controls:"},
    {4, 2, 1, 0.0f, "space,backspace - change phase"},
    {5, 2, 1, 0.0f, "G - on/off drawing sphere map"},
    {6, 2, 1, 0.0f, "M,N - increase/decrease bumpiness of surface"},
    {7, 2, 1, 0.0f, "F1 - switch to window"},
    {8, 2, 1, 0.0f, "F12 - take screenshot"},
    {9, 2, 1, 0.0f, "H - help"},
    {11, 2, 0, 0.0f, "Controls of camera:"},
    {12, 2, 1, 0.0f, "V - change type of camera"},
    {13, 2, 1, 0.0f, "C - change ot mode of mouse (q3, 3ds)"},
    {14, 2, 1, 0.94f, "W,S,arrow up,down,left and right button (q3 mode) - move forward and backward"},
    {15, 2, 1, 0.0f, "A,D,Delete,Insert - move left and right"},
    {16, 2, 1, 0.0f, "Home,End - move up and down"},
    {17, 2, 1, 0.0f, "arrow right,left and moving mouse <-> - rotation about y axis"},
    {18, 2, 1, 0.0f, "Page Up, Page Down a moving mouse | - rotation about x axis"},
    {19, 2, 1, 0.0f, "E,Q -rotation about z axis, only in FlyRotate"},
    {20, 2, 1, 0.75f,
     "+ and - on numeric. and button (q3 mode) - change distance to center, if rot. about center"},
    {21, 2, 1, 0.0f, "Shift - slow moving"},
    {22, 2, 1, 0.0f, "R - reset camera"},
    {23, 2, 1, 0.0f, "in 3ds mode mouse:"},
    {24, 2, 1, 0.0f, "left button - rotation about x and y"},
    {25, 2, 1, 0.0f, "right button - move horizontaly and vertikalny"},
    {26, 2, 1, 0.0f, "both button - move forward and backward, raotation about z axis (FLY)"},
    {27, 2, 1, 0.0f, "wheel - change distance to center"},
};

// Kept line for line with the English table: same rows, columns, charSets and scales. Nothing
// checks this, so change both together.
const HelpLine slovakHelp[] = {
    {3, 10, 0, 0.0f, "Pouzivane klavesy:"},
    {4, 2, 1, 0.0f, "medzernik,backspace - meni fazu"},
    {5, 2, 1, 0.0f, "G - zapne/vypne zobrazovanie sphere mapy"},
    {6, 2, 1, 0.0f, "M,N - zvacsuje/zmensuje hrbolatost povrchu"},
    {7, 2, 1, 0.0f, "F1 - prepne do okna"},
    {8, 2, 1, 0.0f, "F12 - urobi screenshot"},
    {9, 2, 1, 0.0f, "H - help"},
    {11, 2, 0, 0.0f, "Ovladanie kamery:"},
    {12, 2, 1, 0.0f, "V - meni typ kamery"},
    {13, 2, 1, 0.0f, "C - zmena rezimu mysi (q3, 3ds)"},
    {14, 2, 1, 0.94f, "W,S,sipka hore,dole,lave a prave tlacitko (q3 mod) - pohyb dopredu a dozadu"},
    {15, 2, 1, 0.0f, "A,D,Delete,Insert - pohyb do boka vlavo vpravo"},
    {16, 2, 1, 0.0f, "Home,End - pohyb hore, dole"},
    {17, 2, 1, 0.0f, "sipka vpravo,vlavo a pohyb mysov <->  - rotacia okolo osi y"},
    {18, 2, 1, 0.0f, "Page Up, Page Down a pohyb mysov | - rotacia okolo osi x"},
    {19, 2, 1, 0.0f, "E,Q - rotacia okolo osi z, iba pri FlyRotate"},
    {20, 2, 1, 0.75f,
     "+ a - na num. klav. a tlacitka (q3 mod) - zmena vzdialenosti k stredu, pri rot. okolo stredu"},
    {21, 2, 1, 0.0f, "Shift - pomalsi pohyb"},
    {22, 2, 1, 0.0f, "R - reset kamery"},
    {23, 2, 1, 0.0f, "V 3ds mode mysi:"},
    {24, 2, 1, 0.0f, "lave tlacitko - rotacie okolo x a y"},
    {25, 2, 1, 0.0f, "prave tlacitko - posun horizontaly a vertikalny"},
    {26, 2, 1, 0.0f, "obidve tlacitka - posun do predu a dozadu, rotacia okolo osi z (FLY)"},
    {27, 2, 1, 0.0f, "koliesko - priblizovanie a vzdialovanie od stredu"},
};

// The count follows the table, 24 lines at present. The division works only while the array itself
// is in view; on a pointer it would give a wrong count.
const HelpPage englishPage = {englishHelp, sizeof englishHelp / sizeof englishHelp[0]};
const HelpPage slovakPage = {slovakHelp, sizeof slovakHelp / sizeof slovakHelp[0]};

// Ordered by phase number, with phase 1 at index 0. Sphere, plane and cube each take three entries
// from index 2 on. The order must match the Slovak table.
const char* const englishPhases[] = {
    "Sphere map",
    "DUDV texture, represent shift of texture coordinations",
    "Sphere with enviromental mapping",
    "Sphere with environment mapped bump mapping (EMBM)",
    "Sphere with EMBM + texture earth",
    "Plane with enviromental mapping",
    "Plane with environment mapped bump mapping (EMBM)",
    "Plane with EMBM + texture earth",
    "Cube with enviromental mapping",
    "Cube with environment mapped bump mapping (EMBM)",
    "Cube with EMBM + texture earth",
};

const char* const slovakPhases[] = {
    "Sphere mapa",
    "DUDV textura, vyjadruje posun texturovych koordinacii",
    "Gula s enviromental mapping",
    "Gula s environment mapped bump mapping (EMBM)",
    "Gula s EMBM + textura zeme",
    "Rovina s enviromental mapping",
    "Rovina s environment mapped bump mapping (EMBM)",
    "Rovina s EMBM + textura zeme",
    "Kocka s enviromental mapping",
    "Kocka s environment mapped bump mapping (EMBM)",
    "Kocka s EMBM + textura zeme",
};

// Columns follow the word lengths: "phase" fills cells 0 to 4, the number has 6 and 7, "to 11"
// fills 8 to 12 and the description starts at 14. In Slovak "z 11:" fills 7 to 11, so the
// description starts right after it at 12.
const PhaseLineColumns englishColumns = {0, 6, 8, 14};
const PhaseLineColumns slovakColumns = {0, 5, 7, 12};

}  // namespace

const HelpPage& helpPage(bool english) { return english ? englishPage : slovakPage; }

const char* helpCredit(bool english) {
    return english ? "Author: the EMBM demo project" : "Autor: projekt EMBM demo";
}

const PhaseLineColumns& phaseLineColumns(bool english) { return english ? englishColumns : slovakColumns; }
const char* phaseWord(bool english) { return english ? "phase" : "faza"; }
// The 11 is written out here and must agree with the limit in phaseDescription and the length of
// both phase tables.
const char* phaseCountText(bool english) { return english ? "to 11" : "z 11:"; }

const char* phaseDescription(int phase, bool english) {
    // Checked before indexing, since phase 0 would read index -1 and phase 12 would read past the
    // end. Phase 8 gives index 7, the plane with the earth texture.
    if (phase < 1 || phase > 11) return nullptr;
    return english ? englishPhases[phase - 1] : slovakPhases[phase - 1];
}

CameraModeLabel cameraModeLabel(int cameraMode) {
    // Each column is 72 minus the length of its text: "WALK & STRED" has 12 characters and starts
    // at 60. A reworded label needs a new column.
    switch (cameraMode) {
    case CAMERA_WALK: return {68, "WALK"};
    case CAMERA_FLY: return {69, "FLY"};
    case CAMERA_WALK_ORBIT: return {60, "WALK & STRED"};
    case CAMERA_WALK_2_ORBIT: return {58, "WALK 2 & STRED"};
    case CAMERA_FLY_ORBIT: return {61, "FLY & STRED"};
    // An unlisted mode still gets printable text, but at column 0 and not right-aligned.
    default: return {0, "WALK"};
    }
}

// The caller owns the array and must provide all three elements; the size in the parameter is not
// enforced by C++.
void splashLines(bool english, SplashLine out[SPLASH_LINE_COUNT]) {
    out[0] = {100, 400, 1.5f, 2.0f, "Environment mapped bump mapping (EMBM)"};
    out[1] = {300, 320, 1.5f, 1.5f, "EMBM demo project"};
    // The Slovak line is longer, so it starts 40 units further left.
    out[2] = english ? SplashLine{340, 240, 1.0f, 1.0f, "Key H - help"}
                     : SplashLine{300, 240, 1.0f, 1.0f, "Klavesa H - Help"};
}

const char* missingCapabilityText(MissingCapability which, bool english) {
    switch (which) {
    case MissingCapability::Multitexture:
        return english ? "GL_ARB_multitexture unsupported !" : "GL_ARB_multitexture nepodporovany !";
    case MissingCapability::ThreeUnits:
        return english ? "Require 3 texture units!" : "Pozadovane su 3 jednotky pre multitexturing!";
    case MissingCapability::EnvCombine:
        return english ? "GL_ARB_texture_env_combine unsupported !"
                       : "GL_ARB_texture_env_combine nepodporovany !";
    case MissingCapability::EnvmapBumpmap:
        return english ? "GL_ATI_envmap_bumpmap unsupported !" : "GL_ATI_envmap_bumpmap nepodporovany !";
    }
    // Reached only by a value outside the four enumerators. The result is formatted with %s, so it
    // is an empty string and not null.
    return "";
}

// The trailing space separates the words from the path that composeNote appends directly. A longer
// text leaves less room for the path, and at least three characters must remain for the "..." of a
// shortened one.
const char* screenshotSavedText(bool english) { return english ? "Screenshot saved as " : "Snimka ulozena ako "; }

const char* screenshotNotSavedText(bool english) {
    return english ? "Screenshot not saved: no folder takes it" : "Snimka neulozena: ziadny priecinok ju neprijme";
}

// Chosen when the start folder had every name taken, even if the pictures folders failed for
// another reason.
const char* screenshotNamesTakenText(bool english) {
    return english ? "Screenshot not saved: screen000-screen998.bmp all taken"
                   : "Snimka neulozena: screen000-screen998.bmp su obsadene";
}
