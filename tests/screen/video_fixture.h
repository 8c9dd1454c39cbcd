// A virtual machine chosen as the current machine with the video driver
// initialised on it, for the video driver's tests.
#pragma once

#include "platform/machine.h"
#include "platform/virtual_machine.h"
#include "tavix.h"

namespace tavix::testing {

struct VideoScreen {
    explicit VideoScreen(vm::Config config = {}) : vm(std::move(config)) {
        platform::UseMachine(&vm);
        InitVideo();
    }
    ~VideoScreen() { platform::UseMachine(nullptr); }
    VideoScreen(const VideoScreen&) = delete;
    VideoScreen& operator=(const VideoScreen&) = delete;

    // Fills the screen with dots in 07h so untouched cells stand out.
    void dots() { vm.fillScreen(platform::MakeCell('.', 0x07)); }

    vm::VirtualMachine vm;
};

}  // namespace tavix::testing
