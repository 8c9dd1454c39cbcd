// examples/editor: the file name dialog: a name field above the current
// directory's files and subdirectories (the directory listing list box).
#pragma once

#include <string>

#include "tavix.h"

namespace editor {

// Asks for a file name, starting with name in the field; true with the
// chosen path (a name typed or picked, relative to the directory the
// dialog moved to), false when the user cancelled.
bool AskFileName(HWND owner, const char* title, std::string& name);

}  // namespace editor
