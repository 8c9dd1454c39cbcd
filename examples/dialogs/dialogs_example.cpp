// examples/dialogs: a dialog from the program's own resources with every
// button and static kind, an edit control of each kind, and a message box of
// each button set and icon.
// Boxes shows the four message boxes one after another and writes their
// answers into the dialog; OK or Cancel ends the dialog, and a last message
// box shows how it ended. Any way out of that box ends the program.
#include "dialogs_example.h"

#include <cstdio>
#include <cstring>

#include "tavix.h"

namespace {

constexpr int kBoxes = 10;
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

LRESULT DemoDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return 0;
    if (wParam == kBoxes) {
        ShowEveryMessageBox(hDlg);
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
