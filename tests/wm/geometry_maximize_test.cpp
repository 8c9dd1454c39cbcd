// Maximising and restoring: the target (the screen, or the client area of
// the top-level ancestor) offered through WM_GETMINMAXINFO, one maximised
// window at a time, the focus kept inside the window, and the saved
// rectangle brought back.
#include "support/quiet_painting.h"
#include "support/rect.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowRectOf;
using tavix::testing::WindowSystemTest;

// Checks ToggleMaximize by the rectangles it leaves, the messages it sends and where the focus
// ends up. It is a toggle, so a second call on a maximised window restores it, and the order of
// calls within a test matters. Limits stands in front of the spy's procedure: it copies the
// offered limits into lastLimits, replaces the rectangle when changeLimits is set, then passes the
// message on so that it is still logged. Rectangles have inclusive edges: 20 columns from column
// 10 end at 29.
constexpr DWORD kBoxes = WS_BORDER | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

MINMAXINFO lastLimits = {};
bool changeLimits = false;

LRESULT Limits(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // Copied before any change, so lastLimits holds what the window system offered and not
        // what the window answered.
        lastLimits = *limits;
        if (changeLimits) limits->rcMaximized = RECT{5, 2, 60, 20};
    }
    return tavix::testing::SpyProc(hwnd, message, wParam, lParam);
}

class Maximize : public WindowSystemTest {
  protected:
    Maximize() { tavix::testing::IgnorePaintMessages(); }
    // Returned by reference, so a test can clear the shared log or drop single entries from it.
    std::vector<std::string>& Log() { return Spy::Get().log; }
};

TEST_F(Maximize, ATopLevelWindowTakesTheScreenAndComesBack) {
    HWND w = Spied(MakeWindow("w", kBoxes, 10, 5, 20, 8), "w");
    SetWindowProc(w, Limits);
    Log().clear();
    EXPECT_EQ(ToggleMaximize(w), 1);
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_EQ(lastLimits.rcMaximized, (RECT{0, 0, 79, 24}));
    EXPECT_EQ(lastLimits.rcReserved1, (RECT{0, 0, 0, 0}));
    EXPECT_EQ(lastLimits.rcMinimized, (RECT{0, 0, 0, 0}));
    EXPECT_EQ(WindowRectOf(w), (RECT{0, 0, 79, 24}));
    // The limits record's address is not worth comparing.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front().rfind("w WM_GETMINMAXINFO 0 ", 0), 0u);
    Log().erase(Log().begin());
    // The size is packed as height and width in hex: 0x17 by 0x4e is 23 rows by 78 columns, the 25
    // by 80 screen less a border cell on each side. The kind is 1 for maximised.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "w WM_MOVE 0 0",
                         "w WM_SIZE 1 17004e",
                         "w WM_SHOW 1 0",
                         "w WM_SHOWWINDOW 1 0",
                     }));
    Log().clear();
    EXPECT_EQ(ToggleMaximize(w), 1);
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(WindowRectOf(w), (RECT{10, 5, 29, 12}));
    // Restoring sends only the move and the size: row 5, column 10, then 6 rows by 18 columns of
    // client area, with kind 0.
    EXPECT_EQ(Log(), (std::vector<std::string>{"w WM_MOVE 0 5000a", "w WM_SIZE 0 60012"}));
}

TEST_F(Maximize, TheWindowMayChangeTheMaximisedRectangle) {
    HWND w = MakeWindow("w", kBoxes, 10, 5, 20, 8);
    SetWindowProc(w, Limits);
    changeLimits = true;
    ToggleMaximize(w);
    EXPECT_EQ(WindowRectOf(w), (RECT{5, 2, 60, 20}));
}

