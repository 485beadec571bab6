// The plain lines beside the boxes of the window's opening and closing
// (state/plain_message.h): which step failed, with which settings, and what
// the user can change in data/init.txt.
#pragma once

enum class OpeningStep {
    RegisterClass,
    CreateWindow,
    DeviceContext,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,
    Scene,
};

void explainOpeningFailure(OpeningStep step);

// The display could not take width x height x colorBits of the settings.
void explainDisplayModeFailure();
// The user chose not to go on in a window.
void explainDisplayModeDeclined();

// A step of the closing failed ("the rendering context", ...); English and
// Slovak names of the thing released.
void explainTearDownFailure(const char* english, const char* slovak);
