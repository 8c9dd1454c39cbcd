// The order in which windows are painted, raising with BringWindowToTop,
// and the off-screen buffer that keeps a repaint off the screen until it
// is complete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/paint_fixture.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spy;
using Log = std::vector<std::string>;

// Checks which windows a repaint visits and in what order, and when the result becomes visible.
// The tests build windows through the painting fixture, where a later sibling starts out above an
// earlier one, then clear the spy's log so that only the repaint under test is recorded. Order is
// judged from log lines of the form "name MESSAGE wParam", overlap from the attribute of a cell
// that both windows cover. The buffering tests use a window procedure that reads the screen in the
// middle of painting instead.
class PaintOrder : public tavix::testing::PaintTest {
  protected:
    // The spy is reached through Spy::Get() and not owned by the fixture, so entries left by an
    // earlier test could otherwise be counted here.
    void SetUp() override { Spy::Get().log.clear(); }
    // LogOf searches for the message name with a space on either side, so WM_NCPAINT lines do not
    // match WM_PAINT.
    static Log Painted() { return LogOf("WM_PAINT"); }
};

// The walk is depth first: a window, then its children from lowest to topmost, then the next
// sibling. All of a's tree is therefore done before b, which overlaps it, is started.
TEST_F(PaintOrder, RepaintScreenPaintsBackToFrontAndEachFrameFirst) {
    HWND a = MakeSpied("a", WS_BORDER, 0, 0, 20, 10);
    MakeSpied("a1", WS_CHILD, 2, 2, 5, 3, a);
    HWND b = MakeSpied("b", WS_BORDER, 10, 5, 20, 10);
    MakeSpied("b1", WS_CHILD, 12, 7, 5, 3, b);
    MakeSpied("b2", WS_CHILD, 13, 8, 5, 3, b);
    Spy::Get().log.clear();
    RepaintScreen();
    EXPECT_EQ(Painted(), (Log{"a WM_PAINT 0", "a1 WM_PAINT 0", "b WM_PAINT 0", "b1 WM_PAINT 0",
                              "b2 WM_PAINT 0"}));
    // Every window's frame comes right before its client area.
    Log frames;
    for (const std::string& line : Spy::Get().log) {
        // The substring "PAINT" occurs in both WM_NCPAINT and WM_PAINT, so the frame and client
        // messages stay interleaved as they were sent.
        if (line.find("PAINT") != std::string::npos) frames.push_back(line);
    }
    // This has to be an ASSERT, because the lines after it index frames up to 3 and would read
    // past the end of a shorter log.
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames[0], "a WM_NCPAINT 0");
    EXPECT_EQ(frames[1], "a WM_PAINT 0");
    EXPECT_EQ(frames[2], "a1 WM_NCPAINT 0");
    EXPECT_EQ(frames[3], "a1 WM_PAINT 0");
}

// The lower window covers columns 0-9 of rows 0-2, the upper one columns 5-14 of rows 1-3. Cell
// (1, 6) belongs to both and shows which is on top; cell (1, 12) belongs to the upper one alone
// and keeps its colour after the raise.
TEST_F(PaintOrder, TheLaterSiblingShowsOnTop) {
    HWND lower = Make("", 0, 0, 0, 10, 3, 0, 0x1F);
    HWND upper = Make("", 0, 5, 1, 10, 3, 0, 0x4F);
    RepaintScreen();
    EXPECT_EQ(vm.attrAt(1, 6), 0x4F);
    RaiseWindow(lower);
    RepaintScreen();
    EXPECT_EQ(vm.attrAt(1, 6), 0x1F);
    EXPECT_EQ(vm.attrAt(1, 12), 0x4F);
    (void)upper;
}

TEST_F(PaintOrder, RepaintScreenClearsToTheDesktopColour) {
    Make("", 0, 0, 0, 10, 3, 0, 0x1F);
    // Filling the screen with a character and colour that no window uses makes any cell the
    // repaint fails to clear stand out.
    vm.fillScreen(tavix::platform::MakeCell('x', 0x4E));
    RepaintScreen();
    EXPECT_EQ(vm.charAt(10, 40), ' ');
    EXPECT_EQ(vm.attrAt(10, 40), GetSysColor(0, 30));
    EXPECT_EQ(vm.attrAt(0, 0), 0x1F);
}

