// Combo boxes: the parts of the three kinds, the messages handed to the list
// and to the display with their results, the notifications the owner hears
// (spy procedure), dropping the list down by Alt+Down, by the arrow cell and
// by CB_SHOWDROPDOWN with the screen under it restored byte for byte, the
// keys and the mouse in the closed and the open list, destruction, the
// dialog manager's view of the parts, and the pictures of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/save_under.h"
#include "support/golden.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;

constexpr WORD kId = 7;
// Keys that aren't characters travel in WM_CHAR as numbers above 127. Alt+Down has a number of its
// own, and the tests send it with the Alt bit 0x08 as well.
constexpr WORD kAltDown = 167;
constexpr WORD kDown = 208;
constexpr WORD kUp = 200;
constexpr WORD kEnd = 207;
constexpr WORD kPgDn = 209;

// The fixture for combo boxes under a spied parent. Make builds and paints one and empties the
// queue, so a test starts with no old notifications. Key, Mouse and Click feed input in and then
// call Pump, which dispatches until the queue is empty and collects in notes what was posted to
// the parent. A list counts as open when its parent is the combo box and, for the two drop-down
// kinds, as closed when it has none.
class ComboBoxes : public tavix::testing::WindowSystemTest {
  protected:
    ComboBoxes() {
        parent = Spied(MakeWindow("parent", 0, 0, 0, 80, 25), "parent");
        ShowWindow(parent, 1);
        // Something to cover: a text on every row the lists drop over.
        for (int row = 3; row < 12; ++row) {
            // Columns 2 to 31, wider than the combo box on both sides, so a list restored a column
            // too far or too short would show as well.
            CreateWindowCore("TEXT", "under the list, row by row", 0, 2, row, 30, 1, 0x17, 0,
                             parent, 0, 0, nullptr);
        }
    }
    // The combo box's rows 2..7, columns 4..19: the display row, then a
    // list with a border, three client rows and a scroll bar.
    HWND Make(DWORD style, int col = 4) {
        HWND combo = CreateWindowCore("COMBOBOX", "", style, col, 2, 16, 6, 0x1F, kId, parent, 0, 0,
                                      nullptr);
        // Six items for three visible rows, so the list has to scroll. Their order fixes the
        // indexes the tests use: Red is 0, Green 1, Blue 2, Cyan 3, Magenta 4 and Yellow 5.
        for (const char* t : {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"}) Add(combo, t);
        // Painted in full here, so that a later screen dump differs only by what the test did.
        PaintWindowTree(parent);
        // Called for its side effect: it throws away notifications made while filling the list and
        // dispatches the rest.
        Posted();
        return combo;
    }
    static LRESULT Add(HWND combo, const char* text) {
        return SendMessage(combo, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Holds in each state, as the display stays the last child even while the list is a child too.
    static HWND Display(HWND combo) { return GetLastChild(combo); }
    static HWND List(HWND combo) {
        // The list is the combo box's second part: the window after the
        // display whose id is the combo box's and that is marked a part.
        for (HWND h = 1; h < 200; ++h) {
            // A closed list has no parent to find it by, so the handles are searched. This relies
            // on the parts being made after the combo box and getting higher handles; class 3 is
            // the list, which leaves out the display. With several combo boxes alive the lowest
            // match wins.
            if (IsWindow(h) && (GetWindowState(h) & WF_COMBOPART) && h > combo &&
                GetClassIndex(h) == 3) {
                return h;
            }
        }
        return 0;
    }
    static std::string Text(HWND hwnd) {
        char buffer[64] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    // The codes of the WM_COMMAND messages posted to the parent, with the
    // id and handle they came under.
    struct Note {
        WPARAM id;
        HWND from;
        int code;
        // Lets a test compare whole lists of notes, order included.
        bool operator==(const Note&) const = default;
    };
    // Empties the queue and returns the parent's notifications without dispatching them, so the
    // spy's log doesn't see these. The local list hides the member of the same name, which stays
    // as it was.
    std::vector<Note> Posted() {
        std::vector<Note> notes;
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_COMMAND && m.hwnd == parent) {
                // The low word of lParam is the sender's handle and the high word its code.
                notes.push_back({m.wParam, static_cast<HWND>(LOWORD(m.lParam)), HIWORD(m.lParam)});
            } else {
                DispatchMessage(&m);
            }
        }
        return notes;
    }
    void Key(WORD key, WORD shift = 0) {
        // Posted to no window in particular, so the key goes to the one with the focus. The tests
        // need that, because the focus changes between display and list as the list opens and
        // closes.
        PostMessage(0, WM_CHAR, key, shift);
        Pump();
    }
    // The mouse driver's state; the input poller makes the messages.
    void Mouse(UINT message, int col, int row) {
        // Only a release means no button held. A WM_MOUSEMOVE passed in here is therefore a drag
        // with the button down.
        vm.setMouseCell(col, row, message == WM_LBUTTONUP ? 0 : 1);
        Pump();
    }
    // A press and a release on one cell.
    void Click(int col, int row) {
        Mouse(WM_LBUTTONDOWN, col, row);
        Mouse(WM_LBUTTONUP, col, row);
    }
    // Dispatches what is queued; a dialog box, when there is one, sees the
    // keys first as its modal loop would show them to it.
    void Pump(HWND hDlg = 0) {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_COMMAND && m.hwnd == parent) {
                // Noted and then still dispatched, so the parent's spy logs the message too.
                notes.push_back({m.wParam, static_cast<HWND>(LOWORD(m.lParam)), HIWORD(m.lParam)});
            }
            // A key the dialog box consumed must not be dispatched as well, or it would act twice.
            if (hDlg && IsDialogMessage(hDlg, &m)) continue;
            DispatchMessage(&m);
        }
    }
    static LRESULT Cur(HWND combo) { return SendMessage(combo, LB_GETCURSEL, 0, 0); }

    HWND parent;
    // Filled by Pump alone and never emptied by it; a test clears it before the step it wants to
    // look at.
    std::vector<Note> notes;
};

TEST_F(ComboBoxes, TheThreeKindsAndTheirParts) {
    struct Case {
        DWORD style;
        int comboBottom;
        WORD displayClass;
        bool listIsChild;
        bool listHidden;
    };
    // The simple kind keeps its six rows, 2 to 7, with the list as a visible child. The other two
    // shrink to row 2 and keep a hidden list without a parent. The display is class 2, an edit,
    // except in the drop-down list, where it is class 9, a static, and can't be typed into.
    const Case cases[] = {
        {0, 7, 2, true, false},
        {CBS_DROPDOWN, 2, 2, false, true},
        {CBS_DROPDOWNLIST, 2, 9, false, true},
    };
    for (const Case& c : cases) {
        HWND combo = Make(c.style);
        HWND display = Display(combo);
        HWND list = List(combo);
        ASSERT_NE(list, 0) << c.style;
        RECT r;
        GetWindowRect(combo, &r);
        EXPECT_EQ(r.top, 2);
        EXPECT_EQ(r.bottom, c.comboBottom) << c.style;
        EXPECT_TRUE(GetWindowStyle(combo) & WS_TABSTOP);
        EXPECT_EQ(GetClassIndex(display), c.displayClass) << c.style;
        GetWindowRect(display, &r);
        EXPECT_EQ(r.top, 2);
        EXPECT_EQ(r.bottom, 2);
        EXPECT_EQ(r.left, 4);
        EXPECT_EQ(r.right, 18) << "the last column is the arrow cell";
        GetWindowRect(list, &r);
        EXPECT_EQ(r.top, 3);
        EXPECT_EQ(r.bottom, 7);
        EXPECT_EQ(GetParent(list), c.listIsChild ? combo : 0) << c.style;
        EXPECT_EQ((GetWindowStyle(list) & WS_HIDDEN) != 0, c.listHidden) << c.style;
        EXPECT_TRUE(GetWindowState(list) & WF_COMBOPART);
        // Both parts carry the combo box's own id, so whatever they report can pass for its
        // message.
        EXPECT_EQ(GetWindowWord(display, GWW_ID), kId);
        EXPECT_EQ(SendMessage(list, WM_GETID, 0, 0), kId);
        EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
        // For the drop-down kinds the list is no child, so destroying the children alone would not
        // reach it.
        DestroyWindow(combo);
        EXPECT_FALSE(IsWindow(list)) << "the list goes with its combo box";
    }
}

TEST_F(ComboBoxes, ListMessagesGoToTheListWithTheirResults) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    HWND list = List(combo);
    char buffer[32] = {};
    const LPARAM text = reinterpret_cast<LPARAM>(buffer);
    struct Case {
        UINT message;
        WPARAM wParam;
        const char* lParamText;  // null: the buffer
        LRESULT result;
        int countAfter;
    };
    // The cases run in order on one list, and each builds on those before. Inserting Amber at 1
    // and deleting Red leaves Amber, Green, Blue, Cyan, Magenta, Yellow; so "bl" is found at 2,
    // "cy" selected at 3, and item 4 is Magenta with 7 letters. Searching from -1 starts at the
    // top and ignores case. Actions that succeed answer 1, even LB_GETTEXT, which doesn't give the
    // length.
    const Case cases[] = {
        {LB_GETCOUNT, 0, "", 6, 6},
        {LB_INSERTSTRING, 1, "Amber", 1, 7},
        {LB_DELETESTRING, 0, "", 1, 6},
        {LB_DELETESTRING, 40, "", 0, 6},
        {LB_FINDSTRING, static_cast<WPARAM>(-1), "bl", 2, 6},
        {LB_SELECTSTRING, static_cast<WPARAM>(-1), "cy", 3, 6},
        {LB_GETCURSEL, 0, "", 3, 6},
        {LB_SETCURSEL, 4, "", 1, 6},
        {LB_SETCURSEL, 40, "", LB_ERR, 6},
        {LB_GETTEXTLEN, 4, "", 7, 6},
        {LB_GETTEXTLEN, 40, "", LB_ERR, 6},
        {LB_GETTEXT, 0, nullptr, 1, 6},
        {WM_SETREDRAW, 0, "", 1, 6},
        {WM_SETREDRAW, 1, "", 1, 6},
        // Not the combo box's: the default procedure answers 0.
        {LB_SETSEL, 1, "", 0, 6},
        {LB_GETSEL, 4, "", 0, 6},
        {LB_SETTOPINDEX, 1, "", 0, 6},
        {LB_RESETCONTENT, 0, "", 1, 0},
        {LB_ADDSTRING, 0, "Only", 1, 1},
    };
    for (const Case& c : cases) {
        const LPARAM lParam = c.lParamText ? reinterpret_cast<LPARAM>(c.lParamText) : text;
        EXPECT_EQ(SendMessage(combo, c.message, c.wParam, lParam), c.result)
            << std::hex << c.message << " " << std::dec << c.wParam;
        // The list itself is asked, so a message that was answered but not passed on is noticed.
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), c.countAfter) << std::hex << c.message;
    }
    EXPECT_STREQ(buffer, "Amber");
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0) << "LB_SETTOPINDEX stayed away";
}

