// examples/dialogs: a dialog from the program's own resources with every
// button and static kind, an edit control of each kind, and a message box of
// each button set and icon.
// Boxes shows the four message boxes one after another and writes their
// answers into the dialog; Combos opens a dialog with a combo box of each
// kind and writes what they hold when it closes; OK or Cancel ends the
// dialog, and a last message box shows how it ended. Any way out of that box
// ends the program.
#include "dialogs_example.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "tavix.h"

namespace {

constexpr int kBoxes = 10;
constexpr int kCombos = 12;
constexpr int kCheck = 20;
constexpr int kRight = 31;
constexpr int kStatus = 103;

int checked = 0;
int right = 0;

void ShowEveryMessageBox(HWND hDlg) {
    static const UINT kFlags[] = {MB_OK | MB_ICONHAND, MB_OKCANCEL | MB_ICONQUESTION,
                                  MB_YESNO | MB_ICONEXCLAMATION,
                                  MB_YESNOCANCEL | MB_ICONASTERISK | MB_DEFBUTTON2};
    static const char* const kTexts[] = {"A hand: OK only.", "A question: OK or Cancel?",
                                         "An exclamation: Yes or No?",
                                         "A star: Yes, No or Cancel?\nNo is the default."};
    char answers[64] = "Answers:";
    for (int i = 0; i < 4; ++i) {
        const int answer = MessageBox(hDlg, kTexts[i], "Message box", kFlags[i]);
        char one[8];
        std::snprintf(one, sizeof one, " %d", answer);
        std::snprintf(answers + std::strlen(answers), sizeof answers - std::strlen(answers), "%s",
                      one);
    }
    SetDlgItemText(hDlg, kStatus, answers);
}

// The combo boxes' dialog: a simple one, a drop-down and a drop-down list,
// each with its own items; the line below them names the last choice.
constexpr int kSimple = 201;
constexpr int kDropDown = 203;
constexpr int kDropDownList = 205;
constexpr int kChoice = 206;

// What the three combo boxes held when their dialog ended.
char comboTexts[3][16] = {};

// The first item added is the current one: the display shows it.
void Fill(HWND hDlg, int id, std::initializer_list<const char*> items) {
    for (const char* item : items) {
        SendDlgItemMessage(hDlg, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SetDlgItemText(hDlg, id, *items.begin());
}

LRESULT CombosDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        Fill(hDlg, kSimple, {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"});
        Fill(hDlg, kDropDown, {"Apple", "Pear", "Plum", "Cherry", "Quince"});
        Fill(hDlg, kDropDownList, {"Small", "Medium", "Large", "Huge"});
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    if (wParam == IDOK || wParam == IDCANCEL) {
        const int ids[] = {kSimple, kDropDown, kDropDownList};
        for (int i = 0; i < 3; ++i) GetDlgItemText(hDlg, ids[i], comboTexts[i], 16);
        EndDialog(hDlg, wParam);
        return 1;
    }
    const int code = HIWORD(lParam);
    if (lParam != 0 && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        char item[32] = {};
        GetDlgItemText(hDlg, static_cast<int>(wParam), item, sizeof item);
        char line[64];
        std::snprintf(line, sizeof line, "%s %s", code == LBN_DBLCLK ? "Chose" : "Moved to", item);
        SetDlgItemText(hDlg, kChoice, line);
        return 1;
    }
    return 0;
}

// Runs the combo boxes' dialog and writes what they hold into the status.
void ShowCombos(HWND hDlg) {
    HWND combos = CreateDialog(0, "Combos", hDlg, CombosDlgProc);
    if (!combos) return;
    DialogBox(combos);
    char status[64];
    std::snprintf(status, sizeof status, "Combos: %s, %s, %s", comboTexts[0], comboTexts[1],
                  comboTexts[2]);
    SetDlgItemText(hDlg, kStatus, status);
}

LRESULT DemoDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return 0;
    if (wParam == kBoxes) {
        ShowEveryMessageBox(hDlg);
        return 1;
    }
    if (wParam == kCombos) {
        ShowCombos(hDlg);
        return 1;
    }
    if (wParam == IDOK || wParam == IDCANCEL) {
        checked = static_cast<int>(IsDlgButtonChecked(hDlg, kCheck));
        right = static_cast<int>(IsDlgButtonChecked(hDlg, kRight));
        EndDialog(hDlg, wParam);
        return 1;
    }
    return 0;
}

}  // namespace

int DialogsMain() {
    InitWindowSystem();
    HWND dlg = CreateDialog(0, "Demo", 0, DemoDlgProc);
    if (!dlg) {
        MessageBox(0, "The dialog resource is missing.", "examples/dialogs", MB_OK | MB_ICONHAND);
        return 1;
    }
    CheckRadioButton(dlg, 30, 31, 30);
    const int result = DialogBox(dlg);
    char text[96];
    std::snprintf(text, sizeof text, "The dialog ended with %d, check box %d, radio %s.", result,
                  checked, right ? "Right" : "Left");
    MessageBox(0, text, "Result", MB_OK);
    return 0;
}
