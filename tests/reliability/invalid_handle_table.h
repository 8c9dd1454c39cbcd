// The invalid-handle table: every public function that takes a window,
// menu, accelerator-table, resource-file or icon handle, with a call that
// puts a bad handle in one of those parameters and the result the call must
// give for it. invalid_handle_test.cpp checks that the table names every
// such function of include/tavix.h and runs each row with each kind of bad
// handle it lists.
#pragma once

#include <vector>

#include "tavix.h"

namespace tavix::testing {

// The kinds of bad handle a row is tried with.
enum BadKind : unsigned {
    kZero = 1,        // 0
    kBroadcast = 2,   // 0xFFFF
    kNeverGiven = 4,  // a value no call ever gave out
    kDestroyed = 8,   // the handle of a window, table or file that is gone
    kWrongKind = 16,  // a live handle of another kind (a menu for a window...)
    kEveryKind = 31,
};

// What the parameter holds, which decides the bad values of each kind.
enum class HandleType { kWindow, kMenu, kAccelerator, kResourceFile, kIcon };

// The live objects the rows pass in their other parameters.
struct World {
    HWND frame;     // top-level, bordered, with a menu bar and system menu
    HWND child;     // a plain child of the frame
    HMENU bar;      // the frame's menu bar
    HMENU popup;    // its File pop-up
    HWND dialog;    // a modeless dialog box with the controls below
    HWND button;    // push button, id 1
    HWND check;     // check box, id 2
    HWND radio;     // radio button, id 3
    HWND text;      // text static, id 4
    HWND scroll;    // scroll bar, id 5
    HWND list;      // list box, id 6
    HWND mdiFrame;  // an MDI frame and its client
    HWND client;
    HWND mdiChild;
    WORD resources;  // the program's own resource file, open
    HACCEL accel;    // an accelerator table
    // The gone ones.
    HWND destroyed;
    WORD closedResources;
    HACCEL destroyedAccel;
};
World& TheWorld();
// Builds the world on a started window system.
void BuildWorld();

struct HandleRow {
    const char* function;
    HandleType type;
    unsigned kinds;  // BadKind bits; 0 with `why` for a parameter no bad value fits
    long long expected;
    long long (*call)(WORD bad);
    const char* why;
};

const std::vector<HandleRow>& HandleRows();

}  // namespace tavix::testing
