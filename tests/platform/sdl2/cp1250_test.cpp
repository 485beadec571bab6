// Windows-1250 to UTF-8 against the C library's own CP1250 converter, byte by
// byte over the whole upper half, and on the program's texts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/sdl2/cp1250.h"
#include "shell/display_name.h"

namespace {

// iconv's answer for one byte; empty when the code page has no character.
std::string referenceUtf8(unsigned char byte) {
    iconv_t converter = iconv_open("UTF-8", "CP1250");
    if (converter == reinterpret_cast<iconv_t>(-1)) return "?unavailable";
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    size_t inLeft = 1, outLeft = sizeof out;
    size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) return "";
    return std::string(out, sizeof out - outLeft);
}

TEST(Cp1250, EveryByteAgreesWithTheLibraryConverter) {
    ASSERT_NE(referenceUtf8('A'), "?unavailable") << "no CP1250 converter in this C library";
    int undefined = 0;
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char text[2] = {static_cast<char>(byte), 0};
        std::string reference = referenceUtf8(static_cast<unsigned char>(byte));
        if (reference.empty()) {
            ++undefined;
            EXPECT_EQ(cp1250ToUtf8(text), "\xEF\xBF\xBD") << "undefined bytes become U+FFFD";
        } else {
            EXPECT_EQ(cp1250ToUtf8(text), reference);
        }
    }
    EXPECT_EQ(undefined, 5) << "0x81, 0x83, 0x88, 0x90 and 0x98 have no character";
}

TEST(Cp1250, ProgramTexts) {
    struct Case {
        const char* cp1250;
        const char* utf8;
    } cases[] = {
        {"Nen\xE1jden\xFD s\xFA" "bor", "Nenájdený súbor"},
        {"Nejde n\xE1jst PixelFormat.", "Nejde nájst PixelFormat."},
        {"\x8A\x9A\x8E\x9E \xC8\xE8 \xBC\xBE \xD2\xF2 \xD4\xF4 \xC5\xE5", "ŠšŽž Čč Ľľ Ňň Ôô Ĺĺ"},
        {"", ""},
        {"ERROR", "ERROR"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp1250ToUtf8(c.cp1250), c.utf8);
    EXPECT_EQ(cp1250ToUtf8(nullptr), "");
}

}  // namespace

// The shell shows a dropped file's UTF-8 name in Windows-1250: every
// character of the code page comes back as its byte.
TEST(Cp1250, DroppedNamesComeBackToTheirBytes) {
    for (int byte = 0x20; byte < 256; ++byte) {
        const std::string utf8 = referenceUtf8(static_cast<unsigned char>(byte));
        if (utf8.empty() || byte == '/' || byte == '\\') continue;  // no character, or a separator
        SCOPED_TRACE(byte);
        char shown[8];
        displayNameOf(("/tmp/" + utf8).c_str(), shown, sizeof shown);
        EXPECT_EQ(std::string(shown), std::string(1, static_cast<char>(byte)));
    }
}
