// The MDI demonstration's own declarations: its command ids, the handles
// its frame and children share, and its window procedures. The procedures
// live in a small library that the demonstration's executable and its tests
// link; app/main.cpp holds only the process entry.
#pragma once

#include <cstddef>

#include "tavix.h"

namespace demo {

// Command ids of the demonstration's menus (the same numbers as app/demo.rc).
enum Command : WPARAM {
    IDM_NEWHELLO = 10,
    IDM_NEWRECT = 11,
    IDM_CLOSE = 12,
    IDM_EXIT = 13,
    IDM_BLACK = 20,
    IDM_RED = 21,
    IDM_GREEN = 22,
    IDM_BLUE = 23,
    IDM_WHITE = 24,
    IDM_TILE = 30,
    IDM_CASCADE = 31,
    IDM_ARRANGE = 32,
    IDM_CLOSEALL = 33,
};

// The handles the frame and the children share, 0 until set.
struct Globals {
    WORD hInst;
    HWND hwndFrame;
    HWND hwndClient;
    HMENU hMenuInit;
    HMENU hMenuHello;
    HMENU hMenuRect;
    HMENU hMenuInitWindow;
    HMENU hMenuHelloWindow;
    HMENU hMenuRectWindow;
    // The command line WinMain was given (a copy, at most 127 characters).
    char cmdLine[128];
};

// The one set of globals; the application's modules and its tests read and
// write them through this.
Globals& State();

// Size of the command-line buffer main builds.
constexpr size_t kCommandLineSize = 128;

// Appends every argument after the program name, in order and without
// separators, into buffer (size bytes, always terminated); what does not
// fit is left out.
void BuildCommandLine(int argc, const char* const* argv, char* buffer, size_t size);

// Registers the frame and the two child classes; 1 when all three are.
BOOL RegisterDemoClasses(WORD hInstance);

// WinMain's steps before the message loop: the classes, the frame, the
// warning box. 0 when the frame cannot be made.
BOOL StartDemo(WORD hInstance, WORD hPrevInstance, const char* lpCmdLine, int nCmdShow);

// One fetched message through the MDI keys, the menu-bar keys and dispatch.
void DispatchDemoMessage(MSG* msg);

// The run-time library's pseudo-random generator: a 32-bit seed that starts
// at 1 and is never reseeded; 0 to 32767.
int DemoRandom();

}  // namespace demo

int WinMain(WORD hInstance, WORD hPrevInstance, const char* lpCmdLine, int nCmdShow);
LRESULT FrameWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CloseEnumProc(HWND hwnd, LPARAM lParam);
LRESULT HelloWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RectWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The process entry's work: main forwards to it.
int DemoMain(int argc, const char* const* argv);
