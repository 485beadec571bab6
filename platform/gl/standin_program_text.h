// The text of an ARB fragment program that reproduces a combiner set-up of
// the fixed pipeline together with the bump units' dependent reads.
//
// Per fragment the program samples every bump unit at its own coordinates,
// turns red and green of that texel (du, dv) through the rotation matrix and
// adds the result to the target unit's (s, t) before the target samples. It
// then runs the enabled units' texture environments in unit order, starting
// from the primary colour; a bump unit passes the previous colour on. A unit
// whose texel the key marks constant samples nothing: its texel is (1, 1, 1, 1).
//
// Program parameters read: env[0] = (m0, m2, 0, 0), env[1] = (m1, m3, 0, 0),
// so that the offset is du * env[0] + dv * env[1]; the constant colours come
// from the units' own texture-environment state. Fog and the secondary colour
// are not applied (the system uses neither).
#pragma once

#include <cstddef>

#include "platform/gl/texture_environment.h"

namespace standin {

constexpr int BUMP_MATRIX_ROW0 = 0;
constexpr int BUMP_MATRIX_ROW1 = 1;

// Room that is enough for a program over MAX_UNITS units.
constexpr std::size_t PROGRAM_TEXT_ROOM = 16384;

// Writes the program for `key` into `out` (terminated); returns its length,
// or 0 when it does not fit into `room` bytes.
std::size_t writeProgramText(const texenv::SetupKey& key, char* out, std::size_t room);

}  // namespace standin
