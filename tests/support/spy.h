// A spy window procedure: logs every message it receives with symbolic
// names ("child WM_DESTROY 0 0") and otherwise behaves like the default
// procedure, unless a test forces the result for a (window, message) pair.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tavix.h"

namespace tavix::testing {

struct Spy {
    static Spy& Get() {
        static Spy spy;
        return spy;
    }
    std::map<HWND, std::string> names;
    std::vector<std::string> log;
    std::map<std::pair<HWND, UINT>, LRESULT> forced;
    // Messages not worth logging in a test that asserts an order.
    std::vector<UINT> ignored = {WM_GETDLGCODE};

    std::string NameOf(HWND hwnd) const {
        auto it = names.find(hwnd);
        return it != names.end() ? it->second : "#" + std::to_string(hwnd);
    }
};

// Adds a line for the message to the log unless the message is ignored.
inline void SpyLog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Spy& spy = Spy::Get();
    bool ignored = false;
    for (UINT m : spy.ignored) ignored |= m == message;
    if (!ignored) {
        const char* name = GetMessageName(message);
        char line[160];
        std::snprintf(line, sizeof line, "%s %s %u %lx", spy.NameOf(hwnd).c_str(),
                      name ? name : std::to_string(message).c_str(), static_cast<unsigned>(wParam),
                      static_cast<unsigned long>(lParam));
        spy.log.emplace_back(line);
    }
}

inline LRESULT SpyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SpyLog(hwnd, message, wParam, lParam);
    Spy& spy = Spy::Get();
    auto it = spy.forced.find({hwnd, message});
    if (it != spy.forced.end()) return it->second;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Gives a window the spy procedure and a name for the log.
inline HWND Spied(HWND hwnd, const std::string& name) {
    Spy::Get().names[hwnd] = name;
    SetWindowProc(hwnd, SpyProc);
    return hwnd;
}

}  // namespace tavix::testing
