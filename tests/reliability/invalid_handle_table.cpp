// The rows of the invalid-handle table (see invalid_handle_table.h), in the
// order of include/tavix.h. `h` is the bad handle; every other argument is
// valid, taken from the world, so that the handle alone decides the result.
#include "reliability/invalid_handle_table.h"

#include <type_traits>

namespace tavix::testing {
namespace {

// Brings whatever a row's call returns to one long long, so that handles, counts, BOOLs and
// pointers can all be held against HandleRow::expected. Signed results keep their sign, so an int
// of -1 stays -1. An unsigned 16-bit 0xFFFF would arrive as 65535 and not match a row that expects
// -1.
template <typename T>
long long Value(T result) {
    // This has to be `if constexpr`: static_cast from a pointer to long long does not compile, so
    // the other branch must be discarded for pointer types, not merely skipped at run time.
    if constexpr (std::is_pointer_v<T>) {
        // An address differs from run to run, so a pointer is reduced to whether there is one. An
        // expected 0 in a pointer row therefore means null.
        return result != nullptr ? 1 : 0;
    } else {
        // Handles, BOOLs, counts and packed longs keep their exact value, which is how a row can
        // expect something like 0x00060006.
        return static_cast<long long>(result);
    }
}

// An empty rectangle out of a rectangle call reads 0, anything else 1.
long long RectValue(const RECT& r) {
    // RECTROW hands in a rectangle that began as (0, 0, 5, 5). If the call leaves it alone this
    // gives 1 and the expected 0 is missed, so the function under test has to write an empty
    // rectangle itself.
    return IsRectEmpty(&r) ? 0 : 1;
}

// A valid procedure for the SetWindowProc row, so that the window handle is the one bad argument
// there. It ignores its message and answers 0.
LRESULT NoProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
// Callback of the EnumChildWindows row. `count` carries the address of the row's int, and the 1
// returned asks for the enumeration to go on, so every window visited would be counted and not
// just the first.
BOOL CountWindow(HWND, LPARAM count) {
    // Undoes the reinterpret_cast<LPARAM>(&count) made in the row. The int is a local of that
    // row's lambda, so the address is good only while the enumeration is running.
    ++*reinterpret_cast<int*>(count);
    return 1;
}
// Callback of the EnumProps row. It keeps no count: it answers a constant 1, which differs from
// the 0 the row expects for a window that cannot be enumerated.
int CountProp(HWND, WORD, const char*, WORD) {
    return 1;
}

// Kinds for a parameter where any live window will do (a menu is a window
// too, so no live handle is of the wrong kind).
constexpr unsigned kAnyWindow = kZero | kBroadcast | kNeverGiven | kDestroyed;
// Kinds for a parameter where 0 means "none" and is no failure.
constexpr unsigned kNonZero = kEveryKind & ~kZero;
// For a parameter that takes any window and where 0 has a meaning of its own, such as the screen
// or no owner. In bits, kAnyWindow is 1 | 2 | 4 | 8 = 15 and taking kZero away leaves 14:
// broadcast, never given and destroyed.
constexpr unsigned kAnyWindowNonZero = kAnyWindow & ~kZero;

// Short for the live objects in a row's other arguments. It expands inside the row's lambda, so
// the world is looked up when the row is run and not when the table is built; a handle read at
// table-building time would still be 0. It is a call and not a captured reference because a lambda
// with captures does not convert to the plain function pointer in HandleRow::call.
#define W TheWorld()
// One row for a function with a result. #fn gives the name as text without expanding it, so it
// stays as written here even if the name is itself a macro. The call is variadic because commas
// inside braces, as in `MSG m = {0, WM_CHAR, ...}`, split macro arguments, and __VA_ARGS__ joins
// them again. The lambda's parameter must stay named `h`, since the rows use that name. `why` is
// null, as the row has a call.
#define ROW(fn, type, kinds, expected, ...)                                 \
    {                                                                       \
#fn, HandleType::type, kinds, expected,                             \
            [](WORD h) -> long long { return Value(__VA_ARGS__); }, nullptr \
    }
// For functions that return nothing. Expected value and result are both a fixed 0, so the number
// says no more than that the call came back. The arguments are pasted in as a statement, not
// passed through Value, which could not take a void.
#define VROW(fn, type, kinds, ...)                                                     \
    {                                                                                  \
#fn, HandleType::type, kinds, 0, [](WORD h) -> long long {                           \
         __VA_ARGS__;                                                                     \
         return 0;                                                                        \
     },                                                                                   \
     nullptr \
    }
// For functions that answer through a RECT. The row's call must write to the local named `r`,
// which is declared here. It starts non-empty so that an untouched rectangle reads 1 and not the
// expected 0.
#define RECTROW(fn, type, kinds, ...)                                                  \
    {                                                                                  \
#fn, HandleType::type, kinds, 0, [](WORD h) -> long long {                           \
         RECT r = {0, 0, 5, 5};                                                           \
         __VA_ARGS__;                                                                     \
         return RectValue(r);                                                             \
     },                                                                                   \
     nullptr \
    }
