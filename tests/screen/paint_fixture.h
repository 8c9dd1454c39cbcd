// Windows that paint themselves the way the default window procedure paints
// them: the frame and shadow on WM_NCPAINT, the frame on WM_NCACTIVATE, the
// background on WM_ERASEBKGND and WM_PAINT. The tests of painting and
// frames give their windows this procedure (optionally logging every message
// through the spy) so that screens show real frames and backgrounds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "screen/paint_internal.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::testing {

inline bool ActiveLook(HWND hwnd) {
    return (GetWindowState(hwnd) & WF_ACTIVECAPTION) || GetFocus() == hwnd ||
           GetActiveWindow() == hwnd;
}

// Fills a rectangle (screen cells) of the client area in the window's
// colour: within rcVisible during a full repaint, else through the window
// text routines (which clip like text).
inline void FillBackground(HWND hwnd, RECT r) {
    wm::WindowRecord* w = wm::Resolve(hwnd);
    if (!w) return;
    if (screen::FullRepaintRunning()) {
        if (!IntersectRect(&r, &r, &w->rcVisible)) return;
        FillScreenRect(hwnd, &r, static_cast<BYTE>(w->fillChar), static_cast<BYTE>(w->attr));
        return;
    }
    ScreenToClientRect(hwnd, &r);
    FillClientRect(hwnd, &r, static_cast<BYTE>(w->attr));
}

inline LRESULT PaintingDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    wm::WindowRecord* w = wm::Resolve(hwnd);
    if (!w) return 1;
    switch (message) {
        case WM_NCPAINT:
            if (IsWindowVisible(hwnd)) {
                DrawFrame(hwnd, ActiveLook(hwnd) ? 1 : 0);
                DrawShadow(hwnd);
            }
            return 1;
        case WM_NCACTIVATE:
            if (wParam) {
                w->state |= WF_ACTIVECAPTION;
            } else {
                w->state &= ~WF_ACTIVECAPTION;
            }
            if (!(w->style & WS_HIDDEN)) DrawFrame(hwnd, wParam ? 1 : 0);
            return 1;
        case WM_ERASEBKGND: {
            RECT r;
            if (wParam == 1) {
                if (!IntersectRect(&r, &w->rcUpdate, &w->rcClient)) return 1;
            } else if (wParam == 0xFFFF) {
                r = *reinterpret_cast<const RECT*>(lParam);
            } else if (screen::FullRepaintRunning()) {
                if (!IntersectRect(&r, &w->rcClient, &w->rcVisible)) return 1;
            } else {
                r = w->rcClient;
            }
            FillBackground(hwnd, r);
            return 1;
        }
        case WM_PAINT:
            if (w->style & WS_HIDDEN) return 1;
            if (wParam == 0) {
                EraseBackground(hwnd);
            } else {
                const RECT* rects = reinterpret_cast<const RECT*>(lParam);
                for (int i = wParam - 1; i >= 0; --i) FillBackground(hwnd, rects[i]);
            }
            return 1;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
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