TEST_F(Maximize, AChildTakesTheClientAreaOfItsTopLevelAncestor) {
    HWND frame = MakeWindow("frame", WS_BORDER, 0, 0, 60, 20);
    HWND client =
        CreateWindow("NORMAL", "client", WS_CHILD | WS_BORDER, 2, 3, 40, 12, frame, 0, 0, nullptr);
    HWND child =
        CreateWindow("NORMAL", "child", WS_CHILD | kBoxes, 4, 5, 10, 5, client, 0, 0, nullptr);
    ToggleMaximize(child);
    // The frame's client area, columns 1 to 58 and rows 1 to 18. The direct parent's would have
    // given (3, 4, 40, 13).
    EXPECT_EQ(WindowRectOf(child), (RECT{1, 1, 58, 18}));
    ToggleMaximize(child);
    EXPECT_EQ(WindowRectOf(child), (RECT{4, 5, 13, 9}));
}

TEST_F(Maximize, OnlyOneWindowIsMaximisedAtATime) {
    HWND a = MakeWindow("a", kBoxes, 10, 5, 20, 8);
    HWND b = Spied(MakeWindow("b", kBoxes, 40, 5, 20, 8), "b");
    SetFocus(a);
    ToggleMaximize(a);
    Log().clear();
    // The second window only takes the focus.
    EXPECT_EQ(ToggleMaximize(b), 1);
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(WindowRectOf(b), (RECT{40, 5, 59, 12}));
    EXPECT_EQ(GetFocus(), b);
    // Restoring a frees the single place, so the next call on b can maximise it.
    ToggleMaximize(a);
    EXPECT_EQ(ToggleMaximize(b), 1);
    EXPECT_TRUE(IsZoomed(b));
}

TEST_F(Maximize, AWindowWithoutBoxesIsNotMaximised) {
    HWND w = MakeWindow("w", WS_BORDER | WS_SYSMENU, 10, 5, 20, 8);
    EXPECT_EQ(ToggleMaximize(w), 0);
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(ToggleMaximize(0), 0);
    // Either box is enough.
    HWND m = MakeWindow("m", WS_MINIMIZEBOX, 10, 5, 20, 8);
    EXPECT_EQ(ToggleMaximize(m), 1);
    EXPECT_TRUE(IsZoomed(m));
}

TEST_F(Maximize, TheFocusInsideTheWindowIsSuspendedAndGivenBack) {
    HWND w = Spied(MakeWindow("w", kBoxes | WS_CANACTIVATE, 10, 5, 20, 8), "w");
    HWND c = Spied(CreateWindow("NORMAL", "c", WS_CHILD, 0, 0, 0, 0, w, 0, 0, nullptr), "c");
    SetFocus(c);
    Log().clear();
    ToggleMaximize(w);
    ASSERT_FALSE(Log().empty());
    // The focus is taken from c before anything else is sent, and given back as the last message.
    // The zero in both names no other window, so the focus is suspended and not handed over.
    EXPECT_EQ(Log().front(), "c WM_KILLFOCUS 0 0");
    EXPECT_EQ(Log().back(), "c WM_SETFOCUS 0 0");
    EXPECT_EQ(GetFocus(), c);
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST_F(Maximize, AWindowCreatedMaximisedKeepsItsRectangleOnRestore) {
    HWND a = MakeWindow("a", kBoxes, 10, 5, 20, 8);
    HWND b = MakeWindow("b", kBoxes | WS_MAXIMIZE, 3, 4, 10, 6);
    ToggleMaximize(a);
    // The WS_MAXIMIZE style b was created with does not take the single place, or this call would
    // only have moved the focus.
    ASSERT_TRUE(IsZoomed(a));
    // b has no saved rectangle: restoring it changes only its style, and a
    // stays the maximised window.
    EXPECT_EQ(ToggleMaximize(b), 1);
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(WindowRectOf(b), (RECT{3, 4, 12, 9}));
    EXPECT_TRUE(tavix::wm::AnyWindowMaximized());
    ToggleMaximize(a);
    EXPECT_EQ(WindowRectOf(a), (RECT{10, 5, 29, 12}));
    EXPECT_FALSE(tavix::wm::AnyWindowMaximized());
}

}  // namespace
