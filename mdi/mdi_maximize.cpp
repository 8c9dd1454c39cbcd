// Maximising, restoring and iconising MDI children: a maximised child fills
// the client with its border outside it, the frame's title is joined with
// the child's and the child's system menu stands at the left of the frame's
// menu bar; the maximised state follows activation from child to child.
#include <cstring>

#include "mdi/mdi_internal.h"

namespace tavix::mdi {
namespace {

constexpr UINT kNoRedraw = SWP_NOREDRAW | 0x10;
constexpr UINT kNoZOrder = SWP_NOZORDER | 0x10;

struct PopupItem {
    const char* text;
    UINT command;
    UINT flags;
};

constexpr PopupItem kChildSysMenu[] = {
    {"&Restore", kCmdRestore, 0},           {"&Move", kCmdMove, MF_GRAYED},
    {"&Size", kCmdSize, MF_GRAYED},         {"Mi&nimize", kCmdMinimize, MF_GRAYED},
    {"Ma&ximize", kCmdMaximize, MF_GRAYED}, {nullptr, 0, MF_SEPARATOR},
    {"&Close      Ctrl+F4", kCmdClose, 0},
};

HMENU CreateChildSysMenuPopup() {
    const HMENU popup = CreateMenu();
    if (!popup) return 0;
    for (const PopupItem& item : kChildSysMenu) {
        AppendMenu(popup, (item.text ? MF_STRING : 0) | item.flags, item.command, item.text);
    }
    return popup;
}

// The frame bar's item 0 when it is the maximised child's pop-up, else 0.
HMENU ChildSysMenuItem(HWND client) {
    const HMENU bar = GetProp(client, kFrameMenu);
    if (!bar || GetMenuItemCount(bar) <= 0) return 0;
    if (!(GetMenuState(bar, 0, MF_BYPOSITION) & MF_POPUP)) return 0;
    char text[4] = {};
    GetMenuString(bar, 0, text, sizeof text, MF_BYPOSITION);
    const char box[2] = {static_cast<char>(GetProp(client, kChildSysMenuChar)), 0};
    return std::strcmp(text, box) == 0 ? GetSubMenu(bar, 0) : 0;
}

void SaveRestoreRect(HWND client, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    ScreenToClientRect(client, &r);
    SetProp(child, kRestoreLeft, static_cast<WORD>(r.left));
    SetProp(child, kRestoreTop, static_cast<WORD>(r.top));
    SetProp(child, kRestoreWidth, static_cast<WORD>(r.right - r.left + 1));
    SetProp(child, kRestoreHeight, static_cast<WORD>(r.bottom - r.top + 1));
}

void MoveToRestoreRect(HWND child, UINT flags) {
    SetWindowPos(child, 0, static_cast<int16_t>(GetProp(child, kRestoreLeft)),
                 static_cast<int16_t>(GetProp(child, kRestoreTop)),
                 static_cast<int16_t>(GetProp(child, kRestoreWidth)),
                 static_cast<int16_t>(GetProp(child, kRestoreHeight)), flags);
}

void ClearStyle(HWND hwnd, DWORD bits) {
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(GetWindowStyle(hwnd) & ~bits));
}

}  // namespace

RECT MaximizedRect(HWND client, HWND child) {
    RECT r = ClientArea(client);
    AdjustWindowRect(&r, GetWindowStyle(child), 0);
    return r;
}

void AddChildSysMenuItem(HWND child) {
    const HWND client = ClientOf(child);
    const HMENU bar = GetProp(client, kFrameMenu);
    if (!bar || ChildSysMenuItem(client)) return;
    const HMENU popup = CreateChildSysMenuPopup();
    if (!popup) return;
    const char box[2] = {static_cast<char>(GetProp(client, kChildSysMenuChar)), 0};
    if (ChangeMenu(bar, 0, box, popup, MF_INSERT | MF_BYPOSITION | MF_POPUP) != 1) {
        DestroyMenu(popup);
    }
}

// The removed pop-up is referred to by nothing else once it is off the bar,
// so it is freed with its items.
void RemoveChildSysMenuItem(HWND client) {
    const HMENU popup = ChildSysMenuItem(client);
    if (!popup) return;
    RemoveMenu(GetProp(client, kFrameMenu), 0, MF_BYPOSITION);
    DestroyMenu(popup);
}

void RestoreFromIcon(HWND child) {
    SetProp(child, kIconized, 0);
    if (IsIconic(child)) ToggleMinimize(child);
}

