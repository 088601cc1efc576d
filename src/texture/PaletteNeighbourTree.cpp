/*
 * Builds a k-d tree over colours split into four channels. Each node records its points' bounding
 * box, the earliest list position beneath it and its point range. Nodes split at the median of
 * their widest channel until at most 8 points remain. Search walks nearer children first and
 * prunes by box distance and earliest position to find the least distance from colour i to colours
 * listed before it.
 */
#include "PaletteNeighbourTree.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int LeafSize = 8;

std::array<uint8_t, 4> Split(QRgb c) {
    return {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)), uint8_t(qAlpha(c))};
}

} // namespace

PaletteNeighbourTree::PaletteNeighbourTree(const std::vector<QRgb>& colours) {
    m_colours.reserve(colours.size());
    m_points.reserve(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        m_colours.push_back(Split(colours[i]));
        m_points.push_back({m_colours.back(), int(i)});
    }
    if (!m_points.empty())
        Build(0, int(m_points.size()));
}

int PaletteNeighbourTree::Build(int begin, int end) {
    Node node{};
    // lo starts at 255 and hi at zero from Node{}, so the loop narrows both to the points' real
    // range.
    node.lo = {255, 255, 255, 255};
    node.minIndex = m_points[size_t(begin)].index;
    node.begin = begin;
    node.end = end;
    for (int p = begin; p < end; ++p) {
        const Point& point = m_points[size_t(p)];
        for (size_t d = 0; d < 4; ++d) {
            node.lo[d] = std::min(node.lo[d], point.c[d]);
            node.hi[d] = std::max(node.hi[d], point.c[d]);
        }
        node.minIndex = std::min(node.minIndex, point.index);
    }
    // Nodes are appended in preorder, so the root is node 0. Children are linked through self
    // after recursion because push_back may reallocate, which would invalidate a reference to
    // node.
    const int self = int(m_nodes.size());
    m_nodes.push_back(node);
    if (end - begin <= LeafSize) {
        // Leaves scan in list order so a query can stop at the first later colour.
        std::sort(m_points.begin() + begin, m_points.begin() + end,
                  [](const Point& a, const Point& b) { return a.index < b.index; });
        return self;
    }
    size_t dim = 0;
    for (size_t d = 1; d < 4; ++d)
        if (node.hi[d] - node.lo[d] > node.hi[dim] - node.lo[dim])
            dim = d;
    // With more than LeafSize points both halves are non-empty; nth_element only places the median
    // and leaves each half unordered.
    const int mid = begin + (end - begin) / 2;
    std::nth_element(m_points.begin() + begin, m_points.begin() + mid, m_points.begin() + end,
                     [dim](const Point& a, const Point& b) { return a.c[dim] < b.c[dim]; });
    const int left = Build(begin, mid);
    const int right = Build(mid, end);
    m_nodes[size_t(self)].left = left;
    m_nodes[size_t(self)].right = right;
    return self;
}

int PaletteNeighbourTree::Distance(const Channels& a, const Channels& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) + std::abs(a[3] - b[3]);
}

// Lower bound on Distance from q to any point in the box: channels outside it add their gap,
// channels inside add nothing.
int PaletteNeighbourTree::BoxDistance(const Node& node, const Channels& q) {
    int sum = 0;
    for (size_t d = 0; d < 4; ++d) {
        if (q[d] < node.lo[d])
            sum += node.lo[d] - q[d];
        else if (q[d] > node.hi[d])
            sum += q[d] - node.hi[d];
    }
    return sum;
}

void PaletteNeighbourTree::Search(int index, const Channels& q, int before, int floor, int& best) const {
    const Node& node = m_nodes[size_t(index)];
    // Skipped when every colour below is listed at or after before, when best has already reached
    // floor, or when the box cannot beat best.
    if (node.minIndex >= before || best <= floor || BoxDistance(node, q) >= best)
        return;
    if (node.left < 0) {
        // Leaf points are sorted by position, so the scan stops at the first colour not listed
        // before.
        for (int p = node.begin; p < node.end && m_points[size_t(p)].index < before; ++p)
            best = std::min(best, Distance(m_points[size_t(p)].c, q));
        return;
    }
    const int leftBound = BoxDistance(m_nodes[size_t(node.left)], q);
    const int rightBound = BoxDistance(m_nodes[size_t(node.right)], q);
    const bool leftFirst = leftBound <= rightBound;
    Search(leftFirst ? node.left : node.right, q, before, floor, best);
    Search(leftFirst ? node.right : node.left, q, before, floor, best);
}

uint32_t PaletteNeighbourTree::EarlierDistance(int i, int floor) const {
    if (i <= 0 || i >= int(m_colours.size()))
        return UINT32_MAX;
    // 1021 exceeds the largest distance, 4 * 255, so the first earlier colour reached always
    // lowers best.
    int best = 4 * 255 + 1;
    Search(0, m_colours[size_t(i)], i, floor, best);
    return uint32_t(best);
}
