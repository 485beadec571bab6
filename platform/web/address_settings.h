// Settings taken from the page's address: `?language=1&filterForCubeMap=3`
// becomes the lines "language = 1" and "filterForCubeMap = 3" added to the
// end of the settings file before the program reads it, so that they win over
// the file's own lines (the last occurrence of a name wins).
#pragma once

#include <string>

// The settings lines of a query string (with or without its leading '?'),
// one "name = value\n" per accepted pair, in the address's order. A name is
// letters only; a value is percent-decoded and is taken only when it holds
// no control characters and no comment mark and fits the reader's line of
// 100 bytes, so that no pair can add a second line or be cut. Pairs the
// program would not read that way are left out.
std::string settingsLinesFromQuery(const char* query);

// Appends the lines to the file at `path` when it exists (a missing file
// stays missing, so that the program reports it as it would on the desktop).
// True when the lines were written, or there were none.
bool appendSettingsLines(const char* path, const std::string& lines);