// The window "inside" does not have the hidden style itself; it is skipped because its parent is
// hidden.
TEST_F(PaintOrder, HiddenWindowsAndTheirDescendantsAreNeverPainted) {
    HWND hidden = MakeSpied("hidden", WS_HIDDEN, 0, 0, 20, 10);
    MakeSpied("inside", WS_CHILD, 2, 2, 5, 3, hidden);
    MakeSpied("shown", 0, 30, 0, 5, 5);
    Spy::Get().log.clear();
    RepaintScreen();
    EXPECT_EQ(Painted(), Log{"shown WM_PAINT 0"});
    Spy::Get().log.clear();
    // Naming the hidden window directly makes no difference: the log must be empty of every
    // message, not just WM_PAINT.
    PaintWindowTree(hidden);
    EXPECT_TRUE(Spy::Get().log.empty());
}

TEST_F(PaintOrder, AChildClippedAwayIsSkippedWithItsSubtree) {
    HWND parent = MakeSpied("parent", 0, 0, 0, 20, 10);
    // The parent ends at column 19 and this child starts at column 30, so they share no cell.
    HWND outside = MakeSpied("outside", WS_CHILD, 30, 0, 10, 10, parent);
    // The grandchild lies inside the parent's area, but its own parent is
    // clipped away entirely.
    MakeSpied("grandchild", WS_CHILD, 2, 2, 5, 3, outside);
    Spy::Get().log.clear();
    RepaintScreen();
    EXPECT_EQ(Painted(), Log{"parent WM_PAINT 0"});
    Spy::Get().log.clear();
    PaintWindowTree(parent);
    EXPECT_EQ(Painted(), Log{"parent WM_PAINT 0"});
}

TEST_F(PaintOrder, PaintWindowTreePaintsTheWindowAndItsDescendants) {
    MakeSpied("other", 0, 40, 0, 10, 10);
    HWND top = MakeSpied("top", 0, 0, 0, 20, 10);
    HWND child = MakeSpied("child", WS_CHILD, 1, 1, 10, 5, top);
    MakeSpied("grandchild", WS_CHILD, 2, 2, 5, 2, child);
    Spy::Get().log.clear();
    EXPECT_EQ(PaintWindowTree(top), 1);
    EXPECT_EQ(Painted(), (Log{"top WM_PAINT 0", "child WM_PAINT 0", "grandchild WM_PAINT 0"}));
    // Both the tree flag and deferred drawing are states of the paint code that outlast a call
    // unless reset, so they must be off again on return.
    EXPECT_FALSE(tavix::screen::PaintFlags() & tavix::screen::kPaintTree);
    EXPECT_FALSE(IsDeferredDrawing());
}

TEST_F(PaintOrder, AWindowWithoutProcedureStillHasItsChildrenPainted) {
    HWND parent = MakeSpied("parent", 0, 0, 0, 20, 10);
    MakeSpied("child", WS_CHILD, 1, 1, 5, 5, parent);
    // Without a procedure the parent cannot log anything, but the walk must still go down to its
    // children.
    SetWindowProc(parent, nullptr);
    Spy::Get().log.clear();
    RepaintScreen();
    EXPECT_EQ(Painted(), Log{"child WM_PAINT 0"});
}

// During a repaint a window procedure that asks for a tree paint of its own
// window gets only that window painted, not its children a second time.
bool nestedPaintDone = false;
LRESULT NestedPaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = tavix::testing::PaintingSpyProc(hwnd, message, wParam, lParam);
    if (message == WM_PAINT && !nestedPaintDone) {
        // The flag is set before the nested call because that call sends WM_PAINT to this same
        // window; set afterwards, the procedure would recurse without end.
        nestedPaintDone = true;
        PaintWindowTree(hwnd);
    }
    return r;
}

