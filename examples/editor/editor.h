// examples/editor: the program as a function, so that its tests can run it
// on the virtual machine (main.cpp only calls it).
#pragma once

// Runs the editor on the file named by argv[1], if any, until File, Exit;
// the exit status.
int EditorMain(int argc, char** argv);
