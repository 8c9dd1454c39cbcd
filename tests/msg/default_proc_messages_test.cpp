// The message table of the default window procedure: results, activation
// and the active caption, the focus-change order it takes part in, mouse
// activation, messages passed up to the parent, and the system commands
// that close windows and turn Alt+key into keys.
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowSystemTest;

class DefaultMessages : public WindowSystemTest {
  protected:
    // Frames draw themselves through WM_DRAWFRAME and WM_DRAWSHADOW, which
    // are not part of the orders asserted here.
    DefaultMessages() {
        Spy::Get().ignored.push_back(WM_DRAWFRAME);
        Spy::Get().ignored.push_back(WM_DRAWSHADOW);
    }

    std::vector<std::string>& Log() { return Spy::Get().log; }

    static bool ActiveCaption(HWND hwnd) { return IsCaptionActive(hwnd) != 0; }
};

TEST_F(DefaultMessages, PlainResults) {
    HWND hwnd = MakeWindow("w");
    struct Row {
        UINT message;
        WPARAM wParam;
        LRESULT result;
    } rows[] = {
        {WM_CREATE, 0, 0},          {WM_SETFOCUS, 0, 1},  {WM_KILLFOCUS, 0, 1},
        {WM_QUERYENDSESSION, 0, 1}, {WM_QUERYOPEN, 0, 1}, {WM_GETMINMAXINFO, 0, 0},
        {WM_SETID, 33, 33},         {WM_GETID, 0, 33},    {WM_SETCURSOR, 0, 1},
        {WM_USER + 5, 0, 0},        {WM_ACTIVATE, 0, 1},  {WM_SYSCOMMAND, 0x1234, 1},
        {WM_DESTROY, 0, 0},         {WM_LBUTTONUP, 0, 0}, {WM_CHAR, 'a', 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DefWindowProc(hwnd, row.message, row.wParam, 0), row.result)
            << GetMessageName(row.message);
    }
    EnableWindow(hwnd, 0);
    EXPECT_EQ(DefWindowProc(hwnd, WM_SETCURSOR, 0, 0), 2);
    // An invalid handle answers 1 to anything.
    EXPECT_EQ(DefWindowProc(0, WM_CREATE, 0, 0), 1);
    EXPECT_EQ(DefWindowProc(999, WM_USER, 0, 0), 1);
}

TEST_F(DefaultMessages, TheFocusChangeOrderBetweenTwoTopLevelWindows) {
    HWND a = Spied(MakeWindow("a", WS_CANACTIVATE | WS_BORDER, 0, 0, 20, 10), "a");
    HWND b = Spied(MakeWindow("b", WS_CANACTIVATE | WS_BORDER, 30, 0, 20, 10), "b");
    SetFocus(a);
    EXPECT_TRUE(ActiveCaption(a));
    Log().clear();
    SetFocus(b);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "a WM_KILLFOCUS 3 0",
                         "a WM_NCACTIVATE 0 0",
                         "b WM_NCACTIVATE 1 0",
                         "b WM_SETFOCUS 2 0",
                     }));
    EXPECT_FALSE(ActiveCaption(a));
    EXPECT_TRUE(ActiveCaption(b));
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(DefaultMessages, EditListBoxAndPushButtonNeverShowAnActiveCaption) {
    struct Row {
        const char* className;
        bool active;
    } rows[] = {{"NORMAL", true},  {"EDIT", false},  {"LISTBOX", false},
                {"BUTTON", false}, {"STATIC", true}, {"COMBOBOX", true}};
    for (const Row& row : rows) {
        HWND hwnd = CreateWindow(row.className, "x", 0, 0, 0, 10, 3, 0, 0, 0, nullptr);
        ASSERT_TRUE(hwnd) << row.className;
        EXPECT_EQ(DefWindowProc(hwnd, WM_NCACTIVATE, 1, 0), 1);
        EXPECT_EQ(ActiveCaption(hwnd), row.active) << row.className;
        DefWindowProc(hwnd, WM_NCACTIVATE, 0, 0);
        EXPECT_FALSE(ActiveCaption(hwnd)) << row.className;
    }
}

TEST_F(DefaultMessages, ActivateGivesTheFocusAndClimbsToTheWindowThatCanBeActive) {
    HWND frame = MakeWindow("frame", WS_CANACTIVATE | WS_BORDER, 0, 0, 40, 20);
    HWND child = CreateWindow("NORMAL", "c", WS_CHILD, 0, 0, 0, 0, frame, 0, 0, nullptr);
    HWND other = MakeWindow("other", WS_CANACTIVATE, 50, 0, 20, 10);
    SetFocus(other);
    ASSERT_EQ(GetActiveWindow(), other);
    // wParam 2 (a click) gives the focus only; the active window follows
    // through the focus change.
    EXPECT_EQ(DefWindowProc(child, WM_ACTIVATE, 2, 0), 1);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(GetActiveWindow(), frame);
    // wParam 1 makes the climb's window active even when the focus does not
    // move.
    SetActiveWindowHandle(other);
    tavix::wm::Resolve(frame)->state &= ~WF_ACTIVECAPTION;
    DefWindowProc(child, WM_ACTIVATE, 1, 0);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_TRUE(ActiveCaption(frame));
    // A climb that finds no such window changes nothing.
    HWND plain = MakeWindow("plain");
    DefWindowProc(plain, WM_ACTIVATE, 1, 0);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), plain);
}

