// The lower mipmap levels of a picture, made on the read-ahead's thread and
// carried with the picture to its upload, so that the main thread only
// uploads. They are the levels of the picture as it was read: once fitting
// has resized it or the transfer format has turned it red-first they belong
// to it no longer, and the loader makes them itself as it always did.
#pragma once

#include <cstdint>

#include "image/image.h"

struct ReadAheadLevels {
    std::uint8_t* chain = nullptr;  // packed as makeMipChain packs them; owned
    // The picture they were made from.
    const std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytesPerPixel = 0;
    bool bgr = false;
};

// A record that owns `chain`, the lower levels of `picture`.
ReadAheadLevels levelsOfPicture(const Image& picture, std::uint8_t* chain);

// The chain, handed to the caller, when the record's levels are those of
// `image`: the same pixel block, size, channels and channel order. Null
// otherwise, the levels freed. The record is empty afterwards.
std::uint8_t* takeLevelsFor(ReadAheadLevels& levels, const Image& image);

// Frees the levels; the record is empty afterwards.
void releaseLevels(ReadAheadLevels& levels);

// The lower levels of `image`: the record's where they are its own, else made
// here (null when memory runs out). The record is empty afterwards; the
// caller frees the result with delete[].
std::uint8_t* lowerLevelsOf(const Image& image, ReadAheadLevels& levels);

// Turns every level of a chain below a width x height picture by 180
// degrees in place, as rotate180 turns the picture itself: the chain of the
// turned picture is the turned chain, since each level's 2 x 2 groups turn
// into each other.
void rotateLevels180(std::uint8_t* chain, int width, int height, int bytesPerPixel);
