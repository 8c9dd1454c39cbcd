/*
 * tavix: a text-mode window system for the terminal.
 *
 * This is the one header an application includes. It declares the flat API:
 * handles, records, messages, styles and the functions that work on them.
 * Everything here is plain C-compatible declarations; nothing is a C++
 * container, smart pointer or exception.
 *
 * Word sizes: handles, message numbers and wParam are 16-bit; RECT and POINT
 * fields are signed 16-bit. lParam and results are pointer-wide because they
 * may carry a pointer; their low and high 16-bit words are read as usual.
 */
#ifndef TAVIX_H
#define TAVIX_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version, shown in the message box's banner (Alt+=). */
#define TAVIX_VERSION "0.1"

/* ---- Basic types ------------------------------------------------------ */

typedef uint16_t HWND;
typedef uint16_t HMENU; /* the HWND of a menu window */
typedef uint16_t UINT;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t LONG_PTR;
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef int BOOL;

typedef LRESULT (*WNDPROC)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#define HWND_BROADCAST ((HWND)0xFFFF)

#define LOWORD(l) ((WORD)((uintptr_t)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((uintptr_t)(l) >> 16) & 0xFFFF))
#define MAKELONG(lo, hi) \
    ((LPARAM)(int32_t)(((uint32_t)(WORD)(lo)) | (((uint32_t)(WORD)(hi)) << 16)))

/* Rectangles are in character cells; right and bottom are inclusive. The
 * canonical empty rectangle is (1, 1, 0, 0). */
typedef struct RECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
} RECT;

/* x is the column, y the row. */
typedef struct POINT {
    int16_t x;
    int16_t y;
} POINT;

/* A queued message. */
typedef struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    DWORD pt;
} MSG;

/* ---- Message numbers -------------------------------------------------- */

/* Every message number, once: the constants and the name table for logs and
 * test output (GetMessageName) both come from this list. */
#define TAVIX_MESSAGES(X)          \
    X(WM_CREATE, 1)                \
    X(WM_ACTIVATE, 2)              \
    X(WM_SETFOCUS, 3)              \
    X(WM_KILLFOCUS, 4)             \
    X(WM_PAINT, 5)                 \
    X(WM_QUIT, 6)                  \
    X(WM_SHOW, 9)                  \
    X(WM_GETTEXT, 10)              \
    X(WM_SETTEXT, 11)              \
    X(WM_GETTEXTLENGTH, 12)        \
    X(WM_ERASEBKGND, 13)           \
    X(WM_CLOSE, 14)                \
    X(WM_SIZE, 15)                 \
    X(WM_MOVE, 16)                 \
    X(WM_DRAWFRAME, 17)            \
    X(WM_GETID, 18)                \
    X(WM_SETID, 19)                \
    X(WM_NCPAINT, 20)              \
    X(WM_DRAWSHADOW, 21)           \
    X(WM_GETMINMAXINFO, 22)        \
    X(WM_NCACTIVATE, 23)           \
    X(WM_MENUCHAR, 24)             \
    X(WM_WININICHANGE, 26)         \
    X(WM_COMPACTING, 27)           \
    X(WM_SYSCOLORCHANGE, 28)       \
    X(WM_ENABLE, 29)               \
    X(WM_SHOWWINDOW, 30)           \
    X(WM_SETCURSOR, 32)            \
    X(WM_SETREDRAW, 33)            \
    X(WM_MOUSEACTIVATE, 34)        \
    X(WM_KEYCOMMAND, 80)           \
    X(WM_DESTROY, 99)              \
    X(WM_CHAR, 0x102)              \
    X(WM_CUT, 0x103)               \
    X(WM_PASTE, 0x104)             \
    X(WM_COPY, 0x105)              \
    X(WM_CLEAR, 0x106)             \
    X(WM_PASTETEXT, 0x107)         \
    X(WM_SYSCOMMAND, 0x110)        \
    X(WM_COMMAND, 0x111)           \
    X(WM_MENUSELECT, 0x112)        \
    X(WM_HSCROLL, 0x114)           \
    X(WM_VSCROLL, 0x115)           \
    X(WM_INITMENU, 0x116)          \
    X(WM_INITDIALOG, 0x117)        \
    X(WM_GETDLGCODE, 0x118)        \
    X(WM_NEXTDLGCTL, 0x119)        \
    X(WM_TIMER, 0x120)             \
    X(WM_QUERYENDSESSION, 0x121)   \
    X(WM_QUERYOPEN, 0x122)         \
    X(WM_MENUKEY, 0x124)           \
    X(WM_MENUNOTIFY, 0x125)        \
    X(WM_MOUSEMOVE, 0x200)         \
    X(WM_LBUTTONDOWN, 0x201)       \
    X(WM_LBUTTONUP, 0x202)         \
    X(WM_LBUTTONDBLCLK, 0x203)     \
    X(WM_RBUTTONDOWN, 0x204)       \
    X(WM_RBUTTONUP, 0x205)         \
    X(WM_RBUTTONDBLCLK, 0x206)     \
    X(WM_BOTHBUTTONSDOWN, 0x207)   \
    X(WM_BOTHBUTTONSUP, 0x208)     \
    X(WM_BOTHBUTTONSDBLCLK, 0x209) \
    X(WM_MOUSEREPEAT, 0x210)       \
    X(WM_MDICREATE, 0x220)         \
    X(WM_MDIDESTROY, 0x221)        \
    X(WM_MDIACTIVATE, 0x222)       \
    X(WM_MDIRESTORE, 0x223)        \
    X(WM_MDINEXT, 0x224)           \
    X(WM_MDIMAXIMIZE, 0x225)       \
    X(WM_MDITILE, 0x226)           \
    X(WM_MDICASCADE, 0x227)        \
    X(WM_MDIICONARRANGE, 0x228)    \
    X(WM_MDIGETACTIVE, 0x229)      \
    X(WM_MDISETMENU, 0x230)        \
    X(EM_GETFLAGS, 0x2FE)          \
    X(EM_SETFLAGS, 0x2FF)          \
    X(EM_SETSEL, 0x300)            \
    X(EM_GETSEL, 0x301)            \
    X(EM_LIMITTEXT, 0x302)         \
    X(EM_GETMODIFY, 0x303)         \
    X(EM_GETHANDLE, 0x305)         \
    X(EM_GETLINE, 0x306)           \
    X(EM_GETLINECOUNT, 0x307)      \
    X(EM_LINEFROMCHAR, 0x308)      \
    X(EM_LINEINDEX, 0x309)         \
    X(EM_LINELENGTH, 0x30A)        \
    X(EM_LINESCROLL, 0x30B)        \
    X(EM_REPLACESEL, 0x30C)        \
    X(EM_SETHANDLE, 0x30D)         \
    X(EM_SETMODIFY, 0x30E)         \
    X(EM_SETPASSWORDCHAR, 0x310)   \
    X(EM_SETREADONLY, 0x311)       \
    X(WM_USER, 0x400)              \
    X(LB_ADDSTRING, 0x400)         \
    X(LB_INSERTSTRING, 0x401)      \
    X(LB_DELETESTRING, 0x402)      \
    X(LB_SELECTSTRING, 0x403)      \
    X(LB_SETCURSEL, 0x404)         \
    X(LB_SETSEL, 0x405)            \
    X(LB_GETCOUNT, 0x406)          \
    X(LB_GETCURSEL, 0x407)         \
    X(LB_GETSEL, 0x408)            \
    X(LB_GETTEXT, 0x409)           \
    X(LB_GETTEXTLEN, 0x40A)        \
    X(LB_DIR, 0x40B)               \
    X(LB_RESETCONTENT, 0x40C)      \
    X(LB_SETCOLUMNWIDTH, 0x410)    \
    X(LB_FINDSTRING, 0x411)        \
    X(LB_GETSELCOUNT, 0x413)       \
    X(LB_GETSELITEMS, 0x414)       \
    X(LB_GETTOPINDEX, 0x415)       \
    X(LB_SETTOPINDEX, 0x416)       \
    X(CB_SHOWDROPDOWN, 0x420)      \
    X(BM_GETSTATE, 0x521)          \
    X(BM_SETSTATE, 0x523)          \
    X(MM_SELECTITEM, 0x7001)

