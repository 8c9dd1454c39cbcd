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

#define LOWORD(l) ((WORD)((uintptr_t)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((uintptr_t)(l) >> 16) & 0xFFFF))
#define MAKELONG(lo, hi) ((LPARAM)(int32_t)(((uint32_t)(WORD)(lo)) | (((uint32_t)(WORD)(hi)) << 16)))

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

#define WM_CREATE 1
#define WM_ACTIVATE 2
#define WM_SETFOCUS 3
#define WM_KILLFOCUS 4
#define WM_PAINT 5
#define WM_QUIT 6
#define WM_SHOW 9
#define WM_GETTEXT 10
#define WM_SETTEXT 11
#define WM_GETTEXTLENGTH 12
#define WM_ERASEBKGND 13
#define WM_CLOSE 14
#define WM_SIZE 15
#define WM_MOVE 16
#define WM_DRAWFRAME 17
#define WM_GETID 18
#define WM_SETID 19
#define WM_NCPAINT 20
#define WM_DRAWSHADOW 21
#define WM_GETMINMAXINFO 22
#define WM_NCACTIVATE 23
#define WM_MENUCHAR 24
#define WM_WININICHANGE 26
#define WM_COMPACTING 27
#define WM_SYSCOLORCHANGE 28
#define WM_ENABLE 29
#define WM_SHOWWINDOW 30
#define WM_SETCURSOR 32
#define WM_SETREDRAW 33
#define WM_MOUSEACTIVATE 34
#define WM_KEYCOMMAND 80
#define WM_USER 0x400

/* ---- Window styles (style field) ------------------------------------- */

#define WS_BORDER 0x00000001UL
#define WS_DISABLED 0x00000002UL
#define WS_HIDDEN 0x00000004UL
#define WS_MAXIMIZE 0x00000008UL
#define WS_SHADOW_RIGHT 0x00000010UL
#define WS_SHADOW_BOTTOM 0x00000020UL
#define WS_SHADOW_LEFT 0x00000040UL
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

/* ---- Messages (the sending side; the queue comes with dispatch) ------- */

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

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
HWND CreateWindowCore(const char* lpClassName, const char* lpWindowName, DWORD dwStyle, int x, int y,
                      int nWidth, int nHeight, WORD attr, WORD id, HWND hwndParent, HMENU hMenu,
                      WORD hInstance, void* lpParam);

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
BOOL UpdateClientRect(HWND hwnd);
BOOL RaiseWindow(HWND hwnd);
BOOL PaintWindowTree(HWND hwnd);
BOOL IsCellVisible(HWND hwnd, int row, int col);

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
 * high byte. CellAddress points into the current drawing target. */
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

/* ---- Run-time services ------------------------------------------------ */

void* emalloc(size_t size);
void myfree(void* block);
char* estrdup(const char* text);

void CalibratedDelay(unsigned units);
void SpeakerTone(unsigned frequency, unsigned duration, unsigned pause);
void MessageBeep(void);
void AlarmBeep(void);
void PlayNote(int note, int octave, unsigned duration);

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

#ifdef __cplusplus
}
#endif

#endif /* TAVIX_H */
