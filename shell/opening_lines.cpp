/*
 * Turns a failed step of opening or closing the window into one plain line through tellUser,
 * filled in from the settings as they are at the moment of the call. Both languages' sentences are
 * passed each time with a single argument list, so their conversions must agree in number, type
 * and order. Nothing here shows a box, ends the program or changes a setting; the callers do that
 * around these calls.
 */
#include "shell/opening_lines.h"

#include "state/data_folder.h"
#include "state/plain_message.h"
#include "state/settings.h"

namespace {

const char* modeName(bool english) {
    if (settings.fullscreen) return english ? "full-screen window" : "okno na celu obrazovku";
    return english ? "window" : "okno";
}

}  // namespace

void explainOpeningFailure(OpeningStep step) {
    // A named object rather than a temporary, so that init can be used in each case below.
    const DataPath file("data/init.txt");
    const char* init = file.c_str();
    const int bits = settings.colorBits;
    switch (step) {
        case OpeningStep::RegisterClass:
            tellUser("the window system refused the window class; the program ends.",
                     "system okien odmietol triedu okna; program konci.");
            break;
        case OpeningStep::CreateWindow:
            // For a 640 x 480 window, in English, this begins "no window of 640 x 480 could be
            // made".
            tellUser("no %s of %d x %d could be made (width, height, fullscreen in %s); the program ends.",
                     "%s %d x %d sa nepodarilo vytvorit (width, height, fullscreen v %s); program konci.",
                     modeName(settings.english), settings.width, settings.height, init);
            break;
        case OpeningStep::DeviceContext:
            tellUser("the window got no surface to draw on; the program ends.",
                     "okno nedostalo plochu na kreslenie; program konci.");
            break;
        case OpeningStep::ChoosePixelFormat:
            tellUser("no pixel format with %d colour bits and a depth buffer (colorbit in %s); try colorbit = 24. "
                     "The program ends.",
                     "ziadny format bodov s %d bitmi farby a hlbkovym bufferom (colorbit v %s); skuste colorbit = 24. "
                     "Program konci.",
                     bits, init);
            break;
        case OpeningStep::SetPixelFormat:
            tellUser("the pixel format for %d colour bits could not be set (colorbit in %s); try colorbit = 24. "
                     "The program ends.",
                     "format bodov pre %d bitov farby sa nepodarilo nastavit (colorbit v %s); skuste colorbit = 24. "
                     "Program konci.",
                     bits, init);
            break;
        case OpeningStep::CreateContext:
            tellUser("no OpenGL context could be made for %d colour bits: the driver offers no OpenGL here "
                     "(embm --info tells more; colorbit in %s). The program ends.",
                     "kontext OpenGL pre %d bitov farby sa nepodarilo vytvorit: ovladac tu neponuka OpenGL "
                     "(embm --info povie viac; colorbit v %s). Program konci.",
                     bits, init);
            break;
        case OpeningStep::MakeCurrent:
            tellUser("the OpenGL context could not be made current (embm --info tells more); the program ends.",
                     "kontext OpenGL sa nepodarilo aktivovat (embm --info povie viac); program konci.");
            break;
        // Points back at lines already printed, so it is told only after a set-up was tried.
        case OpeningStep::Scene:
            tellUser("the scene could not be set up (the lines above say why); the program ends.",
                     "scenu sa nepodarilo pripravit (riadky vyssie hovoria preco); program konci.");
            break;
    }
}

void explainDisplayModeFailure() {
    const DataPath file("data/init.txt");
    tellUser("the display cannot switch to %d x %d at %d bits (width, height, colorbit in %s).",
             "obrazovka sa neda prepnut na %d x %d pri %d bitoch (width, height, colorbit v %s).", settings.width,
             settings.height, settings.colorBits, file.c_str());
}

void explainDisplayModeDeclined() {
    const DataPath file("data/init.txt");
    tellUser("the program ends, as chosen; fullscreen = no in %s starts it in a window.",
             "program konci, ako ste zvolili; fullscreen = no v %s ho spusti v okne.", file.c_str());
}

// tellUser gets one argument for both sentences, so the name is picked here: ("the window",
// "okna") gives "releasing the window failed" in English.
void explainTearDownFailure(const char* english, const char* slovak) {
    tellUser("releasing %s failed; the program goes on.", "uvolnenie %s zlyhalo; program pokracuje.",
             settings.english ? english : slovak);
}
