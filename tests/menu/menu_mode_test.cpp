// Menu mode by keyboard and mouse: the messages the owning window hears, in
// order, and where the focus goes.
#include <string>
#include <vector>

#include "menu/menu_fixture.h"

using tavix::testing::MenuTest;
using Log = std::vector<std::string>;

namespace {

class MenuMode : public MenuTest {
  protected:
    // The log holds wParam as decimal text, so handles are compared in that form.
    std::string H(HWND h) const { return std::to_string(h); }
};

TEST_F(MenuMode, F10SelectsTheBarDownOpensEnterChooses) {
    Key(196);  // F10
    EXPECT_EQ(GetFocus(), bar);
    // An item with a pop-up is reported by the pop-up's handle, a plain item by its command id, as
    // with 10 below.
    EXPECT_EQ(MenuLog(), (Log{"WM_MENUNOTIFY " + H(bar), "WM_MENUSELECT " + H(file)}));
    Clear();
    Key(208);  // Down opens File
    EXPECT_EQ(GetFocus(), file);
    EXPECT_EQ(MenuLog(),
              (Log{"WM_INITMENU " + H(file), "WM_MENUSELECT 10", "WM_MENUNOTIFY " + H(file)}));
    Clear();
    Key(13);
    // The selection is cleared, reported as 0, before the command arrives.
    EXPECT_EQ(MenuLog(), (Log{"WM_MENUSELECT 0", "WM_COMMAND 10"}));
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(MenuMode, EscClosesThePopupAndTheBarAndGivesTheFocusBack) {
    Key(196);
    Key(208);
    ASSERT_EQ(GetFocus(), file);
    // From a drop-down one Esc leaves menu mode altogether; it doesn't stop at the bar.
    Key(27);
    EXPECT_EQ(GetFocus(), frame);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(GetWindowStyle(file) & WS_HIDDEN);
}

TEST_F(MenuMode, EscInACascadeGoesBackOneLevel) {
    Key(196);
    Key(205);  // Right: Edit
    Key(13);   // open Edit
    ASSERT_EQ(GetFocus(), edit);
    // Opening Edit selects "Cut", its first item, so one Down reaches "More". Only there does
    // Right open a cascade instead of moving along the bar.
    Key(208);  // More
    Key(205);  // Right opens the cascade
    ASSERT_EQ(GetFocus(), more);
    Key(27);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(GetWindowStyle(more) & WS_HIDDEN);
    EXPECT_FALSE(GetWindowStyle(edit) & WS_HIDDEN);
    Key(27);
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(MenuMode, AltLetterOpensAndAMnemonicChooses) {
    // The accelerator translation rewrites Alt+F into this command to the bar.
    SetFocus(bar);
    // wParam is the pop-up's handle, as for any bar item that has one, and the low word of lParam
    // is the bar.
    PostMessage(bar, WM_COMMAND, file, MAKELONG(bar, 1));
    Pump();
    ASSERT_EQ(GetFocus(), file);
    Clear();
    Key('X');  // either case
    EXPECT_EQ(Commands(), (Log{"WM_COMMAND 13"}));
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(MenuMode, AMnemonicNoItemHasBeeps) {
    SetFocus(bar);
    PostMessage(bar, WM_COMMAND, file, MAKELONG(bar, 1));
    Pump();
    // Counted once File is open, so only the unmatched key can add a tone. The pop-up stays open
    // and keeps the focus.
    const size_t tones = vm.tones().size();
    Key('q');
    EXPECT_GT(vm.tones().size(), tones);
    EXPECT_EQ(GetFocus(), file);
}

TEST_F(MenuMode, AGrayedItemIsSelectedButPostsNothing) {
    SetFocus(bar);
    PostMessage(bar, WM_COMMAND, file, MAKELONG(bar, 1));
    Pump();
    for (int i = 0; i < 3; ++i) Key(208);  // Open, (separator skipped) Check, Gray
    Clear();
    // Enter on a grayed item still ends menu mode: no command is sent, but the focus goes back to
    // the frame.
    Key(13);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(MenuMode, RightInADropDownMovesToTheNextBarItemWrapping) {
    Key(196);
    Key(208);
    ASSERT_EQ(GetFocus(), file);
    Key(205);
    EXPECT_EQ(GetFocus(), edit);
    Key(205);  // Edit's item has no cascade: on to Run, which has no pop-up
    EXPECT_EQ(GetFocus(), bar);
    // With the focus on the bar at "Run", moving on to File opens its pop-up at once, without a
    // Down or Enter.
    Key(205);  // the help item is skipped: back to File
    EXPECT_EQ(GetFocus(), file);
    Key(203);  // Left from File wraps to Run
    EXPECT_EQ(GetFocus(), bar);
}

TEST_F(MenuMode, ABarItemWithoutPopupAndAHelpItemPostTheirCommands) {
    Key(196);
    Key('r');
    EXPECT_EQ(Commands(), (Log{"WM_COMMAND 40"}));
    Clear();
    SetFocus(bar);
    // The help item has no pop-up, so wParam is its own id. Its command arrives as WM_KEYCOMMAND,
    // where "Run" sends WM_COMMAND.
    PostMessage(bar, WM_COMMAND, 50, MAKELONG(bar, 1));
    Pump();
    EXPECT_EQ(Commands(), (Log{"WM_KEYCOMMAND 50"}));
}

TEST_F(MenuMode, ClickOpensDragSwitchesReleaseChooses) {
    RECT r;
    GetWindowRect(bar, &r);
    const int row = r.top;
    Mouse(WM_LBUTTONDOWN, r.left + 2, row);  // "File"
    ASSERT_EQ(GetFocus(), file);
    // "Edit" starts 8 columns into the bar, so + 9 is its second letter. Dragging there closes
    // File and opens Edit without a new click.
    Mouse(WM_MOUSEMOVE, r.left + 9, row);  // "Edit"
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(GetWindowStyle(file) & WS_HIDDEN);
    RECT e;
    GetClientRect(edit, &e);
    // The drag onto "Cut" comes first, so the item is under the mouse before the button is
    // released on it.
    Mouse(WM_MOUSEMOVE, e.left + 1, e.top);
    Clear();
    Mouse(WM_LBUTTONUP, e.left + 1, e.top);  // on "Cut"
    EXPECT_EQ(Commands(), (Log{"WM_COMMAND 20"}));
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(MenuMode, AClickStaysOpenAndAClickOutsideCloses) {
    RECT r;
    GetWindowRect(bar, &r);
    Mouse(WM_LBUTTONDOWN, r.left + 2, r.top);
    // A release on the bar item that was pressed chooses nothing and leaves the pop-up open.
    Mouse(WM_LBUTTONUP, r.left + 2, r.top);
    ASSERT_EQ(GetFocus(), file);
    EXPECT_FALSE(GetWindowStyle(file) & WS_HIDDEN);
    // A click in the frame activates it, which takes the focus from the menu.
    Mouse(WM_LBUTTONDOWN, 40, 12);
    Mouse(WM_LBUTTONUP, 40, 12);
    EXPECT_TRUE(GetWindowStyle(file) & WS_HIDDEN);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(MenuMode, ReleasingOverAGrayedItemPostsNothing) {
    RECT r;
    GetWindowRect(bar, &r);
    Mouse(WM_LBUTTONDOWN, r.left + 2, r.top);
    RECT f;
    GetClientRect(file, &f);
    // The separator counts as a row: New, Open, separator, Check, Gray puts "Gray" at + 4.
    Mouse(WM_MOUSEMOVE, f.left + 1, f.top + 4);  // "Gray"
    Mouse(WM_LBUTTONUP, f.left + 1, f.top + 4);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(GetWindowStyle(file) & WS_HIDDEN);
}

TEST_F(MenuMode, TrackPopupMenuRunsAPopupForItsOwner) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 70, "&Seventy");
    AppendMenu(popup, MF_STRING, 71, "Seventy-&one");
    // TrackPopupMenu returns only when the menu is done, so its keys must already be in the queue.
    // "Seventy" starts selected, and one Down moves to 71.
    PostMessage(0, WM_CHAR, 208, 0);
    PostMessage(0, WM_CHAR, 13, 0);
    EXPECT_EQ(TrackPopupMenu(popup, 0, 20, 8, 0, frame, nullptr), 71);
    EXPECT_EQ(GetMenu(frame), bar);
    EXPECT_EQ(GetFocus(), frame);
    // The choice comes back as the result and is also posted to the owner, whose WM_COMMAND is
    // seen only after this.
    Pump();
    EXPECT_EQ(Commands(), (Log{"WM_COMMAND 71"}));
    PostMessage(0, WM_CHAR, 27, 0);
    // Esc gives 0. The pop-up is hidden, not destroyed, which is why the same one can be run
    // twice.
    EXPECT_EQ(TrackPopupMenu(popup, 0, 20, 8, 0, frame, nullptr), 0);
    EXPECT_TRUE(GetWindowStyle(popup) & WS_HIDDEN);
}

}  // namespace
