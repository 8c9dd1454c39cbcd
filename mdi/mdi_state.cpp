// The globals of the MDI code and the small helpers over its properties:
// the active and maximised child, the client area, the frame title and the
// system commands behind the frame-bar pop-up of a maximised child.
#include <cstdio>

#include "mdi/mdi_internal.h"
#include "wm/wm_internal.h"

namespace tavix::mdi {
namespace {

// Holds the state shared by the MDI operations: one process-wide record of globals, plus
// properties stored on the client and child windows. Activation, maximising and the Window menu
// read and write that state through these helpers. The frame title is rebuilt from the stored own
// title each time, so joined titles never pile up.
constexpr int kTitleBytes = 128;
// Room for two titles of 127 characters, the 3 of " - " and the NUL: 258 of 260 bytes.
constexpr int kJoinedTitleBytes = 2 * kTitleBytes + 4;

}  // namespace

Globals& State() {
    static Globals globals;
    return globals;
}

void ResetMDI() {
    State() = Globals{};
}

UINT SystemCommandOf(UINT command) {
    switch (command) {
        case kCmdClose:
            return SC_CLOSE;
        case kCmdRestore:
            return SC_RESTORE;
        case kCmdNextWindow:
            return SC_NEXTWINDOW;
        case kCmdPrevWindow:
            return SC_PREVWINDOW;
        case kCmdMove:
            return SC_MOVE;
        case kCmdSize:
            return SC_SIZE;
        case kCmdMaximize:
            return SC_MAXIMIZE;
        case kCmdMinimize:
            return SC_MINIMIZE;
        default:
            return 0;
    }
}

void SetZoomed(HWND client, HWND child, bool zoomed) {
    SetProp(client, kZoomed, zoomed ? 1 : 0);
    // With child 0 only the client's flag changes.
    if (child) SetProp(child, kZoomed, zoomed ? 1 : 0);
}

void SetActive(HWND client, HWND child) {
    SetProp(client, kActiveChild, child);
    State().activeChild = child;
}

RECT ClientArea(HWND client) {
    RECT r;
    GetClientRect(client, &r);
    // The rectangle is converted as screen coordinates, so callers get it relative to the client.
    ScreenToClientRect(client, &r);
    return r;
}

std::vector<HWND> StackedChildren(HWND client) {
    // A copy of the handles, so a caller's loop does not follow links that restacking changes; an
    // unresolved client gives an empty list.
    std::vector<HWND> children;
    const wm::WindowRecord* c = wm::Resolve(client);
    for (const wm::WindowRecord* w = c ? c->pFirstCreated : nullptr; w; w = w->pNextCreated) {
        children.push_back(w->hwnd);
    }
    return children;
}

// RemoveWindowMenuEntry finds its entry through kChildId, so it has to run before this.
void RemoveChildProperties(HWND child) {
    for (const char* name : {kWeAreOne, kChildId, kChildAccel, kZoomed, kIconized, kRestoreLeft,
                             kRestoreTop, kRestoreWidth, kRestoreHeight}) {
        RemoveProp(child, name);
    }
}

void SetFrameTitle(HWND client, HWND child) {
    char own[kTitleBytes] = {};
    GetAtomName(GetProp(client, kFrameTitle), own, sizeof own);
    if (!child) {
        SetWindowText(FrameOf(client), own);
        return;
    }
    char title[kTitleBytes] = {};
    GetWindowText(child, title, sizeof title);
    char joined[kJoinedTitleBytes];
    std::snprintf(joined, sizeof joined, "%s - %s", own, title);
    SetWindowText(FrameOf(client), joined);
}

}  // namespace tavix::mdi
