// The window manager's records and the operations its files and the other
// subsystems share. Applications never see a record: they hold handles.
#pragma once

#include <cstdint>

#include "tavix.h"

namespace tavix::wm {

// Instance data of the built-in classes and the restore data of iconised
// windows; each owner defines its own layout inside these bytes.
inline constexpr int kControlDataBytes = 32;

struct WindowRecord {
    WindowRecord* pNextZ;         // next (lower) window in the global z-order list
    WindowRecord* pParent;        // null for a window without parent
    WindowRecord* pFirstChild;    // child list, most recently linked first
    WindowRecord* pNextSibling;   // next in the parent's child list
    WindowRecord* pNextCreated;   // next in the parent's creation list
    WindowRecord* pFirstCreated;  // creation list: sibling stacking order, topmost first
    HWND hwnd;
    WORD id;
    HMENU hMenu;
    RECT rcWindow;
    RECT rcClient;
    WORD attr;
    WORD fillChar;
    int16_t caretRow;
    int16_t caretCol;
    WORD paintTag;
    char* title;
    WORD classIndex;
    WNDPROC wndProc;
    DWORD style;
    DWORD state;
    int16_t disableCount;
    // Aligned so that an owner may keep a typed record in it.
    alignas(8) uint8_t controlData[kControlDataBytes];
    uint8_t* extraBytes;  // 16-bit byte count n, then n bytes
    HMENU hSysMenu;
    WORD hIcon;
    RECT rcUpdate;
    RECT rcVisible;
};

// ---- The window table -----------------------------------------------------

// The record a handle names, or null. A bounds test and one array read.
WindowRecord* Resolve(HWND hwnd);
// The number of slots in the table (0 before the first window).
WORD TableSlotCount();
// Head of the global z-order list (topmost first; never the desktop).
WindowRecord* ZOrderHead();
void SetZOrderHead(WindowRecord* head);

// Creates the table if needed, allocates a zero-filled record, pushes it at
// the head of the z-order list and gives it the lowest free handle. Null
// (and nothing changed) when memory runs out.
WindowRecord* AllocWindowRecord();
// Links a child below a parent; see the relations in window_relations.cpp.
BOOL LinkChild(HWND hwndParent, HWND hwndChild, BOOL atCreation);
void UnlinkFromParent(WindowRecord* record);
// True when record lies anywhere below root in the child lists.
bool IsInSubtree(const WindowRecord* root, const WindowRecord* record);
// Moves a window and its descendants to the top of the z-order; with
// alsoChildList (during BringWindowToTop) a window that is not a menu also
// moves to the head of its parent's child list.
BOOL RaiseWindowRecord(WindowRecord* record, bool alsoChildList);
void RemoveFromZOrder(WindowRecord* record);
// Takes a window out of every list; with release, frees it and its slot.
void FreeWindowRecord(HWND hwnd, BOOL release);

// Calls visit(WindowRecord*) for every window in the table, in handle order.
// For the resets of the modules that keep data for their windows, which
// free it before the window table's reset frees the records.
template <typename Visit>
void ForEachWindowRecord(Visit visit) {
    for (unsigned h = 1; h <= TableSlotCount(); ++h) {
        if (WindowRecord* w = Resolve(static_cast<HWND>(h))) visit(w);
    }
}

// The global flag that says a window is maximised.
bool AnyWindowMaximized();
void SetAnyWindowMaximized(bool maximized);

// ---- Classes --------------------------------------------------------------

// Compares names folding only the letters a to z to upper case.
bool NamesEqualIgnoringCase(const char* a, const char* b);
// The registered (upper-case) name of a class index, or null.
const char* ClassNameOfIndex(WORD classIndex);
// Registers the fourteen built-in classes (indexes 0 to 13) once.
void RegisterBuiltinClasses();

// Clears the focus handle when it names a window being destroyed.
void ClearFocusIfDestroyed(HWND hwnd);

// ---- The desktop and the notices every window gets ------------------------

// The desktop window's record; null before start-up has made it.
WindowRecord* DesktopRecord();
// Start-up makes the desktop once; this records it.
void SetDesktopWindow(HWND hwnd);

// Sends WM_SYSCOLORCHANGE for a changed system colour to every window in the
// z-order list that follows the system colours, then to the desktop.
void NotifySysColorChange(int index);
// Sends WM_WININICHANGE "SCREEN" to every top-level window and then to the
// desktop, which the broadcast does not reach; each gets its own copy of the
// text.
void NotifyScreenChange();

// Builds a window record of a built-in class (the creation core's last step).
HWND CreateGenericWindow(HWND hwndParent, int top, int left, int bottom, int right,
                         const char* title, WORD attr, DWORD style, WORD classIndex, WORD id);

// ---- Resets -----------------------------------------------------------------

// ShutdownWindowSystem puts every module back as the process found it, so
// that the next InitWindowSystem starts a window system as new. Each module
// that keeps a global owns a Reset of it, which frees what the global holds
// without sending any message; wm/startup.cpp calls them all, in one list.
void ResetWindowTable();  // frees every window record and the table
void ResetClasses();      // frees every class record, built-in ones too
void ResetFocus();        // focus, capture and active window
void ResetDesktop();
void ResetMaximizedWindow();
void ResetSystemColorsFlag();

// ---- What the window manager asks of the floors above it ------------------

// Painting, the default procedure, the timers and the scroll bar stand above
// the window manager, so it never calls them by name: start-up installs
// these. Until then nothing is drawn, no cell counts as visible, windows get
// no default procedure, no window has timers and no scroll range is empty.
// Start-up sets every entry.
struct UpperFloorHooks {
    void (*repaintScreen)();
    BOOL (*paintWindowTree)(HWND hwnd);
    BOOL (*isCellVisible)(HWND hwnd, int row, int col);
    WNDPROC defaultWindowProc;
    BOOL (*killWindowTimers)(HWND hwnd);
    // True for a scroll bar whose range is empty (minimum equals maximum).
    bool (*scrollRangeIsEmpty)(HWND bar);
};
void InstallUpperFloorHooks(const UpperFloorHooks& hooks);
const UpperFloorHooks& UpperFloors();

}  // namespace tavix::wm