TEST_F(DefaultMessages, MouseActivationAnswers) {
    HWND frame = Spied(MakeWindow("frame", WS_CANACTIVATE, 0, 0, 40, 20), "frame");
    HWND child =
        Spied(CreateWindow("NORMAL", "c", WS_CHILD, 0, 0, 0, 0, frame, 0, 0, nullptr), "child");
    HWND plain = MakeWindow("plain");
    HWND disabled = MakeWindow("d", WS_CANACTIVATE | WS_DISABLED);
    EXPECT_EQ(DefWindowProc(disabled, WM_MOUSEACTIVATE, 0, 0), 3);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(DefWindowProc(plain, WM_MOUSEACTIVATE, 0, 0), 1);
    Log().clear();
    // A child passes the question on to its parent, which becomes active.
    EXPECT_EQ(DefWindowProc(child, WM_MOUSEACTIVATE, 0, MAKELONG(1, WM_LBUTTONDOWN)), 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"frame WM_MOUSEACTIVATE 0 2010001"}));
    EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(DefaultMessages, KeyCommandsClimbToTheParentThroughTheQueue) {
    HWND parent = MakeWindow("p");
    HWND child = CreateWindow("NORMAL", "c", WS_CHILD, 0, 0, 0, 0, parent, 0, 0, nullptr);
    EXPECT_EQ(DefWindowProc(child, WM_KEYCOMMAND, 12, 34), 1);
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, parent);
    EXPECT_EQ(m.message, WM_KEYCOMMAND);
    EXPECT_EQ(m.wParam, 12);
    EXPECT_EQ(m.lParam, 34);
}

TEST_F(DefaultMessages, CloseDestroysTheWindow) {
    HWND parent = MakeWindow("p");
    HWND child = CreateWindow("NORMAL", "c", WS_CHILD, 0, 0, 0, 0, parent, 0, 0, nullptr);
    EXPECT_EQ(SendMessage(parent, WM_CLOSE, 0, 0), 1);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(DefaultMessages, ClosingATopLevelWindowThatStaysAndAgreesEndsTheProgram) {
    HWND stays = Spied(MakeWindow("stays"), "stays");
    Spy::Get().forced[{stays, WM_CLOSE}] = 1;
    SendMessage(stays, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Log().back(), "stays WM_QUERYENDSESSION 0 0");
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 0);

    // No quit when the window refuses the end of the session, when it is
    // destroyed, or when it is a dialog.
    Spy::Get().forced[{stays, WM_QUERYENDSESSION}] = 2;
    SendMessage(stays, WM_SYSCOMMAND, SC_CLOSE, 0);
    tavix::wm::Resolve(stays)->state |= WF_DIALOG;
    Spy::Get().forced.erase({stays, WM_QUERYENDSESSION});
    SendMessage(stays, WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND goes = MakeWindow("goes");
    SendMessage(goes, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(goes));
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(DefaultMessages, KeyMenuTurnsACharacterIntoItsAltKey) {
    HWND hwnd = MakeWindow("w");
    struct Row {
        WORD ch;
        WPARAM key;  // 0: nothing posted
    } rows[] = {{'F', 161}, {'A', 158}, {'Z', 172}, {'1', 248}, {'0', 129},
                {'+', 131}, {'-', 130}, {'f', 0},   {'!', 0},   {0, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(DefWindowProc(hwnd, WM_SYSCOMMAND, SC_KEYMENU, MAKELONG(row.ch, 0)), 1);
        MSG m = {};
        bool posted = PeekMessage(&m, 0, 0, 0, PM_REMOVE);
        EXPECT_EQ(posted, row.key != 0) << "character " << row.ch;
        if (posted) {
            EXPECT_EQ(m.hwnd, hwnd);
            EXPECT_EQ(m.message, WM_CHAR);
            EXPECT_EQ(m.wParam, row.key) << "character " << row.ch;
            EXPECT_EQ(m.lParam, 0);
        }
    }
    // Space opens the system menu; without menus there is none to open.
    EXPECT_EQ(DefWindowProc(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' '), 0);
}

TEST_F(DefaultMessages, SystemCommandsThatToggleTheWindowState) {
    HWND w = MakeWindow("w", WS_BORDER | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 10, 5, 20, 8);
    SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);  // nothing to restore
    EXPECT_FALSE(IsZoomed(w) || IsIconic(w));
    SendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(w));
    SendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);  // already maximised: stays
    EXPECT_TRUE(IsZoomed(w));
    SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(w));
    SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(w));
    SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);  // toggles back
    EXPECT_FALSE(IsIconic(w));
}

}  // namespace
