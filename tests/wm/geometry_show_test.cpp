// Showing and hiding window trees: one WM_SHOWWINDOW per window of the
// subtree, the descendants' menu bars following, empty scroll bars staying
// hidden, hidden ancestors refusing, drawing deferred meanwhile, and the
// actions of the show codes.
#include <cstring>

#include "support/quiet_painting.h"
#include "support/rect.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowSystemTest;

// Drives ShowWindow over small window trees and compares the exact message log, the hidden bits
// and the results. The helpers build children, menu bars and scroll bars and register them with
// the spy by name, so that the log reads as a list of names in sending order. Each test clears the
// shared log after building its tree where it goes on to compare messages. WatchDeferred replaces
// a window's procedure to sample the drawing state from inside WM_SHOW, and hands it back through
// a file-level flag.
class Show : public WindowSystemTest {
  protected:
    Show() { tavix::testing::IgnorePaintMessages(); }
    std::vector<std::string>& Log() { return Spy::Get().log; }

    // The size is zero because these tests look at messages and styles, not at the area covered.
    // The name serves both as window text and as the spy's label.
    HWND Child(HWND parent, const char* name, DWORD style = 0) {
        return Spied(
            CreateWindow("NORMAL", name, WS_CHILD | style, 0, 0, 0, 0, parent, 0, 0, nullptr),
            name);
    }

    HWND MenuBar(HWND owner, const char* name) {
        HWND menu = CreateMenu();
        SetMenu(owner, menu);
        return Spied(menu, name);
    }

    HWND ScrollBar(HWND parent, const char* name, int16_t min, int16_t max) {
        HWND bar = CreateWindow("SCROLLBAR", nullptr, WS_CHILD | WS_VSCROLL, 9, 0, 1, 5, parent, 0,
                                0, nullptr);
        // The range is written straight into the control's data, two 16-bit values with the
        // minimum at offset 0 and the maximum at offset 2. Equal values, such as 5 and 5, make an
        // empty range.
        uint8_t* data = tavix::wm::Resolve(bar)->controlData;
        std::memcpy(data, &min, 2);
        std::memcpy(data + 2, &max, 2);
        return Spied(bar, name);
    }

    // Reads the window's own bit and ignores its ancestors, so a test can tell whether each window
    // of the tree was itself changed.
    static bool Hidden(HWND hwnd) { return (GetWindowStyle(hwnd) & WS_HIDDEN) != 0; }
};

TEST_F(Show, HidingSendsOneShowWindowToEachWindowOfTheTreeAndItsMenuBars) {
    HWND w = Spied(MakeWindow("w", WS_BORDER, 0, 0, 30, 12), "w");
    HWND ownBar = MenuBar(w, "ownBar");
    HWND a = Child(w, "a");
    HWND a1 = Child(a, "a1");
    HWND aBar = MenuBar(a, "aBar");
    HWND b = Child(w, "b");
    Log().clear();
    EXPECT_EQ(ShowWindow(w, SW_HIDE), 1);
    // Only the starting window gets WM_SHOW; WM_SHOWWINDOW then goes down the tree, each window
    // before its children. b comes before a because the newest child is first in the list, and
    // aBar follows once a's children are done.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "w WM_SHOW 0 0",
                         "w WM_SHOWWINDOW 0 0",
                         "b WM_SHOWWINDOW 0 0",
                         "a WM_SHOWWINDOW 0 0",
                         "a1 WM_SHOWWINDOW 0 0",
                         "aBar WM_SHOWWINDOW 0 0",
                     }));
    for (HWND hwnd : {w, a, a1, aBar, b}) EXPECT_TRUE(Hidden(hwnd)) << Spy::Get().NameOf(hwnd);
    // The menu bar of the window the operation starts at is left alone.
    EXPECT_FALSE(Hidden(ownBar));

    Log().clear();
    EXPECT_EQ(ShowWindow(w, SW_HIDE), 0);  // already hidden
    EXPECT_TRUE(Log().empty());

    // The result is not the earlier visibility, as it is in Win32: showing a hidden window gives 1
    // here, and only the call that changed nothing gave 0.
    EXPECT_EQ(ShowWindow(w, SW_SHOW), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "w WM_SHOW 1 0",
                         "w WM_SHOWWINDOW 1 0",
                         "b WM_SHOWWINDOW 1 0",
                         "a WM_SHOWWINDOW 1 0",
                         "a1 WM_SHOWWINDOW 1 0",
                         "aBar WM_SHOWWINDOW 1 0",
                     }));
    for (HWND hwnd : {w, a, a1, aBar, b}) EXPECT_FALSE(Hidden(hwnd)) << Spy::Get().NameOf(hwnd);
}

