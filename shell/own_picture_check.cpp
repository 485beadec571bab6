/*
 * Decides whether a picture file can be used, and shows the refusal when it cannot.
 * ownPictureReadable and ownPanoramaReadable get a verdict from checkPicture and hand it to
 * ownPictureVerdictShown, which maps it to a Refusal and lets refuse tell the user; a panorama
 * then has its shape tested as well. A false result means the user has already been told, so
 * callers need no message of their own.
 */
#include "shell/own_picture_check.h"

#include <string>

#include "image/picture_check.h"
#include "texture/panorama_faces.h"
#include "shell/display_name.h"
#include "state/plain_message.h"
#include "state/settings.h"

namespace {

// Why a file is refused: the reader's verdict, or a name too long to keep.
enum class Refusal { UnknownExtension, CannotOpen, NotDecoded, TooLarge, PathTooLong, NotPanorama };

// The texts are fragments without a full stop, since refuse sets them inside two different
// sentences.
const char* reasonText(Refusal why) {
    const bool english = settings.english;
    switch (why) {
        case Refusal::UnknownExtension:
            // The Slovak literals are split after some escapes because \x takes every hex digit
            // that follows: "\xFAb" would be read as one escape, not as \xFA and the letter b.
            return english ? "only JPEG (.jpg, .jpeg), BMP (.bmp) and TGA (.tga) files are read"
                           : "demo \xE8\xEDta iba s\xFA" "bory JPEG (.jpg, .jpeg), BMP (.bmp) a TGA (.tga)";
        case Refusal::CannotOpen:
            return english ? "the file cannot be opened" : "s\xFA" "bor sa ned\xE1 otvori\x9D";
        case Refusal::NotDecoded:
            return english ? "the file is damaged, or of a kind its reader does not take"
                           : "s\xFA" "bor je po\x9Akoden\xFD alebo je to druh, ktor\xFD jeho \xE8\xEDta\xE8ka nepozn\xE1";
        case Refusal::TooLarge:
            return english ? "the picture is larger than this demo decodes"
                           : "obr\xE1zok je v\xE4\xE8\x9A\xED, ne\x9E toto demo dek\xF3" "duje";
        case Refusal::PathTooLong:
            return english ? "the file's path is too long" : "cesta k s\xFA" "boru je pr\xEDli\x9A dlh\xE1";
        case Refusal::NotPanorama:
            return english ? "as the surroundings it must be a panorama twice as wide as it is high"
                           : "ako okolie mus\xED by\x9D panor\xE1ma dvakr\xE1t \x9Air\x9Aia ako vysok\xE1";
    }
    // Each Refusal has returned above; this is for a value outside the enum.
    return "";
}

// Three lines: some boxes (SDL's on X11) do not wrap a long one.
void refuse(HWND window, const char* name, Refusal why) {
    const std::string text =
        std::string(name) +
        (settings.english ? " is not a picture this demo can read:\n" : " nie je obr\xE1zok, ktor\xFD toto demo vie pre\xE8\xEDta\x9D:\n") +
        reasonText(why) + (settings.english ? ".\nThe old picture stays." : ".\nP\xF4vodn\xFD obr\xE1zok zost\xE1va.");
    tellUser("%s is not read: %s; the old picture stays.", "%s sa nena\xE8\xEDtal: %s; p\xF4vodn\xFD obr\xE1zok zost\xE1va.", name,
             reasonText(why));
    MessageBox(window, text.c_str(), settings.english ? "Not a picture" : "Nie je obr\xE1zok", MB_OK | MB_ICONEXCLAMATION);
}

// Readable would fall to the default and come out as NotDecoded, so the caller sorts it out first.
Refusal refusalFor(PictureVerdict verdict) {
    switch (verdict) {
        case PictureVerdict::UnknownExtension: return Refusal::UnknownExtension;
        case PictureVerdict::CannotOpen:
        case PictureVerdict::Missing: return Refusal::CannotOpen;
        case PictureVerdict::TooLarge: return Refusal::TooLarge;
        default: return Refusal::NotDecoded;
    }
}

}  // namespace

bool ownPictureVerdictShown(HWND owner, const char* path, bool pathFits, PictureVerdict verdict) {
    char name[256];
    displayNameOf(path, name, sizeof name);
    // Tested before the verdict, which says nothing when the path was cut.
    if (!pathFits) {
        refuse(owner, name, Refusal::PathTooLong);
        return false;
    }
    if (verdict == PictureVerdict::Readable) return true;
    refuse(owner, name, refusalFor(verdict));
    return false;
}

bool ownPictureReadable(HWND owner, const char* path, bool pathFits) {
    return ownPictureVerdictShown(owner, path, pathFits, pathFits ? checkPicture(path) : PictureVerdict::Readable);
}

bool ownPanoramaReadable(HWND owner, const char* path, bool pathFits) {
    int width = 0, height = 0;
    // A cut path might name another file, so it is not checked; Readable only fills the place. The
    // call below returns false for it, and the zero width and height never reach the shape test.
    const PictureVerdict verdict = pathFits ? checkPicture(path, &width, &height) : PictureVerdict::Readable;
    if (!ownPictureVerdictShown(owner, path, pathFits, verdict)) return false;
    if (isPanoramaShape(width, height)) return true;
    char name[256];
    displayNameOf(path, name, sizeof name);
    refuse(owner, name, Refusal::NotPanorama);
    return false;
}
