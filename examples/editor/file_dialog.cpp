// examples/editor: the file name dialog (see file_dialog.h). The list shows
// the files of the current directory and its subdirectories as [name]; a
// click on a file puts its name in the field, a double click on a
// directory (or OK with a directory's name in the field) moves there.
#include "file_dialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace editor {
namespace {

// The control ids of FileDialog in editor.rc.
constexpr int kNameField = 101;
constexpr int kDirectoryText = 102;
constexpr int kFileList = 103;

struct Request {
    const char* title;
    std::string* name;
};
Request* request = nullptr;

void FillList(HWND hDlg) {
    SendDlgItemMessage(hDlg, kFileList, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(hDlg, kFileList, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>("*.*"));
    char cwd[PATH_MAX];
    SetDlgItemText(hDlg, kDirectoryText, getcwd(cwd, sizeof cwd) ? cwd : "?");
}

bool IsDirectory(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The list's current item as a name; a directory's without its brackets.
bool ListedName(HWND hDlg, char* name, size_t size, bool& directory) {
    const LRESULT index = SendDlgItemMessage(hDlg, kFileList, LB_GETCURSEL, 0, 0);
    if (index < 0) return false;
    const LRESULT length = SendDlgItemMessage(hDlg, kFileList, LB_GETTEXTLEN, index, 0);
    if (length <= 0 || static_cast<size_t>(length) >= size) return false;
    SendDlgItemMessage(hDlg, kFileList, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name));
    directory = name[0] == '[' && name[length - 1] == ']';
    if (directory) {
        std::memmove(name, name + 1, static_cast<size_t>(length) - 2);
        name[length - 2] = 0;
    }
    return true;
}

// The field and the list hold names in code page 437, as the program sees
// them; the host's file system names files in UTF-8.
std::string HostName(const char* shown) {
    std::string host;
    for (const char* c = shown; *c; ++c) {
        char utf8[4];
        const int length = CodePage437ToUtf8(static_cast<BYTE>(*c), utf8);
        host.append(utf8, static_cast<size_t>(length > 0 ? length : 0));
    }
    return host;
}

// OK: a directory's name moves there, a file's name ends the dialog.
void Accept(HWND hDlg) {
    char shown[PATH_MAX];
    if (GetDlgItemText(hDlg, kNameField, shown, sizeof shown) <= 0) return;
    const std::string host = HostName(shown);
    const char* name = host.c_str();
    if (IsDirectory(name)) {
        if (chdir(name) == 0) {
            SetDlgItemText(hDlg, kNameField, "");
            FillList(hDlg);
        }
        return;
    }
    *request->name = name;
    EndDialog(hDlg, 1);
}

LRESULT FileDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowText(hDlg, request->title);
        SetDlgItemText(hDlg, kNameField, request->name->c_str());
        FillList(hDlg);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    if (wParam == IDOK) {
        Accept(hDlg);
        return 1;
    }
    if (wParam == IDCANCEL) {
        EndDialog(hDlg, 0);
        return 1;
    }
    if (wParam == kFileList) {
        char name[PATH_MAX];
        bool directory = false;
        if (!ListedName(hDlg, name, sizeof name, directory)) return 1;
        if (HIWORD(lParam) == LBN_SELCHANGE && !directory) {
            SetDlgItemText(hDlg, kNameField, name);
        } else if (HIWORD(lParam) == LBN_DBLCLK) {
            SetDlgItemText(hDlg, kNameField, name);
            Accept(hDlg);
        }
        return 1;
    }
    return 0;
}

}  // namespace

bool AskFileName(HWND owner, const char* title, std::string& name) {
    HWND hDlg = CreateDialog(0, "FileDialog", owner, FileDlgProc);
    if (!hDlg) return false;
    Request r = {title, &name};
    request = &r;
    const int result = DialogBox(hDlg);
    request = nullptr;
    return result == 1;
}

}  // namespace editor