/* Notification codes: the high word of lParam of a control's WM_COMMAND. */
#define TAVIX_NOTIFICATIONS(X) \
    X(EN_CHANGE, 0x310)        \
    X(EN_SETFOCUS, 0x311)      \
    X(EN_KILLFOCUS, 0x312)     \
    X(EN_HSCROLL, 0x313)       \
    X(EN_VSCROLL, 0x314)       \
    X(CBN_DROPDOWN, 0x321)     \
    X(LBN_DBLCLK, 0x40C)       \
    X(LBN_ERRSPACE, 0x40D)     \
    X(LBN_SELCHANGE, 0x40E)

/* System commands: the wParam of WM_SYSCOMMAND. */
#define TAVIX_SYSCOMMANDS(X) \
    X(SC_CLOSE, 0x5000)      \
    X(SC_RESTORE, 0x5010)    \
    X(SC_MINIMIZE, 0x5020)   \
    X(SC_MAXIMIZE, 0x5030)   \
    X(SC_MOVE, 0x5040)       \
    X(SC_SIZE, 0x5050)       \
    X(SC_NEXTWINDOW, 0x5060) \
    X(SC_PREVWINDOW, 0x5070) \
    X(SC_KEYMENU, 0x5080)

#define TAVIX_DEFINE_CONSTANT(name, value) name = value,
enum { TAVIX_MESSAGES(TAVIX_DEFINE_CONSTANT) };
enum { TAVIX_NOTIFICATIONS(TAVIX_DEFINE_CONSTANT) };
enum { TAVIX_SYSCOMMANDS(TAVIX_DEFINE_CONSTANT) };
#undef TAVIX_DEFINE_CONSTANT

/* WM_PASTETEXT: text pasted into the terminal, queued as input and
 * dispatched to the focus window like a key. lParam points to the text (code
 * page 437, NUL-terminated, lines ending in CR, characters the code page
 * lacks as '?'); the system owns it and keeps it until the next paste, so a
 * window that wants it later copies it. An edit control types it (a
 * single-line one its first line only); DefWindowProc ignores it and
 * returns 0. */

/* 0xFFFF marks an entry removed from the middle of the queue. */
#define WM_REMOVED 0xFFFF

/* The symbolic name of a message, notification or system command; null for
 * a number the tables do not hold. Numbers from WM_USER up are shared by
 * the control classes; GetMessageName gives the first name in the table. */
const char* GetMessageName(UINT message);
const char* GetNotificationName(UINT code);
const char* GetSysCommandName(UINT command);

/* ---- Window styles (style field) ------------------------------------- */

#define WS_BORDER 0x00000001UL
#define WS_DISABLED 0x00000002UL
#define WS_HIDDEN 0x00000004UL
#define WS_MAXIMIZE 0x00000008UL
/* Shadow placement; without any of them the shadow falls below and right. */
#define WS_SHADOW_ABOVELEFT 0x00000010UL
#define WS_SHADOW_BELOWLEFT 0x00000020UL
#define WS_SHADOW_ABOVERIGHT 0x00000040UL
#define WS_CHILDLIKE 0x00000100UL
#define WS_CHILD 0x00000200UL
#define WS_MINIMIZEBOX 0x00000400UL
#define WS_MAXIMIZEBOX 0x00000800UL
#define WS_VSCROLL 0x00001000UL
#define WS_HSCROLL 0x00002000UL
#define WS_SHADOW 0x00004000UL
#define WS_MINIMIZE 0x00010000UL
#define WS_CANACTIVATE 0x00020000UL
#define WS_SYSMENU 0x00040000UL
#define WS_SIZABLE 0x00100000UL
#define WS_MOVABLE 0x00200000UL
#define WS_TABSTOP 0x00400000UL
#define WS_GROUP 0x00800000UL
#define WS_CLIPSIBLINGS 0x01000000UL
#define WS_SYSCOLORS 0x04000000UL
#define WS_CLIPCHILDREN 0x08000000UL

#define CW_USEDEFAULT 0x7FFF

/* ---- Window state bits (state field) --------------------------------- */

#define WF_DIALOG 0x1UL
#define WF_ACTIVECAPTION 0x4UL
#define WF_COMBOPART 0x4000UL
#define WF_MENU 0x8000UL
#define WF_UPDATEPENDING 0x80000000UL

/* ---- GetWindow codes and accessor indexes ---------------------------- */

#define GW_HWNDNEXT 1
#define GW_HWNDPREV 2
#define GW_OWNER 3
#define GW_CHILD 4
#define GW_HWNDFIRST 5
#define GW_HWNDLAST 6

#define GWW_ID (-12)
#define GWW_HWNDPARENT (-8)
#define GWW_HINSTANCE (-6)
#define GWL_STATE (-20)
#define GWL_STYLE (-16)
#define GWL_WNDPROC (-4)

/* ---- Start-up and shutdown ------------------------------------------- */

WORD InitWindowSystem(void);
void UseSystemColors(int ignored, int flag);
/* The system-colour flag set by UseSystemColors (0 or 1). */
BOOL UsingSystemColors(void);
HWND GetDesktopWindow(void);
LRESULT DesktopWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* Exit handlers; registered by the first InitWindowSystem, not called by
 * applications. */
void RestoreStartDirectory(void);
void ShutdownWindowSystem(void);

/* ---- Messages: sending, the queue and dispatch ------------------------ */

#define PM_NOREMOVE 0
#define PM_REMOVE 1

/* The idle hook runs when a reader finds the queue empty; it may queue a
 * message and returns non-zero when it did. */
