// The Texture's own copies of paths and extensions: blocks of new[] chars,
// freed with delete[]. Allocation failures give null, never an exception.
#pragma once

// A copy of text, or null when text is null or memory is short.
char* copyText(const char* text);
// a + b + c as one new text (null parts count as empty); null when memory is short.
char* joinText(const char* a, const char* b, const char* c);
// Replaces the owned text by a copy of text; safe when text is the owned text itself.
void replaceText(char*& owned, const char* text);
void freeText(char*& owned);
