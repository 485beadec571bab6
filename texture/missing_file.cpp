/*
 * Tells the user which picture could not be read and why, in the language of the settings, and
 * records the failure for the rest of the program. reportMissingFile has reasonFor examine the
 * file again, sends the reason and the data folder in use through tellUser, then shows the box and
 * raises the flag.
 */
#include "texture/missing_file.h"

#include "image/picture_check.h"
#include "platform/win32.h"
#include "state/data_folder.h"
#include "state/load_failed.h"
#include "state/plain_message.h"
#include "state/settings.h"
#include "state/shell_state.h"

// The literal is split before "bor" because a hex escape takes in every hex digit that follows,
// and "b" is one.
const char* const MISSING_FILE_CAPTION = "Nen\xE1jden\xFD s\xFA" "bor";

namespace {

// Why the file could not be read, asked of the file itself again: the loader
// knows only that its reader gave no picture.
const char* reasonFor(const char* path) {
    const bool english = settings.english;
    switch (checkPicture(path)) {
        case PictureVerdict::Missing: return english ? "the file is missing" : "subor chyba";
        case PictureVerdict::CannotOpen:
            return english ? "the file cannot be opened (a folder, or not readable)"
                           : "subor sa neda otvorit (je to priecinok, alebo nie je citatelny)";
        case PictureVerdict::UnknownExtension:
            return english ? "it is not a picture this program reads (.jpg, .jpeg, .bmp, .tga)"
                           : "nie je to obrazok, ktory program cita (.jpg, .jpeg, .bmp, .tga)";
        case PictureVerdict::TooLarge:
            return english ? "the picture is larger than the program decodes"
                           : "obrazok je vacsi, nez program dekoduje";
        case PictureVerdict::NotDecoded:
            return english ? "the file is damaged, or not a picture of its kind"
                           : "subor je poskodeny, alebo to nie je obrazok svojho druhu";
        case PictureVerdict::Readable: break;
    }
    // It reads now: it changed since, or the driver could not take it.
    return english ? "it could not be read when it was needed" : "nedal sa precitat, ked bol potrebny";
}

}  // namespace

void reportMissingFile(const char* path) {
    const char* folder = dataFolder[0] ? dataFolder : settings.english ? "the start folder" : "priecinok spustenia";
    // Both language texts take the path, the reason and the folder in this order; a reworded text
    // has to keep it.
    tellUser("cannot read %s: %s. The data folder in use is %s; put the file back there, or reinstall embm.",
             "neda sa precitat %s: %s. Pouzity priecinok s datami je %s; vratte tam subor, alebo preinstalujte embm.",
             path, reasonFor(path), folder);
    // The call returns once the user has closed the box, so loadFailed is set after that.
    MessageBox(shellState.windowHandle, path, MISSING_FILE_CAPTION, MB_OK);
    loadFailed = true;
}