// Keeps a function in the table by name, with the reason it is not called. kinds is 0 and the call
// pointer is null, so code that walks the rows must not call through such an entry. kWindow merely
// fills the field: with no kinds there is no bad value to choose by type.
#define NOROW(fn, why) \
    { #fn, HandleType::kWindow, 0, 0, nullptr, why }

// A function with several handle parameters has one row for each that is tried, so `function` is
// not a unique key: SetParent is here once with a bad child and once with a bad parent. Building
// the vector runs none of the calls, it only stores pointers to them. When adding a row, choose
// the kinds per parameter: a value that is legal there, such as 0 for "none", must be masked out,
// or the row would expect a failure from a good call.
const std::vector<HandleRow> rows = {
    // Start-up and the message calls.
    ROW(DesktopWndProc, kWindow, kAnyWindow, 1, DesktopWndProc(h, WM_GETTEXTLENGTH, 0, 0)),
    ROW(SendMessage, kWindow, kAnyWindow & ~kBroadcast, 0, SendMessage(h, WM_GETTEXTLENGTH, 0, 0)),
    // A message posted to one window is queued unchecked and dropped when
    // dispatched: posting says 1, and dispatching it changes nothing.
    ROW(PostMessage, kWindow, kNeverGiven | kDestroyed, 1,
        [](WORD bad) {
            // A call that needs several statements is a second lambda, run on the spot with (h).
            // It takes the handle as a parameter because, having no captures, it cannot use the
            // outer `h`. The result of the post is stored first, as that is what the row compares.
            const BOOL posted = PostMessage(bad, WM_USER, 0, 0);
            MSG m = {};
            // Takes the message off the queue again so that it does not linger for later calls.
            // Window 0 with the range 0, 0 accepts any message, so this relies on the queue being
            // empty before the post; otherwise an older message would be taken instead.
            // PeekMessage is used because it returns on an empty queue, where GetMessage would
            // wait.
            if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
            return posted;
        }(h)),
    ROW(PostQueueMessage, kWindow, kNeverGiven | kDestroyed, 1,
        [](WORD bad) {
            // Same pattern as the PostMessage row: post, keep the answer, then drain the queue.
            const BOOL posted = PostQueueMessage(bad, WM_USER, 0, 0, 0);
            MSG m = {};
            // Without this the WM_USER would stay queued for the bad handle, and the PeekMessage
            // row, which filters on such a handle and expects 0, could find it.
            if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
            return posted;
        }(h)),
    NOROW(GetMessage, "the window is a filter: with none of its messages queued it waits"),
    ROW(PeekMessage, kWindow, kNeverGiven | kDestroyed, 0,
        [](WORD bad) {
            // Here the bad handle is the filter and not the receiver. 0 is left out of the kinds
            // because as a filter it means any window and is a proper argument.
            MSG m = {};
            return PeekMessage(&m, bad, 0, 0, PM_REMOVE);
        }(h)),
    ROW(DefWindowProc, kWindow, kAnyWindow, 1, DefWindowProc(h, WM_GETTEXTLENGTH, 0, 0)),
    ROW(TrackMoveSize, kWindow, kAnyWindow, 0, TrackMoveSize(h, 16, 3, 3)),
    ROW(OpenSystemMenu, kWindow, kAnyWindow, 0, OpenSystemMenu(h)),
    ROW(TrackSystemMenu, kWindow, kAnyWindow, 0, TrackSystemMenu(h)),
    // Accelerators.
    ROW(DestroyAcceleratorTable, kAccelerator, kEveryKind, 0, DestroyAcceleratorTable(h)),
    ROW(SelectAcceleratorTable, kAccelerator, kNonZero, 0, SelectAcceleratorTable(h)),
    VROW(SetAcceleratorTarget, kWindow, kAnyWindowNonZero, SetAcceleratorTarget(h)),
    ROW(TranslateAccelerator, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // The key matches the table passed below, so a result of 0 is down to the window and
            // not to a key without an accelerator.
            MSG m = {0, WM_CHAR, 0xBB, 0, 0, 0};  // F1, a key of the table
            return TranslateAccelerator(bad, TheWorld().accel, &m);
        }(h)),
    ROW(TranslateAccelerator, kAccelerator, kNonZero, 0,
        [](WORD bad) {
            // The same key as in the row above, now with a good window and a bad table. Handles of
            // another live kind are tried too, since a table parameter, unlike a window one, can
            // be given something that is not a table.
            MSG m = {0, WM_CHAR, 0xBB, 0, 0, 0};
            return TranslateAccelerator(TheWorld().frame, bad, &m);
        }(h)),
    // Classes.
    ROW(GetClassName, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // The text gives the buffer a known content, but the row compares only the returned
            // length, 0 for no name copied. `sizeof name` is the full 40 bytes, as `name` is still
            // an array here.
            char name[40] = "unchanged";
            return GetClassName(bad, name, sizeof name);
        }(h)),
    ROW(GetClassNamePtr, kWindow, kAnyWindow, 0, GetClassNamePtr(h)),
    ROW(GetClassStyle, kWindow, kAnyWindow, 0, GetClassStyle(h)),
    ROW(GetClassIndex, kWindow, kAnyWindow, 0, GetClassIndex(h)),
    ROW(CallBaseClassProc, kWindow, kAnyWindow, 0, CallBaseClassProc(h, WM_GETTEXTLENGTH, 0, 0)),
    // Creation.
    ROW(CreateWindow, kWindow, kNonZero & ~kWrongKind, 0,
        CreateWindow("NORMAL", "x", WS_CHILD, 1, 1, 3, 3, h, 0, 0, nullptr)),
    ROW(CreateWindow, kMenu, kNonZero, 0,
        CreateWindow("NORMAL", "x", 0, 1, 1, 3, 3, 0, h, 0, nullptr)),
    ROW(CreateWindowCore, kWindow, kNonZero & ~kWrongKind, 0,
        CreateWindowCore("NORMAL", "x", WS_CHILD, 1, 1, 3, 3, 0x1F, 0, h, 0, 0, nullptr)),
    ROW(CreateWindowCore, kMenu, kNonZero, 0,
        CreateWindowCore("NORMAL", "x", 0, 1, 1, 3, 3, 0x1F, 0, 0, h, 0, nullptr)),
    // Timers.
    ROW(SetTimer, kWindow, kAnyWindowNonZero, 0, SetTimer(h, 1, 5, nullptr)),
    ROW(KillTimer, kWindow, kAnyWindowNonZero, 0, KillTimer(h, 1)),
    ROW(KillWindowTimers, kWindow, kAnyWindowNonZero, 0, KillWindowTimers(h)),
    // Relations.
    ROW(IsWindow, kWindow, kAnyWindow, 0, IsWindow(h)),
    ROW(GetParent, kWindow, kAnyWindow, 0, GetParent(h)),
    ROW(IsChild, kWindow, kAnyWindow, 0, IsChild(h, W.child)),
    ROW(IsChild, kWindow, kAnyWindow, 0, IsChild(W.frame, h)),
    ROW(GetWindow, kWindow, kAnyWindow, 0, GetWindow(h, GW_CHILD)),
    ROW(GetNextWindow, kWindow, kAnyWindow, 0, GetNextWindow(h, 2)),
    ROW(GetLastChild, kWindow, kAnyWindow, 0, GetLastChild(h)),
    ROW(SetParent, kWindow, kAnyWindow, 0, SetParent(h, W.frame)),
    ROW(SetParent, kWindow, kAnyWindowNonZero, 0, SetParent(W.child, h)),
    ROW(IsWindowVisible, kWindow, kAnyWindow, 0, IsWindowVisible(h)),
    RECTROW(GetWindowRect, kWindow, kAnyWindow, GetWindowRect(h, &r)),
    RECTROW(GetClientRect, kWindow, kAnyWindow, GetClientRect(h, &r)),
    ROW(UpdateClientRect, kWindow, kAnyWindow, 0, UpdateClientRect(h)),
    ROW(RaiseWindow, kWindow, kAnyWindow, 0, RaiseWindow(h)),
    ROW(PaintWindowTree, kWindow, kAnyWindow, 1, PaintWindowTree(h)),
    ROW(IsCellVisible, kWindow, kAnyWindow, 0, IsCellVisible(h, 0, 0)),
    // Geometry.
    ROW(SetWindowRectDirect, kWindow, kAnyWindow, 0, SetWindowRectDirect(h, 9, 9, 1, 1)),
    ROW(MoveWindowTo, kWindow, kAnyWindow, 0, MoveWindowTo(h, 2, 2)),
    ROW(SizeWindow, kWindow, kAnyWindow, 0, SizeWindow(h, 4, 4)),
    ROW(SetWindowPos, kWindow, kAnyWindow, 0, SetWindowPos(h, 0, 1, 1, 4, 4, 0)),
    ROW(SetWindowPos, kWindow, kAnyWindowNonZero, 0,
        SetWindowPos(W.frame, h, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE)),
    ROW(SendWindowToBottom, kWindow, kAnyWindow, 1, SendWindowToBottom(h)),
    ROW(ShowWindow, kWindow, kAnyWindow, 0, ShowWindow(h, SW_HIDE)),
    ROW(IsZoomed, kWindow, kAnyWindow, 0, IsZoomed(h)),
    ROW(IsIconic, kWindow, kAnyWindow, 0, IsIconic(h)),
    ROW(ToggleMaximize, kWindow, kAnyWindow, 0, ToggleMaximize(h)),
    ROW(ToggleMinimize, kWindow, kAnyWindow, 0, ToggleMinimize(h)),
    // Focus, activation and capture.
    ROW(SetFocus, kWindow, kAnyWindowNonZero, 0, SetFocus(h)),
    ROW(SetFocusNoNotify, kWindow, kAnyWindowNonZero, 0, SetFocusNoNotify(h)),
    VROW(SetActiveWindowHandle, kWindow, kAnyWindowNonZero, SetActiveWindowHandle(h)),
    VROW(ActivateTopLevel, kWindow, kAnyWindow, ActivateTopLevel(h)),
    VROW(SetCapture, kWindow, kAnyWindowNonZero, SetCapture(h)),
    ROW(EnableWindow, kWindow, kAnyWindow, 0, EnableWindow(h, 0)),
    ROW(IsWindowEnabled, kWindow, kAnyWindow, 0, IsWindowEnabled(h)),
    ROW(DestroyWindow, kWindow, kAnyWindow, 0, DestroyWindow(h)),
    ROW(IsNoTabControl, kWindow, kAnyWindow, 0, IsNoTabControl(h)),
    // Extra bytes and attributes.
    ROW(AllocWindowExtraBytes, kWindow, kAnyWindow, 0, AllocWindowExtraBytes(h, 8)),
    ROW(GetWindowExtraPtr, kWindow, kAnyWindow, 0, GetWindowExtraPtr(h)),
    ROW(GetWindowByte, kWindow, kAnyWindow, 0, GetWindowByte(h, 0)),
    ROW(SetWindowByte, kWindow, kAnyWindow, 0, SetWindowByte(h, 0, 7)),
    ROW(GetWindowWord, kWindow, kAnyWindow, 0, GetWindowWord(h, GWW_ID)),
    ROW(SetWindowWord, kWindow, kAnyWindow, 0, SetWindowWord(h, GWW_ID, 7)),
    ROW(GetWindowLong, kWindow, kAnyWindow, 0, GetWindowLong(h, GWL_STYLE)),
    ROW(SetWindowLong, kWindow, kAnyWindow, 0, SetWindowLong(h, GWL_STYLE, 0)),
    ROW(GetWindowExtraLong, kWindow, kAnyWindow, 0, GetWindowExtraLong(h, 0)),
    ROW(SetWindowExtraLong, kWindow, kAnyWindow, 0, SetWindowExtraLong(h, 0, 7)),
    ROW(GetWindowLongPtr, kWindow, kAnyWindow, 0, GetWindowLongPtr(h, 0)),
    ROW(SetWindowLongPtr, kWindow, kAnyWindow, 0, SetWindowLongPtr(h, 0, &TheWorld())),
    ROW(GetWindowStyle, kWindow, kAnyWindow, 0, GetWindowStyle(h)),
    ROW(GetWindowState, kWindow, kAnyWindow, 0, GetWindowState(h)),
    ROW(SetWindowState, kWindow, kAnyWindow, 0, SetWindowState(h, 0)),
    ROW(AddWindowStyle, kWindow, kAnyWindow, 0, AddWindowStyle(h, WS_HIDDEN)),
    ROW(GetWindowAttr, kWindow, kAnyWindow, 0, GetWindowAttr(h)),
    ROW(SetWindowAttr, kWindow, kAnyWindow, 0, SetWindowAttr(h, 0x4E, 1)),
    ROW(SetWindowProc, kWindow, kAnyWindow, 0, SetWindowProc(h, NoProc)),
    ROW(SetWindowText, kWindow, kAnyWindow, 0, SetWindowText(h, "changed")),
    ROW(GetWindowText, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // As with GetClassName, the returned length of 0 is what counts; the buffer is not
            // compared.
            char text[40] = "unchanged";
            return GetWindowText(bad, text, sizeof text);
        }(h)),
    ROW(GetWindowTextLength, kWindow, kAnyWindow, 0, GetWindowTextLength(h)),
    ROW(SetCaretPos, kWindow, kAnyWindow, 0, SetCaretPos(h, 1, 1)),
    ROW(GetSystemMenu, kWindow, kAnyWindow, 0, GetSystemMenu(h, 0)),
    ROW(IsCaptionActive, kWindow, kAnyWindow, 0, IsCaptionActive(h)),
    NOROW(GetSysColor, "the window is not used: the colours are the system's"),
    NOROW(SetSysColor, "the window is not used: the colours are the system's"),
    // Coordinates: an invalid handle counts as a client rectangle of
    // (1, 1, 0, 0), so the point moves by one cell each way.
    ROW(ClientToScreen, kWindow, kAnyWindow, 0x00060006,
        [](WORD bad) {
            // With the client origin taken as (1, 1), the point becomes 5 + 1 = 6 in both
            // directions.
            POINT p = {5, 5};
            ClientToScreen(bad, &p);
            // The function answers through the point, so both coordinates are packed into one
            // number: x in the low word, y in the high word. (6, 6) gives the expected 0x00060006.
            return MAKELONG(p.x, p.y);
        }(h)),
    ROW(ScreenToClient, kWindow, kAnyWindow, 0x00040004,
        [](WORD bad) {
            // The opposite direction takes the origin away: 5 - 1 = 4 each way, packed as
            // 0x00040004. Starting from 5 in both rows tells the two directions apart, 6 against
            // 4, and an unmoved point from both.
            POINT p = {5, 5};
            ScreenToClient(bad, &p);
            return MAKELONG(p.x, p.y);
        }(h)),
    ROW(ClientToScreenRect, kWindow, kAnyWindow, 0x00060006,
        [](WORD bad) {
            // The rectangle version of the same shift: the corner (5, 5) moves to (6, 6).
            RECT r = {5, 5, 6, 6};
            ClientToScreenRect(bad, &r);
            // Only the left top corner fits in the result, so the row says nothing about right and
            // bottom.
            return MAKELONG(r.left, r.top);
        }(h)),
    ROW(ScreenToClientRect, kWindow, kAnyWindow, 0x00040004,
        [](WORD bad) {
            // Corner (5, 5) less the origin (1, 1) is (4, 4), hence the same 0x00040004 as for
            // ScreenToClient.
            RECT r = {5, 5, 6, 6};
            ScreenToClientRect(bad, &r);
            return MAKELONG(r.left, r.top);
        }(h)),
    ROW(GetVisibleRect, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // The 5 in `right` doubles as a marker: it is compared again after the call, so change
            // both together.
            RECT r = {0, 0, 5, 5};
            // Two conditions are folded into one number. `||` binds tighter than `?:`, so the
            // result is 1 if the call reported something visible or if it changed r.right, and 0
            // only when neither happened.
            const BOOL visible = GetVisibleRect(bad, 1, &r);
            // Left unwritten.
            return visible || r.right != 5 ? 1 : 0;
        }(h)),
    ROW(IsWindowOverlapped, kWindow, kAnyWindow, 0, IsWindowOverlapped(h)),
    // Screen-cell operations: hwnd 0 means the screen itself.
    ROW(FillScreenRect, kWindow, kAnyWindowNonZero, 0,
        [](WORD bad) {
            // A non-empty rectangle near the corner, so that a 0 cannot be put down to there being
            // nothing to fill.
            RECT r = {0, 0, 5, 5};
            return FillScreenRect(bad, &r, 'x', 0x4E);
        }(h)),
    ROW(InvertScreenRect, kWindow, kAnyWindowNonZero, 0,
        [](WORD bad) {
            // Same rectangle as for FillScreenRect, for the same reason: the handle has to be the
            // only ground for refusal.
            RECT r = {0, 0, 5, 5};
            return InvertScreenRect(bad, &r);
        }(h)),
    ROW(SetScreenRectAttr, kWindow, kAnyWindowNonZero, 0,
        [](WORD bad) {
            // Again a rectangle with cells in it, so the 0 comes from the handle.
            RECT r = {0, 0, 5, 5};
            return SetScreenRectAttr(bad, &r, 0, 0x4E);
        }(h)),
    ROW(SaveScreenRect, kWindow, kAnyWindowNonZero, 0,
        [](WORD bad) {
            // The rectangle and the buffer below belong together: enlarging one means enlarging
            // the other.
            RECT r = {0, 0, 5, 5};
            // 36 entries are 6 by 6 cells, enough for 0 to 5 even with the right and bottom edges
            // counted in. If the call did save something despite the bad handle, it would still
            // have room for it.
            static uint16_t buffer[36];
            return SaveScreenRect(bad, &r, buffer);
        }(h)),
    ROW(RestoreScreenRect, kWindow, kAnyWindowNonZero, 0,
        [](WORD bad) {
            // Must not outgrow the 36 entries of the buffer it would be restored from.
            RECT r = {0, 0, 5, 5};
            // A buffer of its own, not the one in the SaveScreenRect row, so this row does not
            // depend on that one having run. The entries after the first are zero.
            static uint16_t buffer[36] = {0x4E78};
            return RestoreScreenRect(bad, &r, buffer);
        }(h)),
    ROW(MoveScreenRect, kWindow, kAnyWindowNonZero, 0,
        [](WORD bad) {
            // Source and destination have the same size and do not overlap, which leaves the
            // handle as the one thing wrong with the call.
            RECT src = {0, 0, 5, 5};
            RECT dst = {10, 10, 15, 15};
            // The destination comes before the source. Both are RECT pointers, so the compiler
            // would not notice them swapped.
            return MoveScreenRect(bad, &dst, &src);
        }(h)),
    // Painting.
    ROW(InvalidateRect, kWindow, kAnyWindow, 0, InvalidateRect(h, nullptr, 1)),
    ROW(ValidateRect, kWindow, kAnyWindow, 0, ValidateRect(h, nullptr)),
    ROW(GetUpdateRect, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // Only the returned value is compared here, not what becomes of the rectangle.
            RECT r = {0, 0, 5, 5};
            return GetUpdateRect(bad, &r, 0);
        }(h)),
    ROW(SetUpdateRect, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // A real, non-empty area is offered, so the refusal cannot be about the rectangle.
            RECT r = {0, 0, 5, 5};
            return SetUpdateRect(bad, &r);
        }(h)),
    ROW(UpdateWindow, kWindow, kAnyWindow, 0, UpdateWindow(h)),
    ROW(BeginPaint, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // The structure is passed by address and must exist even though no painting is
            // expected to start; the device context returned, 0 here, is what the row compares.
            PAINTSTRUCT ps = {};
            return BeginPaint(bad, &ps);
        }(h)),
    ROW(EndPaint, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // No BeginPaint comes first, since for a bad window it would give nothing to end. The
            // zeroed structure stands in for its output.
            PAINTSTRUCT ps = {};
            return EndPaint(bad, &ps);
        }(h)),
    ROW(EraseBackground, kWindow, kAnyWindow, 0, EraseBackground(h)),
    ROW(BringWindowToTop, kWindow, kAnyWindow, 0, BringWindowToTop(h)),
    ROW(GetDC, kWindow, kAnyWindow, 0, GetDC(h)),
    ROW(ReleaseDC, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // The device context is a real one, taken from the frame, so that the window is the
            // only wrong argument to the release.
            HDC dc = GetDC(TheWorld().frame);
            // This has to come while the context is still held; after the proper release below it
            // would be refused for another reason. The answer is stored because the clean-up
            // follows it.
            const BOOL released = ReleaseDC(bad, dc);
            // Gives the context back under the window it was taken from, so that running the row
            // for each kind of bad handle does not leave one held every time.
            ReleaseDC(TheWorld().frame, dc);
            return released;
        }(h)),
    ROW(WindowTextOut, kWindow, kAnyWindow, 0, WindowTextOut(h, 0, 0, "x", 0x4E)),
    ROW(WindowCharOut, kWindow, kAnyWindow, 0, WindowCharOut(h, 0, 0, 'x', 0x4E)),
    ROW(ClearToEndOfLine, kWindow, kAnyWindow, 0, ClearToEndOfLine(h, 0, 0, 0x4E)),
    ROW(ClearToEndOfWindow, kWindow, kAnyWindow, 0, ClearToEndOfWindow(h, 0, 0, 0x4E)),
    ROW(FillClientRect, kWindow, kAnyWindow, 0, FillClientRect(h, nullptr, 0x4E)),
    ROW(WriteCentered, kWindow, kAnyWindow, 1, WriteCentered(h, 0, "x", 0x4E)),
    ROW(GetWindowDefaultAttr, kWindow, kAnyWindow, 0, GetWindowDefaultAttr(h)),
    ROW(ChildFromCell, kWindow, kAnyWindow, 0, ChildFromCell(h, 3, 3)),
    ROW(EnumChildWindows, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // Starts at 0 and is raised once per window by CountWindow.
            int count = 0;
            // The return value is dropped on purpose: the row reports how often the callback ran,
            // and the expected 0 means it was not called at all.
            EnumChildWindows(bad, CountWindow, reinterpret_cast<LPARAM>(&count));
            return count;
        }(h)),
    // Frames.
    ROW(DrawFrame, kWindow, kAnyWindow, 0, DrawFrame(h, 1)),
    ROW(DrawBorder, kWindow, kAnyWindow, 0, DrawBorder(h, 0x4E, 1)),
    ROW(DrawCaption, kWindow, kAnyWindow, 0, DrawCaption(h, 1)),
    ROW(DrawShadow, kWindow, kAnyWindow, 0, DrawShadow(h)),
    ROW(DrawFrameCell, kWindow, kAnyWindow, 0, DrawFrameCell(h, 0, 0, 'x', 0x4E, 1)),
    // The clipboard: 0 opens it for no window in particular.
    ROW(OpenClipboard, kWindow, kAnyWindowNonZero, 0,
        [](WORD bad) {
            // The answer is kept because the clipboard may have to be closed again before it is
            // returned.
            const BOOL opened = OpenClipboard(bad);
            // If a bad handle were accepted, the clipboard would stay open and could make later
            // calls fail for a reason that is not theirs. It is closed only when this call opened
            // it.
            if (opened) CloseClipboard();
            return opened;
        }(h)),
    ROW(SetClipboardViewer, kWindow, kAnyWindowNonZero, 0,
        [](WORD bad) {
            // The return value is not used; whether the handle was taken is read back through
            // GetClipboardViewer.
            SetClipboardViewer(bad);
            // 0 here means that no viewer was registered, which is the expected result. It must be
            // read before the reset below, which would hide a handle wrongly accepted.
            const HWND viewer = GetClipboardViewer();
            // Puts the viewer back to none, so that neither a later row nor the next kind of
            // handle sees this one's leftover.
            SetClipboardViewer(0);
            return viewer;
        }(h)),
    // Menus. A window that is not a menu stands for its menu bar, so
    // DestroyMenu and DrawMenuBar say 1 whatever they are given.
    ROW(DestroyMenu, kMenu, kAnyWindow, 1, DestroyMenu(h)),
    ROW(ChangeMenu, kMenu, kEveryKind, 0, ChangeMenu(h, 0, "x", 9, MF_APPEND | MF_STRING)),
    ROW(AppendMenu, kMenu, kEveryKind, 0, AppendMenu(h, MF_STRING, 9, "x")),
    ROW(InsertMenu, kMenu, kEveryKind, 0, InsertMenu(h, 0, MF_BYPOSITION | MF_STRING, 9, "x")),
    ROW(ModifyMenu, kMenu, kEveryKind, 0, ModifyMenu(h, 0, MF_BYPOSITION | MF_STRING, 9, "x")),
    ROW(DeleteMenu, kMenu, kEveryKind, 0, DeleteMenu(h, 0, MF_BYPOSITION)),
    ROW(RemoveMenu, kMenu, kEveryKind, 0, RemoveMenu(h, 0, MF_BYPOSITION)),
    ROW(CheckMenuItem, kMenu, kEveryKind, 0, CheckMenuItem(h, 0, MF_BYPOSITION | MF_CHECKED)),
    ROW(EnableMenuItem, kMenu, kEveryKind, 0, EnableMenuItem(h, 0, MF_BYPOSITION | MF_GRAYED)),
    ROW(GetMenu, kWindow, kAnyWindow, 0, GetMenu(h)),
    ROW(SetMenu, kWindow, kAnyWindow, 0, SetMenu(h, TheWorld().popup)),
    ROW(SetMenu, kMenu, kNonZero, 0, SetMenu(W.frame, h)),
    ROW(GetSubMenu, kMenu, kEveryKind, 0, GetSubMenu(h, 0)),
    ROW(GetMenuItemCount, kMenu, kEveryKind, 0, GetMenuItemCount(h)),
    ROW(GetMenuItemID, kMenu, kEveryKind, 0, GetMenuItemID(h, 0)),
    ROW(GetMenuItemIndex, kMenu, kEveryKind, -1, GetMenuItemIndex(h, 13)),
    ROW(GetMenuState, kMenu, kEveryKind, 0, GetMenuState(h, 0, MF_BYPOSITION)),
    ROW(GetMenuString, kMenu, kEveryKind, 0,
        [](WORD bad) {
            // As in the other text rows, the length returned is compared and the buffer is not.
            // Position 0 is asked for, so the menu handle and not the item decides the answer.
            char text[40] = "unchanged";
            return GetMenuString(bad, 0, text, sizeof text, MF_BYPOSITION);
        }(h)),
    ROW(DrawMenuBar, kWindow, kAnyWindow, 1, DrawMenuBar(h)),
    VROW(LayoutMenuPopups, kWindow, kAnyWindowNonZero, LayoutMenuPopups(h, W.bar)),
    VROW(LayoutMenuPopups, kMenu, kEveryKind, LayoutMenuPopups(W.frame, h)),
    ROW(TrackPopupMenu, kMenu, kEveryKind, 0, TrackPopupMenu(h, 0, 3, 3, 0, W.frame, nullptr)),
    ROW(TrackPopupMenu, kWindow, kAnyWindow, 0, TrackPopupMenu(W.popup, 0, 3, 3, 0, h, nullptr)),
    ROW(MenuWndProc, kMenu, kEveryKind, 0, MenuWndProc(h, WM_GETTEXTLENGTH, 0, 0)),
    ROW(FindMenuOwner, kWindow, kAnyWindow, 0, FindMenuOwner(h)),
    ROW(FindMenuBarMnemonic, kMenu, kEveryKind, -1,
        [](WORD bad) {
            // A defined value for the output parameter; the row looks only at the index returned,
            // -1 for not found.
            WORD letter = 7;
            // The shift is done before the `|`: 0x2100 >> 8 is 0x21, and with 0x80 added the key
            // code is 0xA1.
            return FindMenuBarMnemonic(bad, 0x2100 >> 8 | 0x80, &letter);  // Alt+F
        }(h)),
    ROW(CreateSystemMenu, kWindow, kAnyWindow, 0, CreateSystemMenu(h)),
    ROW(CreateDialogSystemMenu, kWindow, kEveryKind, 0, CreateDialogSystemMenu(h)),
    // Resource files: 0 is the program's own executable.
    VROW(CloseResourceFile, kResourceFile, kNonZero, CloseResourceFile(h)),
    ROW(LoadResourceData, kResourceFile, kNonZero, 0,
        [](WORD bad) {
            // The block returned belongs to the caller, so should a bad file handle yield one, the
            // row hands it to myfree and does not leak it. On the expected path there is no block
            // and the result is 0.
            void* data = LoadResourceData(bad, RT_MENU, "Bar");
            myfree(data);
            return data != nullptr;
        }(h)),
    ROW(LoadString, kResourceFile, kNonZero, 0,
        [](WORD bad) {
            // Filler for the output buffer; a string that could not be loaded shows as a length of
            // 0.
            char text[40] = "unchanged";
            return LoadString(bad, 0x21, text, sizeof text);
        }(h)),
    ROW(LoadIcon, kResourceFile, kNonZero, 0, LoadIcon(h, "Mark")),
    ROW(DrawIcon, kIcon, kZero | kBroadcast | kNeverGiven | kDestroyed, 0, DrawIcon(3, 3, h)),
    ROW(LoadMenu, kResourceFile, kNonZero, 0, LoadMenu(h, "Bar")),
    ROW(LoadPopupMenu, kResourceFile, kNonZero, 0, LoadPopupMenu(h, "Bar")),
    ROW(LoadAccelerators, kResourceFile, kNonZero, 0, LoadAccelerators(h, "Keys")),
    // Buttons.
    ROW(CreatePushButton, kWindow, kAnyWindowNonZero, 0,
        CreatePushButton(h, 1, 1, 1, 8, "x", 0x1F, 0, 9)),
    ROW(CreateCheckBox, kWindow, kAnyWindowNonZero, 0, CreateCheckBox(h, 1, 1, "x", 0x1F, 0, 9)),
    ROW(CreateRadioButton, kWindow, kAnyWindowNonZero, 0,
        CreateRadioButton(h, 1, 1, "x", 0x1F, 0, 9)),
    ROW(ButtonWndProc, kWindow, kEveryKind, -1, ButtonWndProc(h, BM_GETSTATE, 0, 0)),
    ROW(IsButtonChecked, kWindow, kEveryKind, 0, IsButtonChecked(h)),
    ROW(SetButtonCheck, kWindow, kEveryKind, -1, SetButtonCheck(h, 1, 1)),
    ROW(ToggleButtonCheck, kWindow, kEveryKind, -1, ToggleButtonCheck(h, 1)),
    ROW(SetPushButtonState, kWindow, kEveryKind, 0, SetPushButtonState(h, 1)),
    ROW(RedrawButton, kWindow, kEveryKind, -1, RedrawButton(h, 1)),
    ROW(PaintPushButton, kWindow, kEveryKind, -1, PaintPushButton(h, 1)),
    ROW(PaintCheckButton, kWindow, kEveryKind, -1, PaintCheckButton(h, 1)),
    ROW(PaintCheckMark, kWindow, kEveryKind, -1, PaintCheckMark(h)),
    // Statics.
    ROW(CreateStatic, kWindow, kAnyWindowNonZero, 0,
        CreateStatic(h, 1, 1, 1, 8, "x", 0x1F, SS_TEXT, 9)),
    ROW(StaticWndProc, kWindow, kEveryKind, -1, StaticWndProc(h, WM_PAINT, 0, 0)),
    ROW(PaintStatic, kWindow, kEveryKind, -1, PaintStatic(h)),
    // Scroll bars.
    ROW(CreateScrollBar, kWindow, kAnyWindow, 0, CreateScrollBar(h, 1, 1, 6, 1, 0x1F, 0, 0, 9)),
    ROW(GetScrollBars, kWindow, kAnyWindow, 0,
        [](WORD bad) {
            // Both outputs start from a value that is easy to recognise in a debugger, but only
            // the returned number is compared.
            HWND horizontal = 7, vertical = 7;
            return GetScrollBars(bad, &horizontal, &vertical);
        }(h)),
    ROW(GetScrollPos, kWindow, kEveryKind, -1, GetScrollPos(h, SB_CTL)),
    ROW(SetScrollPos, kWindow, kEveryKind, -1, SetScrollPos(h, SB_CTL, 3, 1)),
    ROW(GetScrollRange, kWindow, kEveryKind, -1,
        [](WORD bad) {
            // The limits are outputs and not compared; failure shows in the return value, which is
            // -1 here where many other rows have 0.
            int low = 7, high = 7;
            // SB_CTL says that the handle is the scroll bar control itself, not a window that has
            // one. That is why the row also tries live handles of another kind.
            return GetScrollRange(bad, SB_CTL, &low, &high);
        }(h)),
    ROW(SetScrollRange, kWindow, kEveryKind, -1, SetScrollRange(h, SB_CTL, 0, 50, 1)),
    ROW(ShowScrollBar, kWindow, kEveryKind, -1, ShowScrollBar(h, SB_CTL, 0)),
    ROW(DrawThumb, kWindow, kEveryKind, -1, DrawThumb(h)),
    ROW(ThumbPosFromPoint, kWindow, kEveryKind, -1, ThumbPosFromPoint(h, 3, 3)),
    ROW(ScrollBarWndProc, kWindow, kEveryKind, 0, ScrollBarWndProc(h, WM_PAINT, 0, 0)),
    // Edit controls.
    ROW(CreateEditWindow, kWindow, kAnyWindowNonZero, 0,
        CreateEditWindow(h, 1, 1, 1, 8, "x", 0x1F, 0, 9)),
    ROW(EditWndProc, kWindow, kEveryKind, 0,
        EditWndProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"))),
    // List boxes.
    ROW(CreateListBox, kWindow, kAnyWindowNonZero, 0, CreateListBox(h, 1, 1, 5, 8, "", 0x1F, 0, 9)),
    ROW(ListBoxWndProc, kWindow, kEveryKind, -1,
        ListBoxWndProc(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"))),
    ROW(PaintListBox, kWindow, kEveryKind, -1, PaintListBox(h, 1)),
    // Combo boxes.
    ROW(CreateComboBox, kWindow, kAnyWindowNonZero, 0,
        CreateComboBox(h, 1, 1, 5, 8, "x", 0x1F, 0, 9)),
    ROW(ComboBoxWndProc, kWindow, kEveryKind, -1,
        ComboBoxWndProc(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"))),
    ROW(ComboEditProc, kWindow, kEveryKind, 0,
        ComboEditProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"))),
    ROW(ComboStaticProc, kWindow, kEveryKind, -1,
        ComboStaticProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"))),
    ROW(ComboListProc, kWindow, kEveryKind, -1,
        ComboListProc(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"))),
    // Dialog boxes.
    ROW(CreateDialogWindow, kWindow, kAnyWindowNonZero, 0,
        CreateDialogWindow(h, 2, 2, 8, 30, "x", 255, WS_BORDER, nullptr, 9)),
    ROW(CreateDialog, kResourceFile, kNonZero, 0, CreateDialog(h, "Box", 0, nullptr)),
    ROW(CreateDialog, kWindow, kAnyWindowNonZero, 0, CreateDialog(W.resources, "Box", h, nullptr)),
    ROW(DialogBox, kWindow, kEveryKind, 0, DialogBox(h)),
    ROW(DialogBoxParam, kWindow, kEveryKind, 0, DialogBoxParam(h, 5)),
    ROW(EndDialog, kWindow, kEveryKind, 0, EndDialog(h, 1)),
    ROW(DefDlgProc, kWindow, kEveryKind, 0, DefDlgProc(h, WM_GETTEXTLENGTH, 0, 0)),
    ROW(IsDialogMessage, kWindow, kEveryKind, 0,
        [](WORD bad) {
            // Character 9 is Tab, the key that moves the focus in a dialog box. A message that a
            // dialog box would have a use for makes the 0 mean "not a dialog box" and not "not a
            // dialog key".
            MSG m = {0, WM_CHAR, 9, 0, 0, 0};
            return IsDialogMessage(bad, &m);
        }(h)),
    ROW(GetDialogOwner, kWindow, kEveryKind, 0, GetDialogOwner(h)),
    ROW(GetDlgItem, kWindow, kEveryKind, 0, GetDlgItem(h, 1)),
    ROW(SendDlgItemMessage, kWindow, kEveryKind, 0, SendDlgItemMessage(h, 2, BM_GETSTATE, 0, 0)),
    ROW(GetDlgItemText, kWindow, kEveryKind, 0,
        [](WORD bad) {
            // Filler again; the row compares the length returned.
            char text[40] = "unchanged";
            // 4 is the id of the world's text static, so the item would exist if the dialog handle
            // were good.
            return GetDlgItemText(bad, 4, text, sizeof text);
        }(h)),
    ROW(SetDlgItemText, kWindow, kEveryKind, 0, SetDlgItemText(h, 4, "changed")),
    ROW(SetDlgItemInt, kWindow, kEveryKind, 0, SetDlgItemInt(h, 4, 42)),
    ROW(GetDlgItemInt, kWindow, kEveryKind, 0,
        [](WORD bad) {
            // Receives the function's second answer and is not compared; the row goes by the
            // return value, 0.
            int value = 7;
            return GetDlgItemInt(bad, 4, &value);
        }(h)),
    ROW(CheckDlgButton, kWindow, kEveryKind, 0, CheckDlgButton(h, 2, 1)),
    ROW(IsDlgButtonChecked, kWindow, kEveryKind, 0, IsDlgButtonChecked(h, 2)),
    ROW(CheckRadioButton, kWindow, kEveryKind, 0, CheckRadioButton(h, 3, 3, 3)),
    ROW(AddDlgItemStyle, kWindow, kEveryKind, 0, AddDlgItemStyle(h, 1, WS_HIDDEN)),
    ROW(GetNextDlgTabItem, kWindow, kEveryKind, 0, GetNextDlgTabItem(h, W.button, 0)),
    ROW(GetNextDlgTabItem, kWindow, kAnyWindow, 0, GetNextDlgTabItem(W.dialog, h, 0)),
    ROW(GetNextDlgGroupItem, kWindow, kEveryKind, 0, GetNextDlgGroupItem(h, W.button, 0)),
    ROW(GetNextDlgGroupItem, kWindow, kAnyWindow, 0, GetNextDlgGroupItem(W.dialog, h, 0)),
    ROW(GetFirstGroupItem, kWindow, kEveryKind, 0, GetFirstGroupItem(h, W.button)),
    ROW(GetFirstGroupItem, kWindow, kAnyWindow, 0, GetFirstGroupItem(W.dialog, h)),
    ROW(GetLastGroupItem, kWindow, kEveryKind, 0, GetLastGroupItem(h, W.button)),
    ROW(GetLastGroupItem, kWindow, kAnyWindow, 0, GetLastGroupItem(W.dialog, h)),
    ROW(GetFirstDlgFocus, kWindow, kEveryKind, 0, GetFirstDlgFocus(h)),
    ROW(FindDefPushButton, kWindow, kEveryKind, 0,
        [](WORD bad) {
            // Starts from 7, which is none of the ids 1 to 6 that the world's dialog controls
            // have. Only the returned value is compared.
            int id = 7;
            return FindDefPushButton(bad, &id);
        }(h)),
    ROW(FindMnemonicControl, kWindow, kEveryKind, 0, FindMnemonicControl(h, 0x98)),  // Alt+O
    ROW(GetMnemonicChar, kWindow, kAnyWindow, 0, GetMnemonicChar(h)),
    ROW(MoveDlgFocus, kWindow, kEveryKind, 0, MoveDlgFocus(h, 0, 9)),
    NOROW(EnableTopLevelWindows,
          "the box is only the window left out, and is gone already when the windows are "
          "enabled again"),
    ROW(DlgDirList, kWindow, kEveryKind, 0,
        [](WORD bad) {
            // An array and not a string literal, because DlgDirList takes a writable path and may
            // change it.
            char pathSpec[] = "*.*";
            // 6 is the list box to fill and 4 the static that shows the path, both as numbered in
            // World, so the dialog handle is the only bad argument.
            return DlgDirList(bad, pathSpec, 6, 4, DDL_DIRECTORY);
        }(h)),
    ROW(DlgDirSelectEx, kWindow, kEveryKind, 0,
        [](WORD bad) {
            // Room for the selected name; as elsewhere the row compares the returned value and not
            // the text.
            char text[40] = "unchanged";
            // The last argument is the list box id, 6 in World.
            return DlgDirSelectEx(bad, text, sizeof text, 6);
        }(h)),
    // The message box: 0 is a box without owner.
    ROW(MessageBox, kWindow, kAnyWindowNonZero, 0, MessageBox(h, "text", "caption", MB_OK)),
    ROW(MessageBoxDlgProc, kWindow, kEveryKind, 0, MessageBoxDlgProc(h, WM_COMMAND, IDOK, 0)),
    // Properties.
    ROW(SetProp, kWindow, kAnyWindow, 0, SetProp(h, "Name", 5)),
    ROW(GetProp, kWindow, kAnyWindow, 0, GetProp(h, "Kept")),
    ROW(RemoveProp, kWindow, kAnyWindow, 0, RemoveProp(h, "Kept")),
    ROW(EnumProps, kWindow, kAnyWindow, 0, EnumProps(h, CountProp)),
    // MDI.
    ROW(MDIClientWndProc, kWindow, kEveryKind, 0, MDIClientWndProc(h, WM_MDIGETACTIVE, 0, 0)),
    ROW(DefFrameProc, kWindow, kAnyWindow, 0, DefFrameProc(h, W.client, WM_GETTEXTLENGTH, 0, 0)),
    ROW(DefFrameProc, kWindow, kEveryKind, 0, DefFrameProc(W.mdiFrame, h, WM_COMMAND, 101, 0)),
    ROW(DefMDIChildProc, kWindow, kAnyWindow, 0, DefMDIChildProc(h, WM_GETTEXTLENGTH, 0, 0)),
    ROW(TranslateMDISysAccel, kWindow, kEveryKind, 0,
        [](WORD bad) {
            // A key that the function translates for a good MDI client is needed here; with any
            // other key a 0 would prove nothing about the handle.
            MSG m = {0, WM_CHAR, 0xE1, 0, 0, 0};  // Ctrl+F4
            return TranslateMDISysAccel(bad, &m);
        }(h)),
    NOROW(GetMDIMessage, "GetMessage with a filter: with none of its messages queued it waits"),
};

#undef W

}  // namespace

// Gives out the one World that the rows read from. It is a function-local static, so it exists
// from the first call to the end of the program and starts with every handle 0. It must be filled
// by BuildWorld before a row is run, as until then the supposedly valid arguments are 0 as well.
// The reference is not const, so the same object can be filled through it.
World& TheWorld() {
    static World world;
    return world;
}

// Returns the table itself, not a copy, so references to its rows stay good for as long as the
// program runs. The vector is set up during this file's static initialisation, whose order
// relative to other files is not fixed, so do not call this from another file's static
// initialiser.
const std::vector<HandleRow>& HandleRows() {
    return rows;
}

}  // namespace tavix::testing
