#include "engine/gfx/atlas_packer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "engine/gfx/atlas.hpp"

namespace vk::packer {

namespace {

int nextPow2(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

Layout layoutBoxes(const std::vector<Box>& boxes) {
    constexpr int kMax = Atlas::kMaxSize;
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Box &pa = boxes[a], &pb = boxes[b];
        if (pa.h != pb.h) return pa.h > pb.h;
        if (pa.w != pb.w) return pa.w > pb.w;
        return *pa.name < *pb.name;
    });
    Layout out;
    if (boxes.empty()) return out;
    // A box larger than any texture never gets a place, nor a say in the texture's size.
    const auto fits = [](const Box& b) {
        return b.w >= 0 && b.h >= 0 && b.w <= Atlas::kMaxFrameSide && b.h <= Atlas::kMaxFrameSide;
    };
    long long area = 0;
    int widest = 0;
    for (const Box& b : boxes) {
        if (!fits(b)) continue;
        area += static_cast<long long>(b.w + 1) * (b.h + 1);
        widest = std::max(widest, b.w + 1);
    }
    const double side = std::ceil(std::sqrt(static_cast<double>(area)));
    int width = nextPow2(
        std::clamp(static_cast<int>(std::min(side, double{kMax})), std::min(widest + 1, kMax), kMax));
    out.place.assign(boxes.size(), {-1, -1});
    for (;;) {
        int x = 0, y = 0, shelf = 0, used = 0;
        bool tooBig = false, pastBottom = false;
        for (std::size_t i : order) {
            const Box& b = boxes[i];
            if (!fits(b)) {
                tooBig = true;
                continue;
            }
            if (x + b.w + 1 > width) {
                y += shelf;
                x = 0;
                shelf = 0;
            }
            if (y + b.h + 2 > kMax) {  // past the bottom of the largest texture
                out.place[i] = {-1, -1};
                pastBottom = true;
                continue;
            }
            out.place[i] = {x + 1, y + 1};
            x += b.w + 1;
            shelf = std::max(shelf, b.h + 1);
            used = std::max(used, y + 1 + b.h);
        }
        const int height = nextPow2(used + 1);
        if ((!pastBottom && height <= 2 * width) || width >= kMax) {
            out.complete = !tooBig && !pastBottom;
            out.width = width;
            // Only the rows in use, to a multiple of 4: the texture is uploaded and held whole, and
            // the bottom of a power of two is mostly empty.
            out.height = std::min((used + 1 + 3) / 4 * 4, kMax);
            return out;
        }
        width *= 2;
    }
}

}  // namespace vk::packer
