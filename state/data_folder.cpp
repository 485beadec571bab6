/*
 * Joins folder and relative path with snprintf, whose untruncated length tells whether the result
 * fitted.
 */
#include "state/data_folder.h"

#include <cstdio>

char dataFolder[DATA_PATH_CAPACITY] = "";

DataPath::DataPath(const char* relative) {
    if (std::snprintf(text, sizeof text, "%s%s", dataFolder, relative) >= static_cast<int>(sizeof text))
        std::snprintf(text, sizeof text, "%s", relative);
}
