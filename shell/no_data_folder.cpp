/*
 * Joins the searched folders into one list for the plain line, then shows a box naming the marker
 * file.
 */
#include "shell/no_data_folder.h"

#include <cstring>

#include "platform/win32.h"
#include "shell/data_folder_search.h"
#include "state/data_folder.h"
#include "state/plain_message.h"
#include "texture/missing_file.h"

void reportNoDataFolder() {
    // Three folders, each a path and ", ".
    char searched[3 * (DATA_PATH_CAPACITY + 8)] = "";
    // Each folder name runs straight into "data": folders "a/" and "b/" give "a/data, b/data".
    for (int i = 0; i < searchedDataFolderCount(); ++i) {
        if (i > 0) std::strcat(searched, ", ");
        std::strcat(searched, searchedDataFolder(i));
        std::strcat(searched, "data");
    }
    // Each pass adds "data", so the list is empty only when there were no passes.
    if (!searched[0]) std::strcat(searched, "data (no folder name could be read)");
    tellUserInEnglish("no data folder with font.bmp in it was found; searched %s. Start embm from the folder that "
                      "holds data/, or reinstall it.",
                      searched);
    const DataPath marker("data/font.bmp");
    MessageBox(nullptr, marker.c_str(), MISSING_FILE_CAPTION, MB_OK);
}
