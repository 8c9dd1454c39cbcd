// The demonstration's frame window: WinMain with its start-up and message
// loop, the frame procedure with the File and Window commands, and the
// close-all walk over the MDI children.
#include <cstring>
#include <initializer_list>

#include "app/demo.h"

using demo::State;

namespace {

constexpr DWORD kFrameStyle =
    WS_BORDER | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CANACTIVATE | WS_SYSMENU | WS_CLIPCHILDREN;
static_assert(kFrameStyle == 0x08060C01UL);
constexpr WORD kClientId = 1;
constexpr WORD kFirstChildId = 100;
constexpr WORD kApplicationIcon = 0x7F00;
constexpr WORD kFrameBackground = 1;
constexpr WORD kChildBackground = 0x70;

const char kWarning[] =
    "Just so you know...\n"
    "TAVIX does not do complex cliiping in the Rectangle() function, so the\n"
    "rectangles drawn in a child window will paint over any overlapping\n"
    "windows. But, since this is domain of a graphical-oriented window system\n"
    "and not TAVIX, it shouldn't affect any normal TAVIX apps.";

// The active MDI child; WM_MDIGETACTIVE carries its zoomed flag in the high
// word.
HWND ActiveChild() {
    return LOWORD(SendMessage(State().hwndClient, WM_MDIGETACTIVE, 0, 0));
}

void CreateChild(const char* className, const char* title) {
    MDICREATESTRUCT create = {};
    create.szClass = className;
    create.szTitle = title;
    create.hOwner = State().hInst;
    create.x = CW_USEDEFAULT;
    create.y = CW_USEDEFAULT;
    create.cx = CW_USEDEFAULT;
    create.cy = CW_USEDEFAULT;
    SendMessage(State().hwndClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create));
}

// The three menu bars and their window menus. The bar shown at first is the
// loaded "MdiMenuInit" itself, so that the Window menu the client lists its
// children in is the one on the screen; a copy the class gave the frame is
// released.
void LoadMenus(HWND hwnd) {
    demo::Globals& g = State();
    g.hMenuInit = LoadMenu(g.hInst, "MdiMenuInit");
    g.hMenuHello = LoadMenu(g.hInst, "MdiMenuHello");
    g.hMenuRect = LoadMenu(g.hInst, "MdiMenuRect");
    g.hMenuInitWindow = GetSubMenu(g.hMenuInit, 0);
    g.hMenuHelloWindow = GetSubMenu(g.hMenuHello, 2);
    g.hMenuRectWindow = GetSubMenu(g.hMenuRect, 1);
    HMENU classMenu = GetMenu(hwnd);
    if (g.hMenuInit && classMenu != g.hMenuInit) {
        SetMenu(hwnd, g.hMenuInit);
        if (classMenu) DestroyMenu(classMenu);
    }
}

// The bars that are not on the frame when it goes; the one on it goes with
// the window.
void ReleaseMenus(HWND hwnd) {
    demo::Globals& g = State();
    HMENU shown = GetMenu(hwnd);
    for (HMENU* menu : {&g.hMenuInit, &g.hMenuHello, &g.hMenuRect}) {
        if (*menu && *menu != shown) DestroyMenu(*menu);
        *menu = 0;
    }
    g.hMenuInitWindow = g.hMenuHelloWindow = g.hMenuRectWindow = 0;
}

LRESULT OnCreate(HWND hwnd) {
    demo::Globals& g = State();
    g.hwndFrame = hwnd;
    LoadMenus(hwnd);
    CLIENTCREATESTRUCT clientCreate = {};
    clientCreate.hWindowMenu = g.hMenuInitWindow;
    clientCreate.idFirstChild = kFirstChildId;
    g.hwndClient = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, hwnd,
                                kClientId, g.hInst, &clientCreate);
    return 0;
}

// The frame fills the screen again after a terminal resize; its WM_SIZE
// refits the client. The repaint of the whole screen follows the broadcast.
void FitToScreen(HWND hwnd) {
    MoveWindowTo(hwnd, 0, 0);
    SizeWindow(hwnd, GetScreenRows(), GetScreenCols());
}

// The client covers the frame's client area; the default frame procedure
// then fits a maximised child to the client.
void FitClient(HWND hwnd) {
    HWND client = State().hwndClient;
    if (!IsWindow(client)) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (IsRectEmpty(&rc)) return;
    MoveWindowTo(client, rc.top, rc.left);
    SizeWindow(client, rc.bottom - rc.top + 1, rc.right - rc.left + 1);
}

// 1 when every child closed.
bool CloseAll(HWND hwnd) {
    SendMessage(hwnd, WM_COMMAND, demo::IDM_CLOSEALL, 0);
    return GetWindow(State().hwndClient, GW_CHILD) == 0;
}

