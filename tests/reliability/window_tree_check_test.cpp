// The invariant checker itself: silent on a sound tree of windows, menus, a
// dialog box and properties, and naming the fault for each corruption
// planted by hand into the records.
#include <functional>
#include <string>

#include "menu/menu_internal.h"
#include "support/window_system_fixture.h"
#include "support/window_tree_check.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::WindowTreeReport;
using tavix::wm::Resolve;

// The planted corruptions rely on this tree's exact shape: top holds two children and a menu bar,
// the bar holds one item that opens popup, and the dialog box stands outside top.
class WindowTreeCheck : public tavix::testing::WindowSystemTest {
  protected:
    WindowTreeCheck() {
        top = MakeWindow("top", WS_BORDER | WS_CANACTIVATE | WS_SYSMENU, 2, 2, 40, 12);
        first = MakeWindow("first", 0, 1, 1, 5, 2, top);
        // Created after first, so that it comes ahead of it on top's child list: the loop case
        // points first back at second, which closes a ring only if second already leads to first.
        second = MakeWindow("second", 0, 1, 4, 5, 2, top);
        bar = CreateMenu();
        popup = CreatePopupMenu();
        AppendMenu(popup, MF_STRING, 7, "&Item");
        AppendMenu(bar, MF_POPUP, popup, "&File");
        SetMenu(top, bar);
        dialog = CreateDialogWindow(0, 5, 5, 10, 30, "box", 255, WS_BORDER, nullptr, 1);
        // Gives the last test an entry that outlives its window's record.
        SetProp(first, "Kept", 3);
        SetFocus(first);
    }

    HWND top = 0, first = 0, second = 0, dialog = 0;
    HMENU bar = 0, popup = 0;
};

TEST_F(WindowTreeCheck, ASoundTreeHasNoFaults) {
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(WindowTreeReport(), "");
    // The child with the property goes first, then top with second and the menu bar still
    // attached, so both ways of leaving the tree are checked.
    DestroyWindow(first);
    DestroyWindow(top);
    EXPECT_EQ(WindowTreeReport(), "");
}

TEST_F(WindowTreeCheck, EachPlantedCorruptionIsNamed) {
    // The expected text is a part of the report; an empty one means that no fault may be reported.
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::function<void()> undo;
        const char* expected;
    };
    auto* t = Resolve(top);
    auto* f = Resolve(first);
    auto* s = Resolve(second);
    auto* m = Resolve(bar);
    auto* info = tavix::menu::InfoOf(m);
    // The cases capture these two by reference and share them, so each undo must run before the
    // next plant overwrites the saved value.
    tavix::wm::WindowRecord* saved = nullptr;
    int16_t savedCount = 0;
    // Undoing the z-order case puts second back at the head, not at its old place; the order may
    // change, but the list is whole again.
    const Case cases[] = {
        {"a child dropped from its parent's child list",
         [&] { saved = t->pFirstChild, t->pFirstChild = saved->pNextSibling; },
         [&] { t->pFirstChild = saved; }, "times on the child list"},
        {"a child list that loops", [&] { saved = f->pNextSibling, f->pNextSibling = s; },
         [&] { f->pNextSibling = saved; }, "loops"},
        {"a window naming a parent whose lists lack it",
         [&] { saved = s->pParent, s->pParent = Resolve(dialog); }, [&] { s->pParent = saved; },
         "names another parent"},
        {"a window left off the z-order list", [&] { tavix::wm::RemoveFromZOrder(s); },
         [&] { s->pNextZ = tavix::wm::ZOrderHead(), tavix::wm::SetZOrderHead(s); },
         "0 times on the z-order list"},
        {"a menu bar that names no menu", [&] { t->hMenu = first; }, [&] { t->hMenu = bar; },
         "is not a menu"},
        {"a menu miscounting its items", [&] { savedCount = info->count, info->count = 5; },
         [&] { info->count = savedCount; }, "counts 5 items and holds 1"},
        {"a menu selecting an item it lacks", [&] { info->sel = 3; }, [&] { info->sel = -1; },
         "selects item 3"},
        {"a capture window that names nothing", [] { SetCapture(0); }, [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        const std::string report = WindowTreeReport();
        // The report is already a string, so the tree is mended before anything is judged.
        c.undo();
        // Searching for an empty text would match whatever the report says, so that case compares
        // the whole report.
        if (*c.expected) {
            EXPECT_NE(report.find(c.expected), std::string::npos) << report;
        } else {
            EXPECT_EQ(report, "");
        }
        // Stops at the first case left unmended, since its fault would show up in the reports of
        // those after it.
        ASSERT_EQ(WindowTreeReport(), "") << "the case was not undone";
    }
}

// A record freed behind the window manager's back leaves its properties.
TEST_F(WindowTreeCheck, PropertiesOfAFreedRecordAreNamed) {
    tavix::wm::FreeWindowRecord(first, 1);
    EXPECT_NE(WindowTreeReport().find("has properties but names no window"), std::string::npos);
}

}  // namespace
