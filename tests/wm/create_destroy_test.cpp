// Creating windows (defaults, the class chain, extra bytes, WM_CREATE) and
// destroying them (the fixed message order, what is freed, the focus
// re-chosen).
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowSystemTest;

// The Create tests build windows and compare rectangles, styles, class indexes and extra bytes.
// The Destroy tests let Spied windows write their messages to a shared log and compare it with the
// expected order. Heap counts taken before and after a call show whether titles and records were
// given back. Two window procedures act from inside WM_CREATE and WM_DESTROY and hand their
// results to the test through globals.
class Create : public WindowSystemTest {};

// The rectangle is copied out by value while the local it points to still exists.
RECT WindowRectOf(HWND hwnd) {
    RECT r;
    return *GetWindowRect(hwnd, &r);
}

// RECT is a plain struct without a comparison of its own. The right and bottom edges it holds here
// are inclusive cells.
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(Create, AChildWithZeroGeometryFillsTheParentsClientArea) {
    HWND parent = MakeWindow("p", WS_BORDER, 10, 5, 30, 12);
    HWND child = CreateWindow("NORMAL", "c", WS_CHILD, 0, 0, 0, 0, parent, 0, 0, nullptr);
    // The parent covers columns 10 to 39 and rows 5 to 16. Its border takes one cell on each side,
    // which leaves 11 to 38 and 6 to 15.
    EXPECT_TRUE(WindowRectOf(child) == (RECT{11, 6, 38, 15}));
}

TEST_F(Create, DefaultPositionWithAnExplicitWidth) {
    HWND parent = MakeWindow("p", WS_BORDER, 10, 5, 30, 12);
    HWND child =
        CreateWindow("NORMAL", "c", WS_CHILD, CW_USEDEFAULT, 99, 7, 3, parent, 0, 0, nullptr);
    // With CW_USEDEFAULT as x the given y of 99 is ignored, and the child starts at the client
    // corner (11, 6). Its width 7 and height 3 are kept, so it ends at column 17 and row 8.
    EXPECT_TRUE(WindowRectOf(child) == (RECT{11, 6, 17, 8}));
    // Without a parent the reference is the desktop's client area, the screen.
    HWND top = CreateWindow("NORMAL", "t", 0, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(WindowRectOf(top) == (RECT{0, 0, 79, 24}));
    EXPECT_EQ(GetParent(top), GetDesktopWindow());
}

TEST_F(Create, TheMenuArgumentIsTheIdOfAChild) {
    HWND parent = MakeWindow();
    HWND child = CreateWindow("NORMAL", "c", WS_CHILD, 1, 1, 2, 2, parent, 42, 0, nullptr);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 42);
    EXPECT_EQ(SendMessage(child, WM_GETID, 0, 0), 42);
}

// Set during WM_CREATE, which arrives before CreateWindow has returned a handle to the test.
LPARAM createParam = 0;
// Keeps the WM_CREATE parameter and writes an extra word at that early moment, then lets
// DefWindowProc handle the message as usual.
LRESULT RememberCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        createParam = lParam;
        // Extra bytes exist by the time WM_CREATE arrives.
        SetWindowWord(hwnd, 1, 0xABCD);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Create, AnApplicationClassGivesItsProcedureExtraBytesAndCreateParameter) {
    ClassRecord record = {};
    record.lpszClassName = "App";
    record.lpfnWndProc = RememberCreate;
    record.cbWndExtra = 4;
    ASSERT_TRUE(RegisterClass(&record));
    int param = 0;
    HWND hwnd = CreateWindow("app", "x", 0, 0, 0, 5, 5, 0, 0, 0, &param);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(createParam, reinterpret_cast<LPARAM>(&param));
    EXPECT_EQ(GetClassIndex(hwnd), 34);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&RememberCreate));
    // Four extra bytes make two words. Word 1 still holds what WM_CREATE wrote, so no later step
    // of the creation may clear the block; word 2 lies past the end and reads 0.
    EXPECT_EQ(GetWindowWord(hwnd, 1), 0xABCD);
    EXPECT_EQ(GetWindowWord(hwnd, 2), 0);
}

TEST_F(Create, AClassDerivedFromButtonIsBuiltAsAButton) {
    ClassRecord record = {};
    record.lpszClassName = "MyButton";
    record.lpszBaseClassName = "BUTTON";
    record.lpfnWndProc = RememberCreate;
    ASSERT_TRUE(RegisterClass(&record));
    HWND hwnd = CreateWindow("MYBUTTON", "ok", WS_CHILD, 0, 0, 4, 1, 0, 0, 0, nullptr);
    // The window keeps the index and procedure of its own class, although it is built the way its
    // base BUTTON is.
    EXPECT_EQ(GetClassIndex(hwnd), FindClass("MYBUTTON"));
    EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&RememberCreate));
    // The static kinds get their style bit from their creation routine.
    HWND text = CreateWindow("STATIC", "t", WS_CHILD, 0, 0, 4, 1, 0, 0, 0, nullptr);
    // Asking for STATIC yields a window of class 9, the index of TEXT among the built-in classes.
    EXPECT_EQ(GetClassIndex(text), 9);
    EXPECT_TRUE(GetWindowStyle(text) & 0x10000000UL);
}