LRESULT OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND client = State().hwndClient;
    switch (wParam) {
        case demo::IDM_NEWHELLO:
            CreateChild("MdiHelloChild", "Hello");
            return 0;
        case demo::IDM_NEWRECT:
            CreateChild("MdiRectChild", "Rectangles");
            return 0;
        case demo::IDM_CLOSE: {
            HWND child = ActiveChild();
            if (child && SendMessage(child, WM_QUERYENDSESSION, 0, 0)) {
                SendMessage(client, WM_MDIDESTROY, child, 0);
            }
            return 0;
        }
        case demo::IDM_EXIT:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case demo::IDM_TILE:
            SendMessage(client, WM_MDITILE, 0, 0);
            return 0;
        case demo::IDM_CASCADE:
            SendMessage(client, WM_MDICASCADE, 0, 0);
            return 0;
        case demo::IDM_ARRANGE:
            SendMessage(client, WM_MDIICONARRANGE, 0, 0);
            return 0;
        case demo::IDM_CLOSEALL:
            EnumChildWindows(client, CloseEnumProc, 0);
            return 0;
        default:
            // Colours, the Window-menu entries and the commands of a
            // maximised child's system menu on the bar: the default frame
            // procedure activates the child of an entry and hands every
            // other command to the active child, once. Without an active
            // child a command is dropped there.
            return DefFrameProc(hwnd, client, message, wParam, lParam);
    }
}

}  // namespace

namespace demo {

BOOL RegisterDemoClasses(WORD hInstance) {
    const WORD icon = LoadIcon(0, MAKEINTRESOURCE(kApplicationIcon));
    struct DemoClass {
        const char* name;
        WNDPROC proc;
        WORD icon;
        WORD background;
        const char* menu;
        // The children keep a pointer to their record in their extra bytes.
        WORD extra;
    };
    const DemoClass classes[] = {
        {"MdiFrame", FrameWndProc, icon, kFrameBackground, "MdiMenuInit", 0},
        {"MdiHelloChild", HelloWndProc, icon, kChildBackground, nullptr, sizeof(void*)},
        {"MdiRectChild", RectWndProc, 0, kChildBackground, nullptr, sizeof(void*)},
    };
    for (const DemoClass& demoClass : classes) {
        WNDCLASS cls = {};
        cls.lpszClassName = demoClass.name;
        cls.lpfnWndProc = demoClass.proc;
        cls.cbWndExtra = demoClass.extra;
        cls.hInstance = hInstance;
        cls.hIcon = demoClass.icon;
        cls.hbrBackground = demoClass.background;
        cls.lpszMenuName = demoClass.menu;
        if (!RegisterClass(&cls)) return 0;
    }
    return 1;
}

BOOL StartDemo(WORD hInstance, WORD hPrevInstance, const char* lpCmdLine, int nCmdShow) {
    Globals& g = State();
    g.hInst = hInstance;
    std::strncpy(g.cmdLine, lpCmdLine ? lpCmdLine : "", sizeof g.cmdLine - 1);
    g.cmdLine[sizeof g.cmdLine - 1] = '\0';
    if (!hPrevInstance && !RegisterDemoClasses(hInstance)) return 0;
    HWND frame =
        CreateWindow("MdiFrame", "MDI Demonstration", kFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, hInstance, nullptr);
    if (!frame || !IsWindow(g.hwndClient)) {
        if (frame) DestroyWindow(frame);
        return 0;
    }
    g.hwndFrame = frame;
    g.hwndClient = GetWindow(frame, GW_CHILD);
    ShowWindow(frame, nCmdShow & 0xFF);
    UpdateWindow(frame);
    SetFocus(frame);
    MessageBox(frame, kWarning, "Warning", MB_OK);
    return 1;
}

void DispatchDemoMessage(MSG* msg) {
    // The demonstration has no accelerator table of its own: table 0 gives
    // the menu-bar keys only.
    if (!TranslateMDISysAccel(State().hwndClient, msg) &&
        !TranslateAccelerator(State().hwndFrame, 0, msg)) {
        DispatchMessage(msg);
    }
}

}  // namespace demo

int WinMain(WORD hInstance, WORD hPrevInstance, const char* lpCmdLine, int nCmdShow) {
    if (!demo::StartDemo(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return 1;
    MSG msg = {};
    while (GetMessage(&msg, 0, 0, 0)) demo::DispatchDemoMessage(&msg);
    return static_cast<int>(msg.wParam);
}

LRESULT FrameWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(hwnd);
        case WM_COMMAND:
            return OnCommand(hwnd, message, wParam, lParam);
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            // A child that refused keeps the frame open.
            if (!CloseAll(hwnd)) return 0;
            break;
        case WM_WININICHANGE:
            if (lParam && std::strcmp(reinterpret_cast<const char*>(lParam), "SCREEN") == 0) {
                FitToScreen(hwnd);
            }
            break;
        case WM_SIZE:
            FitClient(hwnd);
            break;
        case WM_DESTROY:
            ReleaseMenus(hwnd);
            PostQuitMessage(0);
            // The default frame procedure releases the client's title atom.
            DefFrameProc(hwnd, State().hwndClient, message, wParam, lParam);
            return 0;
        default:
            break;
    }
    return DefFrameProc(hwnd, State().hwndClient, message, wParam, lParam);
}

BOOL CloseEnumProc(HWND hwnd, LPARAM) {
    if (GetWindow(hwnd, GW_OWNER)) return 1;
    // The walk reaches the children's own descendants too; only the MDI
    // children themselves are closed.
    HWND client = GetParent(hwnd);
    if (client != State().hwndClient) return 1;
    SendMessage(client, WM_MDIRESTORE, hwnd, 0);
    if (SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0)) SendMessage(client, WM_MDIDESTROY, hwnd, 0);
    return 1;
}
