// examples/files: the file chooser as a program of its own. It browses the
// file system from the current directory; the file chosen (or that none
// was) is shown in a message box, and any way out of it ends the program.
#include <cstdio>

#include "chooser.h"

int main() {
    InitWindowSystem();
    char path[512];
    char text[600];
    if (ChooseFile(0, path, sizeof path)) {
        std::snprintf(text, sizeof text, "Chosen:\n%s", path);
    } else {
        std::snprintf(text, sizeof text, "No file was chosen.");
    }
    MessageBox(0, text, "Files", MB_OK);
    return 0;
}
