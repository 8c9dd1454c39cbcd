// The MDI demonstration's process entry.
#include "app/demo.h"

int main(int argc, char** argv) {
    return DemoMain(argc, argv);
}
