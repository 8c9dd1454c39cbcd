// The file chooser of examples/files, which examples/windows opens from its
// menu too: a dialog box that browses the file system.
#pragma once

#include "tavix.h"

// Runs the chooser over owner (0 for none), starting in the current
// directory. Returns 1 with the chosen file's path ("/dir/name") in path
// (size bytes), 0 when it was cancelled or the path does not fit.
int ChooseFile(HWND owner, char* path, int size);
