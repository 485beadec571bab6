// The text that ends every frame: the frame rate and the status lines, and
// the help page while H is held.
#include "platform/win32.h"

#include <cstdio>

#include "font/font.h"
#include "platform/gl/gl_api.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "scene/frame_rate.h"
#include "scene/scene_texts.h"
#include "scene/scene.h"
#include "state/key_state.h"
#include "state/settings.h"

namespace {

// Below the two status rows.
constexpr int SCREENSHOT_NOTE_ROW = 2;

}  // namespace

void Scene::drawTextOverlay() {
    glEnable(GL_TEXTURE_2D);
    font->beginText();
    // The timer is restarted right after it is read, so fps covers the time from one overlay to
    // the next. It must be set before drawStatusLines(), which counts the screenshot note down
    // with it.
    fps = 1.0f / timer.elapsedSeconds();
    timer.restart();
    updateShownFrameRate(fps, fpsTime, fpsFrames, fpsShown);
    drawStatusLines();
    // Drawn after the status lines, so that the veil also dims status row 1, while row 0 stays
    // clear.
    if (keyState.keys[KEY_H]) drawHelpPage();
    font->endText();
}

void Scene::drawStatusLines() {
    const bool english = settings.english;
    formatFrameRate(fpsShown, fpsText, sizeof fpsText);
    font->print(0, 0, fpsText, 0);

    const PhaseLineColumns& columns = phaseLineColumns(english);
    font->print(columns.word, 1, phaseWord(english), 0);
    // fpsText is reused as scratch space for the phase number, which works because the frame rate
    // has already been printed from it.
    std::snprintf(fpsText, sizeof fpsText, "%d", displayState.phase);
    font->print(columns.number, 1, fpsText, 0);
    font->print(columns.count, 1, phaseCountText(english), 0);
    const char* description = phaseDescription(displayState.phase, english);
    font->print(columns.description, 1, description ? description : "", 0);

    // The C key acts here, so that the mouse mode shown is this frame's.
    mouseModeCommand();
    font->print(MOUSE_MODE_COLUMN, 0, mouseModeName(displayState.mouseModeQ3), 0);
    CameraModeLabel label = cameraModeLabel(displayState.cameraMode);
    font->print(label.column, 0, label.text, 0);

    if (screenshotNoteSeconds > 0.0f) {
        font->print(0, SCREENSHOT_NOTE_ROW, screenshotNote, 0);
        // 1 / fps is the last frame's duration in seconds: at 50 fps a 4 second note loses 0.02 a
        // frame and stays for about 200 frames. A rate that is not positive takes off the whole
        // remainder, which ends the note.
        screenshotNoteSeconds -= fps > 0.0f ? 1.0f / fps : screenshotNoteSeconds;
    }
}

// A dark veil over everything but the top row of cells, then the help lines.
void Scene::drawHelpPage() {
    const bool english = settings.english;
    // With texturing left on, the veil would be coloured by the bound texture instead of being
    // plain black. At alpha 0.6 it keeps 40% of the picture behind it.
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    const float right = static_cast<float>(FONT_TEXT_WIDTH);
    const float belowTopRow = static_cast<float>(FONT_TEXT_HEIGHT) - FONT_GLYPH_SIZE;
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(right, 0.0f);
    glVertex2f(right, belowTopRow);
    glVertex2f(0.0f, belowTopRow);
    glEnd();

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // With alpha 1, a black fragment now leaves the background as it is and a white one replaces
    // it, so the text is drawn without dark boxes.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_TEXTURE_2D);
    font->print(HELP_TITLE_COLUMN, HELP_TITLE_ROW, HELP_TITLE, 0);
    glColor3f(0.9f, 0.9f, 1.0f);
    font->print(HELP_CREDIT_COLUMN, HELP_CREDIT_ROW, helpCredit(english), 0);
    glColor3f(1.0f, 1.0f, 1.0f);

    const HelpPage& page = helpPage(english);
    for (int i = 0; i < page.count; ++i) {
        const HelpLine& line = page.lines[i];
        if (line.scaleX != 0.0f)
            font->printScaled(line.column, line.row, line.text, line.charSet, line.scaleX, 1.0f);
        else
            font->print(line.column, line.row, line.text, line.charSet);
    }
}