void MaximizeMDIChild(HWND child) {
    const HWND client = ClientOf(child);
    if (IsIconic(child)) RestoreFromIcon(child);
    if (GetWindowStyle(child) & WS_MAXIMIZE) return;
    AddChildSysMenuItem(child);
    DrawMenuBar(FrameOf(client));
    SetFrameTitle(client, child);
    SaveRestoreRect(client, child);
    const RECT r = MaximizedRect(client, child);
    AddWindowStyle(child, WS_MAXIMIZE);
    SetWindowPos(child, 0, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, 0);
}

void RestoreMDIChild(HWND child, bool keepShown) {
    if (!(GetWindowStyle(child) & WS_MAXIMIZE)) return;
    const HWND client = ClientOf(child);
    RemoveChildSysMenuItem(client);
    DrawMenuBar(FrameOf(client));
    SetFrameTitle(client, 0);
    ClearStyle(child, WS_MAXIMIZE);
    if (!keepShown) ShowWindow(child, SW_HIDE);
    MoveToRestoreRect(child, 0);
}

// The new child takes the same maximised rectangle as one maximised
// directly, its border outside the client area; the old one goes back to
// where it was.
void TransferMaximize(HWND newChild, HWND oldChild) {
    if (!IsWindow(newChild) || newChild == oldChild) return;
    const HWND client = ClientOf(newChild);
    if (IsIconic(newChild)) RestoreFromIcon(newChild);
    SetFrameTitle(client, newChild);
    SaveRestoreRect(client, newChild);
    const RECT r = MaximizedRect(client, newChild);
    AddWindowStyle(newChild, WS_MAXIMIZE);
    SetWindowPos(newChild, 0, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, kNoRedraw);
    RemoveChildSysMenuItem(client);
    AddChildSysMenuItem(newChild);
    ShowWindow(newChild, SW_SHOW);
    InvalidateRect(newChild, nullptr, 1);
    SetZoomed(client, newChild, true);
    if (IsWindow(oldChild) && (GetWindowStyle(oldChild) & WS_MAXIMIZE)) {
        ClearStyle(oldChild, WS_MAXIMIZE);
        SetProp(oldChild, kZoomed, 0);
        MoveToRestoreRect(oldChild, kNoZOrder);
    }
    DrawMenuBar(FrameOf(client));
}

// A maximised child is first put back where it was, so that its icon
// restores to that rectangle and no icon keeps the maximised state; the
// maximised state then passes to the child activated next. Only the
// active child's iconising activates another.
void MinimizeMDIChild(HWND child) {
    const HWND client = ClientOf(child);
    const bool zoomed = ClientZoomed(client) && (GetWindowStyle(child) & WS_MAXIMIZE);
    if (zoomed) {
        SetZoomed(client, child, false);
        RestoreMDIChild(child, true);
    }
    if (child != ActiveOf(client)) {
        // An inactive child goes to its icon without taking the focus or
        // the activation from the active one.
        const HWND focus = GetFocus();
        ToggleMinimize(child);
        if (IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
        return;
    }
    ToggleMinimize(child);
    DeactivateMDIChild(child);
    const HWND other = FindOtherMDIChild(child);
    if (other) {
        if (zoomed && !IsIconic(other)) {
            MaximizeMDIChild(other);
            SetZoomed(client, other, true);
        }
        ActivateMDIChild(other);
    } else {
        SetActive(client, 0);
        SetFocus(client);
        DrawMenuBar(FrameOf(client));
    }
}

void RetitleChildSysMenu(HWND child) {
    const HMENU menu = GetSystemMenu(child, 0);
    if (!menu) return;
    const HWND client = ClientOf(child);
    const bool restorable = ClientZoomed(client) || GetProp(child, kIconized) != 0;
    constexpr UINT kChange = MF_CHANGE | MF_BYCOMMAND | MF_STRING;
    ChangeMenu(menu, SC_RESTORE, "&Restore", SC_RESTORE,
               kChange | (restorable ? MF_ENABLED : MF_GRAYED));
    ChangeMenu(menu, SC_MOVE, "&Move", SC_MOVE, kChange);
    ChangeMenu(menu, SC_SIZE, "&Size", SC_SIZE, kChange);
    ChangeMenu(menu, SC_MINIMIZE, "Mi&nimize", SC_MINIMIZE, kChange);
    ChangeMenu(menu, SC_MAXIMIZE, "Ma&ximize", SC_MAXIMIZE, kChange);
    ChangeMenu(menu, SC_CLOSE, "&Close      Ctrl+F4", SC_CLOSE, kChange);
}

}  // namespace tavix::mdi
