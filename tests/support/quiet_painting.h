// Keeps the painting messages out of the spy's log, for tests that assert
// the order of other messages around moves, shows and repaints.
#pragma once

#include "support/spy.h"

namespace tavix::testing {

inline void IgnorePaintMessages() {
    for (UINT message : {WM_NCPAINT, WM_PAINT, WM_ERASEBKGND, WM_DRAWFRAME, WM_DRAWSHADOW}) {
        Spy::Get().ignored.push_back(message);
    }
}

}  // namespace tavix::testing