TEST_F(ComboBoxes, TextMessagesGoToTheDisplay) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    HWND display = Display(combo);
    EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Shown")), 1);
    EXPECT_EQ(Text(display), "Shown");
    // Reading the combo box's text gives the display's; the two can't differ.
    EXPECT_EQ(Text(combo), "Shown");
    EXPECT_EQ(GetWindowTextLength(combo), 5);
    // Choosing by message shows the item at once, though a closed list
    // notifies nobody.
    SendMessage(combo, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(Text(combo), "Blue");
    SendMessage(combo, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ma"));
    EXPECT_EQ(Text(combo), "Magenta");
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ComboBoxes, TheComboBoxsOwnMessages) {
    HWND combo = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND display = Display(combo);
    HWND list = List(combo);
    // Made after the combo box and so above it and its list. The check on depth below makes sure
    // of that first, or the later check that a click raises both would prove nothing.
    HWND later = CreateWindowCore("TEXT", "later", 0, 40, 2, 10, 1, 0x17, 0, parent, 0, 0, nullptr);
    // How far down the z-order a window lies.
    auto depth = [](HWND hwnd) {
        // Counts the windows in front of this one: 0 is the top.
        int n = 0;
        while ((hwnd = GetWindow(hwnd, GW_HWNDPREV)) != 0) ++n;
        return n;
    };
    ASSERT_GT(depth(list), depth(later));
    SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Turquoise"));
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    };
    // The edit messages go to the display edit control.
    const Case cases[] = {
        {EM_SETSEL, 0, MAKELONG(2, 5), 1},
        {EM_GETSEL, 0, 0, MAKELONG(2, 5)},
        {EM_LIMITTEXT, 4, 0, 1},
        {WM_GETTEXTLENGTH, 0, 0, 9},
        {WM_GETDLGCODE, 0, 0, DLGC_WANTARROWS},
        {WM_SETFOCUS, 0, 0, 1},
        {WM_MOUSEACTIVATE, 0, 0, 1},
        {CB_SHOWDROPDOWN, 0, 0, 1},
    };
    // Order matters here too. EM_LIMITTEXT with 4 doesn't cut the text already there, so the next
    // case still finds the 9 letters of Turquoise; the limit only shows when the text is set again
    // further down.
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(combo, c.message, c.wParam, c.lParam), c.result)
            << std::hex << c.message;
    }
    // Asked of the edit directly, to show that the selection was stored there and outlived the
    // focus arriving.
    EXPECT_EQ(SendMessage(display, EM_GETSEL, 0, 0), MAKELONG(2, 5));
    EXPECT_EQ(GetFocus(), display) << "the focus goes on to the display";
    EXPECT_LT(depth(list), depth(later)) << "a click raises the list";
    EXPECT_LT(depth(combo), depth(later)) << "and the combo box";
    SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Turquoise"));
    EXPECT_EQ(Text(combo), "Turq") << "EM_LIMITTEXT reached the edit";
    EXPECT_EQ(ComboBoxWndProc(0, WM_PAINT, 0, 0), -1);
    // The list is a window, but not a combo box, and is refused just like handle 0.
    EXPECT_EQ(ComboBoxWndProc(list, WM_PAINT, 0, 0), -1);
}

