// Leaving the window system: an exit from anywhere, and the out-of-memory
// stop, run the shutdown sequence. A death test sees only the child's
// stderr and exit status, so an exit handler registered before start-up
// (and therefore run after the window system's own handlers) reports what
// the virtual machine shows at the very end.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/window_system_fixture.h"

namespace {

tavix::vm::VirtualMachine* machine = nullptr;

std::string ScreenState() {
    for (int r = 0; r < machine->rows(); ++r) {
        for (int c = 0; c < machine->columns(); ++c) {
            if (machine->cell(r, c) != tavix::platform::MakeCell(' ', 0x07)) return "not cleared";
        }
    }
    return "cleared to 07";
}

void Report() {
    std::fprintf(stderr, "screen %s, cursor %d,%d shape %d-%d, break %s, dir '%s', output '%s'\n",
                 ScreenState().c_str(), machine->cursorRow(), machine->cursorCol(),
                 machine->cursorStart(), machine->cursorEnd(),
                 machine->breakCheckingOn() ? "on" : "off", machine->currentDirectory().c_str(),
                 machine->standardOutput() == "\a\aOut of Memory!!!\n"
                     ? "out of memory"
                     : machine->standardOutput().c_str());
    std::fflush(stderr);
}

class Shutdown : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("tavix-exit-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "elsewhere");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Start() {
        machine = &tavix::testing::InstallMachine({.dosRoot = root.string()});
        std::atexit(Report);
        InitWindowSystem();
        // Leave traces everywhere the exit must tidy up.
        FillBlock(0, 0, 24, 79, 0x1E);
        SetCursorPosition(10, 10);
        HideTextCursor();
        machine->setCurrentDirectory("elsewhere");
    }

    std::filesystem::path root;
};

TEST_F(Shutdown, AnExitFromAnywhereRestoresEverything) {
    EXPECT_EXIT(
        {
            Start();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^screen cleared to 07, cursor 0,0 shape 6-7, break on, dir '', output ''\n$");
}

TEST_F(Shutdown, TheOutOfMemoryStopRestoresTheScreenFirst) {
    EXPECT_EXIT(
        {
            Start();
            machine->pushKey(0x1C0D);
            machine->failNextAllocations(1);
            emalloc(16);
        },
        ::testing::ExitedWithCode(1),
        "^screen cleared to 07, cursor 0,0 shape 6-7, break on, dir '', output 'out of memory'\n$");
}

}  // namespace
