// Windows for the painting tests: the default window procedure, optionally
// with every message logged through the spy, so that screens show real
// frames and backgrounds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "screen/paint_internal.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::testing {

// The painting defaults are the default window procedure's.
inline LRESULT PaintingDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The spy's log, then the painting defaults (or a forced result).
inline LRESULT PaintingSpyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Spy& spy = Spy::Get();
    const char* name = GetMessageName(message);
    spy.log.push_back(spy.NameOf(hwnd) + " " + (name ? name : std::to_string(message)) + " " +
                      std::to_string(wParam));
    auto it = spy.forced.find({hwnd, message});
    if (it != spy.forced.end()) return it->second;
    return PaintingDefaultProc(hwnd, message, wParam, lParam);
}

class PaintTest : public WindowSystemTest {
  protected:
    explicit PaintTest(vm::Config config = {}) : WindowSystemTest(std::move(config)) {}

    // A window with the painting procedure; the attribute is given, so the
    // window does not follow the system colours.
    HWND Make(const char* title, DWORD style, int x, int y, int width, int height, HWND parent = 0,
              WORD attr = 0x1F) {
        HWND hwnd = CreateWindowCore("NORMAL", title, style, x, y, width, height, attr, 0, parent,
                                     0, 0, nullptr);
        SetWindowProc(hwnd, PaintingDefaultProc);
        return hwnd;
    }

    // The same with every message logged under a name.
    HWND MakeSpied(const std::string& name, DWORD style, int x, int y, int width, int height,
                   HWND parent = 0, WORD attr = 0x1F) {
        HWND hwnd = Make(name.c_str(), style, x, y, width, height, parent, attr);
        Spy::Get().names[hwnd] = name;
        SetWindowProc(hwnd, PaintingSpyProc);
        return hwnd;
    }

    // The log entries of one message, in order.
    static std::vector<std::string> LogOf(const std::string& message) {
        std::vector<std::string> out;
        for (const std::string& line : Spy::Get().log) {
            if (line.find(" " + message + " ") != std::string::npos) out.push_back(line);
        }
        return out;
    }

    void Dots() { vm.fillScreen(platform::MakeCell('.', 0x07)); }

    // The characters of count cells of a row (code page 437 as UTF-8).
    std::string Text(int row, int col, int count) const {
        std::string dump = vm.dumpRect(row, col, row, col + count - 1);
        return dump.substr(0, dump.find('\n'));
    }
};

}  // namespace tavix::testing