TEST_F(ComboBoxes, AListThatCannotStoreAnItemTellsTheOwnerUnderTheComboBox) {
    // Fixes the parent's answer to WM_COMPACTING at 1 for the failures to come.
    Spy::Get().forced[{parent, WM_COMPACTING}] = 1;
    HWND combo = Make(0);
    vm.failNextAllocations(2);
    EXPECT_EQ(Add(combo, "Ochre"), 0);
    // Cancels failures that weren't used up, so that they can't hit the calls after this.
    vm.failNextAllocations(0);
    EXPECT_EQ(Posted(), (std::vector<Note>{{kId, combo, LBN_ERRSPACE}}));
}

TEST_F(ComboBoxes, FailedCreationLeavesNothing) {
    Spy::Get().forced[{parent, WM_COMPACTING}] = 1;
    for (DWORD style : {DWORD{0}, DWORD{CBS_DROPDOWN}, DWORD{CBS_DROPDOWNLIST}}) {
        int refused = 0;
        // Lets that many allocations through before two fail, which moves the failure one step
        // further into the creation each time. Whether the combo box is refused or made, the
        // number of live allocations must end where it began.
        for (int after = 0; after < 12; ++after) {
            SCOPED_TRACE(after);
            const int before = vm.liveAllocations();
            vm.failNextAllocations(2, after);
            HWND combo = CreateWindowCore("COMBOBOX", "text", style, 4, 2, 16, 6, 0x1F, kId, parent,
                                          0, 0, nullptr);
            vm.failNextAllocations(0);
            if (combo) {
                // A combo box that was made in spite of the failures must also work, not merely
                // exist.
                EXPECT_EQ(Add(combo, "Ochre"), 1);
                DestroyWindow(combo);
            } else {
                ++refused;
            }
            EXPECT_EQ(vm.liveAllocations(), before) << style;
        }
        // Guards the loop itself: if the failures never hit the creation, the checks above would
        // pass without testing a thing.
        EXPECT_GT(refused, 2) << style;
    }
}

