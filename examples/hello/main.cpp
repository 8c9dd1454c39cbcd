// examples/hello: the entry point.
#include "hello.h"

int main() {
    return HelloMain();
}