TEST_F(Show, ScrollBarsWithAnEmptyRangeStayHiddenWhenTheWindowShowsAgain) {
    HWND w = Spied(MakeWindow("w", WS_VSCROLL, 0, 0, 10, 5), "w");
    HWND empty = ScrollBar(w, "empty", 5, 5);
    HWND full = ScrollBar(w, "full", 0, 100);
    // Hiding takes both bars regardless of their range; the range matters only on the way back,
    // where the empty bar gets no message at all.
    ShowWindow(w, SW_HIDE);
    EXPECT_TRUE(Hidden(empty));
    EXPECT_TRUE(Hidden(full));
    Log().clear();
    ShowWindow(w, SW_SHOW);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "w WM_SHOW 1 0",
                         "w WM_SHOWWINDOW 1 0",
                         "full WM_SHOWWINDOW 1 0",
                     }));
    EXPECT_TRUE(Hidden(empty));
    EXPECT_FALSE(Hidden(full));
}

TEST_F(Show, AWindowInsideAHiddenParentIsNotChanged) {
    HWND parent = MakeWindow("p", WS_HIDDEN, 0, 0, 10, 5);
    HWND child = Child(parent, "child");  // created hidden with its parent
    ASSERT_TRUE(Hidden(child));
    Log().clear();
    // Refused outright: the result is 0, the child's own bit stays set and nothing is sent.
    EXPECT_EQ(ShowWindow(child, SW_SHOW), 0);
    EXPECT_TRUE(Hidden(child));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(ShowWindow(0, SW_SHOW), 0);
}

bool deferredDuringShow = false;
LRESULT WatchDeferred(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SHOW) {
        deferredDuringShow = IsDeferredDrawing();
        // The default handling still runs; its result is dropped for 77, a value that shows whose
        // answer ShowWindow returns.
        DefWindowProc(hwnd, message, wParam, lParam);
        return 77;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Show, DrawingIsDeferredWhileTheWindowShowsItselfAndTheResultIsItsAnswer) {
    HWND w = MakeWindow("w", WS_HIDDEN, 0, 0, 10, 5);
    SetWindowProc(w, WatchDeferred);
    EXPECT_EQ(ShowWindow(w, SW_SHOW), 77);
    EXPECT_TRUE(deferredDuringShow);
    EXPECT_FALSE(IsDeferredDrawing());
    // Deferred drawing that was already on stays on.
    BeginDeferredDrawing();
    // Cleared because the first show left it true, which would let the check after the hide pass
    // without a new sample.
    deferredDuringShow = false;
    ShowWindow(w, SW_HIDE);
    EXPECT_TRUE(deferredDuringShow);
    // ShowWindow puts back the state it found instead of switching deferral off, so the caller's
    // own pair stays balanced.
    EXPECT_TRUE(IsDeferredDrawing());
    EndDeferredDrawing();
}

TEST_F(Show, ShowMinimizedIconisesTopLevelWindowsButNotChildren) {
    const DWORD boxes = WS_BORDER | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    HWND top = Spied(MakeWindow("top", boxes, 10, 5, 20, 8), "top");
    HWND parent = MakeWindow("p", WS_BORDER, 0, 0, 60, 20);
    HWND child = Child(parent, "child", boxes);
    HWND childLike = Spied(
        CreateWindow("NORMAL", "like", WS_CHILDLIKE | boxes, 2, 2, 10, 5, parent, 0, 0, nullptr),
        "like");
    Log().clear();
    ShowWindow(top, SW_SHOWMINIMIZED);
    // Pins the system command as the third message. The bounds-checked at() throws if the log is
    // shorter, so the test fails instead of reading past the end.
    EXPECT_EQ(Log().at(2), "top WM_SYSCOMMAND 20512 0");
    EXPECT_TRUE(IsIconic(top));
    for (HWND hwnd : {child, childLike}) {
        Log().clear();
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
        EXPECT_FALSE(IsIconic(hwnd)) << Spy::Get().NameOf(hwnd);
        // Other messages may be logged for a child, so each line is searched for the command
        // instead of expecting an empty log.
        for (const std::string& line : Log()) {
            EXPECT_EQ(line.find("WM_SYSCOMMAND"), std::string::npos) << line;
        }
    }
    // Restoring goes back through the system command.
    Log().clear();
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    EXPECT_EQ(tavix::testing::WindowRectOf(top), (RECT{10, 5, 29, 12}));
}

TEST_F(Show, ShowMaximizedAndRestoreOfAMaximisedWindow) {
    HWND w = MakeWindow("w", WS_BORDER | WS_MAXIMIZEBOX, 10, 5, 20, 8);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_EQ(tavix::testing::WindowRectOf(w), (RECT{0, 0, 79, 24}));
    // The show code names a state and does not toggle: a second ToggleMaximize would have restored
    // the window here.
    ShowWindow(w, SW_SHOWMAXIMIZED);  // already maximised: stays so
    EXPECT_TRUE(IsZoomed(w));
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(tavix::testing::WindowRectOf(w), (RECT{10, 5, 29, 12}));
}

}  // namespace
