// The dialog manager: the navigation rules, the modal loop's results for
// each way out, the owner and the other windows while a dialog runs, nested
// dialogs, ending from WM_INITDIALOG, the screen and focus put back, the
// id functions, and an allocation failure at each allocation.
#include <gtest/gtest.h>

#include <string>

#include "dialog/dialog_fixture.h"
#include "support/golden.h"

namespace {

using namespace tavix::testing;

// A form: a label, a push button, a check box, a radio group of three and
// OK (default) and Cancel. Absolute screen cells, as in templates.
struct Form {
    HWND dlg, label, open, bold, left, right, centre, ok, cancel;
};

HWND Control(HWND dlg, const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
             WORD id) {
    return CreateWindowCore(cls, text, style, x, y, w, h, 255, id, dlg, 0, 0, nullptr);
}

// CreateDialogWindow takes row, column, rows, columns, while Control takes x, y, width, height.
// The box covers rows 5 to 19 and columns 10 to 69, so Cancel at x 40, y 12 lies inside it. It
// stays hidden until ShowWindow or DialogBox, and the tests expect the ids given here as commands
// and results.
Form MakeForm(DWORD dialogStyle = WS_SHADOW, HWND owner = 0) {
    Form f;
    f.dlg =
        CreateDialogWindow(owner, 5, 10, 15, 60, "Form", 0x70, dialogStyle, RecordingDlgProc, 0);
    f.label = Control(f.dlg, "TEXT", "~Name:", 0, 12, 6, 6, 1, 100);
    f.open = Control(f.dlg, "PUSHBUTTON", "~Open", 0, 20, 6, 8, 1, 10);
    f.bold = Control(f.dlg, "CHECKBOX", "~Bold", 0, 12, 8, 0, 0, 20);
    // WS_GROUP here and on OK bounds the radio group: arrows stay among these three, and OK and
    // Cancel form the next group. The push buttons and the check box stop Tab without being given
    // WS_TABSTOP, but of the radio buttons only the one that carries the bit does.
    f.left = Control(f.dlg, "RADIOBUTTON", "~Left", WS_GROUP | WS_TABSTOP, 12, 10, 0, 0, 30);
    f.right = Control(f.dlg, "RADIOBUTTON", "~Right", 0, 12, 11, 0, 0, 31);
    f.centre = Control(f.dlg, "RADIOBUTTON", "~Centre", 0, 12, 12, 0, 0, 32);
    f.ok = Control(f.dlg, "PUSHBUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP, 30, 12, 8, 3, IDOK);
    f.cancel = Control(f.dlg, "PUSHBUTTON", "Cancel", 0, 40, 12, 10, 3, IDCANCEL);
    return f;
}

class Dialogs : public DialogTest {};

TEST_F(Dialogs, TheNavigationRules) {
    Form f = MakeForm();
    // All rows share one box, so the commands they send must be logged without ending it.
    DialogLog::Get().endOnCommand = false;
    ShowWindow(f.dlg, SW_SHOW);
    struct Row {
        WORD key;
        HWND Form::*before;
        HWND Form::*after;
        int commandSent;  // 0 for none
        int enterSends;   // what Enter sends afterwards
    };
    // The order of the rows matters. The Tab and Shift+Tab rows that land on Left must come before
    // the Down and Up rows, because an arrow moves the group's tab stop to the button it reaches.
    // Alt+N belongs to the label, which cannot take the focus, so it goes to the next control,
    // Open, and presses it: command 10. Alt+B only moves the focus.
    const Row rows[] = {
        {kTab, &Form::open, &Form::bold, 0, IDOK},
        {kTab, &Form::bold, &Form::left, 0, IDOK},
        {kTab, &Form::left, &Form::ok, 0, IDOK},
        {kTab, &Form::cancel, &Form::open, 0, 10},
        {kShiftTab, &Form::open, &Form::cancel, 0, IDCANCEL},
        {kShiftTab, &Form::ok, &Form::left, 0, IDOK},
        {kDown, &Form::left, &Form::right, 0, IDOK},
        {kUp, &Form::left, &Form::centre, 0, IDOK},
        {kRight, &Form::ok, &Form::cancel, 0, IDCANCEL},
        {kDown, &Form::cancel, &Form::ok, 0, IDOK},
        {AltKey('B'), &Form::ok, &Form::bold, 0, IDOK},
        {AltKey('N'), &Form::ok, &Form::open, 10, 10},
        {AltKey('O'), &Form::bold, &Form::open, 10, 10},
        {AltKey('Z'), &Form::bold, &Form::bold, 0, IDOK},
        {kEsc, &Form::bold, &Form::bold, IDCANCEL, IDOK},
        {kEnter, &Form::cancel, &Form::cancel, IDCANCEL, IDCANCEL},
    };
    for (const Row& row : rows) {
        // Each row sets its own starting focus, so a row does not depend on where the one before
        // it ended.
        SetFocus(f.*row.before);
        DialogLog::Get().commands.clear();
        const LRESULT handled = row.key == AltKey('Z') ? 0 : 1;  // no such mnemonic
        EXPECT_EQ(DefDlgProc(f.dlg, WM_CHAR, row.key, 0), handled) << "key " << row.key;
        EXPECT_EQ(GetFocus(), f.*row.after) << "key " << row.key;
        if (row.commandSent) {
            ASSERT_EQ(DialogLog::Get().commands.size(), 1u) << "key " << row.key;
            EXPECT_EQ(DialogLog::Get().commands[0], row.commandSent) << "key " << row.key;
        } else {
            EXPECT_TRUE(DialogLog::Get().commands.empty()) << "key " << row.key;
        }
        DialogLog::Get().commands.clear();
        // Enter sends the id of the focused push button, or that of the default button when the
        // focus is on something else. After Tab from Cancel the focus is on Open and Enter sends
        // 10; after Tab from Open it is on Bold and Enter sends IDOK.
        DefDlgProc(f.dlg, WM_CHAR, kEnter, 0);
        ASSERT_EQ(DialogLog::Get().commands.size(), 1u) << "key " << row.key;
        EXPECT_EQ(DialogLog::Get().commands[0], row.enterSends) << "key " << row.key;
    }
}

TEST_F(Dialogs, AnArrowOntoARadioButtonChecksItAndMakesItTheGroupsOnlyTabStop) {
    Form f = MakeForm();
    ShowWindow(f.dlg, SW_SHOW);
    SetFocus(f.left);
    DefDlgProc(f.dlg, WM_CHAR, kDown, 0);
    EXPECT_EQ(IsDlgButtonChecked(f.dlg, 31), 1u);
    EXPECT_EQ(IsDlgButtonChecked(f.dlg, 30), 0u);
    // The tab stop is a style bit that travels with the check mark: Right gains it and Left loses
    // it. If both kept it, Tab from Bold would stop at Left, which comes first.
    EXPECT_TRUE(GetWindowStyle(f.right) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowStyle(f.left) & WS_TABSTOP);
    // Tab now stops on the checked member only.
    SetFocus(f.bold);
    DefDlgProc(f.dlg, WM_CHAR, kTab, 0);
    EXPECT_EQ(GetFocus(), f.right);
}

TEST_F(Dialogs, AGroupWithoutAStartTakesTheFirstControlAsItsStart) {
    HWND dlg = CreateDialogWindow(0, 2, 2, 10, 40, "", 0x70, 0, RecordingDlgProc, 0);
    HWND a = Control(dlg, "RADIOBUTTON", "a", WS_TABSTOP, 3, 3, 0, 0, 1);
    HWND b = Control(dlg, "RADIOBUTTON", "b", 0, 3, 4, 0, 0, 2);
    ShowWindow(dlg, SW_SHOW);
    SetFocus(b);
    // Down from the last button has to wrap to the start of the group. No control here has
    // WS_GROUP, so the search back ends at the first control of the dialog, which is a.
    DefDlgProc(dlg, WM_CHAR, kDown, 0);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2), 0u);
}