TEST_F(ComboBoxes, LbDirFillsTheList) {
    HWND combo = Make(CBS_DROPDOWNLIST | CBS_SORT);
    SendMessage(combo, LB_RESETCONTENT, 0, 0);
    // The pattern matches no file, so the items can only be the drives, which are listed in the
    // form [-c-].
    EXPECT_EQ(SendMessage(combo, LB_DIR, DDL_DRIVES, reinterpret_cast<LPARAM>("NOSUCH.*")), 1);
    EXPECT_GE(SendMessage(combo, LB_GETCOUNT, 0, 0), 1);
    char first[16] = {};
    SendMessage(combo, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(std::string(first).substr(0, 2), "[-");
    EXPECT_EQ(Cur(combo), LB_ERR) << "after LB_DIR no item is current";
}

TEST_F(ComboBoxes, AltDownOpensAndClosesRestoringTheScreenEachTime) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    HWND list = List(combo);
    SendMessage(combo, LB_SETCURSEL, 3, 0);
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), Display(combo));
    // Taken after the item is chosen and the focus set, since the display shows the item and the
    // dump has to match after every close.
    const std::string closed = vm.dump();
    // Several rounds, because a saved screen left behind or a state not reset would only show on a
    // later opening.
    for (int round = 0; round < 4; ++round) {
        Key(kAltDown, 0x08);
        ASSERT_EQ(GetParent(list), combo) << round;
        EXPECT_TRUE(IsWindowVisible(list));
        EXPECT_EQ(GetFocus(), list);
        EXPECT_EQ(GetCapture(), 0) << "the keyboard holds no button";
        EXPECT_EQ(Cur(combo), 3) << "the current item stays current";
        EXPECT_EQ(tavix::menu::SaveUnderDepth(), 1);
        RECT r;
        GetWindowRect(combo, &r);
        // While open, the combo box itself grows from row 2 down to row 7 to hold the list, and
        // shrinks back on closing.
        EXPECT_EQ(r.bottom, 7);
        EXPECT_NE(vm.dump(), closed);
        Key(kAltDown, 0x08);
        ASSERT_EQ(GetParent(list), 0) << round;
        EXPECT_TRUE(GetWindowStyle(list) & WS_HIDDEN);
        EXPECT_EQ(GetFocus(), Display(combo));
        EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
        GetWindowRect(combo, &r);
        EXPECT_EQ(r.bottom, 2);
        EXPECT_EQ(vm.dump(), closed) << round;
    }
}

