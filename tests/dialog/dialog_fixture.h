// A window system on an 80 x 25 virtual machine with helpers for dialog
// boxes: a recording dialog procedure, keys queued as the poller would
// queue them, and a window that answers the low-memory broadcast.
#pragma once

#include <string>
#include <vector>

#include "support/window_system_fixture.h"
#include "tavix.h"

namespace tavix::testing {

// What the recording dialog procedure saw, and what it does.
struct DialogLog {
    static DialogLog& Get() {
        static DialogLog log;
        return log;
    }
    std::vector<std::string> lines;
    std::vector<WORD> commands;
    LPARAM initParameter = -1;
    int endOnInit = -100;  // EndDialog from WM_INITDIALOG unless -100
    bool endOnCommand = true;
    // Called from WM_INITDIALOG when set.
    void (*onInit)(HWND hDlg) = nullptr;
};

inline LRESULT RecordingDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogLog& log = DialogLog::Get();
    switch (message) {
        case WM_INITDIALOG:
            log.initParameter = lParam;
            log.lines.push_back("init");
            if (log.onInit) log.onInit(hDlg);
            if (log.endOnInit != -100) EndDialog(hDlg, log.endOnInit);
            return 1;
        case WM_COMMAND:
            log.commands.push_back(wParam);
            if (log.endOnCommand) EndDialog(hDlg, wParam);
            return 1;
        default:
            return 0;
    }
}

class DialogTest : public WindowSystemTest {
  protected:
    DialogTest() : WindowSystemTest({.rows = 25, .columns = 80}) { DialogLog::Get() = {}; }

    // Queues a key as the input poller queues it: without a window.
    static void Key(WORD code, BYTE shift = 0) { PostMessage(0, WM_CHAR, code, shift); }

    // A window that gives memory back on the low-memory broadcast, so that
    // an injected failure returns null instead of stopping the program.
    static void AnswerLowMemory() {
        WNDCLASS cls = {};
        cls.lpszClassName = "GIVESMEMORY";
        cls.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_COMPACTING) return 1;
            return DefWindowProc(hwnd, message, wParam, lParam);
        };
        RegisterClass(&cls);
        CreateWindow("GIVESMEMORY", nullptr, WS_HIDDEN, 0, 0, 1, 1, 0, 0, 0, nullptr);
    }
};

inline constexpr WORD kTab = 9;
inline constexpr WORD kShiftTab = 143;
inline constexpr WORD kEnter = 13;
inline constexpr WORD kEsc = 27;
inline constexpr WORD kSpace = 32;
inline constexpr WORD kUp = 200;
inline constexpr WORD kLeft = 203;
inline constexpr WORD kRight = 205;
inline constexpr WORD kDown = 208;
inline constexpr WORD kAltEquals = 131;
// Alt+letter: the letter's scan code with bit 7.
inline WORD AltKey(char letter) {
    static const char kRow[] = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
    for (int i = 0; kRow[i]; ++i) {
        if (kRow[i] == letter) return static_cast<WORD>((0x10 + i) | 0x80);
    }
    return 0;
}

}  // namespace tavix::testing
