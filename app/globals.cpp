// The demonstration's shared handles: one record, owned here, reached by
// the frame, the children and the tests through State().
#include "app/demo.h"

namespace demo {

Globals& State() {
    static Globals globals;
    return globals;
}

}  // namespace demo
