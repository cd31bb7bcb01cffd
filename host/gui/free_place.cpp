/*
 * Moves a rectangle off the ones already taken by trying a finite grid of candidate positions.
 * Candidate x and y values are gathered separately, paired where they fit the bounds, sorted by
 * distance, and the first pair that is clear of everything wins.
 */
#include "host/gui/free_place.h"

#include <algorithm>

namespace host {

namespace {

bool coversNone(Rect r, const std::vector<Rect>& taken) {
    return std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return r.overlaps(t); });
}

void sortUnique(std::vector<float>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

Rect nearestFreePlace(Rect want, const std::vector<Rect>& taken, Rect bounds, float gap) {
    // A free `want` is returned as it is, without testing the gap or the bounds.
    if (coversNone(want, taken)) return want;
    // A nearest free place has each of its coordinates where it was, or against an edge of a
    // taken rectangle (or of the bounds).
    std::vector<float> xs{want.x, bounds.x, bounds.x + bounds.width - want.width};
    std::vector<float> ys{want.y, bounds.y, bounds.y + bounds.height - want.height};
    // With t.x = 100, t.width = 50, gap 5 and want.width 20, the candidates are x = 155 and x =
    // 75.
    for (const Rect& t : taken) {
        xs.push_back(t.x + t.width + gap);
        xs.push_back(t.x - gap - want.width);
        ys.push_back(t.y + t.height + gap);
        ys.push_back(t.y - gap - want.height);
    }
    sortUnique(xs);
    sortUnique(ys);
    const auto inside = [&](float v, float lo, float size, float span) { return v >= lo && v + size <= lo + span; };
    struct Place {
        float moved, x, y;
    };
    std::vector<Place> places;
    for (float x : xs) {
        if (!inside(x, bounds.x, want.width, bounds.width)) continue;
        for (float y : ys)
            if (inside(y, bounds.y, want.height, bounds.height))
                places.push_back({(x - want.x) * (x - want.x) + (y - want.y) * (y - want.y), x, y});
    }
    // Squared distance orders like distance; ties go to the smaller y, then the smaller x, so the
    // result is deterministic.
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.moved != b.moved ? a.moved < b.moved : (a.y != b.y ? a.y < b.y : a.x < b.x);
    });
    for (const Place& p : places)
        if (coversNone({p.x - gap, p.y - gap, want.width + 2 * gap, want.height + 2 * gap}, taken))
            return {p.x, p.y, want.width, want.height};
    return want;
}

}  // namespace host
