#pragma once
#include <QRgb>
#include <array>
#include <cstdint>
#include <vector>

// Static k-d tree over a list of distinct colours that answers "smallest
// four-channel distance (sum of absolute differences) from colour i to any
// colour listed before it". Every node knows the earliest list position
// below it, so whole subtrees of later colours are skipped, and the search
// ends once it reaches the smallest distance still possible.
class PaletteNeighbourTree {
  public:
    explicit PaletteNeighbourTree(const std::vector<QRgb>& colours);

    // UINT32_MAX for the first colour. floor is a distance known to be
    // reachable at best (1 unless the caller ruled out closer colours);
    // the search stops when it finds it.
    uint32_t EarlierDistance(int i, int floor = 1) const;

  private:
    using Channels = std::array<uint8_t, 4>;
    struct Point {
        Channels c;
        int index;
    };
    struct Node {
        Channels lo, hi;
        int minIndex;
        int begin, end;
        int left = -1, right = -1;
    };

    int Build(int begin, int end);
    void Search(int node, const Channels& q, int before, int floor, int& best) const;
    static int BoxDistance(const Node& node, const Channels& q);
    static int Distance(const Channels& a, const Channels& b);

    std::vector<Point> m_points;
    std::vector<Node> m_nodes;
    std::vector<Channels> m_colours;
};
