#include "anatomy/diagram_layout.h"

#include <algorithm>
#include <cmath>

namespace anatomy {

using host::Rect;
using host::Vec2;

namespace {

// Tops for labels of height `slot` in a column, in the order of `wanted` (sorted), none
// overlapping, within [lo, hi - slot], each as near its wanted top as the others allow: runs
// of labels that would overlap are moved as one to the mean of their wishes.
std::vector<float> spread(const std::vector<float>& wanted, float slot, float lo, float hi) {
    struct Run {
        std::size_t first, count;
        float sum;  // of wanted[j] - (j - first) * slot over the run
        float top;
    };
    std::vector<Run> runs;
    auto settle = [&](Run& r) {
        r.top = std::clamp(r.sum / static_cast<float>(r.count), lo, std::max(lo, hi - slot * static_cast<float>(r.count)));
    };
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        runs.push_back({i, 1, wanted[i], 0});
        settle(runs.back());
        while (runs.size() > 1) {
            Run& prev = runs[runs.size() - 2];
            Run& cur = runs.back();
            if (prev.top + slot * static_cast<float>(prev.count) <= cur.top + 1e-3f) break;
            // The current run's wishes, shifted by its place behind the previous run.
            prev.sum += cur.sum - slot * static_cast<float>(prev.count) * static_cast<float>(cur.count);
            prev.count += cur.count;
            runs.pop_back();
            settle(runs.back());
        }
    }
    std::vector<float> tops;
    for (const Run& r : runs)
        for (std::size_t k = 0; k < r.count; ++k) tops.push_back(r.top + slot * static_cast<float>(k));
    return tops;
}

}  // namespace

DiagramLayout layoutDiagram(Vec2 size, const std::vector<Vec2>& places, Rect area, float labelWidth, float gap,
                            float minSlot, float maxSlot, float tie) {
    DiagramLayout l;
    const std::size_t n = places.size();
    const float room = area.width - 2 * (labelWidth + gap);
    l.scale = size.x > 0 && size.y > 0 ? std::min(room / size.x, area.height / size.y) : 1;
    l.figure = {area.x + (area.width - size.x * l.scale) / 2, area.y + (area.height - size.y * l.scale) / 2,
                size.x * l.scale, size.y * l.scale};
    for (Vec2 p : places) l.markers.push_back({l.figure.x + p.x * l.scale, l.figure.y + p.y * l.scale});

    // Sides: by where the marker is; those near the middle even the columns out.
    std::vector<bool> left(n);
    std::size_t lefts = 0, rights = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float dx = places[i].x - size.x / 2;
        if (std::fabs(dx) <= tie) continue;
        left[i] = dx < 0;
        (left[i] ? lefts : rights)++;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::fabs(places[i].x - size.x / 2) > tie) continue;
        left[i] = lefts <= rights;
        (left[i] ? lefts : rights)++;
    }
    // A column holds what fits; the parts nearest the middle cross over.
    const std::size_t cap = std::max<std::size_t>(static_cast<std::size_t>(area.height / minSlot), (n + 1) / 2);
    while (lefts > cap || rights > cap) {
        bool fromLeft = lefts > cap;
        auto offMiddle = [&](std::size_t i) { return std::fabs(places[i].x - size.x / 2); };
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i)
            if (left[i] == fromLeft && (best == n || offMiddle(i) < offMiddle(best))) best = i;
        left[best] = !fromLeft;
        fromLeft ? (--lefts, ++rights) : (--rights, ++lefts);
    }

    const float slot =
        std::min(maxSlot, area.height / static_cast<float>(std::max<std::size_t>(std::max(lefts, rights), 1)));
    l.labels.resize(n);
    for (bool side : {true, false}) {
        std::vector<std::size_t> parts;
        for (std::size_t i = 0; i < n; ++i)
            if (left[i] == side) parts.push_back(i);
        std::stable_sort(parts.begin(), parts.end(),
                         [&](std::size_t a, std::size_t b) { return l.markers[a].y < l.markers[b].y; });
        std::vector<float> wanted;
        for (std::size_t i : parts) wanted.push_back(l.markers[i].y - slot / 2);
        std::vector<float> tops = spread(wanted, slot, area.y, area.y + area.height);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            DiagramLabel& d = l.labels[parts[k]];
            d.left = side;
            d.rect = {side ? area.x : area.x + area.width - labelWidth, tops[k], labelWidth, slot};
            d.anchor = {side ? d.rect.x + labelWidth : d.rect.x, tops[k] + slot / 2};
        }
    }
    return l;
}

}  // namespace anatomy
