// TranslateAccelerator: Alt+letter opening a menu-bar item, WM_MENUCHAR and
// its answers, the beep, table keys becoming WM_COMMAND for the target,
// grayed commands swallowed, and Enter and Esc left to an open menu.
#include <cstdio>
#include <string>
#include <vector>

#include "menu/menu_fixture.h"

namespace {

using tavix::testing::Spy;
using Log = std::vector<std::string>;

// Alt codes follow no alphabetical order (144 is Q, 161 is F), so each is named here and none is
// computed from its letter.
constexpr WORD kAltE = 146, kAltF = 161, kAltQ = 144, kAltR = 147, kCtrlF4 = 225, kF1 = 187;
constexpr WORD kEnter = 13, kEsc = 27;

// The frame, its menu bar and the pop-ups come from MenuTest. The tests feed WM_CHAR messages to
// TranslateAccelerator and read the results from the rewritten message, the focus, the spy's log
// and the tones.
class Translate : public tavix::testing::MenuTest {
  protected:
    // A message loop's step: translate, else dispatch; then the rest of the
    // queue the same way.
    BOOL Loop(WORD key, LPARAM shift = 0) {
        MSG m = {0, WM_CHAR, key, shift, 0, 0};
        // The answer for the key itself is kept apart, because m is reused below for whatever the
        // key left in the queue, and those answers are dropped.
        const BOOL translated = TranslateAccelerator(frame, 0, &m);
        if (!translated) DispatchMessage(&m);
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (!TranslateAccelerator(frame, 0, &m)) DispatchMessage(&m);
        }
        return translated;
    }
    // Selects a new table for the frame holding the given pairs.
    HACCEL Table(std::initializer_list<std::pair<WORD, WORD>> pairs) {
        const HACCEL table = CreateAcceleratorTable();
        SelectAcceleratorTable(table);
        // With the target set here, tests can pass table handle 0 and still have the commands
        // arrive at the frame.
        SetAcceleratorTarget(frame);
        // The pairs read key first, but AddAccelerator takes the command first. It adds to the
        // current table, so the selection above has to come before it.
        for (auto [key, command] : pairs) AddAccelerator(command, key);
        return table;
    }
    // The frame's log lines of one message, without the window's name.
    static Log Heard(const char* name) {
        Log out;
        // The trailing space ends the name, so a message whose name merely begins with this one is
        // not counted.
        const std::string tag = std::string("frame ") + name + " ";
        for (const std::string& line : Spy::Get().log) {
            // Only a match at position 0 counts. Dropping the 6 characters of "frame " leaves, for
            // example, "WM_COMMAND 20480 ...".
            if (line.rfind(tag, 0) == 0) out.push_back(line.substr(6));
        }
        return out;
    }
    // Formats an lParam the way the log writes it, in hex without a prefix; the log's wParam is
    // decimal.
    static std::string Hex(LPARAM l) {
        char text[32];
        std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(l));
        return text;
    }
    // The count covers the tones so far, so a test compares it before and after a key.
    size_t Beeps() const { return vm.tones().size(); }
};

