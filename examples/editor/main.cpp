// examples/editor: the entry point.
#include "editor.h"

int main(int argc, char** argv) {
    return EditorMain(argc, argv);
}
