// How the control classes above the window manager plug into it: each
// built-in control class gets its window procedure, and each built-in root
// its creation routine, when start-up installs them. Until then a built-in
// class has DefWindowProc and its windows are built as plain records.
#pragma once

#include "tavix.h"

namespace tavix::wm {

// A built-in creation routine: the arguments of CreateWindowCore in
// inclusive screen cells, the style with the class's own additions.
using ControlCreator = HWND (*)(HWND hwndParent, int top, int left, int bottom, int right,
                                const char* text, WORD attr, DWORD style, WORD id);

// Gives the built-in class of this index its procedure (also its base
// procedure). Ignored for an index that names no built-in class.
void InstallBuiltinProcedure(WORD index, WNDPROC proc);
// The creation routine for windows whose class descends from this root;
// null uninstalls it.
void InstallBuiltinCreator(WORD root, ControlCreator create);
ControlCreator BuiltinCreator(WORD root);

}  // namespace tavix::wm