TEST_F(PaintOrder, ATreePaintFromInsideARepaintPaintsOnlyItsWindow) {
    HWND parent = MakeSpied("parent", 0, 0, 0, 40, 20);
    HWND nested = MakeSpied("nested", WS_CHILD, 1, 1, 20, 10, parent);
    MakeSpied("leaf", WS_CHILD, 2, 2, 5, 3, nested);
    SetWindowProc(nested, NestedPaintProc);
    Spy::Get().log.clear();
    RepaintScreen();
    // The second "nested" entry comes from the request made inside the first. The leaf appears
    // once, painted by the outer walk after the nested window has returned.
    EXPECT_EQ(Painted(), (Log{"parent WM_PAINT 0", "nested WM_PAINT 0", "nested WM_PAINT 0",
                              "leaf WM_PAINT 0"}));
}

// The children overlap on columns 5-10 of rows 3-5, so cell (4, 6) changes from the upper one's
// colour to the lower one's once the order is swapped.
TEST_F(PaintOrder, BringWindowToTopRepaintsTheParentsTreeWithTheWindowOnTop) {
    HWND parent = MakeSpied("parent", 0, 0, 0, 40, 20, 0, 0x07);
    HWND lower = MakeSpied("lower", WS_CHILD, 1, 1, 10, 5, parent, 0x1F);
    HWND upper = MakeSpied("upper", WS_CHILD, 5, 3, 10, 5, parent, 0x4F);
    RepaintScreen();
    EXPECT_EQ(vm.attrAt(4, 6), 0x4F);
    Spy::Get().log.clear();
    EXPECT_EQ(BringWindowToTop(lower), 1);
    EXPECT_EQ(Painted(), (Log{"parent WM_PAINT 0", "upper WM_PAINT 0", "lower WM_PAINT 0"}));
    EXPECT_EQ(vm.attrAt(4, 6), 0x1F);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), lower);
    EXPECT_FALSE(tavix::screen::PaintFlags() & tavix::screen::kPaintRaise);
    (void)upper;
}

// Being on top already counts as success, so the result is 1 although no message is sent. The
// child qualifies as well, since it has no siblings and its parent is topmost.
TEST_F(PaintOrder, BringWindowToTopOnTheTopmostWindowRepaintsNothing) {
    MakeSpied("lower", 0, 0, 0, 10, 5);
    HWND upper = MakeSpied("upper", 0, 5, 3, 10, 5);
    HWND child = MakeSpied("child", WS_CHILD, 6, 4, 3, 2, upper);
    Spy::Get().log.clear();
    EXPECT_EQ(BringWindowToTop(upper), 1);
    EXPECT_EQ(BringWindowToTop(child), 1);
    EXPECT_TRUE(Spy::Get().log.empty());
}

TEST_F(PaintOrder, BringWindowToTopRaisesTheAncestorsBelowTheTopmost) {
    HWND left = MakeSpied("left", 0, 0, 0, 20, 10);
    HWND inner = MakeSpied("inner", WS_CHILD, 1, 1, 5, 5, left);
    HWND right = MakeSpied("right", 0, 10, 0, 20, 10);
    Spy::Get().log.clear();
    // The window inner is the only child of left, so nothing changes at its own level; it is left
    // that has to move above right.
    EXPECT_EQ(BringWindowToTop(inner), 1);
    HWND desktop = GetDesktopWindow();
    EXPECT_EQ(GetWindow(desktop, GW_CHILD), left);
    // The outermost window raised is repainted with its tree; that covers
    // everything the raise uncovers.
    EXPECT_EQ(Painted(), (Log{"left WM_PAINT 0", "inner WM_PAINT 0"}));
    EXPECT_EQ(vm.attrAt(0, 15), 0x1F);
    (void)right;
}

TEST_F(PaintOrder, BringWindowToTopRefusesTheDesktopIconsAndBadHandles) {
    // The icon is made before "over" and so lies below it. The 0 it gets is a refusal, as a window
    // already on top would return 1.
    HWND icon = MakeSpied("icon", WS_MINIMIZE, 0, 0, 6, 3);
    MakeSpied("over", 0, 0, 0, 10, 5);
    EXPECT_EQ(BringWindowToTop(0), 0);
    EXPECT_EQ(BringWindowToTop(999), 0);
    EXPECT_EQ(BringWindowToTop(GetDesktopWindow()), 0);
    EXPECT_EQ(BringWindowToTop(icon), 0);
}