typedef BOOL (*IDLEHOOK)(MSG* lpMsg);

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* Returns 1; 0 when the ring already holds 256 messages (the message is
 * refused and the queue is unchanged) or, for a broadcast, when no copy was
 * posted. */
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostQueueMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
void PostQuitMessage(int exitCode);
BOOL GetMessage(MSG* lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessage(MSG* lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT remove);
UINT PeekQueueHead(MSG* lpMsg);
UINT RemoveQueueHead(MSG* lpMsg);
BOOL DispatchMessage(MSG* lpMsg);
IDLEHOOK SetIdleHook(IDLEHOOK hook);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* The modal move (mode 16) and size (mode 15) loop of the default procedure;
 * (row, col) is where the drag started. 1 when a loop ran. */
BOOL TrackMoveSize(HWND hwnd, int mode, int row, int col);
BOOL OpenSystemMenu(HWND hwnd);
BOOL TrackSystemMenu(HWND hwnd);

/* ---- Keyboard accelerators ------------------------------------------- */

/* One pair of an accelerator table: a key code of WM_CHAR and the command
 * it stands for. A table is a zero-filled block of ACCEL_TABLE_BYTES holding
 * pairs back to back; the first pair with key code 0 ends it, so a table
 * holds at most ACCEL_MAX_PAIRS pairs. */
typedef struct ACCELERATOR {
    WORD key;
    WORD command;
} ACCELERATOR;

#define ACCEL_TABLE_BYTES 1024
#define ACCEL_MAX_PAIRS 255
/* Tables live in this many slots; a table handle is its slot + 1. */
#define ACCEL_MAX_TABLES 64

/* 1 to ACCEL_MAX_TABLES; 0 = no table. */
typedef WORD HACCEL;

/* A new empty table; 0 when every slot is taken. */
HACCEL CreateAcceleratorTable(void);
/* 1; 0 for an empty slot. When it was the current table there is none. */
BOOL DestroyAcceleratorTable(HACCEL hAccel);
/* Makes the table current and returns 1; 0 selects none (result 1); a
 * handle that names no table returns 0 and changes nothing. */
BOOL SelectAcceleratorTable(HACCEL hAccel);
/* Adds (key, command) to the current table, or gives an existing pair for
 * the key the new command: 1. 0 without a current table, for key 0, or when
 * the table already holds ACCEL_MAX_PAIRS pairs. */
BOOL AddAccelerator(WORD command, WORD key);
/* The window that receives the commands of the current table. */
void SetAcceleratorTarget(HWND hwnd);
/* The first pair for the key in a table ended by key 0 (table may be
 * null), or null. */
const ACCELERATOR* FindAccelerator(const ACCELERATOR* table, WORD key);
/* The character of an Alt key (the letter, digit, '+' or '-' held with
 * Alt), 0 for any other key. */
WORD AltKeyToLetter(WORD key);
/* Turns an Alt+letter that matches the menu bar of the window with the
 * focus into the opening of that bar item, and a key of the current table
 * into WM_COMMAND to its target, and dispatches the rewritten message.
 * hAccel (with hwnd as the target) selects a table first; 0 keeps the
 * current table and target. 1 when the message was translated (dispatched,
 * or swallowed for a grayed command), else 0: the caller dispatches it. */
BOOL TranslateAccelerator(HWND hwnd, HACCEL hAccel, MSG* lpMsg);

/* ---- Window classes --------------------------------------------------- */

typedef struct ClassRecord {
    struct ClassRecord* pNext; /* list link; ignored on input */
    DWORD style;
    WNDPROC lpfnWndProc;     /* null means DefWindowProc */
    WNDPROC lpfnBaseWndProc; /* filled by RegisterClass */
    WORD cbClsExtra;
    WORD cbWndExtra;
    const char* lpszClassName;
    const char* lpszBaseClassName; /* null or empty means "NORMAL" */
    WORD index;                    /* filled by RegisterClass */
    WORD baseIndex;                /* filled by RegisterClass */
    WORD rootIndex;                /* filled by RegisterClass */
    WORD hInstance;
    WORD hIcon;
    WORD hCursor;
    WORD hbrBackground;
    const char* lpszMenuName;
} ClassRecord;
typedef ClassRecord WNDCLASS;

BOOL RegisterClass(ClassRecord* lpWndClass);
BOOL GetClassInfo(WORD ignored, const char* lpszClassName, ClassRecord* lpWndClass);
int GetClassName(HWND hwnd, char* buffer, int size);
const char* GetClassNamePtr(HWND hwnd);
DWORD GetClassStyle(HWND hwnd);
WORD GetClassIndex(HWND hwnd);
int FindClass(const char* name);
ClassRecord* GetClassRecord(int index);
int GetClassBaseIndex(const char* name);
const char* GetClassNameOfIndex(int index);
WNDPROC GetClassWndProc(int index);
WNDPROC GetClassBaseWndProc(int index);
LRESULT CallBaseClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* ---- Creating windows ------------------------------------------------- */

HWND CreateWindow(const char* lpClassName, const char* lpWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hwndParent, HMENU hMenu, WORD hInstance,
                  void* lpParam);
HWND CreateWindowCore(const char* lpClassName, const char* lpWindowName, DWORD dwStyle, int x,
                      int y, int nWidth, int nHeight, WORD attr, WORD id, HWND hwndParent,
                      HMENU hMenu, WORD hInstance, void* lpParam);

/* ---- Timers ------------------------------------------------------------ */

/* A timer callback has the window-procedure signature: (hwnd, WM_TIMER, id,
 * tick count). The interval is counted in whole clock ticks (about 55 ms),
 * at least one. */
BOOL SetTimer(HWND hwnd, UINT id, UINT elapse, WNDPROC lpfnTimer);
BOOL KillTimer(HWND hwnd, UINT id);
BOOL KillWindowTimers(HWND hwnd);
BOOL FireDueTimers(void);
DWORD GetTickCount(void);
DWORD GetTickCountAfter(UINT seconds);
BOOL GetTime(int* hours, int* minutes, int* seconds);

/* ---- Windows: relations ---------------------------------------------- */

BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND FindWindow(const char* lpClassName, const char* lpWindowName);
BOOL IsChild(HWND hwndParent, HWND hwnd);
HWND GetWindow(HWND hwnd, UINT code);
HWND GetNextWindow(HWND hwnd, UINT direction);
HWND GetLastChild(HWND hwnd);
HWND SetParent(HWND hwnd, HWND hwndNewParent);

/* Visibility and stacking. */
BOOL IsWindowVisible(HWND hwnd);
/* Screen cells; an invalid handle gives the empty rectangle (1, 1, 0, 0). */
RECT* GetWindowRect(HWND hwnd, RECT* lpRect);
RECT* GetClientRect(HWND hwnd, RECT* lpRect);
BOOL UpdateClientRect(HWND hwnd);
BOOL RaiseWindow(HWND hwnd);
BOOL PaintWindowTree(HWND hwnd);
BOOL IsCellVisible(HWND hwnd, int row, int col);

/* ---- Geometry: moving, sizing, showing -------------------------------- */

#define SW_HIDE 0
#define SW_SHOW 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_RESTORE 4

#define SWP_NOSIZE 0x01
#define SWP_NOMOVE 0x02
#define SWP_NOZORDER 0x04
#define SWP_NOREDRAW 0x08
#define SWP_DRAWFRAME 0x20
#define SWP_SHOWWINDOW 0x40
#define SWP_HIDEWINDOW 0x80

/* The limits record of WM_GETMINMAXINFO (lParam points to it). One
 * rectangle is set per use and may be changed by the receiver: rcMaximized
 * when maximising; rcMinimized holds the icon rectangle when iconising and
 * the minimum tracking rectangle when moving or sizing. The other two are
 * zero. */
typedef struct MINMAXINFO {
    RECT rcReserved1;
    RECT rcMaximized;
    RECT rcReserved2;
    RECT rcMinimized;
} MINMAXINFO;

/* Stores a window rectangle without moving children and without messages. */
BOOL SetWindowRectDirect(HWND hwnd, int bottom, int right, int top, int left);
BOOL MoveWindowTo(HWND hwnd, int row, int col);
LRESULT SizeWindow(HWND hwnd, int height, int width);
LRESULT SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL SendWindowToBottom(HWND hwnd);
void AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu);
LRESULT ShowWindow(HWND hwnd, int nCmdShow);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL ToggleMaximize(HWND hwnd);
BOOL ToggleMinimize(HWND hwnd);

/* ---- Focus, activation and capture ----------------------------------- */

HWND GetFocus(void);
HWND SetFocus(HWND hwnd);
BOOL SetFocusNoNotify(HWND hwnd);
HWND GetActiveWindow(void);
/* Sets the active-window handle without messages (click activation and the
 * default WM_MOUSEACTIVATE handling). */
void SetActiveWindowHandle(HWND hwnd);
void ActivateTopLevel(HWND hwnd);
HWND GetCapture(void);
void SetCapture(HWND hwnd);
void ReleaseCapture(void);
BOOL EnableWindow(HWND hwnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hwnd);
HWND WindowFromPoint(LPARAM pt);
BOOL DestroyWindow(HWND hwnd);
BOOL IsNoTabControl(HWND hwnd);
void RepaintScreen(void);

/* ---- Windows: extra bytes -------------------------------------------- */

