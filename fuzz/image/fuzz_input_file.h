// The readers take a path, so each fuzz input is written to a file first:
// one private file per process, rewritten for every input and removed at
// exit.
#pragma once

#include <cstddef>
#include <cstdint>

// The path of the process's file, now holding exactly `data`; null when the
// file cannot be made or written.
const char* writeFuzzInput(const std::uint8_t* data, std::size_t size);
