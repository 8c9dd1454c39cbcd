// An MDI frame for the MDI tests: a frame without border at rows 1 to 23
// of an 80 × 25 screen with a menu bar (File, and a Window pop-up of four
// items), so the client covers columns 0 to 79 and rows 2 to 23; children
// of class "MdiTestChild" log their messages to the spy and pass them to
// DefMDIChildProc.
#pragma once

#include <string>
#include <vector>

#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "tavix.h"

namespace tavix::testing {

// Builds a frame, its MDI client and their menus, and gives the tests helpers to create children,
// send keys and read back the result. The client's handle is kept in a function-level static
// because the window procedures are plain functions and can't reach the fixture's members; the
// constructor sets it once the client exists. Keys take the path of a message loop: Key posts,
// Pump offers each message to the MDI accelerators and dispatches the rest.
inline HWND& TestClient() {
    static HWND client = 0;
    return client;
}

inline LRESULT MdiFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProc(hwnd, TestClient(), message, wParam, lParam);
}

// Logs before the default procedure runs, so messages sent from inside it come after the one that
// caused them.
inline LRESULT MdiChildSpyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SpyLog(hwnd, message, wParam, lParam);
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

class MdiTest : public WindowSystemTest {
  protected:
    // Child commands start above this, clear of the application's 10 and 30 to 33, since the frame
    // gets both as WM_COMMAND.
    static constexpr WORD kFirstId = 100;

    // Menus come before the windows that take them, and the frame before its client. EXPECT is
    // used because the ASSERT macros return from the function, which a constructor doesn't allow.
    MdiTest() {
        EXPECT_TRUE(InitMDI());
        WNDCLASS frameClass = {};
        frameClass.lpszClassName = "MdiTestFrame";
        frameClass.lpfnWndProc = MdiFrameProc;
        RegisterClass(&frameClass);
        WNDCLASS childClass = {};
        childClass.lpszClassName = "MdiTestChild";
        childClass.lpfnWndProc = MdiChildSpyProc;
        RegisterClass(&childClass);

        windowMenu = CreatePopupMenu();
        AppendMenu(windowMenu, MF_STRING, 30, "&Cascade");
        AppendMenu(windowMenu, MF_STRING, 31, "&Tile");
        AppendMenu(windowMenu, MF_STRING, 32, "Arrange &Icons");
        AppendMenu(windowMenu, MF_STRING, 33, "Close &All");
        file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 10, "New &Hello");
        bar = CreateMenu();
        AppendMenu(bar, MF_POPUP, file, "&File");
        AppendMenu(bar, MF_POPUP, windowMenu, "&Window");
        frame =
            CreateWindow("MdiTestFrame", "Frame", WS_CANACTIVATE, 0, 1, 80, 23, 0, bar, 0, nullptr);
        CLIENTCREATESTRUCT ccs = {windowMenu, kFirstId};
        // Created with no size; by the time a test runs it fills the frame below the menu bar.
        client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, frame,
                              1, 0, &ccs);
        TestClient() = client;
        SetFocus(frame);
        RepaintScreen();
    }

    HWND NewChild(const char* title, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
                  int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT) {
        // A local record is enough, because SendMessage returns only after the client has handled
        // it.
        MDICREATESTRUCT mcs = {"MdiTestChild",
                               title,
                               0,
                               static_cast<int16_t>(x),
                               static_cast<int16_t>(y),
                               static_cast<int16_t>(cx),
                               static_cast<int16_t>(cy),
                               0,
                               0};
        const HWND child =
            static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        // From here on the child's log lines start with its title, so children whose lines are
        // compared need different titles.
        if (child) Spy::Get().names[child] = title;
        return child;
    }

    // One message answers both questions: the low word is the active child, 0 for none, and the
    // high word is nonzero while it is maximised.
    HWND Active() const { return LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); }
    bool Zoomed() const { return HIWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) != 0; }

    static std::string Title(HWND hwnd) {
        char text[200] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    static RECT Rect(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }
    // The items of a menu as "text" with "*" for a checked one, "-" for a
    // separator.
    static std::vector<std::string> Items(HMENU menu) {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
            // Tested first, since a separator has no text to read.
            if (state & MF_SEPARATOR) {
                out.push_back("-");
                continue;
            }
            char text[80] = {};
            GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
            out.push_back(std::string(text) + ((state & MF_CHECKED) ? "*" : ""));
        }
        return out;
    }
    static void Pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            // A message taken as an accelerator must not be dispatched as well.
            if (!TranslateMDISysAccel(TestClient(), &m)) DispatchMessage(&m);
        }
    }
    static void Key(WORD key, WORD shift = 0) {
        // Posted to no window: the accelerators work on the client, whatever has the focus.
        PostMessage(0, WM_CHAR, key, shift);
        Pump();
    }
    // The spy's lines for one message name, in order.
    static std::vector<std::string> Logged(const std::string& message) {
        std::vector<std::string> out;
        for (const std::string& line : Spy::Get().log) {
            // The blanks on both sides keep a longer message name from matching.
            if (line.find(" " + message + " ") != std::string::npos) out.push_back(line);
        }
        return out;
    }

    HWND frame = 0, client = 0;
    HMENU bar = 0, file = 0, windowMenu = 0;
};

}  // namespace tavix::testing