TEST_F(Dialogs, WithoutADefaultButtonEnterSendsOkAndWithASingleTabStopTabStays) {
    HWND dlg = CreateDialogWindow(0, 2, 2, 10, 40, "", 0x70, 0, RecordingDlgProc, 0);
    HWND box = Control(dlg, "CHECKBOX", "x", 0, 3, 3, 0, 0, 5);
    DialogLog::Get().endOnCommand = false;
    ShowWindow(dlg, SW_SHOW);
    SetFocus(box);
    DefDlgProc(dlg, WM_CHAR, kTab, 0);
    EXPECT_EQ(GetFocus(), box);
    // No control has the id IDOK; the command is sent all the same, so a dialog procedure can get
    // IDOK without owning an OK button.
    DefDlgProc(dlg, WM_CHAR, kEnter, 0);
    EXPECT_EQ(DialogLog::Get().commands, std::vector<WORD>{IDOK});
}

TEST_F(Dialogs, TheResultOfEachWayOut) {
    struct Way {
        const char* name;
        void (*queue)(const Form&);
        int result;
    };
    // The input is queued before DialogBox is called, because that call returns only when the box
    // has ended. The first focus is Open, so Enter alone gives 10; two Tabs reach Left, which is
    // no push button, so Enter falls to the default OK. Shift+Tab wraps from Open to Cancel.
    // Closing and WM_QUIT both give 0, and the 3 posted with the quit is not the result.
    const Way ways[] = {
        {"Enter on the first focus", [](const Form&) { Key(kEnter); }, 10},
        {"Tab Tab Enter (default)", [](const Form&) { Key(kTab), Key(kTab), Key(kEnter); }, IDOK},
        {"Esc", [](const Form&) { Key(kEsc); }, IDCANCEL},
        {"Alt+O", [](const Form&) { Key(AltKey('O')); }, 10},
        {"Shift+Tab Space", [](const Form&) { Key(kShiftTab), Key(kSpace); }, IDCANCEL},
        {"close", [](const Form& f) { PostMessage(f.dlg, WM_SYSCOMMAND, SC_CLOSE, 0); }, 0},
        {"quit", [](const Form&) { PostMessage(0, WM_QUIT, 3, 0); }, 0},
    };
    for (const Way& way : ways) {
        // DialogBox destroys the window it ran, so each way needs a new form.
        Form f = MakeForm();
        way.queue(f);
        EXPECT_EQ(DialogBox(f.dlg), way.result) << way.name;
        EXPECT_FALSE(IsWindow(f.dlg)) << way.name;
        MSG m;
        EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) << way.name << ": left in the queue";
    }
}

