// examples/hello: the program as a function, so that its own tests can run
// it on the virtual machine (main.cpp only calls it).
#pragma once

// Runs the program until its main window is closed; the exit status.
int HelloMain(void);
