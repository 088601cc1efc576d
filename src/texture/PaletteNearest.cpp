/*
 * Lays the 256 palette entries' channels out in lane vectors, Width entries per vector, so Find
 * measures many entries per step and then picks the lowest index among the lanes holding the least
 * distance.
 */
#include "PaletteNearest.h"

#include <algorithm>
#include <climits>

using namespace DxtLanes;

PaletteNearest::PaletteNearest(const QList<QRgb>& palette, int channels) : m_withAlpha(channels == 4) {
    // Missing entries (a short palette) are never chosen: they sit beyond
    // any real distance.
    for (int i = 0; i < Entries; ++i) {
        const bool real = i < palette.size();
        const QRgb c = real ? palette[i] : 0;
        const size_t v = size_t(i / Width);
        const int lane = i % Width;
        // A missing entry gets red 4096, at least 3841 from any query and above the largest real
        // distance of 1020, yet still inside int16_t.
        m_r[v][lane] = int16_t(real ? qRed(c) : 4096);
        m_g[v][lane] = int16_t(qGreen(c));
        m_b[v][lane] = int16_t(qBlue(c));
        m_a[v][lane] = int16_t(qAlpha(c));
    }
}

DXT_LANES_HOT int PaletteNearest::Find(QRgb colour) const {
    const int16_t r = int16_t(qRed(colour)), g = int16_t(qGreen(colour)), b = int16_t(qBlue(colour));
    const int16_t a = int16_t(qAlpha(colour));
    NearestEntry nearest; // per lane; the vector number stands for the entry
    for (int v = 0; v < Vectors; ++v) {
        Lanes d = Abs(m_r[size_t(v)] - r) + Abs(m_g[size_t(v)] - g) + Abs(m_b[size_t(v)] - b);
        if (m_withAlpha)
            d += Abs(m_a[size_t(v)] - a);
        nearest.Offer(d, int16_t(v));
    }
    const Lanes best = nearest.distance, bestVector = nearest.entry;
    const int least = MinLane(best);
    // A lane's entry index is vector * Width + lane, and taking the minimum over tied lanes keeps
    // ties at the lowest index; e.g. with 8 lanes, vector 5 lane 3 is entry 43.
    int index = Entries;
    for (int lane = 0; lane < Width; ++lane)
        if (best[lane] == least)
            index = std::min(index, bestVector[lane] * Width + lane);
    return index;
}
