// examples/editor: a small text editor. One window covering the screen, its
// menu bar (File, Edit) and keys from editor.rc, and a multi-line edit
// control filling its client area. Files are read and written by
// text_file.cpp; a file that cannot be read or written gives a message box
// and the text in the window stays as it was. The terminal's paste goes
// into the edit control; Copy and Cut also reach the terminal's clipboard
// where the terminal takes it.
#include "editor.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "file_dialog.h"
#include "tavix.h"
#include "text_file.h"

namespace editor {
namespace {

// The command ids of editor.rc.
enum : WPARAM {
    kNew = 10,
    kOpen = 11,
    kSave = 12,
    kSaveAs = 13,
    kExit = 14,
    kCut = 20,
    kCopy = 21,
    kPaste = 22,
    kClear = 23,
    kSelectAll = 24,
};
constexpr WORD kEditId = 1;
constexpr WORD kFrameColour = 0x1F;

struct Document {
    HWND frame = 0;
    HWND edit = 0;
    std::string path;  // empty while untitled
    LineEnds ends = LineEnds::kLf;
};
Document document;

void ShowTitle() {
    const std::string title =
        "Editor - " + (document.path.empty() ? std::string("(untitled)") : document.path);
    SetWindowText(document.frame, title.c_str());
}

void Complain(const std::string& message) {
    MessageBox(document.frame, message.c_str(), "Editor", MB_OK | MB_ICONHAND);
}

std::string EditText() {
    const LRESULT length = SendMessage(document.edit, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(document.edit, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void SetEditText(const std::string& text) {
    SendMessage(document.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessage(document.edit, EM_SETMODIFY, 0, 0);
}

bool SaveAs(const std::string& path) {
    std::string message;
    if (!SaveTextFile(path, EditText(), document.ends, message)) {
        Complain(message);
        return false;
    }
    document.path = path;
    SendMessage(document.edit, EM_SETMODIFY, 0, 0);
    ShowTitle();
    return true;
}

bool Save() {
    if (!document.path.empty()) return SaveAs(document.path);
    std::string name;
    return AskFileName(document.frame, "Save As", name) && SaveAs(name);
}

// Asks before unsaved changes go; false when the user keeps them.
bool MayDiscard() {
    if (!SendMessage(document.edit, EM_GETMODIFY, 0, 0)) return true;
    const std::string question =
        "Save the changes to " +
        (document.path.empty() ? std::string("the untitled text") : document.path) + "?";
    switch (
        MessageBox(document.frame, question.c_str(), "Editor", MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            return Save();
        case IDNO:
            return true;
        default:
            return false;
    }
}

// A file that does not exist yet starts empty under its name; one that
// cannot be read leaves the text and the name as they were.
bool Open(const std::string& path) {
    std::string text;
    LineEnds ends = LineEnds::kLf;
    std::string message;
    if (!LoadTextFile(path, text, ends, message)) {
        if (access(path.c_str(), F_OK) == 0 || errno != ENOENT) {
            Complain(message);
            return false;
        }
        text.clear();
        ends = LineEnds::kLf;
    }
    document.path = path;
    document.ends = ends;
    SetEditText(text);
    ShowTitle();
    return true;
}

void Command(WPARAM id) {
    switch (id) {
        case kNew:
            if (!MayDiscard()) return;
            document.path.clear();
            document.ends = LineEnds::kLf;
            SetEditText("");
            ShowTitle();
            return;
        case kOpen: {
            if (!MayDiscard()) return;
            std::string name;
            if (AskFileName(document.frame, "Open", name)) Open(name);
            return;
        }
        case kSave:
            Save();
            return;
        case kSaveAs: {
            std::string name = document.path;
            if (AskFileName(document.frame, "Save As", name)) SaveAs(name);
            return;
        }
        case kExit:
            if (MayDiscard()) DestroyWindow(document.frame);
            return;
        case kCut:
            SendMessage(document.edit, WM_CUT, 0, 0);
            return;
        case kCopy:
            SendMessage(document.edit, WM_COPY, 0, 0);
            return;
        case kPaste:
            SendMessage(document.edit, WM_PASTE, 0, 0);
            return;
        case kClear:
            SendMessage(document.edit, WM_CLEAR, 0, 0);
            return;
        case kSelectAll:
            SendMessage(document.edit, EM_SETSEL, 0, -1);
            return;
        default:
            return;
    }
}

void FillScreen(HWND hwnd) {
    MoveWindowTo(hwnd, 0, 0);
    SizeWindow(hwnd, GetScreenRows(), GetScreenCols());
}

LRESULT EditorWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // The edit control keeps to the client area.
            if (document.edit) SizeWindow(document.edit, HIWORD(lParam), LOWORD(lParam));
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_WININICHANGE:
            FillScreen(hwnd);
            return 0;
        case WM_SETFOCUS:
            if (document.edit) SetFocus(document.edit);
            return 0;
        case WM_COMMAND:
            // The edit control's notifications come under its id.
            if (wParam != kEditId) Command(wParam);
            return 0;
        case WM_CLOSE:
            if (MayDiscard()) DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace
}  // namespace editor

int EditorMain(int argc, char** argv) {
    using namespace editor;
    document = Document();
    InitWindowSystem();
    WNDCLASS cls = {};
    cls.lpszClassName = "Editor";
    cls.lpfnWndProc = EditorWndProc;
    if (!RegisterClass(&cls)) return 1;
    HMENU menu = LoadMenu(0, "EditorMenu");
    HACCEL keys = LoadAccelerators(0, "EditorKeys");
    document.frame =
        CreateWindowCore("Editor", "Editor", WS_BORDER | WS_SYSMENU | WS_CANACTIVATE, 0, 0,
                         GetScreenCols(), GetScreenRows(), kFrameColour, 0, 0, 0, 0, nullptr);
    if (!document.frame || !menu || !keys) {
        MessageBox(0, "The program's resources are missing.", "Editor", MB_OK | MB_ICONHAND);
        return 1;
    }
    SetMenu(document.frame, menu);
    // All zeros: the control fills the window's client area.
    document.edit =
        CreateWindow("EDIT", "", WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0, 0, 0,
                     0, document.frame, reinterpret_cast<HMENU>(kEditId), 0, nullptr);
    if (!document.edit) {
        MessageBox(0, "Out of memory.", "Editor", MB_OK | MB_ICONHAND);
        return 1;
    }
    SendMessage(document.edit, EM_LIMITTEXT, kMaxText, 0);
    ShowTitle();
    DrawMenuBar(document.frame);
    SetFocus(document.edit);
    UpdateWindow(document.frame);
    if (argc > 1) Open(argv[1]);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (!TranslateAccelerator(document.frame, keys, &msg)) DispatchMessage(&msg);
    }
    DestroyAcceleratorTable(keys);
    return static_cast<int>(msg.wParam);
}
