// The key codes the window system itself reacts to: the wParam of WM_CHAR
// as the keyboard derives it from the BIOS key word (a character as itself,
// an extended key as its scan code + 128), and the bits of the shift state
// that travels with it. One list, so that dispatch, the modal loops, menus
// and controls all mean the same key.
#pragma once

#include "tavix.h"

namespace tavix::msg {

// Extended keys are their BIOS scan code plus this.
inline constexpr WPARAM kExtendedKeyBase = 128;

// ---- Characters -----------------------------------------------------------

inline constexpr WPARAM kKeyBackspace = 8;
inline constexpr WPARAM kKeyTab = 9;
inline constexpr WPARAM kKeyEnter = 13;
inline constexpr WPARAM kKeyEsc = 27;
inline constexpr WPARAM kKeySpace = 32;

// ---- Extended keys (scan code + 128) -------------------------------------

inline constexpr WPARAM kKeyShiftTab = 0x0F + kExtendedKeyBase;  // 143
inline constexpr WPARAM kKeyF1 = 0x3B + kExtendedKeyBase;        // 187
inline constexpr WPARAM kKeyF10 = 0x44 + kExtendedKeyBase;       // 196
inline constexpr WPARAM kKeyHome = 0x47 + kExtendedKeyBase;      // 199
inline constexpr WPARAM kKeyUp = 0x48 + kExtendedKeyBase;        // 200
inline constexpr WPARAM kKeyPgUp = 0x49 + kExtendedKeyBase;      // 201
inline constexpr WPARAM kKeyLeft = 0x4B + kExtendedKeyBase;      // 203
inline constexpr WPARAM kKeyRight = 0x4D + kExtendedKeyBase;     // 205
inline constexpr WPARAM kKeyEnd = 0x4F + kExtendedKeyBase;       // 207
inline constexpr WPARAM kKeyDown = 0x50 + kExtendedKeyBase;      // 208
inline constexpr WPARAM kKeyPgDn = 0x51 + kExtendedKeyBase;      // 209
inline constexpr WPARAM kKeyIns = 0x52 + kExtendedKeyBase;       // 210
inline constexpr WPARAM kKeyDel = 0x53 + kExtendedKeyBase;       // 211
inline constexpr WPARAM kKeyCtrlF6 = 0x63 + kExtendedKeyBase;    // 227
// Alt+Down: the BIOS word A000h, read as this code.
inline constexpr WPARAM kKeyAltDown = 167;

// ---- Shift state (low byte of the BIOS shift flags) -----------------------

inline constexpr WORD kShiftRight = 0x01;
inline constexpr WORD kShiftLeft = 0x02;
inline constexpr WORD kShiftEither = kShiftRight | kShiftLeft;
inline constexpr WORD kShiftCtrl = 0x04;
inline constexpr WORD kShiftAlt = 0x08;
// Shift, Ctrl and Alt; the lock bits above them are not modifiers.
inline constexpr WORD kShiftModifiers = kShiftEither | kShiftCtrl | kShiftAlt;

}  // namespace tavix::msg
