// The file chooser: a list box filled by DlgDirList with the files, "[..]",
// the "[subdir]" entries and the drive entry, a static showing the current
// directory, and Open and Cancel. Enter, a double click or Open on a
// directory enters it and on a file chooses it; Esc or Cancel gives up.
#include "chooser.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kList = 100;
constexpr int kPath = 101;
constexpr int kLabel = 102;
constexpr int kHint = 103;
constexpr UINT kListing = DDL_DIRECTORY | DDL_DRIVES;
constexpr size_t kEntryBytes = 300;
// The dialog box, in screen cells, and the width its path line shows.
constexpr int kTop = 2, kLeft = 8, kWidth = 64, kHeight = 20;
constexpr size_t kPathColumns = 60;

// What the one chooser running now fills in.
struct Choice {
    char* path = nullptr;
    int size = 0;
    std::string directory;  // "/current/directory", as the program names it
    bool chosen = false;
};
Choice* running = nullptr;

// Lists a directory (a path, "name/" or "C:") and shows where the list is;
// a long path shows its end.
void List(HWND hDlg, const char* where) {
    char pathSpec[kEntryBytes];
    std::snprintf(pathSpec, sizeof pathSpec, "%s", where);
    if (!DlgDirList(hDlg, pathSpec, kList, kPath, kListing)) return;
    char shown[kEntryBytes] = {};
    GetDlgItemText(hDlg, kPath, shown, sizeof shown);
    std::string text = shown;
    running->directory = text.size() >= 2 && text[1] == ':' ? text.substr(2) : text;
    if (text.size() > kPathColumns) {
        text = "..." + text.substr(text.size() - (kPathColumns - 3));
        SetDlgItemText(hDlg, kPath, text.c_str());
    }
}

void Open(HWND hDlg) {
    char entry[kEntryBytes];
    if (DlgDirSelectEx(hDlg, entry, sizeof entry, kList)) {
        List(hDlg, entry);
        return;
    }
    if (!entry[0]) return;  // nothing is current yet
    std::string full = running->directory;
    if (full.empty() || full.back() != '/') full += '/';
    full += entry;
    if (full.size() >= static_cast<size_t>(running->size)) return;
    std::memcpy(running->path, full.c_str(), full.size() + 1);
    running->chosen = true;
    EndDialog(hDlg, IDOK);
}

LRESULT ChooserProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            List(hDlg, "*.*");
            return 1;
        case WM_COMMAND:
            if (wParam == IDOK || (wParam == kList && HIWORD(lParam) == LBN_DBLCLK)) {
                Open(hDlg);
                return 1;
            }
            if (wParam == IDCANCEL) {
                EndDialog(hDlg, IDCANCEL);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

HWND Control(HWND dlg, const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
             WORD id) {
    return CreateWindowCore(cls, text, style, x, y, w, h, 255, id, dlg, 0, 0, nullptr);
}

}  // namespace

int ChooseFile(HWND owner, char* path, int size) {
    if (!path || size <= 0 || running) return 0;
    path[0] = '\0';
    HWND dlg = CreateDialogWindow(owner, kTop, kLeft, kTop + kHeight - 1, kLeft + kWidth - 1,
                                  "Open a file", 255, WS_SHADOW, ChooserProc, 0);
    if (!dlg) return 0;
    // Controls in tab order; positions are screen cells.
    Control(dlg, "TEXT", "", 0, kLeft + 2, kTop + 1, static_cast<int>(kPathColumns), 1, kPath);
    Control(dlg, "TEXT", "~Files:", 0, kLeft + 2, kTop + 3, 7, 1, kLabel);
    Control(dlg, "LISTBOX", "", LBS_NOTIFY | LBS_SORT, kLeft + 2, kTop + 4, 44, 14, kList);
    Control(dlg, "PUSHBUTTON", "~Open", BS_DEFPUSHBUTTON | WS_GROUP, kLeft + 49, kTop + 5, 12, 3,
            IDOK);
    Control(dlg, "PUSHBUTTON", "Cancel", 0, kLeft + 49, kTop + 9, 12, 3, IDCANCEL);
    Control(dlg, "TEXT", "Enter or a double click opens; Esc cancels.", 0, kLeft + 2,
            kTop + kHeight - 2, 50, 1, kHint);
    Choice choice;
    choice.path = path;
    choice.size = size;
    running = &choice;
    DialogBox(dlg);
    running = nullptr;
    return choice.chosen ? 1 : 0;
}
