// Recording one frame of a Scene test through the GL recorder.
#pragma once

#include <vector>

#include "platform/gl/gl_recorder.h"
#include "platform/gl/gl_capabilities.h"

// Runs `render` with the recorder in front of the table and returns its calls.
// The extension entry points are fetched again while the recorder runs, so the
// multitexture and bump-mapping calls are recorded too, and once more after.
template <typename F>
std::vector<GLCall> recordCalls(F render) {
    glrecorder::start();
    discoverGLCapabilities();
    glrecorder::clear();
    render();
    std::vector<GLCall> calls = glrecorder::calls();
    glrecorder::stop();
    glrecorder::clear();
    discoverGLCapabilities();
    return calls;
}