BOOL AllocWindowExtraBytes(HWND hwnd, WORD n);
void* GetWindowExtraPtr(HWND hwnd);
BYTE GetWindowByte(HWND hwnd, int index);
BYTE SetWindowByte(HWND hwnd, int index, BYTE value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
/* Elements of the extra bytes are 32-bit; the negative indexes that name a
 * pointer (GWL_WNDPROC) return it whole, hence the pointer-wide result. */
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowExtraLong(HWND hwnd, int index);
LONG SetWindowExtraLong(HWND hwnd, int index, LONG value);
/* A pointer kept in extra bytes: index i counts pointer-sized elements, so
 * a class that keeps one reserves sizeof(void*) bytes per pointer. */
void* GetWindowLongPtr(HWND hwnd, int index);
void* SetWindowLongPtr(HWND hwnd, int index, void* value);

/* ---- Windows: attributes --------------------------------------------- */

DWORD GetWindowStyle(HWND hwnd);
DWORD GetWindowState(HWND hwnd);
DWORD SetWindowState(HWND hwnd, DWORD bits);
DWORD AddWindowStyle(HWND hwnd, DWORD bits);
WORD GetWindowAttr(HWND hwnd);
WORD SetWindowAttr(HWND hwnd, WORD attr, BOOL redraw);
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
LRESULT SetWindowText(HWND hwnd, const char* text);
LRESULT GetWindowText(HWND hwnd, char* buffer, int size);
LRESULT GetWindowTextLength(HWND hwnd);
BOOL SetCaretPos(HWND hwnd, int row, int col);
HMENU GetSystemMenu(HWND hwnd, BOOL ignored);
BOOL IsCaptionActive(HWND hwnd);

/* ---- Video driver ----------------------------------------------------- */

WORD InitVideo(void);
BOOL IsEGAPresent(void);
BOOL IsVGAPresent(void);
BOOL ToggleScreenLines(void);
BOOL DetectMultitasker(void);

/* Screen geometry of the current text mode. */
int GetScreenRows(void);
int GetScreenCols(void);
int GetStartMode(void);

void WriteSpan(int row, int col, int endCol, BYTE attr, const char* string);
void WriteCell(int row, int col, BYTE ch, BYTE attr);
void RepeatCell(int row, int col, BYTE ch, BYTE attr, int count);
void FillSpan(int row, int col, int endCol, BYTE attr, BYTE ch);
BOOL FillBlock(int top, int left, int bottom, int right, BYTE attr);
BOOL DrawBox(int top, int left, int bottom, int right, BYTE attr, int style);
void DrawFilledBox(int top, int left, int bottom, int right, BYTE fillAttr, BYTE borderAttr);
void WriteStringPadded(int row, int col, const char* string, BYTE attr, int width);
void WriteString(int row, int col, const char* string, BYTE attr);
void WriteStringWithHotkeys(int row, int col, const char* string, BYTE attr);
void ScrollScreenArea(int left, int top, int right, int bottom, int lines, BYTE attr);
void ClearScreen(BYTE attr);

/* A cell is one word: the character in the low byte, the attribute in the
 * high byte. CellAddress points into the current drawing target; on the
 * screen, the rows from its row down count as written, so that cells stored
 * through the pointer before the next wait for input are shown. */
uint16_t* CellAddress(POINT point);
void CopyCells(uint16_t* dst, const uint16_t* src, size_t bytes);
/* cellWord holds the attribute in its low byte and the character in its
 * high byte; it is byte-swapped before it is stored. */
void FillCells(uint16_t* dst, WORD cellWord, size_t count);

void SetCursorPosition(int row, int col);
void GetCursorPosition(int* row, int* col);
void SetCursorShape(int start, int end);
void HideTextCursor(void);
void ShowTextCursor(BOOL block);

void BeginDeferredDrawing(void);
void EndDeferredDrawing(void);
void ClearOffscreenBuffer(BYTE attr);
void MarkRowDirty(int row);
void MarkColumnsDirty(int first, int last);
BOOL IsDeferredDrawing(void);

BYTE GetSysColor(HWND hwnd, int index);
BYTE SetSysColor(HWND hwnd, int index, BYTE value);
BYTE MapMonoAttr(BYTE attr);
void SetMonoMapEntry(int colour, BOOL asForeground, int value);
void EnableMonoMap(BOOL flag);
BOOL IsMonoMapEnabled(void);

/* Hot-key prefix and attribute used by WriteSpan ('~' and 0 at start). */
void SetHotkeyPrefix(char prefix);
void SetHotkeyAttr(BYTE attr);

typedef void (*SCREENHOOK)(HWND hwnd, WORD paintTag);
void SetScreenHook(SCREENHOOK hook);
SCREENHOOK GetScreenHook(void);

/* ---- Rectangles ------------------------------------------------------- */

/* Every rectangle that comes out empty is stored as (1, 1, 0, 0). */
void SetRect(RECT* rect, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* rect);
void CopyRect(RECT* dst, const RECT* src);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
/* The same tests with the rectangle passed by value. */
BOOL IsRectEmptyValue(RECT rect);
BOOL PtInRectValue(RECT rect, POINT point);
void OffsetRect(RECT* rect, int dx, int dy);
/* Adds dx to right and dy to bottom only. */
void GrowRect(RECT* rect, int dx, int dy);
void NormalizeRect(RECT* rect);
LONG RectArea(const RECT* rect);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
/* Splits a around b: bands[0] left and bands[4] right (the full height of
 * a), bands[1] top and bands[3] bottom (the columns between them), bands[2]
 * the part of a that b covers. Bands may be empty. */
void SubtractRect(const RECT* a, const RECT* b, RECT bands[5]);

/* Client coordinates are relative to the top-left cell of rcClient; an
 * invalid handle counts as a client rectangle of (1, 1, 0, 0). */
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
void ClientToScreenRect(HWND hwnd, RECT* rect);
void ScreenToClientRect(HWND hwnd, RECT* rect);

/* The part of the window (its client area, or all of it with wholeWindow)
 * left by the screen and its ancestors: 1, or 0 with (1, 1, 0, 0) when it
 * is clipped away; an invalid handle gives 0 and leaves rect unwritten. */
BOOL GetVisibleRect(HWND hwnd, LONG wholeWindow, RECT* rect);
/* 1 when a visible window above hwnd covers part of its visible area. */
BOOL IsWindowOverlapped(HWND hwnd);

/* Operations on screen cells. hwnd may be 0; rect is in screen cells and
 * is clipped in place (to the screen and, for most windows, to the window's
 * visible client area). Each returns 1, or 0 when nothing is visible. Save
 * buffers hold two bytes per cell of the clipped rectangle, rows one after
 * another; a buffer sized for the rectangle as passed is always enough. */
BOOL FillScreenRect(HWND hwnd, RECT* rect, BYTE ch, BYTE attr);
BOOL InvertScreenRect(HWND hwnd, RECT* rect);
BOOL SetScreenRectAttr(HWND hwnd, RECT* rect, BYTE ignored, BYTE attr);
BOOL SaveScreenRect(HWND hwnd, RECT* rect, void* buffer);
BOOL RestoreScreenRect(HWND hwnd, RECT* rect, const void* buffer);
BOOL MoveScreenRect(HWND hwnd, RECT* dst, RECT* src);

/* ---- Painting --------------------------------------------------------- */

/* A device context: made by GetDC or BeginPaint, released by ReleaseDC or
 * EndPaint. attr holds the text colour in its low nibble and the background
 * in its high nibble; frameStyle is the box style of FrameRect (0 single,
 * 1 double, 2 plain); rcClip is the visible client area when the context
 * was made. */
typedef struct DeviceContext {
    HWND hwnd;
    WORD attr;
    WORD frameStyle;
    RECT rcClip;
} DeviceContext;
typedef DeviceContext* HDC;

typedef struct PAINTSTRUCT {
    HDC hdc;
    WORD fErase;  /* 1 when BeginPaint sent WM_ERASEBKGND */
    RECT rcPaint; /* the update rectangle in screen cells */
} PAINTSTRUCT;

/* Update rectangles are in screen cells; a null rect means the whole client
 * area. No paint message is ever queued: windows are painted by
 * UpdateWindow and by the repaints. */
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL SetUpdateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
BOOL EraseBackground(HWND hwnd);
/* PaintWindowTree, RepaintScreen and RaiseWindow are declared with the
 * windows' visibility and stacking above. */
BOOL BringWindowToTop(HWND hwnd);

/* ---- Drawing ---------------------------------------------------------- */

/* Device-context calls take (x, y) = (column, row) relative to the client
 * area. The attribute 255 stands for the window's default colour. */
HDC GetDC(HWND hwnd);
BOOL ReleaseDC(HWND hwnd, HDC hdc);
WORD SetTextColor(HDC hdc, WORD colour);
WORD GetTextColor(HDC hdc);
WORD SetBkColor(HDC hdc, WORD colour);
WORD GetBkColor(HDC hdc);
BOOL TextOut(HDC hdc, int x, int y, const char* string, int length);
/* rect in screen cells; it is converted in place to client coordinates. */
BOOL FillRect(HDC hdc, RECT* rect, BYTE attr);
BOOL FrameRect(HDC hdc, const RECT* rect, BYTE attr);
BOOL InvertRect(HDC hdc, const RECT* rect);
/* Fills with spaces in the DC's colour, over any window that overlaps. */
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);

