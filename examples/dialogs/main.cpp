// examples/dialogs's process entry.
#include "dialogs_example.h"

int main() {
    return DialogsMain();
}
