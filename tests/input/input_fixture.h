// The input tests' fixture: a window system on a virtual machine, and the
// input messages the poller makes of what the machine holds.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "support/window_system_fixture.h"
#include "tavix.h"

namespace tavix::testing {

class InputTest : public WindowSystemTest {
  protected:
    explicit InputTest(vm::Config config = {}) : WindowSystemTest(std::move(config)) {}

    // One poll: the message it queued as "NAME wParam col,row", or "" when
    // it found nothing.
    std::string Poll() {
        MSG m = {};
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) return "";
        return Describe(m);
    }

    // Every message the machine's input makes, one poll after another.
    std::vector<std::string> Drain(int limit = 1000) {
        std::vector<std::string> out;
        for (std::string m; limit-- > 0 && !(m = Poll()).empty();) out.push_back(m);
        return out;
    }

    static std::string Describe(const MSG& m) {
        const char* name = GetMessageName(m.message);
        char line[96];
        std::snprintf(line, sizeof line, "%s %u %u,%u", name ? name : "?",
                      static_cast<unsigned>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
        return line;
    }
};

}  // namespace tavix::testing
