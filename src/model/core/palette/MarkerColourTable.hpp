#pragma once
// The colours in which the marker figure is drawn, one per palette index
// 1..15. Any other colour (the black background too) stands for index 0.
#include <array>
#include <cstdint>

namespace kelt {

struct MarkerColour {
    int index;
    int red, green, blue;
};

inline constexpr std::array<MarkerColour, 15> kMarkerColourTable{{
    {1, 64, 64, 0},
    {2, 224, 240, 0},
    {3, 32, 0, 32},
    {4, 0, 255, 112},
    {5, 64, 112, 64},
    {6, 240, 224, 160},
    {7, 144, 176, 144},
    {8, 112, 144, 112},
    {9, 208, 48, 0},
    {10, 160, 176, 0},
    {11, 80, 96, 0},
    {12, 144, 144, 0},
    {13, 32, 64, 32},
    {14, 160, 32, 0},
    {15, 96, 0, 0},
}};

// The palette index a marker pixel stands for (0 when not in the table).
int MarkerIndexOf(int red, int green, int blue);

// The marker colour of index 1..15.
MarkerColour MarkerColourOf(int index);

}  // namespace kelt