TEST_F(Dialogs, AMouseClickOnAButtonEndsTheDialogAndAReleaseOffItDoesNot) {
    // Pressed on Cancel, dragged off and released: nothing; then pressed on
    // Cancel, dragged off, back, and released on it: Cancel.
    Form f = MakeForm();
    vm.setMouseCell(0, 0, 0);
    // Cancel covers rows 12 to 14 and columns 40 to 49, so row 13, column 44 is inside it. Column
    // 70 is the first one past the right edge of the dialog.
    const int cancelRow = 13, cancelCol = 44, offCol = 70;
    struct Step {
        int col, row, buttons;
    };
    static const Step steps[] = {{cancelCol, cancelRow, 1}, {offCol, cancelRow, 1},
                                 {offCol, cancelRow, 0},    {cancelCol, cancelRow, 0},
                                 {cancelCol, cancelRow, 1}, {offCol, cancelRow, 1},
                                 {cancelCol, cancelRow, 1}, {cancelCol, cancelRow, 0}};
    static size_t next = 0;
    // The static is initialised only once per process, so a repeated run of the test would
    // otherwise start with the steps already used up.
    next = 0;
    // The handler is called when the modal loop waits for input, and each call plays one step. The
    // lambda captures nothing, so the steps and the index have to be static.
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        if (next < std::size(steps)) {
            m.setMouseCell(steps[next].col, steps[next].row, steps[next].buttons);
            ++next;
        }
    });
    EXPECT_EQ(DialogBox(f.dlg), IDCANCEL);
    // This is what shows that the release off the button did nothing: had it ended the dialog,
    // next would have stopped at 3 rather than 8.
    EXPECT_EQ(next, std::size(steps));
    EXPECT_EQ(DialogLog::Get().commands, std::vector<WORD>{IDCANCEL});
}

TEST_F(Dialogs, TheCreationParameterReachesInitDialogOnce) {
    Form f = MakeForm();
    Key(kEsc);
    DialogBoxParam(f.dlg, 0x1234);
    EXPECT_EQ(DialogLog::Get().initParameter, 0x1234);
    Form g = MakeForm();
    Key(kEsc);
    // Plain DialogBox hands over 0, so the log must change from 0x1234 to 0; the value of the
    // earlier dialog does not carry over.
    DialogBox(g.dlg);
    EXPECT_EQ(DialogLog::Get().initParameter, 0);
}