TEST_F(Create, FailuresLeaveNothingBehind) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "x", 0, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    struct Answer {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            // Answering 1 claims that memory was given back, which keeps the allocator from
            // stopping the program when the injected failures strike.
            return m == WM_COMPACTING ? 1 : DefWindowProc(h, m, w, l);
        }
    };
    HWND keeper = MakeWindow();
    SetWindowProc(keeper, Answer::Proc);
    // Counted once the keeper exists, so the failed window alone could change the number.
    size_t live = vm.liveAllocations();
    vm.failNextAllocations(2, /*after=*/1);  // the title copy succeeds, the record fails
    EXPECT_EQ(MakeWindow("lost"), 0);
    // The title was copied before the record failed, so equal counts mean that the copy was
    // released again.
    EXPECT_EQ(vm.liveAllocations(), live);
    EXPECT_EQ(FindWindow("NORMAL", "lost"), 0);
}

class Destroy : public WindowSystemTest {
  protected:
    // The log is shared and also fills while the windows are set up, so a test clears it just
    // before the call it checks.
    std::vector<std::string>& Log() { return Spy::Get().log; }
};

TEST_F(Destroy, AParentWithTwoChildrenInTheFixedOrder) {
    HWND parent = Spied(MakeWindow("p", 0, 0, 0, 20, 10), "parent");
    HWND first = Spied(MakeWindow("1", WS_CHILD, 1, 1, 2, 2, parent), "first");
    HWND second = Spied(MakeWindow("2", WS_CHILD, 5, 1, 2, 2, parent), "second");
    // Giving the focus to a child puts WM_KILLFOCUS into the expected order.
    SetFocus(first);
    Log().clear();
    size_t live = vm.liveAllocations();
    EXPECT_EQ(DestroyWindow(parent), 1);
    // Children go before their parent, the later one first, and each window is hidden before it
    // gets WM_DESTROY. The child with the focus loses it before it is hidden.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "second WM_SHOWWINDOW 0 0",
                         "second WM_DESTROY 0 0",
                         "first WM_KILLFOCUS 0 0",
                         "first WM_SHOWWINDOW 0 0",
                         "first WM_DESTROY 0 0",
                         "parent WM_SHOWWINDOW 0 0",
                         "parent WM_DESTROY 0 0",
                     }));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(GetFocus(), 0);
    // Three records and their titles are back on the heap.
    EXPECT_EQ(vm.liveAllocations(), live - 6);
    // The handle no longer names a window, so a second destroy is refused with 0.
    EXPECT_EQ(DestroyWindow(parent), 0);
}

TEST_F(Destroy, TheFocusGoesToTheTopmostWindowThatTakesInput) {
    // Later windows lie above earlier ones. Going down from the focused window, the hidden one,
    // the text label and the disabled one are passed over, and the window made first gets the
    // focus.
    HWND bottom = MakeWindow("bottom");
    HWND disabled = MakeWindow("disabled", WS_DISABLED);
    HWND label = CreateWindow("TEXT", "label", 0, 0, 0, 5, 1, 0, 0, 0, nullptr);
    HWND hidden = MakeWindow("hidden", WS_HIDDEN);
    HWND focused = MakeWindow("focused");
    SetFocus(focused);
    DestroyWindow(focused);
    EXPECT_EQ(GetFocus(), bottom);
    (void)disabled;
    (void)label;
    (void)hidden;
}

TEST_F(Destroy, TheMenusOfAWindowGoWithIt) {
    HWND owner = MakeWindow("owner");
    HWND bar = CreateMenu();
    HWND system = CreatePopupMenu();
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(owner);
    // The handles go straight into the record, so the test rests on what destroying does with
    // these two fields and not on any menu call.
    w->hMenu = bar;
    w->hSysMenu = system;
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_FALSE(IsWindow(system));
}

// Takes the new window's handle out of the procedure, to be compared with the handle that was
// destroyed.
HWND reborn = 0;
LRESULT DestroysItselfAgain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        // Without this the inner DestroyWindow would send WM_DESTROY back to this procedure, which
        // would destroy again without end.
        SetWindowProc(hwnd, DefWindowProc);
        DestroyWindow(hwnd);  // frees the window inside its own WM_DESTROY
        // Made while the outer DestroyWindow is still running, so the freed handle is in use again
        // when control returns there. The outer call must not take this window for the one it was
        // destroying.
        reborn = CreateWindow("NORMAL", "reborn", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Destroy, AProcedureThatDestroysItsOwnWindowAgainFreesItOnce) {
    HWND hwnd = MakeWindow("self");
    SetWindowProc(hwnd, DestroysItselfAgain);
    EXPECT_EQ(DestroyWindow(hwnd), 1);
    // The new window took the freed handle and survives the outer destroy.
    EXPECT_EQ(reborn, hwnd);
    EXPECT_TRUE(IsWindow(reborn));
    EXPECT_EQ(FindWindow("NORMAL", "reborn"), reborn);
}

}  // namespace