/* The window system's own text routines: (row, column) in client cells. */
BOOL WindowTextOut(HWND hwnd, int row, int col, const char* string, BYTE attr);
BOOL WindowCharOut(HWND hwnd, int row, int col, BYTE ch, BYTE attr);
BOOL ClearToEndOfLine(HWND hwnd, int row, int col, BYTE attr);
BOOL ClearToEndOfWindow(HWND hwnd, int row, int col, BYTE attr);
BOOL FillClientRect(HWND hwnd, const RECT* rect, BYTE attr);
BOOL WriteCentered(HWND hwnd, int row, const char* string, BYTE attr);
/* IsCellVisible is declared with the windows' visibility above. */
/* The colour that the attribute 255 stands for in this window. */
BYTE GetWindowDefaultAttr(HWND hwnd);

/* Screen cells (row, column). */
HWND WindowFromCell(int row, int col);
HWND ChildFromCell(HWND hwnd, int row, int col);

/* The callback returns non-zero to go on. */
typedef BOOL (*WNDENUMPROC)(HWND hwnd, LPARAM lParam);
BOOL EnumChildWindows(HWND hwnd, WNDENUMPROC callback, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);

/* ---- Frames ----------------------------------------------------------- */

/* Frame styles: 0 inactive (single line), 1 active (double line), 2 plain
 * characters, 3 raised and 4 pressed push button. */
BOOL DrawFrame(HWND hwnd, int style);
BOOL DrawBorder(HWND hwnd, BYTE attr, int style);
BOOL DrawCaption(HWND hwnd, BOOL active);
BOOL DrawShadow(HWND hwnd);
/* One frame character at client coordinates; with checkEachCell the cell
 * is tested against the windows above, else only against rcVisible. */
BOOL DrawFrameCell(HWND hwnd, int row, int col, BYTE ch, BYTE attr, BOOL checkEachCell);

/* The interface characters shared by frames, menus and controls. */
#define IC_FILL 0
#define IC_ACTIVECAPTION 1
#define IC_INACTIVECAPTION 2
#define IC_SYSMENU 3
#define IC_MINIMIZE 4
#define IC_MAXIMIZE 5
#define IC_DIALOG 6
#define IC_EDITLEFT 7
#define IC_EDITRIGHT 8
#define IC_COMBODROP 9
#define IC_RADIONEWCHECK 10
#define IC_RADIOLEFT 11
#define IC_RADIORIGHT 12
#define IC_CHECKLEFT 13
#define IC_CHECKRIGHT 14
#define IC_PUSHLEFT 15
#define IC_PUSHRIGHT 16
#define IC_DEFPUSHLEFT 17
#define IC_DEFPUSHRIGHT 18
#define IC_SCROLLTHUMB 19
#define IC_SCROLLLEFT 20
#define IC_SCROLLRIGHT 21
#define IC_SCROLLUP 22
#define IC_SCROLLDOWN 23
#define IC_SCROLLTRACK 24
#define IC_SUBMENU 25
#define IC_MENUCHECK 26
#define IC_SHADOW 27
#define IC_UNUSED 28
#define IC_CHECKNEWCHECK 29
#define IC_RESTORE 30
#define IC_COUNT 31

/* 0 for an index outside the table. SetInterfaceChar returns the previous
 * character and ignores an index outside the table. */
BYTE GetInterfaceChar(int index);
BYTE SetInterfaceChar(int index, BYTE ch);

/* ---- Keyboard ---------------------------------------------------------- */

/* Key codes (the wParam of WM_CHAR): a character as itself (1-255); an
 * extended key as its scan code + 128; Ctrl-Break as 256; 257 for a
 * character of 80h or above, which then waits on the key stack. The shift
 * state is the BIOS word of int 16h function 12h (02h on a basic keyboard). */
#define KEY_CTRLBREAK 256
#define KEY_HIGHCHAR 257

WORD InitKeyboard(void);
BOOL DetectEnhancedKeyboard(void);
void InstallKeyboardHook(void);
void RemoveKeyboardHook(void);
/* With a non-zero flag the keyboard-interrupt hook is neither installed nor
 * removed (lone Alt taps are then not seen). */
void SetKeyboardHookOption(BOOL flag);
/* The BIOS key word waiting (scan code high, character low), or 0. */
WORD KeyAvailable(BOOL enhanced);
WORD GetShiftState(void);
WORD ReadKey(void);
WORD GetKey(void);
int PushKey(int ch);
BOOL PushKeys(const char* keys);
WORD InitKeyStack(void);

/* ---- Mouse ------------------------------------------------------------- */

/* ReadMouseState flags. */
#define MS_MOVED 0x01     /* the cell changed and no button is down */
#define MS_LEFTMOVED 0x02 /* the cell changed and the left button is down */
#define MS_LEFTDOWN 0x04
#define MS_RIGHTMOVED 0x08 /* the cell changed and the right button is down */
#define MS_RIGHTDOWN 0x10

typedef struct MOUSESTATE {
    WORD flags;
    WORD row; /* cells */
    WORD col;
} MOUSESTATE;

/* 0 when a mouse is present, 385 when not. */
WORD InitMouse(void);
BOOL IsMousePresent(void);
void HideMouseCursor(void);
void ShowMouseCursor(void);
void ReadMouseState(MOUSESTATE* state);
BOOL GetMouseEvent(MSG* msg);
BOOL IsLeftButtonDown(void);
/* 1 as soon as no flag of mask is set; 0 when the mouse moves or ticks
 * clock ticks pass first. */
BOOL WaitMouseRelease(MOUSESTATE* state, WORD mask, DWORD ticks);
/* A value of 0 or below sets the default of 9 ticks. */
void SetDoubleClickTime(int ticks);
int GetDoubleClickTime(void);

/* The mouse driver, one call per driver function; positions in pixels
 * (8 per cell), buttons as bit 0 left, bit 1 right. */
WORD MouseReset(WORD* buttons);
void GetMousePosition(WORD* buttons, WORD* x, WORD* y);
void GetButtonPress(WORD button, WORD* buttons, WORD* count, WORD* x, WORD* y);
void GetButtonRelease(WORD button, WORD* buttons, WORD* count, WORD* x, WORD* y);
void SetHorizontalRange(int minX, int maxX);
void SetVerticalRange(int minY, int maxY);
/* type 0: the software cursor, the cell ANDed with screenMask and XORed
 * with cursorMask. */
void SetTextCursor(WORD type, WORD screenMask, WORD cursorMask);

/* ---- Critical errors --------------------------------------------------- */

