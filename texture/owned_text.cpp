/*
 * Builds C strings in blocks the caller owns; copyText goes through joinText, so both share one
 * allocation and one way of failing.
 */
#include "texture/owned_text.h"

#include <cstring>
#include <new>

char* copyText(const char* text) {
    // Without this test joinText would turn null into an empty text.
    if (!text) return nullptr;
    return joinText(text, nullptr, nullptr);
}

char* joinText(const char* a, const char* b, const char* c) {
    const char* parts[3] = {a ? a : "", b ? b : "", c ? c : ""};
    std::size_t lengths[3];
    std::size_t total = 0;
    for (int i = 0; i < 3; ++i) {
        lengths[i] = std::strlen(parts[i]);
        total += lengths[i];
    }
    char* text = new (std::nothrow) char[total + 1];
    if (!text) return nullptr;
    char* end = text;
    for (int i = 0; i < 3; ++i) {
        std::memcpy(end, parts[i], lengths[i]);
        end += lengths[i];
    }
    *end = '\0';
    return text;
}

void replaceText(char*& owned, const char* text) {
    char* copy = copyText(text);
    // Runs even when the copy failed, so the old text is lost and `owned` becomes null.
    delete[] owned;
    owned = copy;
}

void freeText(char*& owned) {
    delete[] owned;
    owned = nullptr;
}