TEST_F(ComboBoxes, ClicksOnTheArrowOpenAndCloseRestoringTheScreenEachTime) {
    for (DWORD style : {DWORD{CBS_DROPDOWN}, DWORD{CBS_DROPDOWNLIST}}) {
        HWND combo = Make(style);
        HWND list = List(combo);
        SendMessage(combo, LB_SETCURSEL, 2, 0);
        SetFocus(combo);
        const std::string closed = vm.dump();
        for (int round = 0; round < 3; ++round) {
            // Column 19 is the arrow cell, the last of the sixteen columns from 4. The press opens
            // the list and the release on the same cell must not close it.
            Click(19, 2);
            vm.advanceTicks(20);  // slow clicks: no double click
            ASSERT_EQ(GetParent(list), combo) << style << " " << round;
            EXPECT_NE(vm.dump(), closed);
            Click(19, 2);
            vm.advanceTicks(20);
            ASSERT_EQ(GetParent(list), 0) << style << " " << round;
            EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
            EXPECT_EQ(Cur(combo), 2);
            EXPECT_EQ(vm.dump(), closed) << style << " " << round;
        }
        // Gone before the next kind is made at the same place, which would otherwise lie on top of
        // it.
        DestroyWindow(combo);
    }
}

TEST_F(ComboBoxes, ShowDropDownTwiceSavesOnceAndClosingAClosedListChangesNothing) {
    HWND combo = Make(CBS_DROPDOWN);
    SendMessage(combo, LB_SETCURSEL, 0, 0);
    const std::string closed = vm.dump();
    // The list was never opened, so closing it must neither fail nor restore anything.
    EXPECT_EQ(SendMessage(combo, CB_SHOWDROPDOWN, 0, 0), 1);
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
    EXPECT_EQ(vm.dump(), closed);
    SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    const std::string open = vm.dump();
    // A second save here would take the open list for the background, and closing would then bring
    // the list back.
    SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 1);
    EXPECT_EQ(vm.dump(), open);
    SendMessage(combo, CB_SHOWDROPDOWN, 0, 0);
    SendMessage(combo, CB_SHOWDROPDOWN, 0, 0);
    Pump();  // the posted close of the list losing the focus finds it closed
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
    EXPECT_EQ(vm.dump(), closed);
    // A hidden combo box does not open its list.
    ShowWindow(combo, SW_HIDE);
    SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    // No parent means that the list stayed closed.
    EXPECT_EQ(GetParent(List(combo)), 0);
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
    DestroyWindow(combo);
    // A simple combo box has nothing to drop.
    HWND simple = Make(0, 40);
    const std::string before = vm.dump();
    SendMessage(simple, CB_SHOWDROPDOWN, 1, 0);
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
    EXPECT_EQ(vm.dump(), before);
}

TEST_F(ComboBoxes, TheOwnerHearsDropDownFirstAndEveryListNotificationUnderTheComboBox) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    HWND list = List(combo);
    SetFocus(combo);
    Spy::Get().log.clear();
    Key(kAltDown, 0x08);
    ASSERT_FALSE(Spy::Get().log.empty());
    EXPECT_EQ(
        Spy::Get().log.front(),
        "parent WM_COMMAND 7 " +
            [&] {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%lx",
                              static_cast<unsigned long>(MAKELONG(combo, CBN_DROPDOWN)));
                return std::string(hex);
            }())
        << "sent before the list opens";
    // Opening selects through the list (the simulated press, then the
    // remembered item): both reach the owner as the combo box's.
    for (const Note& n : notes) {
        EXPECT_EQ(n.id, kId);
        EXPECT_EQ(n.from, combo);
    }
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().code, LBN_SELCHANGE);
    notes.clear();
    // Nothing was chosen before the list opened, and it opened on item 0, so two moves down end on
    // item 2, Blue.
    Key(kDown);
    Key(kDown);
    EXPECT_EQ(Text(combo), "Blue") << "a move in the open list shows in the display";
    Key(13);
    // One change for each move, and Enter reported as a double click, so an owner needs no
    // separate case for the keyboard.
    EXPECT_EQ(notes, (std::vector<Note>{{kId, combo, LBN_SELCHANGE},
                                        {kId, combo, LBN_SELCHANGE},
                                        {kId, combo, LBN_DBLCLK}}));
    EXPECT_EQ(GetParent(list), 0) << "Enter chose and closed";
    EXPECT_EQ(GetFocus(), Display(combo));
    EXPECT_EQ(Text(combo), "Blue");
}

