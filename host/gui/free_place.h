#pragma once
// Where a control that would cover others goes instead: the nearest place, its size kept,
// where it covers none of them.
#include <vector>

#include "host/core/math.h"

namespace host {

// `want` itself when it overlaps none of `taken`; otherwise the place inside `bounds` nearest
// to it (least distance moved) that keeps `gap` pixels clear of all of them; `want` again when
// there is no such place.
Rect nearestFreePlace(Rect want, const std::vector<Rect>& taken, Rect bounds, float gap = 5);

}  // namespace host