TEST_F(Translate, AltFOpensTheFilePopUpAndItsMnemonicChooses) {
    MSG m = {0, WM_CHAR, kAltF, 0, 0, 0};
    EXPECT_TRUE(TranslateAccelerator(frame, 0, &m));
    // The caller's message is rewritten in place: the bar gets a WM_COMMAND with the pop-up's
    // handle as wParam, and lParam holds the bar in its low word and 1 in its high word.
    EXPECT_EQ(m.hwnd, bar);
    EXPECT_EQ(m.message, WM_COMMAND);
    EXPECT_EQ(m.wParam, file);
    EXPECT_EQ(m.lParam, MAKELONG(bar, 1));
    EXPECT_EQ(GetFocus(), file);
    EXPECT_FALSE(GetWindowStyle(file) & WS_HIDDEN);
    Clear();
    // The pop-up has the focus now, so a plain letter without Alt is enough to choose its item.
    Loop('x');
    EXPECT_EQ(Commands(), (Log{"WM_COMMAND 13"}));
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(Translate, AltLetterOfABarItemWithoutPopUpChoosesIt) {
    EXPECT_TRUE(Loop(kAltR));
    EXPECT_EQ(Commands(), (Log{"WM_COMMAND 40"}));
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(Translate, WmMenuCharAnswers) {
    struct Row {
        const char* what;
        // The high word selects what happens to the key. The low word is a bar position counted
        // from 0, so MAKELONG(1, 2) opens the second item, Edit.
        LRESULT answer;
        BOOL translated;
        bool beeps;
        bool charReachesFrame;  // the key dispatched as it is
        int focus;              // 0 frame, 1 the Edit pop-up
    } rows[] = {
        {"high word 0: not translated, a beep", 0, 0, true, true, 0},
        {"high word 1: dispatched as it is", MAKELONG(0, 1), 1, false, true, 0},
        {"another high word: the bar item at that position", MAKELONG(1, 2), 1, false, false, 1},
        {"a position past the bar: dispatched as it is", MAKELONG(9, 2), 1, false, true, 0},
    };
    for (const Row& row : rows) {
        Spy::Get().forced[{frame, WM_MENUCHAR}] = row.answer;
        Clear();
        const size_t beeps = Beeps();
        EXPECT_EQ(Loop(kAltQ), row.translated) << row.what;
        // The question carries the letter and not the key code: 144 arrives as 81, which is 'Q'.
        // The bar's handle is the high word of lParam.
        EXPECT_EQ(Heard("WM_MENUCHAR"), (Log{"WM_MENUCHAR 81 " + Hex(MAKELONG(0x40, bar))}))
            << row.what;
        EXPECT_EQ(Beeps() > beeps, row.beeps) << row.what;
        EXPECT_EQ(Heard("WM_CHAR").size(), row.charReachesFrame ? 1u : 0u) << row.what;
        EXPECT_EQ(GetFocus(), row.focus ? edit : frame) << row.what;
        // The third row leaves the focus in the Edit pop-up, and the next row has to start from
        // the frame.
        SetFocus(frame);
    }
}

TEST_F(Translate, AGrayedBarItemsMnemonicIsNoMatch) {
    EnableMenuItem(bar, 40, MF_GRAYED);
    // Enabled, this key would send command 40. Grayed, it falls through to WM_MENUCHAR with 82,
    // which is 'R'.
    Loop(kAltR);
    EXPECT_EQ(Heard("WM_MENUCHAR"), (Log{"WM_MENUCHAR 82 " + Hex(MAKELONG(0x40, bar))}));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Translate, ATableKeyBecomesACommandForTheTarget) {
    const HACCEL table = CreateAcceleratorTable();
    SelectAcceleratorTable(table);
    AddAccelerator(0x5000, kCtrlF4);
    SelectAcceleratorTable(0);  // the translation selects it again
    MSG m = {0, WM_CHAR, kCtrlF4, 0, 0, 0};
    // No target was set in this test; passing the table together with the frame makes the frame
    // the target.
    EXPECT_TRUE(TranslateAccelerator(frame, table, &m));
    EXPECT_EQ(m.hwnd, frame);
    EXPECT_EQ(m.message, WM_COMMAND);
    EXPECT_EQ(m.wParam, 0x5000);
    EXPECT_EQ(m.lParam, MAKELONG(frame, 1));
    EXPECT_EQ(Heard("WM_COMMAND"), (Log{"WM_COMMAND 20480 " + Hex(MAKELONG(frame, 1))}));
    // Handle 0 keeps the table and its target whatever window is passed.
    const HWND other = MakeWindow("other");
    Clear();
    m = {0, WM_CHAR, kCtrlF4, 0, 0, 0};
    EXPECT_TRUE(TranslateAccelerator(other, 0, &m));
    EXPECT_EQ(Heard("WM_COMMAND").size(), 1u);
}

// The table is looked up before the menu bar is asked, so Alt+Q gives command 99 although no bar
// item answers to it.
TEST_F(Translate, AnAltKeyInTheTableAsksNoMenuChar) {
    Table({{kAltQ, 99}});
    EXPECT_TRUE(Loop(kAltQ));
    EXPECT_TRUE(Heard("WM_MENUCHAR").empty());
    EXPECT_EQ(Commands(), (Log{"WM_COMMAND 99"}));
}

TEST_F(Translate, ATableKeyClosesAnOpenMenuFirst) {
    Table({{kCtrlF4, 0x5000}});
    Loop(kAltF);
    ASSERT_EQ(GetFocus(), file);
    Clear();
    EXPECT_TRUE(Loop(kCtrlF4));
    EXPECT_TRUE(GetWindowStyle(file) & WS_HIDDEN);
    EXPECT_EQ(GetFocus(), frame);
    EXPECT_EQ(Commands(), (Log{"WM_COMMAND 20480"}));
}

TEST_F(Translate, AGrayedCommandIsSwallowed) {
    Table({{kCtrlF4, 14}});  // File's "&Gray"
    MSG m = {0, WM_CHAR, kCtrlF4, 0, 0, 0};
    // The answer is TRUE even though nothing is sent, so a message loop does not dispatch the key
    // as a character either.
    EXPECT_TRUE(TranslateAccelerator(frame, 0, &m));
    EXPECT_EQ(m.message, WM_COMMAND);
    EXPECT_TRUE(Heard("WM_COMMAND").empty());
    // Item 14 lies in the File pop-up, but its id is found through the bar's handle.
    EnableMenuItem(bar, 14, MF_ENABLED);
    // The message is built anew because the call above turned it into a WM_COMMAND.
    m = {0, WM_CHAR, kCtrlF4, 0, 0, 0};
    EXPECT_TRUE(TranslateAccelerator(frame, 0, &m));
    EXPECT_EQ(Heard("WM_COMMAND").size(), 1u);
}

TEST_F(Translate, EnterAndEscBelongToAnOpenMenu) {
    Table({{kEnter, 77}, {kEsc, 78}});
    struct Row {
        WORD key;
        // The shift state matters while a menu is open: Enter with 0x20 still belongs to the menu,
        // but with 0x01 it goes to the table.
        LPARAM shift;
        bool menuOpen;
        BOOL translated;
    } rows[] = {
        {kEnter, 0, true, 0},    {kEsc, 0, true, 0},  {kEnter, 0x20, true, 0},  // Num Lock on
        {kEnter, 0x01, true, 1},                                                // Shift held
        {kEnter, 0, false, 1},   {kEsc, 0, false, 1},
    };
    for (const Row& row : rows) {
        SetFocus(frame);
        if (row.menuOpen) Loop(kAltF);
        MSG m = {0, WM_CHAR, row.key, row.shift, 0, 0};
        EXPECT_EQ(TranslateAccelerator(frame, 0, &m), row.translated)
            << row.key << " " << row.shift << " " << row.menuOpen;
        EXPECT_EQ(m.message, row.translated ? WM_COMMAND : WM_CHAR);
        // Where the key was left to the menu, the pop-up still has the focus, so it is sent
        // WM_KILLFOCUS by hand before the next row starts.
        if (GetFocus() != frame) SendMessage(GetFocus(), WM_KILLFOCUS, 0, 0);
    }
}

TEST_F(Translate, TheBeepForAnAltKeyNothingTakes) {
    const HWND plain = MakeWindow("plain");
    struct Row {
        const char* what;
        WORD key;
        HWND focus;
        bool beeps;
    } rows[] = {
        {"Alt+E in a window without a menu bar", kAltE, plain, true},
        {"Alt+Q that the bar's owner does not take", kAltQ, frame, true},
        {"F1 has no letter", kF1, frame, false},
        {"a plain letter", 'q', frame, false},
        {"no window has the focus", kAltQ, 0, false},
    };
    for (const Row& row : rows) {
        SetFocus(row.focus);
        const size_t beeps = Beeps();
        // The frame is passed in each row, but the focus decides: Alt+Q beeps with the frame
        // focused and stays silent when no window has the focus.
        MSG m = {0, WM_CHAR, row.key, 0, 0, 0};
        EXPECT_FALSE(TranslateAccelerator(frame, 0, &m)) << row.what;
        EXPECT_EQ(Beeps() > beeps, row.beeps) << row.what;
    }
}

TEST_F(Translate, OnlyKeysAreTranslated) {
    Table({{kCtrlF4, 1}});
    // The wParam is a key the table holds, so only the message type can be what keeps it from
    // being translated.
    MSG m = {frame, WM_COMMAND, kCtrlF4, 0, 0, 0};
    EXPECT_FALSE(TranslateAccelerator(frame, 0, &m));
    EXPECT_FALSE(TranslateAccelerator(frame, 0, nullptr));
    EXPECT_TRUE(Spy::Get().log.empty());
}

}  // namespace
