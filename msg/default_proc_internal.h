// The handlers of the default window procedure, one group per file: text,
// painting and activation, showing, system commands and the frame's mouse
// actions. DefWindowProc (default_proc.cpp) has resolved the handle before
// it calls any of them.
#pragma once

#include "tavix.h"

namespace tavix::msg {

// The modes of TrackMoveSize.
inline constexpr int kTrackSize = 15;
inline constexpr int kTrackMove = 16;

// Text (default_text.cpp).
LRESULT DefaultGetText(HWND hwnd, WPARAM size, LPARAM buffer);
LRESULT DefaultSetText(HWND hwnd, LPARAM text);
LRESULT DefaultGetTextLength(HWND hwnd);

// Painting and activation (default_paint.cpp).
LRESULT DefaultPaint(HWND hwnd, WPARAM count, LPARAM rects);
LRESULT DefaultEraseBackground(HWND hwnd, WPARAM kind, LPARAM lParam);
LRESULT DefaultNcPaint(HWND hwnd);
LRESULT DefaultNcActivate(HWND hwnd, WPARAM active);
LRESULT DefaultActivate(HWND hwnd, WPARAM how);
LRESULT DefaultMouseActivate(HWND hwnd, WPARAM wParam, LPARAM lParam);

// Showing (default_show.cpp).
LRESULT DefaultShow(HWND hwnd, WPARAM code);

// System commands (system_commands.cpp).
LRESULT DefaultSysCommand(HWND hwnd, WPARAM command, LPARAM lParam);

// The frame's mouse actions (default_frame_mouse.cpp); lParam holds the
// screen column in its low word and the row in its high word.
LRESULT DefaultButtonDown(HWND hwnd, LPARAM lParam);
LRESULT DefaultDoubleClick(HWND hwnd, LPARAM lParam);

}  // namespace tavix::msg