TEST_F(Dialogs, EndDialogFromInitDialogNeverShowsTheBox) {
    HWND top = MakeWindow("top", WS_BORDER, 0, 0, 80, 25);
    // Painting is finished before the dump is taken; a paint still pending for this window would
    // otherwise show up as a change made by the dialog.
    UpdateWindow(top);
    const std::string before = vm.dump();
    Form f = MakeForm(WS_SHADOW, top);
    DialogLog::Get().endOnInit = 7;
    EXPECT_EQ(DialogBox(f.dlg), 7);
    EXPECT_EQ(vm.dump(), before);
    EXPECT_FALSE(IsWindow(f.dlg));
    EXPECT_TRUE(IsWindowEnabled(top));
}

HWND gOwner = 0;
// These start with the opposite of what the test expects, false and 0, so the test also fails if
// the WM_INITDIALOG hook never runs.
bool gOwnerEnabledDuring = true;
HWND gParentDuring = 1;

TEST_F(Dialogs, TheOwnerIsDisabledWhileTheDialogRunsAndEnabledAfter) {
    HWND owner = MakeWindow("owner", WS_BORDER | WS_CANACTIVATE, 0, 0, 80, 25);
    HWND other = MakeWindow("other", WS_BORDER, 2, 2, 10, 5);
    HWND child = MakeWindow("child", 0, 3, 3, 3, 1, owner);
    SetFocus(child);
    const HWND activeBefore = GetActiveWindow();
    Form f = MakeForm(WS_SHADOW, owner);
    // The box is created under its owner, yet GetParent gives 0 from inside WM_INITDIALOG: it is
    // detached for as long as it runs. Code in a dialog procedure therefore cannot reach the owner
    // through GetParent.
    EXPECT_EQ(GetParent(f.dlg), owner);
    gOwner = owner;
    DialogLog::Get().onInit = [](HWND hDlg) {
        gOwnerEnabledDuring = IsWindowEnabled(gOwner);
        gParentDuring = GetParent(hDlg);
    };
    Key(kEsc);
    EXPECT_EQ(DialogBox(f.dlg), IDCANCEL);
    EXPECT_FALSE(gOwnerEnabledDuring);
    EXPECT_EQ(gParentDuring, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_TRUE(IsWindowEnabled(child));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(GetActiveWindow(), activeBefore);
}

TEST_F(Dialogs, AHiddenWindowStaysHiddenAfterADialogOwnedByTheDesktop) {
    HWND hidden = MakeWindow("hidden", WS_HIDDEN, 0, 0, 5, 5);
    Form f = MakeForm();
    Key(kEsc);
    DialogBox(f.dlg);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_TRUE(IsWindowVisible(GetDesktopWindow()));
}

TEST_F(Dialogs, AFixedDialogLeavesTheScreenAsItWasShadowIncluded) {
    HWND top = MakeWindow("top", WS_BORDER, 0, 0, 80, 25);
    UpdateWindow(top);
    SetCursorPosition(3, 4);
    const std::string before = vm.dump();
    Form f = MakeForm(WS_SHADOW, top);
    // The Tab moves the focus from Open to Bold first, so the box has changed its focus and cursor
    // before it has to put the old screen back.
    Key(kTab);
    Key(kEsc);
    DialogBox(f.dlg);
    EXPECT_EQ(vm.dump(), before);
    EXPECT_EQ(vm.cursorRow(), 3);
    EXPECT_EQ(vm.cursorCol(), 4);
}

int gInnerResult = 0;
std::string gScreenInside;

TEST_F(Dialogs, ModalDialogsNestTwoDeepEachRestoringWhatItSaved) {
    HWND top = MakeWindow("top", WS_BORDER, 0, 0, 80, 25);
    UpdateWindow(top);
    const std::string before = vm.dump();
    Form outer = MakeForm(WS_SHADOW, top);
    static tavix::vm::VirtualMachine* machine = &vm;
    DialogLog::Get().onInit = [](HWND hDlg) {
        // The inner box uses the same dialog procedure, so its own WM_INITDIALOG would run this
        // hook again and create boxes without end.
        DialogLog::Get().onInit = nullptr;
        HWND inner = CreateDialogWindow(hDlg, 8, 30, 12, 50, "Inner", 0x1F, 0, RecordingDlgProc, 0);
        CreateWindowCore("PUSHBUTTON", "Yes", BS_DEFPUSHBUTTON, 35, 10, 8, 1, 255, IDYES, inner, 0,
                         0, nullptr);
        gScreenInside = machine->dump();
        // The inner box takes the first Enter; the outer one the Esc after it.
        Key(kEnter);
        Key(kEsc);
        // This runs a second modal loop inside the outer DialogBox call, before the outer box has
        // handled its WM_INITDIALOG. The inner loop must take just the Enter, since the outer one
        // needs the Esc to end with IDCANCEL.
        gInnerResult = DialogBox(inner);
        EXPECT_EQ(machine->dump(), gScreenInside) << "the inner box left its cells behind";
    };
    EXPECT_EQ(DialogBox(outer.dlg), IDCANCEL);
    EXPECT_EQ(gInnerResult, IDYES);
    EXPECT_EQ(vm.dump(), before);
    EXPECT_TRUE(IsWindowEnabled(top));
}

TEST_F(Dialogs, TheIdFunctions) {
    Form f = MakeForm();
    EXPECT_EQ(GetDlgItem(f.dlg, 31), f.right);
    EXPECT_EQ(GetDlgItem(f.dlg, 99), 0);
    EXPECT_EQ(GetDlgItem(0, 31), 0);
    EXPECT_TRUE(SetDlgItemText(f.dlg, 100, "  42abc"));
    int value = -1;
    EXPECT_TRUE(GetDlgItemInt(f.dlg, 100, &value));
    EXPECT_EQ(value, 42);
    // A text that cannot be read as a number without a sign gives FALSE and leaves value alone,
    // hence the -1 set each time. SetDlgItemInt does write negative numbers, so -123 can be stored
    // but not read back with GetDlgItemInt.
    for (const char* text : {"-5", "", "abc"}) {
        SetDlgItemText(f.dlg, 100, text);
        value = -1;
        EXPECT_FALSE(GetDlgItemInt(f.dlg, 100, &value)) << text;
        EXPECT_EQ(value, -1) << text;
    }
    EXPECT_TRUE(SetDlgItemInt(f.dlg, 100, -123));
    char buffer[32];
    EXPECT_EQ(GetDlgItemText(f.dlg, 100, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "-123");
    EXPECT_EQ(SendDlgItemMessage(f.dlg, 99, WM_GETTEXTLENGTH, 0, 0), 0);

    // The state 2 is stored as given, not reduced to 0 or 1.
    EXPECT_TRUE(CheckDlgButton(f.dlg, 20, 2));
    EXPECT_EQ(IsDlgButtonChecked(f.dlg, 20), 2u);
    EXPECT_FALSE(CheckDlgButton(f.dlg, 99, 1));
    // Reversed bounds work; a missing id stops the walk.
    EXPECT_TRUE(CheckRadioButton(f.dlg, 32, 30, 31));
    EXPECT_EQ(IsDlgButtonChecked(f.dlg, 31), 1u);
    EXPECT_EQ(IsDlgButtonChecked(f.dlg, 30), 0u);
    CheckDlgButton(f.dlg, 30, 1);
    // The form has radio buttons 30 to 32 but no 33 or 34, so the call fails. Button 31, checked
    // earlier, must read clear even so: FALSE does not mean that the group was left as it was.
    EXPECT_FALSE(CheckRadioButton(f.dlg, 30, 34, 30));
    EXPECT_EQ(IsDlgButtonChecked(f.dlg, 31), 0u);
    EXPECT_TRUE(AddDlgItemStyle(f.dlg, 20, WS_GROUP));
    EXPECT_TRUE(GetWindowStyle(f.bold) & WS_GROUP);
    EXPECT_FALSE(AddDlgItemStyle(f.dlg, 99, WS_GROUP));

    int id = 0;
    EXPECT_EQ(FindDefPushButton(f.dlg, &id), f.ok);
    EXPECT_EQ(id, IDOK);
    EXPECT_EQ(GetMnemonicChar(f.centre), 'C');
    EXPECT_EQ(GetMnemonicChar(f.ok), 0);
    // The label comes first in the dialog but takes no focus, so the first focus is Open.
    EXPECT_EQ(GetFirstDlgFocus(f.dlg), f.open);
    EXPECT_EQ(GetDialogOwner(f.dlg), GetDesktopWindow());
    EXPECT_EQ(GetDialogOwner(f.ok), 0);
    EXPECT_FALSE(EndDialog(f.ok, 1));
}

TEST_F(Dialogs, WmNextDlgCtlMovesTheFocus) {
    Form f = MakeForm();
    ShowWindow(f.dlg, SW_SHOW);
    SetFocus(f.open);
    SendMessage(f.dlg, WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(GetFocus(), f.bold);
    SendMessage(f.dlg, WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(GetFocus(), f.open);
    // With a nonzero lParam, wParam is the handle of the control to focus. With lParam 0 it is a
    // direction: 0 for the next control, 1 for the previous.
    SendMessage(f.dlg, WM_NEXTDLGCTL, f.cancel, 1);
    EXPECT_EQ(GetFocus(), f.cancel);
}

TEST_F(Dialogs, AnAllocationFailureAtEachAllocationOfDialogBox) {
    AnswerLowMemory();
    HWND top = MakeWindow("top", WS_BORDER, 0, 0, 80, 25);
    UpdateWindow(top);
    // A first dialog brings the lazily made buffers (the off-screen copy).
    Key(kEsc);
    DialogBox(MakeForm(WS_SHADOW, top).dlg);
    const std::string before = vm.dump();
    // Each round lets one more allocation succeed before the failures begin. The loop ends with
    // the first round in which DialogBox finishes without meeting a failure, so no allocation on
    // the way is passed over.
    for (int after = 0;; ++after) {
        const size_t live = vm.liveAllocations();
        Form f = MakeForm(WS_SHADOW, top);
        Key(kEsc);
        // The counter is compared, not the result, because a dialog may meet a failure and still
        // end normally with IDCANCEL.
        const size_t failedBefore = vm.failedAllocations();
        vm.failNextAllocations(2, after);
        const int result = DialogBox(f.dlg);
        const bool failed = vm.failedAllocations() != failedBefore;
        // The failures are switched off before the checks, so that the clean-up below cannot run
        // into them.
        vm.failNextAllocations(0);
        if (result == -1) {
            // Nothing changed: the box is still there, hidden, under its owner.
            EXPECT_EQ(GetParent(f.dlg), top);
            EXPECT_TRUE(IsWindowEnabled(top));
            DestroyWindow(f.dlg);
            MSG m;
            // After a failed start nobody has read the Esc; left in the queue, it would still be
            // there for a later round.
            while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            }
        } else {
            EXPECT_EQ(result, IDCANCEL) << after;
        }
        // The count was taken before MakeForm, so it matches only if the form itself is gone too,
        // by DialogBox or by the DestroyWindow above.
        EXPECT_EQ(vm.liveAllocations(), live) << "after " << after;
        EXPECT_EQ(vm.dump(), before) << "after " << after;
        if (!failed) break;
        ASSERT_LT(after, 50);
    }
}

// A terminal resize while a dialog runs repaints the whole screen: the
// owner (disabled, with its child) and the dialog above it. The cells saved
// under the dialog no longer fit the screen, so its end repaints too.
TEST_F(Dialogs, AResizeWhileADialogRunsShowsTheOwnerAndTheDialog) {
    HWND owner =
        CreateWindow("NORMAL", "Owner", WS_BORDER | WS_SHADOW, 2, 1, 60, 20, 0, 0, 0, nullptr);
    CreateWindowCore("TEXT", "The owner's own text", 0, 4, 3, 24, 1, 255, 7, owner, 0, 0, nullptr);
    ShowWindow(owner, SW_SHOW);
    Form f = MakeForm(WS_SHADOW, owner);
    static std::string shot;
    static int waits = 0;
    static tavix::vm::VirtualMachine* machine = &vm;
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        // The first wait resizes the screen. By the next wait the loop has dealt with that, so the
        // screen can be recorded and the key that cancels the box pushed. Later waits find shot
        // filled and do nothing, so the key is pushed only once.
        if (++waits == 1) {
            m.resize(22, 50);
            return;
        }
        if (!shot.empty()) return;
        shot = machine->dump();
        m.pushKey(0x011B);
    });
    EXPECT_EQ(DialogBox(f.dlg), IDCANCEL);
    EXPECT_GOLDEN("dialog_resized", shot);
    const std::string after = vm.dump();
    EXPECT_EQ(after.find("Form"), std::string::npos);
    // A full repaint must change nothing, which shows that the end of the dialog left no stale
    // cells on the resized screen.
    RepaintScreen();
    EXPECT_EQ(vm.dump(), after);
}

}  // namespace