/* Records a description of a DOS critical error: deviceError bit 15 clear
 * for a disk (drive number in the low byte), else deviceHeader holds the
 * device name at offset 10; the low byte of errorWord is the error code. */
void CriticalErrorHandler(WORD deviceError, WORD errorWord, const void* deviceHeader);
void InstallCriticalErrorHandler(void);
/* The last critical error: its description ("" before the first) and its
 * code (DOS error code + 100h; 0 before the first). */
const char* GetCriticalErrorText(void);
WORD GetCriticalErrorCode(void);

/* ---- Run-time services ------------------------------------------------ */

void* emalloc(size_t size);
void myfree(void* block);
char* estrdup(const char* text);

void CalibratedDelay(unsigned units);
void SpeakerTone(unsigned frequency, unsigned duration, unsigned pause);
void MessageBeep(void);
void AlarmBeep(void);
void PlayNote(int note, int octave, unsigned duration);

/* Code page 437, the character set of the screen, the keys and the edit
 * controls' texts, for programs that read and write text files in UTF-8:
 * the UTF-8 form of the glyph a byte shows (the control range as its
 * pictures, 0 as a space) written to out, which has room for 4 bytes; its
 * length, 1 to 3. And the byte from 20h up that shows a Unicode character,
 * -1 when the code page has none. */
int CodePage437ToUtf8(BYTE ch, char* out);
int UnicodeToCodePage437(DWORD code);

#define CF_TEXT 1
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard(void);
BOOL EmptyClipboard(void);
char* SetClipboardData(UINT format, const char* text);
char* GetClipboardData(UINT format);
UINT EnumClipboardFormats(UINT format);
int GetClipboardFormatName(UINT format, char* buffer, int maxLength);
HWND GetClipboardOwner(void);
HWND GetClipboardViewer(void);
HWND SetClipboardViewer(HWND hwnd);

typedef struct ListNode {
    struct ListNode* next;
    void* data;
} ListNode;

ListNode* ListNewNode(void* data);
void ListAppend(ListNode** head, ListNode* node);
void ListInsertBefore(ListNode** head, ListNode* node, ListNode* before);
ListNode* ListNth(ListNode* head, int n);
int ListCount(ListNode* head);
ListNode* ListFindData(ListNode* head, void* data);
void ListRemove(ListNode** head, ListNode* node);
BOOL ListFreeAll(ListNode** head, BOOL freeData);

/* ---- Menus ------------------------------------------------------------ */

/* A menu is a window (an HMENU is its HWND): a menu bar, a drop-down or
 * cascaded pop-up, or a system menu. The low six MF_ bits are actions and
 * modifiers of ChangeMenu; the bits from MF_POPUP up are kept in the item. */
#define MF_APPEND 0x0001
#define MF_CHANGE 0x0002
#define MF_INSERT 0x0004
#define MF_DELETE 0x0008
#define MF_BYPOSITION 0x0010
#define MF_BYCOMMAND 0x0020
#define MF_POPUP 0x0040
#define MF_STRING 0x0080
#define MF_CHECKED 0x0100
/* As an action without MF_APPEND, MF_CHANGE or MF_INSERT: remove the item. */
#define MF_REMOVE 0x0100
#define MF_UNCHECKED 0x0200
#define MF_GRAYED 0x0400
#define MF_ENABLED 0x0800
#define MF_SEPARATOR 0x1000
/* Toggles WS_SHADOW of the menu window itself. */
#define MF_SHADOW 0x4000
/* A menu-bar item at the right end of the bar; choosing it posts
 * WM_KEYCOMMAND instead of WM_COMMAND. */
#define MF_HELP 0x8000

HMENU CreateMenu(void);
HMENU CreatePopupMenu(void);
/* A window that is not a menu stands for its menu bar. 1. */
BOOL DestroyMenu(HMENU hMenu);
/* 1 on success, 0 on failure, -2 when a position names no item. The item
 * keeps its own copy of the text, whose first '&' becomes the mnemonic mark
 * '~'; the caller's string is left as it is. */
int ChangeMenu(HMENU hMenu, UINT item, const char* text, UINT newId, UINT flags);
/* The wrappers return the low byte of ChangeMenu's result (0xFE for -2). */
BYTE AppendMenu(HMENU hMenu, UINT flags, UINT newId, const char* text);
BYTE InsertMenu(HMENU hMenu, UINT position, UINT flags, UINT newId, const char* text);
BYTE ModifyMenu(HMENU hMenu, UINT item, UINT flags, UINT newId, const char* text);
BYTE DeleteMenu(HMENU hMenu, UINT item, UINT flags);
BYTE RemoveMenu(HMENU hMenu, UINT item, UINT flags);
BYTE CheckMenuItem(HMENU hMenu, UINT item, UINT flags);
BYTE EnableMenuItem(HMENU hMenu, UINT item, UINT flags);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU hMenu);
HMENU GetSubMenu(HMENU hMenu, int position);
int GetMenuItemCount(HMENU hMenu);
UINT GetMenuItemID(HMENU hMenu, int position);
/* The position of the first item with that command id, -1 if none. */
int GetMenuItemIndex(HMENU hMenu, UINT id);
UINT GetMenuState(HMENU hMenu, UINT item, UINT flags);
int GetMenuString(HMENU hMenu, UINT item, char* buffer, int size, UINT flags);
/* Draws the window's menu bar, or the menu itself, unless it is hidden. 1. */
BOOL DrawMenuBar(HWND hwnd);
/* Places a window's menu bar over its menu row, and every pop-up below it;
 * hwnd 0 places only the pop-ups. */
void LayoutMenuPopups(HWND hwnd, HMENU hMenu);
/* Runs a pop-up modally at (column, row) for owner; width <= 0 keeps the
 * width. 0 after Esc, else the low byte of the last message's wParam. */
int TrackPopupMenu(HMENU hMenu, UINT flags, int col, int row, int width, HWND owner,
                   const void* reserved);
LRESULT MenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* The window itself or its nearest ancestor with a menu bar; 0 when a menu
 * window comes first or there is none. */
HWND FindMenuOwner(HWND hwnd);
/* The id of the first enabled bar item whose mnemonic is the letter of the
 * Alt key, -1 if none (also for keys below 128 and disabled menus); the
 * letter, or 0, is stored in *letter when it is not null. */
int FindMenuBarMnemonic(HMENU hMenu, WORD key, WORD* letter);
/* The colour of new menus while the system colours are off (0x07 at
 * start); the setter returns the previous one. */
BYTE SetMenuDefaultAttr(BYTE attr);
BYTE GetMenuDefaultAttr(void);

/* The system menu of a WS_SYSMENU window: Restore, Move, Size, Minimize,
 * Maximize, a separator and Close, sending WM_SYSCOMMAND. */
HMENU CreateSystemMenu(HWND hwnd);
/* Move (only for a movable dialog) and Close; an existing one is kept. */
HMENU CreateDialogSystemMenu(HWND hDlg);

/* ---- Resources -------------------------------------------------------- */

/* A resource file handle: 0 is the running program's own executable;
 * otherwise a value from OpenResourceFile, the DOS file handle in the low
 * byte and bit 15 set for an executable. */
#define RT_MENU 3
#define RT_DIALOG 4
#define RT_STRINGDIR 5
#define RT_ICON 6
#define RT_ACCELERATOR 8

/* A resource name below 0x10000 is a number (signed 16-bit). */
#define MAKEINTRESOURCE(n) ((const char*)(uintptr_t)(WORD)(n))
#define IS_INTRESOURCE(p) (((uintptr_t)(p)) < 0x10000)

/* Size of the path buffers of the resource loader; longer paths fail. The
 * result buffer of SearchFileOnPath must hold this many bytes. */
#define RESOURCE_PATH_SIZE 256