TEST_F(PaintOrder, BringWindowToTopMovesTheWindowToTheHeadOfItsChildList) {
    HWND parent = Make("p", 0, 0, 0, 40, 20);
    HWND first = Make("first", WS_CHILD, 1, 1, 5, 5, parent);
    Make("second", WS_CHILD, 3, 3, 5, 5, parent);
    BringWindowToTop(first);
    // The head of the child list is the topmost child, which is why first, created below second,
    // must be found there after the raise.
    EXPECT_EQ(tavix::wm::Resolve(parent)->pFirstChild, tavix::wm::Resolve(first));
}

// What the screen showed while the window painted.
std::string screenDuringPaint;
// The default painting runs before the peek, so by then the fill has been drawn somewhere: the
// text read shows whether that was the screen or the buffer.
LRESULT PeekingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = tavix::testing::PaintingDefaultProc(hwnd, message, wParam, lParam);
    if (message == WM_PAINT) {
        screenDuringPaint =
            static_cast<tavix::vm::VirtualMachine&>(tavix::platform::CurrentMachine())
                .textRow(0)
                .substr(0, 10);
    }
    return r;
}

TEST_F(PaintOrder, ARepaintReachesTheScreenOnlyAtTheEnd) {
    HWND hwnd = Make("", 0, 0, 0, 10, 3, 0, 0x1F);
    // A visible fill character lets a text comparison tell the painted client area from the dots
    // put on the screen beforehand.
    tavix::wm::Resolve(hwnd)->fillChar = '#';
    SetWindowProc(hwnd, PeekingProc);
    vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
    RepaintScreen();
    EXPECT_EQ(screenDuringPaint, "..........");
    EXPECT_EQ(vm.textRow(0).substr(0, 10), "##########");
    EXPECT_FALSE(IsDeferredDrawing());
}

TEST_F(PaintOrder, ATreeWithChildrenGoesThroughTheOffscreenBuffer) {
    HWND parent = Make("", 0, 0, 0, 10, 3, 0, 0x1F);
    Make("", WS_CHILD, 0, 0, 2, 1, parent);
    tavix::wm::Resolve(parent)->fillChar = '#';
    SetWindowProc(parent, PeekingProc);
    vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
    PaintWindowTree(parent);
    EXPECT_EQ(screenDuringPaint, "..........");
    // The child covers the first two cells with blanks, which leaves eight of the parent's ten
    // fill characters.
    EXPECT_EQ(vm.textRow(0).substr(0, 10), "  ########");
}

// Only the lack of a child differs from the test before: the peek now finds the fill on the screen
// while WM_PAINT is still being handled.
TEST_F(PaintOrder, AChildlessWindowPaintsStraightToTheScreen) {
    HWND hwnd = Make("", 0, 0, 0, 10, 3, 0, 0x1F);
    tavix::wm::Resolve(hwnd)->fillChar = '#';
    SetWindowProc(hwnd, PeekingProc);
    vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
    PaintWindowTree(hwnd);
    EXPECT_EQ(screenDuringPaint, "##########");
}

TEST_F(PaintOrder, ARepaintInsideDeferredDrawingLeavesTheFlushToItsOwner) {
    HWND hwnd = Make("", 0, 0, 0, 10, 3, 0, 0x1F);
    tavix::wm::Resolve(hwnd)->fillChar = '#';
    vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
    BeginDeferredDrawing();
    RepaintScreen();
    // The repaint found deferred drawing already begun, so it must not end it. The dots stay until
    // the caller's own EndDeferredDrawing.
    EXPECT_TRUE(IsDeferredDrawing());
    EXPECT_EQ(vm.textRow(0).substr(0, 10), "..........");
    EndDeferredDrawing();
    EXPECT_EQ(vm.textRow(0).substr(0, 10), "##########");
    EXPECT_EQ(vm.attrAt(20, 0), GetSysColor(0, 30));  // every row was copied
}

TEST_F(PaintOrder, RepaintScreenWithoutWindowsDoesNothing) {
    // Only the desktop exists: it is not on the z-order list.
    vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
    RepaintScreen();
    // Not even the clearing to the desktop colour takes place, so the dots survive.
    EXPECT_EQ(vm.charAt(0, 0), '.');
    EXPECT_EQ(tavix::screen::PaintFlags(), 0);
}

}  // namespace
