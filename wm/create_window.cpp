// Creating windows: defaults for position and size, the class chain down to
// the built-in class a window is built as, the application class's
// procedure and extra bytes, and WM_CREATE as the window's first message.
#include "tavix.h"
#include "wm/builtin_hooks.h"
#include "wm/menu_seam.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

constexpr int kLastBuiltinIndex = 13;

// The class index a window of each built-in root gets when it is built, and
// the static-kind style bit its creation routine adds.
struct RootCreation {
    WORD classIndex;
    DWORD addedStyle;
};

RootCreation CreationForRoot(int root) {
    switch (root) {
        case 1:
        case 6:
            return {6, 0};
        case 5:
        case 9:
            return {9, 0x10000000UL};
        case 10:
            return {10, 0x20000000UL};
        case 11:
            return {11, 0x40000000UL};
        case 12:
            return {12, 0x80000000UL};
        default:
            return {static_cast<WORD>(root), 0};
    }
}

}  // namespace
}  // namespace tavix::wm

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

HWND CreateWindowCore(const char* lpClassName, const char* lpWindowName, DWORD dwStyle, int x,
                      int y, int nWidth, int nHeight, WORD attr, WORD id, HWND hwndParent,
                      HMENU hMenu, WORD hInstance, void* lpParam) {
    int classIndex = FindClass(lpClassName);
    if (classIndex < 0) return 0;
    if (attr == 255) dwStyle |= WS_SYSCOLORS;
    if (!lpWindowName) lpWindowName = "";
    // A parent or menu bar that names no window (or no menu) fails the
    // creation rather than making a window of another kind.
    if (hwndParent != 0 && !Resolve(hwndParent)) return 0;
    if (hMenu != 0) {
        const WindowRecord* menu = Resolve(hMenu);
        if (!menu || !(menu->state & WF_MENU)) return 0;
    }
    if (hwndParent == 0) hwndParent = GetDesktopWindow();
    WindowRecord* parent = Resolve(hwndParent);
    if (!parent) hwndParent = 0;

    RECT reference = parent ? parent->rcClient
                            : RECT{0, 0, static_cast<int16_t>(GetScreenCols() - 1),
                                   static_cast<int16_t>(GetScreenRows() - 1)};
    if ((dwStyle & WS_CHILD) && x == 0 && y == 0 && nWidth == 0 && nHeight == 0 && parent) {
        x = CW_USEDEFAULT;
        nWidth = CW_USEDEFAULT;
    }
    if (x == CW_USEDEFAULT) {
        x = reference.left;
        y = reference.top;
    }
    if (nWidth == CW_USEDEFAULT) {
        nWidth = reference.right - reference.left + 1;
        nHeight = reference.bottom - reference.top + 1;
    }

    // Walk the class chain down to the built-in root.
    int applicationClass = -1;
    int root = classIndex;
    for (int steps = 0; root > tavix::wm::kLastBuiltinIndex; ++steps) {
        ClassRecord* c = GetClassRecord(root);
        if (!c || steps > 0xFFFF || c->baseIndex == root) return 0;
        if (applicationClass < 0) applicationClass = root;
        root = c->baseIndex;
    }
    if (!GetClassRecord(root)) return 0;

    tavix::wm::RootCreation creation = tavix::wm::CreationForRoot(root);
    tavix::wm::ControlCreator create = tavix::wm::BuiltinCreator(static_cast<WORD>(root));
    HWND hwnd = create ? create(hwndParent, y, x, y + nHeight - 1, x + nWidth - 1, lpWindowName,
                                attr, dwStyle | creation.addedStyle, id)
                       : tavix::wm::CreateGenericWindow(
                             hwndParent, y, x, y + nHeight - 1, x + nWidth - 1, lpWindowName, attr,
                             dwStyle | creation.addedStyle, creation.classIndex, id);
    if (!hwnd) return 0;
    if (root == 0 && hMenu) tavix::wm::Menus().setMenu(hwnd, hMenu);

    if (applicationClass >= 0) {
        ClassRecord* cls = GetClassRecord(applicationClass);
        WindowRecord* w = Resolve(hwnd);
        if (cls && w) {
            w->classIndex = static_cast<WORD>(applicationClass);
            w->wndProc = cls->lpfnWndProc;
            if (cls->cbWndExtra) AllocWindowExtraBytes(hwnd, cls->cbWndExtra);
            // The class's menu bar, unless the creator gave one.
            if (root == 0 && !hMenu && cls->lpszMenuName) {
                const HMENU classMenu =
                    tavix::wm::Menus().loadClassMenu(hInstance, cls->lpszMenuName);
                if (classMenu && Resolve(hwnd)) tavix::wm::Menus().setMenu(hwnd, classMenu);
            }
        }
    }
    SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(lpParam));
    return hwnd;
}

HWND CreateWindow(const char* lpClassName, const char* lpWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hwndParent, HMENU hMenu, WORD hInstance,
                  void* lpParam) {
    WORD id = (dwStyle & WS_CHILD) ? hMenu : 0;
    HMENU menu = (dwStyle & WS_CHILD) ? 0 : hMenu;
    return CreateWindowCore(lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, 255, id,
                            hwndParent, menu, hInstance, lpParam);
}

}  // extern "C"
