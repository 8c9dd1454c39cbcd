// Comparing and printing rectangles in tests: "(left, top, right, bottom)".
#pragma once

#include <ostream>

#include "tavix.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace tavix::testing {

inline RECT WindowRectOf(HWND hwnd) {
    RECT r;
    return *GetWindowRect(hwnd, &r);
}

inline RECT ClientRectOf(HWND hwnd) {
    RECT r;
    return *GetClientRect(hwnd, &r);
}

}  // namespace tavix::testing
