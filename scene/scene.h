// The one Scene: owns everything the demonstration draws with. Created by
// createGLWindow with the context current; released before the window closes.
#pragma once

class Scene {
public:
    Scene();
    void release();
    void resize(int width, int height);
    void renderFrame();

    int viewportWidth = 0;
    int viewportHeight = 0;
};
