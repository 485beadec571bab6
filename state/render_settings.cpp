/*
 * Scans the settings file for two keys, a later line overriding an earlier one, and replaces
 * unusable values at the end.
 */
#include "state/render_settings.h"

#include <cstdio>
#include <cstring>

#include "state/config_number.h"
#include "state/settings.h"
#include "state/regular_file.h"

bool loadRenderSettings(const char* path, int& sphereMapSize, int& textureFilter) {
    // 0 stands for "not given" until the check after the loop.
    sphereMapSize = 0;
    textureFilter = 1;

    bool read = false;
    std::FILE* file = openRegularFile(path);
    if (file != nullptr) {
        char line[CONFIG_LINE_CAPACITY];
        char name[CONFIG_LINE_CAPACITY];
        char value[CONFIG_LINE_CAPACITY];
        while (readConfigLine(file, line, name, value, CONFIG_LINE_CAPACITY)) {
            int number = configNumber(value);
            if (std::strcmp(name, "renderableTexture") == 0) sphereMapSize = number;
            if (std::strcmp(name, "filterForCubeMap") == 0) textureFilter = number;
        }
        // The loop ends alike at the end of the file and on a read error; only ferror tells them
        // apart.
        read = !std::ferror(file);
        std::fclose(file);
    }

    if (sphereMapSize == 0) sphereMapSize = 128;
    if (textureFilter > 3 || textureFilter < 0) textureFilter = 1;
    return read;
}
