// examples/windows's program as a function: main calls it, and the test that
// keeps its pictures runs it on the virtual machine.
#pragma once

int WindowsMain();