TEST_F(ComboBoxes, KeysInTheClosedListMoveTheItemAndTheDisplayFollows) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    HWND list = List(combo);
    SendMessage(combo, LB_SETCURSEL, 0, 0);
    SetFocus(combo);
    struct Step {
        WORD key;
        const char* shown;
    };
    // From Red at 0: down to 1, down to 2, up to 1, then a page of three rows to 4, which is
    // Magenta. 199 is Home and goes to 0, End to the last item, 5.
    const Step steps[] = {{kDown, "Green"},   {kDown, "Blue"}, {kUp, "Green"},
                          {kPgDn, "Magenta"}, {199, "Red"},    {kEnd, "Yellow"}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Text(combo), s.shown) << s.key;
        EXPECT_EQ(GetParent(list), 0) << "the list stays closed";
        // Stops the test here if nothing came, since back() on an empty vector is undefined.
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back(), (Note{kId, combo, LBN_SELCHANGE}));
        notes.clear();
    }
    // Typed characters mean nothing to a drop-down list.
    Key('b');
    // Blue begins with that letter, so a list that searched by typed characters would have moved
    // to it.
    EXPECT_EQ(Text(combo), "Yellow");
    EXPECT_TRUE(notes.empty());
}

TEST_F(ComboBoxes, TheArrowCellTheDragAndTheReleaseChoose) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    HWND list = List(combo);
    SendMessage(combo, LB_SETCURSEL, 0, 0);
    SetFocus(combo);
    const std::string closed = vm.dump();
    // Press on the arrow cell (row 2, column 19), drag to the third row of
    // the list (screen row 6) and release there: Blue is chosen.
    Mouse(WM_LBUTTONDOWN, 19, 2);
    ASSERT_EQ(GetParent(list), combo);
    EXPECT_EQ(GetCapture(), list) << "the held button drags through the list";
    // The list's border is on row 3 and its items on rows 4 to 6, so row 5 is Green and row 6 is
    // Blue.
    Mouse(WM_MOUSEMOVE, 10, 5);
    Mouse(WM_MOUSEMOVE, 10, 6);
    // The item follows the drag before the button is released; the release only closes the list.
    EXPECT_EQ(Cur(combo), 2);
    Mouse(WM_LBUTTONUP, 10, 6);
    EXPECT_EQ(GetParent(list), 0);
    EXPECT_EQ(Text(combo), "Blue");
    EXPECT_EQ(GetFocus(), Display(combo));
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
    // A click on the arrow keeps the list open; a click on an item chooses;
    // a click on the arrow of an open list closes it.
    Click(19, 2);
    ASSERT_EQ(GetParent(list), combo);
    Click(10, 4);
    EXPECT_EQ(GetParent(list), 0);
    EXPECT_EQ(Text(combo), "Red");
    Click(19, 2);
    ASSERT_EQ(GetParent(list), combo);
    Click(19, 2);
    EXPECT_EQ(GetParent(list), 0);
    EXPECT_EQ(Text(combo), "Red");
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
    // A press elsewhere closes it too; the screen is as it was but for the
    // display's new text.
    Click(19, 2);
    // Column 60, row 20 is bare parent, well away from the combo box and the list.
    Click(60, 20);
    EXPECT_EQ(GetParent(list), 0);
    SendMessage(combo, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(vm.dump(), closed);
}

TEST_F(ComboBoxes, TheDropDownsEditTypesKeepsHomeAndEndAndChoosesFromItsList) {
    HWND combo = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND list = List(combo);
    SendMessage(combo, LB_SETCURSEL, 0, 0);
    SetFocus(combo);
    ASSERT_EQ(GetFocus(), Display(combo));
    EXPECT_EQ(Text(combo), "Red");
    Key(kDown);
    EXPECT_EQ(Text(combo), "Green") << "the closed list moves and the edit follows";
    EXPECT_EQ(GetParent(list), 0);
    // Home and End belong to the edit: the list's item stays.
    Key(kEnd);
    Key('!');
    EXPECT_EQ(Text(combo), "Green!");
    Key(199);
    Key('>');
    EXPECT_EQ(Text(combo), ">Green!");
    // The text and the current item may part: what was typed matches no item, yet the list still
    // stands on Green, which is where it opens below.
    EXPECT_EQ(Cur(combo), 1);
    // A repaint leaves what was typed alone.
    PaintWindowTree(parent);
    EXPECT_EQ(Text(combo), ">Green!");
    // Alt+Down opens on the current item; a click on Blue chooses it.
    Key(kAltDown, 0x08);
    ASSERT_EQ(GetParent(list), combo);
    EXPECT_EQ(Cur(combo), 1);
    Click(10, 6);  // rows 4..6 show Red, Green, Blue
    EXPECT_EQ(GetParent(list), 0);
    // Choosing replaces the typed text as a whole.
    EXPECT_EQ(Text(combo), "Blue");
    EXPECT_EQ(GetFocus(), Display(combo));
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
}

