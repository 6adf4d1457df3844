/*
 * Turns a seed and a point into repeatable smooth noise. Each lattice corner around the point gets
 * a direction hashed from the seed and its coordinates, and the four corner contributions are
 * blended into one value. The layered form sums several such samples.
 */
#include "noise.h"

#include <cmath>

namespace {

// Every step is reversible, so different inputs never collide. Zero maps to zero, hence the
// constants added to the seed and iy.
std::uint32_t mix(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

double fade(double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

GradientNoise::GradientNoise(std::uint32_t seed)
    : seed_(mix(seed + 0x9e3779b9U))
{
}

double GradientNoise::gradientDot(int ix, int iy, double dx, double dy) const
{
    const std::uint32_t h = mix(
        seed_ ^ mix(static_cast<std::uint32_t>(ix) * 0x27d4eb2dU ^ mix(static_cast<std::uint32_t>(iy) + 0x165667b1U)));
    const double angle = (h & 0xffffU) * (2.0 * M_PI / 65536.0);
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

double GradientNoise::at(double x, double y) const
{
    // Floor, not a cast: x = -0.25 belongs to cell -1 with dx = 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double dx = x - fx;
    const double dy = y - fy;
    const double u = fade(dx);
    const double v = fade(dy);
    const double a = gradientDot(ix, iy, dx, dy);
    const double b = gradientDot(ix + 1, iy, dx - 1, dy);
    const double c = gradientDot(ix, iy + 1, dx, dy - 1);
    const double d = gradientDot(ix + 1, iy + 1, dx - 1, dy - 1);
    const double top = a + (b - a) * u;
    const double bottom = c + (d - c) * u;
    // Unit gradients give at most sqrt(2)/2; scale to about -1..1.
    return (top + (bottom - top) * v) * 1.41421356;
}

double GradientNoise::fractal(double x, double y, int octaves) const
{
    double sum = 0;
    double amplitude = 1;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * at(x, y);
        total += amplitude;
        // The shift keeps the layers' lattice points, where noise is zero, from all meeting at the
        // origin.
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.7;
        amplitude *= 0.5;
    }
    return sum / total;
}