WORD OpenResourceFile(const char* lpszName);
void CloseResourceFile(WORD hRes);
void* LoadResourceData(WORD hRes, WORD type, const char* lpszName);
int LookupResourceName(const char* lpszName);
char* SearchFileOnPath(const char* lpszVariable, const char* lpszFile, char* lpszResult);
int LoadString(WORD hRes, WORD id, char* buffer, int n);
WORD LoadIcon(WORD hRes, const char* lpszName);
BOOL DrawIcon(int col, int row, WORD hIcon);
/* A menu bar built from an RT_MENU template; 0 when the resource is
 * missing, truncated or malformed (nothing is left behind then). */
HMENU LoadMenu(WORD hRes, const char* lpszName);
/* The same menu turned into a free pop-up; 0 on failure. */
HMENU LoadPopupMenu(WORD hRes, const char* lpszName);
/* A new accelerator table holding the pairs of an RT_ACCELERATOR resource;
 * 0 when the resource is missing, truncated or malformed or no slot is
 * free. The table is not selected. */
HACCEL LoadAccelerators(WORD hRes, const char* lpszName);

/* ---- Buttons ----------------------------------------------------------- */

/* Button styles (the class-specific high bits of the window style). */
#define BS_DEFPUSHBUTTON 0x10000000UL
#define BS_PUSHED 0x20000000UL
#define BS_KEYCOMMAND 0x40000000UL

/* Dialog codes: the reply to WM_GETDLGCODE. */
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

/* Called by CreateWindow for the button classes; cells, inclusive. A check
 * box or radio button is one row as wide as its text plus 4. */
HWND CreatePushButton(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                      WORD attr, DWORD style, WORD id);
HWND CreateCheckBox(HWND hwndParent, int top, int left, const char* text, WORD attr, DWORD style,
                    WORD id);
HWND CreateRadioButton(HWND hwndParent, int top, int left, const char* text, WORD attr, DWORD style,
                       WORD id);
LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* The low byte of the check state; 0 for an invalid handle. */
BOOL IsButtonChecked(HWND hwnd);
/* These return 1, or -1 for an invalid handle. */
LRESULT SetButtonCheck(HWND hwnd, WORD value, BOOL redraw);
LRESULT ToggleButtonCheck(HWND hwnd, BOOL redraw);
/* 0 for an invalid handle. */
LRESULT SetPushButtonState(HWND hwnd, BOOL pushed);
/* -1 for an invalid handle, 0 when draw is 0 or the button is not visible,
 * else 1. */
LRESULT RedrawButton(HWND hwnd, BOOL draw);
LRESULT PaintPushButton(HWND hwnd, BOOL draw);
LRESULT PaintCheckButton(HWND hwnd, BOOL draw);
LRESULT PaintCheckMark(HWND hwnd);

/* ---- Static controls --------------------------------------------------- */

/* The static kinds (high style bits). */
#define SS_TEXT 0x10000000UL
#define SS_FRAME 0x20000000UL
#define SS_BOX 0x40000000UL
#define SS_ICON 0x80000000UL

HWND CreateStatic(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                  WORD attr, DWORD style, WORD id);
LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* -1 for an invalid handle, 0 when not visible, else 1. */
LRESULT PaintStatic(HWND hwnd);

/* ---- Scroll bars ------------------------------------------------------- */

/* Bar selectors. A window that is itself a scroll bar is always selected. */
#define SB_VERT 1
#define SB_HORZ 2
#define SB_CTL 8

/* Scroll codes: the wParam of WM_HSCROLL and WM_VSCROLL. */
#define SB_ENDSCROLL 2
#define SB_LINEDOWN 3
#define SB_LINEUP 4
#define SB_PAGEDOWN 5
#define SB_PAGEUP 6
#define SB_THUMBPOSITION 7
#define SB_THUMBTRACK 8

/* The direction flags of a scroll bar's instance data. */
#define SBF_VERT 0x01
#define SBF_HORZ 0x02

/* Screen cells, inclusive; 0 without a valid parent. styleLow's WS_HSCROLL
 * makes a horizontal bar; anything else a vertical one. */
HWND CreateScrollBar(HWND hwndParent, int top, int left, int bottom, int right, WORD attr,
                     WORD styleHigh, WORD styleLow, WORD id);
/* 0 for an invalid handle, else 1. */
BOOL GetScrollBars(HWND hwnd, HWND* lphHorz, HWND* lphVert);
/* The position and range calls return -1 when there is no such bar. */
int GetScrollPos(HWND hwnd, int bar);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollRange(HWND hwnd, int bar, int* lpMin, int* lpMax);
int SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
/* Hides (show 0) or shows and draws a bar; -1 for an invalid handle. */
int ShowScrollBar(HWND hwnd, int bar, BOOL show);
/* The thumb cell counted from the first arrow; -1 for an invalid handle. */
int DrawThumb(HWND hwnd);
/* The position under a screen cell while dragging; -1 on an arrow or off
 * the track. */
int ThumbPosFromPoint(HWND hwnd, int row, int column);
LRESULT ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* ---- Edit controls ----------------------------------------------------- */

/* Edit styles. A control more than one client row high is multi-line
 * whatever its style; the dialog manager reads ES_MULTILINE from the style. */
#define ES_READONLY 0x00000080UL
#define ES_MULTILINE 0x10000000UL
#define ES_AUTOVSCROLL 0x20000000UL
#define ES_AUTOHSCROLL 0x40000000UL
#define ES_PASSWORD 0x80000000UL

/* The editFlags answered by EM_GETFLAGS and set by EM_SETFLAGS. */
#define EF_INSERT 0x01
#define EF_MODIFIED 0x02
#define EF_SELECTION 0x04
#define EF_WRAPPING 0x08
#define EF_FOCUS 0x10
#define EF_CARETSHOWN 0x20

/* The edit messages in brief. Positions are character offsets, lines count
 * from 1, a line past the text gives -1 from EM_LINEINDEX and 0 from
 * EM_LINELENGTH and EM_GETLINE; wParam 0xFFFF names the caret's line.
 * EM_SETSEL takes the start in the low word and the end (not included) in
 * the high word, -1 or an end before the start selecting everything;
 * EM_GETSEL answers the same way, start and end equal at the caret when
 * nothing is selected. EM_GETLINE reads the buffer's size in bytes from its
 * first word and stores at most size - 1 characters and a NUL. EM_SETHANDLE
 * takes an emalloc block (size in wParam) as the control's own. Pasted and
 * replacing text leaves the caret after it; CR LF and CR arrive as LF, and
 * a single-line edit keeps the first line. EM_SETREADONLY sets or clears
 * ES_READONLY: the text can then be moved in, selected and copied, not
 * changed by the user. */

/* The notification of Enter in a single-line edit, and of Escape. */
#define EN_ENTER 1
#define EN_ESCAPE 2

/* Screen cells, inclusive; 0 when the control or its text store cannot be
 * made (nothing is left behind then). The text becomes the title, not the
 * edit text. */
HWND CreateEditWindow(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                      WORD attr, DWORD style, WORD id);
/* 0 for a window that is no edit control. */
LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* ---- List boxes -------------------------------------------------------- */

#define LBS_MULTICOLUMN 0x00000080UL
#define LBS_MULTIPLESEL 0x10000000UL
#define LBS_NOREDRAW 0x20000000UL
#define LBS_NOTIFY 0x40000000UL
#define LBS_SORT 0x80000000UL

/* A bad index or an operation the style does not allow. */
#define LB_ERR (-2)

/* The attribute mask of LB_DIR. */
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_DRIVES 0x4000
#define DDL_EXCLUSIVE 0x8000

/* Screen cells, inclusive; 0 on failure. */
HWND CreateListBox(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                   WORD attr, DWORD style, WORD id);
/* -1 for an invalid handle. */
LRESULT ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* -1 for an invalid handle, 0 when draw is 0 or not visible, else 1. */
LRESULT PaintListBox(HWND hwnd, BOOL draw);
/* Bit i set when drive letter A + i is present. */
DWORD GetDriveMask(void);