TEST_F(ComboBoxes, TheSimpleKindByKeysAndMouse) {
    HWND combo = Make(0);
    HWND list = List(combo);
    SendMessage(combo, LB_SETCURSEL, 0, 0);
    SetFocus(combo);
    // Delivers what setting the item and the focus left in the queue, so that clearing the notes
    // really leaves only the keys to come.
    Pump();
    notes.clear();
    Key(kDown);
    Key(kDown);
    EXPECT_EQ(Text(combo), "Blue");
    EXPECT_EQ(notes, (std::vector<Note>{{kId, combo, LBN_SELCHANGE}, {kId, combo, LBN_SELCHANGE}}));
    // Alt+Down and CB_SHOWDROPDOWN mean nothing here; the list stays put.
    Key(kAltDown, 0x08);
    SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    EXPECT_EQ(GetParent(list), combo);
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
    // A click on the list's first row chooses Red (rows 4..6 show Red, Green, Blue).
    notes.clear();
    Click(10, 4);
    EXPECT_EQ(Text(combo), "Red");
    ASSERT_FALSE(notes.empty());
    // Only the first note is pinned down, as further ones may follow for the same click.
    EXPECT_EQ(notes.front(), (Note{kId, combo, LBN_SELCHANGE}));
    EXPECT_TRUE(IsWindowVisible(list));
}

TEST_F(ComboBoxes, EscapeAndTheFocusLeavingCloseTheList) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    HWND list = List(combo);
    HWND other = CreateWindowCore("LISTBOX", "", 0, 50, 14, 10, 5, 0x1E, 9, parent, 0, 0, nullptr);
    SetFocus(combo);
    // Starts at row 3 to leave out the display on row 2, whose text changes when the item moves.
    const std::string under = vm.dumpRows(3, 12);
    Key(kAltDown, 0x08);
    Key(kDown);
    Key(27);
    EXPECT_EQ(GetParent(list), 0);
    EXPECT_EQ(GetFocus(), Display(combo));
    EXPECT_EQ(Cur(combo), 1) << "Escape keeps the item moved to";
    Key(kAltDown, 0x08);
    // The list closes by a message it posts to itself on losing the focus, so it is still open
    // until Pump has run.
    SetFocus(other);
    Pump();
    EXPECT_EQ(GetParent(list), 0);
    EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0);
    EXPECT_EQ(vm.dumpRows(3, 12), under);
}

