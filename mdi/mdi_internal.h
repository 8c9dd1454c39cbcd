// What the files of the MDI code share: the names of the properties that
// hold the state of the client and of each child, the few globals of the
// one frame the code serves, and the operations on children that the
// client procedure, the default procedures and the Window menu call.
#pragma once

#include <vector>

#include "tavix.h"

namespace tavix::mdi {

// ---- Property names ---------------------------------------------------

// On the client window.
inline constexpr const char* kWindowMenu = "MdiParentWindowMenu";
inline constexpr const char* kFirstChildId = "MdiParentFirstChildID";
inline constexpr const char* kItemsBeforeSep = "MdiItemsBeforeSep";
inline constexpr const char* kActiveChild = "MdiParentActiveChild";
inline constexpr const char* kChildCount = "MdiParentChildCount";
inline constexpr const char* kFrameMenu = "MdiParentMenu";
inline constexpr const char* kFrameTitle = "MdiParentTitle";
inline constexpr const char* kChildSysMenuChar = "MdiParentChildSysMenu";
// On the client (the active child is maximised) and on the maximised child
// itself; both always change together (SetZoomed).
inline constexpr const char* kZoomed = "MdiParentChildZoomed";

// On each child.
inline constexpr const char* kWeAreOne = "MdiChildWeAreOne";
inline constexpr const char* kChildId = "MdiChildId";
inline constexpr const char* kChildAccel = "MdiChildAccel";
inline constexpr const char* kIconized = "MdiParentChildIconized";
inline constexpr const char* kRestoreLeft = "MdiChildRestoreLeft";
inline constexpr const char* kRestoreTop = "MdiChildRestoreTop";
inline constexpr const char* kRestoreWidth = "MdiChildRestoreWidth";
inline constexpr const char* kRestoreHeight = "MdiChildRestoreHeight";

// The character of a maximised child's system-menu item on the frame bar.
inline constexpr BYTE kSysMenuBoxChar = 0xF0;

// The commands of the frame-bar pop-up of a maximised child, which the
// child's default procedure turns into system commands.
inline constexpr UINT kCmdClose = 0x3F00;
inline constexpr UINT kCmdRestore = 0x3F01;
inline constexpr UINT kCmdNextWindow = 0x3F02;
inline constexpr UINT kCmdPrevWindow = 0x3F03;
inline constexpr UINT kCmdMove = 0x3F04;
inline constexpr UINT kCmdSize = 0x3F05;
inline constexpr UINT kCmdMaximize = 0x3F06;
inline constexpr UINT kCmdMinimize = 0x3F0E;
// The system command of one of those commands, 0 for any other.
UINT SystemCommandOf(UINT command);

// ---- Globals (mdi_state.cpp) -------------------------------------------

struct Globals {
    HWND activeChild = 0;   // the child activated last
    HWND dyingChild = 0;    // the child being removed, left out of a new Window menu
    int activateGuard = 0;  // raised while the MDI code sends WM_MDIACTIVATE
    int destroyGuard = 0;   // raised while WM_MDIDESTROY destroys a child
    HACCEL accelerators = 0;
};
Globals& State();
// The globals as at load (a reset, see wm/wm_internal.h); the accelerator
// table goes with the others.
void ResetMDI();

// Raises a guard counter for a scope.
class GuardScope {
  public:
    explicit GuardScope(int& counter) : counter_(counter) { ++counter_; }
    ~GuardScope() { --counter_; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

  private:
    int& counter_;
};

// ---- Small queries ------------------------------------------------------

inline bool IsMDIChild(HWND hwnd) {
    return IsWindow(hwnd) && GetProp(hwnd, kWeAreOne) == 1;
}
inline HWND ClientOf(HWND child) {
    return GetParent(child);
}
inline HWND FrameOf(HWND client) {
    return GetParent(client);
}
inline HWND ActiveOf(HWND client) {
    return GetProp(client, kActiveChild);
}
inline bool ClientZoomed(HWND client) {
    return GetProp(client, kZoomed) != 0;
}
// The maximised state moves between children: the client's flag and the
// flag of the child named (cleared on the previous one by the caller).
void SetZoomed(HWND client, HWND child, bool zoomed);
// Makes child the active child (0 for none) in the property and the global.
void SetActive(HWND client, HWND child);
// The client rectangle of the client window in its own coordinates.
RECT ClientArea(HWND client);

// The windows of the client's child list in stacking order, topmost first
// (MDI children or not).
std::vector<HWND> StackedChildren(HWND client);
// The client's MDI children in the order they were created (by their
// command ids, which only grow).
std::vector<HWND> ChildrenOldestFirst(HWND client);

// ---- Children (mdi_activate.cpp, mdi_maximize.cpp) ----------------------

void ActivateMDIChild(HWND child);
void DeactivateMDIChild(HWND child);
void ActivateNextMDIChild(HWND child);
void ActivatePrevMDIChild(HWND child);
HWND FindOtherMDIChild(HWND child);
void ForgetMDIChild(HWND child);
void MaximizeMDIChild(HWND child);
// A maximised child's rectangle in the client's coordinates: the client
// area widened by the child's border, which so lies outside it.
RECT MaximizedRect(HWND client, HWND child);
void RestoreMDIChild(HWND child, bool keepShown);
void TransferMaximize(HWND newChild, HWND oldChild);
void MinimizeMDIChild(HWND child);
// Brings an iconised child back from its icon (the WM_MDIRESTORE and
// system-menu paths), clearing its flag.
void RestoreFromIcon(HWND child);
void AddChildSysMenuItem(HWND child);
void RemoveChildSysMenuItem(HWND client);
void RetitleChildSysMenu(HWND child);
// Removes every property the MDI code keeps on a child.
void RemoveChildProperties(HWND child);
// Sets the frame's title to its own, or joined with a child's title.
void SetFrameTitle(HWND client, HWND child);

// ---- Creation and arrangement (mdi_create.cpp, mdi_arrange.cpp) ---------

HWND CreateMDIChild(HWND client, const MDICREATESTRUCT* create);

// One window to place: screen cells.
struct ArrangeRecord {
    WORD flags;
    int16_t height;
    int16_t width;
    int16_t top;
    int16_t left;
    HWND hwnd;
};
inline constexpr WORD kArrangeFlags = 0x40;
void CascadeLayout(RECT rect, int n, ArrangeRecord* records);
void TileLayout(RECT rect, int n, ArrangeRecord* records);
void ApplyLayout(const ArrangeRecord* records, int n);
void ArrangeMDIChildren(HWND client, bool tile);
// The icon slots: slotsPerColumn slots of 4 rows upward from the
// bottom-right corner of the client, columns 11 cells apart leftward.
void ArrangeIcons(HWND client, int slotsPerColumn);
int IconSlotsPerColumn(HWND client);

// ---- The Window menu (window_menu.cpp) -----------------------------------

void AddWindowMenuEntry(HWND child, bool checked);
void RemoveWindowMenuEntry(HWND child);
void CheckWindowMenuEntry(HWND child, bool checked);
// WM_MDISETMENU's move of the entries to a new Window menu.
void MoveWindowMenu(HWND client, HMENU newMenu);

}  // namespace tavix::mdi
