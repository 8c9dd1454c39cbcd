// examples/windows's process entry.
#include "windows_example.h"

int main() {
    return WindowsMain();
}