TEST_F(ComboBoxes, WmCloseClosesTheWholeControl) {
    for (DWORD style : {DWORD{0}, DWORD{CBS_DROPDOWNLIST}}) {
        HWND combo = Make(style);
        HWND display = Display(combo);
        HWND list = List(combo);
        // The simple kind has nothing to open. For the other one the list is closed while dropped,
        // which must also give back the saved screen.
        if (style) SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
        SendMessage(combo, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(combo)) << style;
        EXPECT_FALSE(IsWindow(display)) << style;
        EXPECT_FALSE(IsWindow(list)) << style;
        EXPECT_EQ(tavix::menu::SaveUnderDepth(), 0) << style;
    }
    // Closed, the list has no parent but still goes with the combo box.
    HWND combo = Make(CBS_DROPDOWN);
    HWND list = List(combo);
    SendMessage(combo, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(ComboBoxes, WmMoveTakesTheClosedListAlong) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    HWND list = List(combo);
    // This call takes the row first and then the column, the other way round from Make. The list
    // belongs one row below the display, so it ends up at row 11.
    MoveWindowTo(combo, 10, 30);
    RECT r;
    GetWindowRect(list, &r);
    EXPECT_EQ(r.top, 11);
    EXPECT_EQ(r.left, 30);
}

TEST_F(ComboBoxes, PicturesOfEachKindOpenAndClosed) {
    // Sixteen columns wide at 4, 24 and 44, so the three lie side by side without touching and one
    // picture holds them all.
    HWND simple = Make(0, 4);
    HWND list = Make(CBS_DROPDOWNLIST, 24);
    HWND drop = Make(CBS_DROPDOWN, 44);
    SendMessage(simple, LB_SETCURSEL, 1, 0);
    SendMessage(list, LB_SETCURSEL, 2, 0);
    SendMessage(drop, LB_SETCURSEL, 4, 0);
    SetFocus(list);
    EXPECT_GOLDEN("combo_boxes_closed", vm.dumpRows(1, 9));
    SendMessage(list, CB_SHOWDROPDOWN, 1, 0);
    EXPECT_GOLDEN("combo_box_list_open", vm.dumpRows(1, 9));
    // Closed before the next one opens, so that each picture shows a single open list.
    SendMessage(list, CB_SHOWDROPDOWN, 0, 0);
    SendMessage(drop, CB_SHOWDROPDOWN, 1, 0);
    EXPECT_GOLDEN("combo_box_drop_down_open", vm.dumpRows(1, 9));
}

// Puts the combo box between two buttons in a dialog box. The order of creation is the order Tab
// goes through them, so before, combo and after must be made in this order.
class ComboInDialog : public ComboBoxes {
  protected:
    ComboInDialog() {
        dlg = CreateDialogWindow(0, 1, 1, 20, 70, "Combos", 0x70, 0, nullptr, 1);
        before =
            CreateWindowCore("BUTTON", "~Before", 0, 40, 3, 10, 1, 255, 20, dlg, 0, 0, nullptr);
        combo = CreateWindowCore("COMBOBOX", "", CBS_DROPDOWNLIST, 4, 3, 16, 6, 0x1F, kId, dlg, 0,
                                 0, nullptr);
        for (const char* t : {"One", "Two", "Three"}) Add(combo, t);
        after = CreateWindowCore("BUTTON", "~After", 0, 40, 5, 10, 1, 255, 21, dlg, 0, 0, nullptr);
        ShowWindow(dlg, 1);
    }
    // True when the dialog box consumed the key.
    bool Dialog(WORD key, WORD shift = 0) {
        // Built by hand and not posted, so it has to name the focused window itself.
        MSG m = {GetFocus(), WM_CHAR, key, shift};
        const bool consumed = IsDialogMessage(dlg, &m);
        if (!consumed) DispatchMessage(&m);
        Pump(dlg);
        return consumed;
    }
    HWND dlg, before, combo, after;
};

TEST_F(ComboInDialog, TheDialogMovesPastThePartsAsOneControl) {
    SetFocus(before);
    EXPECT_TRUE(Dialog(9));
    EXPECT_EQ(GetFocus(), Display(combo));
    EXPECT_TRUE(Dialog(9));
    EXPECT_EQ(GetFocus(), after);
    // 143 is Shift+Tab. Going back must land on the display as well and not on the hidden list.
    EXPECT_TRUE(Dialog(143));
    EXPECT_EQ(GetFocus(), Display(combo));
    // Arrows belong to the combo box: Down moves its item.
    EXPECT_FALSE(Dialog(kDown));
    EXPECT_EQ(Text(combo), "Two");
    EXPECT_EQ(GetFocus(), Display(combo));
}

TEST_F(ComboInDialog, EnterEscapeAndTabInTheOpenListAreTheList) {
    SetFocus(combo);
    // Not consumed, so the key reaches the combo box and opens the list.
    EXPECT_FALSE(Dialog(kAltDown, 0x08));
    HWND list = List(combo);
    ASSERT_EQ(GetParent(list), combo);
    EXPECT_FALSE(Dialog(kDown));
    EXPECT_FALSE(Dialog(13)) << "Enter chooses instead of ending the dialog";
    EXPECT_EQ(GetParent(list), 0);
    EXPECT_EQ(Text(combo), "Two");
    EXPECT_FALSE(Dialog(kAltDown, 0x08));
    EXPECT_FALSE(Dialog(27)) << "Escape closes the list, not the dialog";
    EXPECT_EQ(GetParent(list), 0);
    EXPECT_EQ(GetFocus(), Display(combo));
    EXPECT_FALSE(Dialog(kAltDown, 0x08));
    // The dialog box leaves Tab to the open list. By the time Pump has emptied the queue the list
    // is closed and the focus has gone on to the next control.
    EXPECT_FALSE(Dialog(9));
    EXPECT_EQ(GetParent(list), 0);
    EXPECT_EQ(GetFocus(), after) << "Tab closes the list and moves on";
}

}  // namespace
