// Testing an application on the virtual machine: the headless PC every test
// of the library runs on, for an application's own tests (the CMake target
// tavix::testing). The machine's screen, keyboard, mouse, clock, speaker,
// DOS services and standard output are all scripted and read here; see
// platform/virtual_machine.h for the whole interface.
//
//     tavix::testing::Session session({.rows = 25, .columns = 80});
//     auto& vm = session.machine();
//     vm.pushKey(0x2D00);        // Alt+X, with its own shift state:
//     vm.pushKey(0x2D00, 0x08);  // Alt held
//     RunMyProgram();            // InitWindowSystem ... GetMessage loop
//     EXPECT_EQ(vm.textRow(0), "...");
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/virtual_machine.h"
#include "tavix.h"

namespace tavix::testing {

// A virtual machine chosen as the current machine for the lifetime of the
// session. The program starts the window system itself (InitWindowSystem);
// the session shuts it down at its end, which frees every window, class,
// menu, timer, property, atom, accelerator table and clipboard text and
// puts every setting back as at load. The next session in the same process
// therefore starts a window system as new: many sessions, one after the
// other, can run in one test process (one at a time, never nested).
class Session {
  public:
    explicit Session(vm::Config config = {}) : machine_(std::move(config)) {
        platform::UseMachine(&machine_);
    }
    ~Session() {
        ShutdownWindowSystem();
        platform::UseMachine(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    vm::VirtualMachine& machine() { return machine_; }

  private:
    vm::VirtualMachine machine_;
};

// With the environment variable TAVIX_PICTURES naming a directory, keeps the
// machine's screen there as NAME.dump, with the cursor's place, for
// tools/dump-svg to render as a picture; does nothing otherwise. A test
// calls it at the screens worth showing.
inline void KeepPicture(const vm::VirtualMachine& machine, const char* name) {
    const char* dir = std::getenv("TAVIX_PICTURES");
    if (!dir) return;
    std::ofstream(std::string(dir) + "/" + name + ".dump")
        << machine.dump() << "cursor " << machine.cursorRow() << " " << machine.cursorCol() << "\n";
}

}  // namespace tavix::testing
