#pragma once

#include <cstdint>

// Seeded gradient noise, so every build draws the same pixels.
class GradientNoise {
public:
    explicit GradientNoise(std::uint32_t seed);

    // About -1..1, smooth, period-free.
    double at(double x, double y) const;

    // Sum of `octaves` layers, each twice the frequency and half the amplitude of the last;
    // normalised back to about -1..1.
    double fractal(double x, double y, int octaves) const;

private:
    double gradientDot(int ix, int iy, double dx, double dy) const;
    std::uint32_t seed_;
};
