#pragma once
#include <array>
#include <cstdint>

// One rectangle of an image, in host order. The rectangle is inclusive on
// both ends: left..right, top..bottom texture pixels.
struct ImageEntry {
    static constexpr int Size = 12;

    uint16_t left = 0;
    uint16_t right = 0;
    uint16_t top = 0;
    uint16_t bottom = 0;
    uint16_t texture = 0;
    // Two bytes the head unit defines and the editor does not: kept as read.
    std::array<uint8_t, 2> extra{};

    // Size in texture pixels; zero or negative for a rectangle given backwards.
    int width() const { return int(right) - int(left) + 1; }
    int height() const { return int(bottom) - int(top) + 1; }

    bool operator==(const ImageEntry&) const = default;
};