/* ---- Combo boxes ------------------------------------------------------- */

/* Without CBS_DROPDOWN a combo box is simple: its list is always shown
 * below the display. CBS_DROPDOWNLIST (both bits) shows a text static
 * instead of an edit control; CBS_AUTOHSCROLL is passed on to the display
 * edit control (as ES_AUTOHSCROLL) and CBS_SORT to the list (LBS_SORT). */
#define CBS_DROPDOWN 0x20000000UL
#define CBS_DROPDOWNLIST 0x30000000UL
#define CBS_AUTOHSCROLL 0x40000000UL
#define CBS_SORT 0x80000000UL

/* Screen cells, inclusive: the display row at top, the list below it down
 * to bottom; 0 when any of its parts cannot be created. */
HWND CreateComboBox(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                    WORD attr, DWORD style, WORD id);
/* -1 for an invalid handle. */
LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* The procedures of the parts: the display edit control or text static and
 * the list of a drop-down combo box. */
LRESULT ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboStaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* ---- Dialog boxes ------------------------------------------------------ */

#define IDOK 1
#define IDCANCEL 2
#define IDNO 3
#define IDYES 4

/* Screen cells, inclusive; attr 255 is the system dialog colour. */
HWND CreateDialogWindow(HWND hwndParent, int top, int left, int bottom, int right,
                        const char* title, WORD attr, DWORD style, WNDPROC dlgProc, WORD id);
/* From a DIALOG resource: the dialog box with its controls, hidden; 0 when
 * the resource is missing or malformed or the box cannot be created. */
HWND CreateDialog(WORD hRes, const char* lpszName, HWND hwndParent, WNDPROC dlgProc);
/* Runs the dialog box modally, destroys it and returns its result; 0 for an
 * invalid handle; -1 when the screen under it cannot be saved, with every
 * window (the dialog box too) left as it was. */
int DialogBox(HWND hDlg);
int DialogBoxParam(HWND hDlg, LPARAM lParam);
BOOL EndDialog(HWND hDlg, int result);
LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND hDlg, MSG* lpMsg);
/* The window a dialog box was created for (the desktop when none was
 * given); 0 for any other window. */
HWND GetDialogOwner(HWND hwnd);

/* Controls by id; each returns 0 when the dialog or the control is missing. */
HWND GetDlgItem(HWND hDlg, int id);
LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT message, WPARAM wParam, LPARAM lParam);
int GetDlgItemText(HWND hDlg, int id, char* buffer, int size);
BOOL SetDlgItemText(HWND hDlg, int id, const char* text);
BOOL SetDlgItemInt(HWND hDlg, int id, int value);
BOOL GetDlgItemInt(HWND hDlg, int id, int* lpValue);
BOOL CheckDlgButton(HWND hDlg, int id, WORD check);
UINT IsDlgButtonChecked(HWND hDlg, int id);
BOOL CheckRadioButton(HWND hDlg, int idFirst, int idLast, int idCheck);
BOOL AddDlgItemStyle(HWND hDlg, int id, DWORD bits);

/* File selection. DlgDirList changes into the directory part of lpPathSpec
 * (up to its last "/"; a name without wildcards that is a directory is
 * entered; null or "" lists every file), refills list box nIDListBox with LB_DIR and
 * wFiletype (0: none), shows "C:/current/directory" in static nIDStaticPath
 * (0: none) and leaves the pattern alone in lpPathSpec where it fits; 0 when
 * the directory or the list cannot be had. DlgDirSelectEx copies the current
 * entry of the list box into lpString (nCount bytes): a file as its name, a
 * directory as "name/", a drive as "C:"; 1 for a directory or a drive, 0 for
 * a file, no current entry or an entry that does not fit (lpString empty). */
int DlgDirList(HWND hDlg, char* lpPathSpec, int nIDListBox, int nIDStaticPath, UINT wFiletype);
BOOL DlgDirSelectEx(HWND hDlg, char* lpString, int nCount, int nIDListBox);

/* Keyboard navigation. */
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL previous);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL previous);
HWND GetFirstGroupItem(HWND hDlg, HWND hCtl);
HWND GetLastGroupItem(HWND hDlg, HWND hCtl);
HWND GetFirstDlgFocus(HWND hDlg);
HWND FindDefPushButton(HWND hDlg, int* lpId);
HWND FindMnemonicControl(HWND hDlg, WORD key);
BYTE GetMnemonicChar(HWND hwnd);
/* direction 0 forward, 1 backward; key 9 or 143 tabs, an arrow moves in
 * the group. */
BOOL MoveDlgFocus(HWND hDlg, int direction, WORD key);
void EnableTopLevelWindows(HWND hDlg, BOOL enable);

/* ---- Message box ------------------------------------------------------- */

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_YESNO 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_DEFBUTTON1 0x0100
#define MB_DEFBUTTON2 0x0200
#define MB_DEFBUTTON3 0x0300

/* The id of the chosen button; IDCANCEL also for Esc and WM_QUIT; 0 when the
 * box cannot be built or run, or for an undefined icon or button set. */
int MessageBox(HWND hwndParent, const char* text, const char* caption, UINT flags);
LRESULT MessageBoxDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
/* The colour of message boxes (0x47 at start; system colour 18 while the
 * system colours are in use). */
BYTE SetMessageBoxAttr(BYTE attr);

/* ---- Atoms and properties -------------------------------------------- */

typedef WORD ATOM;

BOOL InitAtomTable(int size);
int HashAtomName(const char* name);
ATOM AddAtom(const char* name);
ATOM FindAtom(const char* name);
ATOM DeleteAtom(ATOM atom);
const char* GetAtomNamePtr(ATOM atom);
int GetAtomName(ATOM atom, char* buffer, int size);

/* The low byte of the result decides whether the enumeration goes on. */
typedef int (*PROPENUMPROC)(HWND hwnd, WORD zero, const char* name, WORD value);

WORD SetProp(HWND hwnd, const char* name, WORD value);
WORD GetProp(HWND hwnd, const char* name);
BOOL RemoveProp(HWND hwnd, const char* name);
int EnumProps(HWND hwnd, PROPENUMPROC callback);

/* ---- Multiple-document interface ------------------------------------- */

/* The creation parameter of an "MDICLIENT" window (lParam of its
 * WM_CREATE): the Window menu whose end lists the children (0 = none) and
 * the command id base; child k (k = 1, 2, ...) gets id base + k. */
typedef struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    WORD idFirstChild;
} CLIENTCREATESTRUCT;

/* lParam of WM_MDICREATE. x, y, cx and cy are client coordinates of the
 * MDI client; CW_USEDEFAULT is allowed in each. */
typedef struct MDICREATESTRUCT {
    const char* szClass;
    const char* szTitle;
    WORD hOwner;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    DWORD style;
    LPARAM lParam;
} MDICREATESTRUCT;

/* Registers "MDICLIENT" and makes the MDI accelerator table (Ctrl+F4)
 * current; non-zero on success. */
BOOL InitMDI(void);
LRESULT MDIClientWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* The default procedures of an MDI frame (with its client) and of its
 * document windows. */
LRESULT DefFrameProc(HWND hwndFrame, HWND hwndClient, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* Ctrl+F4 becomes SC_CLOSE for the active child and Alt+Space goes to the
 * frame; 1 when the message was translated and dispatched, else 0 (the
 * caller dispatches the possibly rewritten message). */
BOOL TranslateMDISysAccel(HWND hwndClient, MSG* lpMsg);
/* GetMessage for an MDI application's loop. */
BOOL GetMDIMessage(HWND hwndClient, MSG* lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax);

#ifdef __cplusplus
}
#endif

#endif /* TAVIX_H */
