// The allocator: zero-filled blocks of any size, myfree of null, estrdup,
// and the out-of-memory stop when no window gives memory back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

using tavix::vm::VirtualMachine;

class Allocation : public ::testing::Test {
  protected:
    void SetUp() override { tavix::platform::UseMachine(&vm); }
    void TearDown() override { tavix::platform::UseMachine(nullptr); }
    VirtualMachine vm;
};

bool AllZero(const void* block, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < bytes; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}

TEST_F(Allocation, BlocksOfEverySizeComeBackZeroFilled) {
    // Sizes around the old 16-bit limit included: large screens need them.
    const size_t sizes[] = {1, 3, 16, 255, 4096, 65535, 65536, 65537, 300 * 1024};
    for (size_t size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        // Dirty a block first so that reused memory would show.
        void* dirty = emalloc(size);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xA5, size);
        myfree(dirty);
        void* block = emalloc(size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(AllZero(block, size));
        myfree(block);
    }
    EXPECT_EQ(vm.liveAllocations(), 0u);
}

TEST_F(Allocation, SizeZeroGoesToTheHeap) {
    void* block = emalloc(0);
    EXPECT_NE(block, nullptr);  // what the virtual heap returns for 0
    EXPECT_EQ(vm.liveAllocations(), 1u);
    myfree(block);
    EXPECT_EQ(vm.liveAllocations(), 0u);
}

TEST_F(Allocation, MyfreeOfNullLeavesTheHeapAlone) {
    void* block = emalloc(8);
    ASSERT_EQ(vm.liveAllocations(), 1u);
    myfree(nullptr);
    EXPECT_EQ(vm.liveAllocations(), 1u);
    myfree(block);
    EXPECT_EQ(vm.liveAllocations(), 0u);
}

TEST_F(Allocation, EstrdupMakesAnExactPrivateCopy) {
    char text[] = "Hello, World!";
    char* copy = estrdup(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, "Hello, World!");
    text[0] = 'J';
    EXPECT_STREQ(copy, "Hello, World!");
    char* empty = estrdup("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    EXPECT_EQ(vm.liveAllocations(), 2u);
    EXPECT_EQ(estrdup(nullptr), nullptr);
    EXPECT_EQ(vm.liveAllocations(), 2u);
    myfree(copy);
    myfree(empty);
}

// ---- The out-of-memory stop -----------------------------------------------
//
// A death test sees only the child's stderr and exit status, so exit handlers
// registered in the child report what the virtual machine saw.

VirtualMachine* stopMachine = nullptr;
const char* nestedResult = "not run";

std::string Visible(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\a') {
            out += "<BEL>";
        } else if (c == '\n') {
            out += "<LF>";
        } else {
            out += c;
        }
    }
    return out;
}

void ReportMachine() {
    std::fprintf(stderr, "stdout=%s keys=%zu nested=%s\n",
                 Visible(stopMachine->standardOutput()).c_str(), stopMachine->keysWaiting(),
                 nestedResult);
    std::fflush(stderr);
}

// Runs before ReportMachine (exit handlers run in reverse order): a request
// that fails while the stop is under way must neither broadcast nor stop a
// second time.
void AllocateDuringExit() {
    stopMachine->failNextAllocations(2);
    nestedResult = emalloc(32) ? "block" : "null";
}

TEST_F(Allocation, OutOfMemoryWithNoAnsweringWindowStopsTheProgram) {
    stopMachine = &vm;
    vm.pushKeys({0x1C0D, 0x3920});
    EXPECT_EXIT(
        {
            std::atexit(ReportMachine);
            vm.failNextAllocations(1);
            emalloc(64);
            std::fprintf(stderr, "emalloc returned\n");
        },
        ::testing::ExitedWithCode(1),
        "^stdout=<BEL><BEL>Out of Memory!!!<LF> keys=1 nested=not run\n$");
}

TEST_F(Allocation, AFailureDuringTheStopReturnsNullInsteadOfStoppingAgain) {
    stopMachine = &vm;
    // A second key, so that a second stop would not wait for ever.
    vm.pushKeys({0x1C0D, 0x3920});
    EXPECT_EXIT(
        {
            std::atexit(ReportMachine);
            std::atexit(AllocateDuringExit);
            vm.failNextAllocations(1);
            emalloc(64);
        },
        ::testing::ExitedWithCode(1),
        "^stdout=<BEL><BEL>Out of Memory!!!<LF> keys=1 nested=null\n$");
}

}  // namespace
