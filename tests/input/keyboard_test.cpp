// The keyboard on the virtual machine: BIOS key words to key codes, the
// 257 pair for high characters, Shift with the keypad, Ctrl-Break, the key
// stack and its growth, pastes, and the basic keyboard.
#include <cstdio>
#include <string>

#include "input/input_internal.h"
#include "tests/input/input_fixture.h"

namespace {

using tavix::testing::InputTest;

class Keyboard : public InputTest {};

TEST_F(Keyboard, BiosWordsBecomeKeyCodes) {
    struct Row {
        uint16_t word;
        uint16_t shift;
        WORD code;
    };
    static const Row rows[] = {
        {0x1E61, 0, 'a'},
        {0x1E41, 0x02, 'A'},
        {0x0E08, 0, 8},
        {0x0F09, 0, 9},
        {0x1C0D, 0, 13},
        {0x011B, 0, 27},
        {0x0F00, 0x02, 143},
        {0x1C0A, 0x04, 10},
        {0x3B00, 0, 187},
        {0x4400, 0, 196},
        {0x5400, 0x02, 212},
        {0x5D00, 0x02, 221},
        {0x5E00, 0x04, 222},
        {0x6100, 0x04, 225},
        {0x6300, 0x04, 227},
        {0x6700, 0x04, 231},
        {0x6800, 0x08, 232},
        {0x7100, 0x08, 241},
        {0x8500, 0, 133},
        {0x8600, 0, 134},
        {0x1000, 0x08, 144},
        {0x1900, 0x08, 153},
        {0x1E00, 0x08, 158},
        {0x2600, 0x08, 166},
        {0x2C00, 0x08, 172},
        {0x3200, 0x08, 178},
        {0x2100, 0x08, 161},
        {0x7800, 0x08, 248},
        {0x7F00, 0x08, 255},
        {0x8000, 0x08, 128},
        {0x8100, 0x08, 129},
        {0x47E0, 0, 199},
        {0x48E0, 0, 200},
        {0x49E0, 0, 201},
        {0x4BE0, 0, 203},
        {0x4DE0, 0, 205},
        {0x4FE0, 0, 207},
        {0x50E0, 0, 208},
        {0x51E0, 0, 209},
        {0x52E0, 0, 210},
        {0x53E0, 0, 211},
        {0x73E0, 0x04, 243},
        {0x74E0, 0x04, 244},
        {0xA000, 0x08, 167},
        {0x4700, 0, 199},
        {0x4737, 0, '7'},
        {0x372A, 0, 157},
        {0x372A, 0x02, 157},
        {0xE00D, 0, 13},
        {0xE02F, 0, '/'},
        {0x3920, 0x08, ' '},
        // Shift with the keypad, either Shift key.
        {0x4737, 0x02, 133},
        {0x4838, 0x02, 134},
        {0x4939, 0x02, 135},
        {0x4A2D, 0x02, 136},
        {0x4B34, 0x02, 137},
        {0x4C35, 0x02, 138},
        {0x4D36, 0x01, 139},
        {0x4E2B, 0x01, 140},
        {0x4F31, 0x02, 141},
        {0x5032, 0x02, 142},
        {0x5133, 0x02, 154},
        {0x5230, 0x02, 155},
        {0x532E, 0x03, 156},
    };
    for (const Row& row : rows) {
        vm.setShiftState(row.shift);
        vm.pushKey(row.word);
        char trace[32];
        std::snprintf(trace, sizeof trace, "word %04X shift %02X", row.word, row.shift);
        EXPECT_EQ(ReadKey(), row.code) << trace;
        EXPECT_EQ(ReadKey(), 0) << trace;
    }
}

TEST_F(Keyboard, TheInputPollerPostsTheCodeWithTheShiftState) {
    vm.setShiftState(0x0208);
    vm.pushKey(0x2100);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"WM_CHAR 161 520,0"}));
}

TEST_F(Keyboard, AHighCharacterComesAs257ThenItself) {
    vm.pushKey(0x5684);  // ä on the 102nd key
    vm.typeText("x");
    EXPECT_EQ(Drain(),
              (std::vector<std::string>{"WM_CHAR 257 0,0", "WM_CHAR 132 0,0", "WM_CHAR 120 0,0"}));
    // A window that wants the character takes it from the key stack.
    vm.pushKey(0x5682);
    EXPECT_EQ(ReadKey(), 257);
    EXPECT_EQ(GetKey(), 0x82);
    EXPECT_TRUE(tavix::input::KeyStackEmpty());
    // A high character without a scan code (typed as Alt+digits) is itself.
    vm.pushKey(0x0084);
    EXPECT_EQ(ReadKey(), 0x84);
}

TEST_F(Keyboard, CtrlBreakIsReadAs256EvenWithNoKeyWaiting) {
    ASSERT_NE(vm.ctrlBreakHandler(), nullptr);
    vm.ctrlBreakHandler()();
    EXPECT_EQ(ReadKey(), 256);
    EXPECT_EQ(ReadKey(), 0);
    // With a key waiting the break comes first and the key stays.
    vm.typeText("k");
    vm.ctrlBreakHandler()();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"WM_CHAR 256 0,0", "WM_CHAR 107 0,0"}));
}

TEST_F(Keyboard, CtrlCIsIgnored) {
    ASSERT_NE(vm.ctrlCHandler(), nullptr);
    vm.ctrlCHandler()();
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(Drain().empty());
    EXPECT_FALSE(vm.breakCheckingOn());
}

int previousBreaks = 0;
void PreviousBreakHandler() {
    ++previousBreaks;
}
void PreviousCtrlCHandler() {
    ADD_FAILURE() << "the Ctrl-C handler chained";
}

TEST(KeyboardBreak, ThePreviousBreakHandlerStillRunsAndComesBackAtExit) {
    tavix::vm::VirtualMachine& vm = tavix::testing::InstallMachine();
    vm.setCtrlBreakHandler(PreviousBreakHandler);
    vm.setCtrlCHandler(PreviousCtrlCHandler);
    InitWindowSystem();
    InitWindowSystem();  // installed twice: still one flag, one chain
    vm.ctrlBreakHandler()();
    EXPECT_EQ(previousBreaks, 1);
    EXPECT_EQ(ReadKey(), 256);
    vm.ctrlCHandler()();
    ShutdownWindowSystem();
    EXPECT_EQ(vm.ctrlBreakHandler(), &PreviousBreakHandler);
    EXPECT_EQ(vm.ctrlCHandler(), &PreviousCtrlCHandler);
}

TEST_F(Keyboard, PushKeysOf150GrowsTheStackTo200AndReadsInOrder) {
    EXPECT_EQ(tavix::input::KeyStackCapacity(), 100);
    std::string text;
    for (int i = 0; i < 150; ++i) text += static_cast<char>('!' + i % 90);
    EXPECT_EQ(PushKeys(text.c_str()), 1);
    EXPECT_EQ(tavix::input::KeyStackCapacity(), 200);
    vm.typeText("z");
    std::string read;
    for (int i = 0; i < 150; ++i) read += static_cast<char>(GetKey());
    EXPECT_EQ(read, text);
    // Then the keyboard again.
    EXPECT_EQ(GetKey(), 'z');
    EXPECT_TRUE(tavix::input::KeyStackEmpty());
}

TEST_F(Keyboard, PushKeyReturnsItsCharacterAndComesBeforeTheKeyboard) {
    vm.typeText("a");
    EXPECT_EQ(PushKey('q'), 'q');
    EXPECT_EQ(PushKey(0xE1), 0xE1);
    EXPECT_EQ(Drain(),
              (std::vector<std::string>{"WM_CHAR 225 0,0", "WM_CHAR 113 0,0", "WM_CHAR 97 0,0"}));
}

TEST_F(Keyboard, GetKeyWaitsForAKey) {
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        if (m.waitCalls() == 3) m.typeText("w");
    });
    EXPECT_EQ(GetKey(), 'w');
    EXPECT_EQ(vm.waitCalls(), 3);
}

// A paste is one message, in its place among the keys, that only a window
// asking for text acts on; its characters are never keys.
TEST_F(Keyboard, APasteComesAsOneMessageAfterTheKeysTypedBeforeIt) {
    vm.typeText("k");
    vm.paste("hi\r\x84!");
    EXPECT_EQ(Poll(), "WM_CHAR 107 0,0");
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PASTETEXT);
    EXPECT_EQ(m.hwnd, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(m.lParam), "hi\r\x84!");
    EXPECT_TRUE(tavix::input::KeyStackEmpty());
    EXPECT_TRUE(Drain().empty());
    // The text stays until the next paste takes its place, without a leak.
    const size_t blocks = vm.liveAllocations();
    vm.paste("second");
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_STREQ(reinterpret_cast<const char*>(m.lParam), "second");
    EXPECT_EQ(vm.liveAllocations(), blocks);
}

// A program waiting for a key itself reads a paste as typed keys rather
// than waiting behind it for ever.
TEST_F(Keyboard, GetKeyReadsAPasteBeforeAnyKeyAsTypedKeys) {
    vm.paste("a\x84");
    EXPECT_EQ(GetKey(), 'a');
    EXPECT_EQ(GetKey(), KEY_HIGHCHAR);
    EXPECT_EQ(GetKey(), 0x84);
    EXPECT_TRUE(tavix::input::KeyStackEmpty());
}

TEST_F(Keyboard, AnEmptyStackIsCreatedOnFirstUse) {
    EXPECT_TRUE(tavix::input::KeyStackEmpty());
    EXPECT_EQ(InitKeyStack(), 1);
    EXPECT_EQ(tavix::input::KeyStackCapacity(), 100);
}

LRESULT GivesMemoryBack(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMPACTING) return 1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Keyboard, AStackThatCannotGrowKeepsWhatItHas) {
    // A window that says it gave memory back makes the allocator try once
    // more instead of stopping; both attempts fail.
    SetWindowProc(MakeWindow("compacting"), GivesMemoryBack);
    PushKeys(std::string(100, 'x').c_str());
    vm.failNextAllocations(2);
    EXPECT_EQ(PushKey('y'), 'y');
    EXPECT_EQ(tavix::input::KeyStackCapacity(), 100);
    // The push that found no room is dropped; the rest is intact, and the
    // stack grows again once memory is back.
    EXPECT_EQ(PushKey('z'), 'z');
    EXPECT_EQ(tavix::input::KeyStackCapacity(), 200);
    std::string read;
    while (!tavix::input::KeyStackEmpty()) read += static_cast<char>(GetKey());
    EXPECT_EQ(read, "z" + std::string(100, 'x'));
}

class BasicKeyboard : public InputTest {
  protected:
    BasicKeyboard() : InputTest({.enhancedKeyboard = false}) {}
};

TEST_F(BasicKeyboard, BasicCallsSeeTheBasicKeys) {
    EXPECT_EQ(DetectEnhancedKeyboard(), 0);
    vm.setShiftState(0x0104);
    EXPECT_EQ(GetShiftState(), 0x04);
    // F11 is not a key to a basic call; the grey keys lose their E0.
    vm.pushKeys({0x8500, 0x48E0, 0xE00D, 0x1E61});
    EXPECT_EQ(KeyAvailable(0), 0x4800);
    EXPECT_EQ(ReadKey(), 200);
    EXPECT_EQ(KeyAvailable(0), 0x1C0D);
    EXPECT_EQ(ReadKey(), 13);
    EXPECT_EQ(ReadKey(), 'a');
}

TEST(KeyboardDetection, OnlyAnAtClassMachineWithTheEnhancedBiosHasIt) {
    struct Row {
        uint8_t model;
        bool enhanced;
        BOOL detected;
    } rows[] = {{0xFC, true, 1}, {0xFC, false, 0}, {0xFF, true, 0}, {0xFE, true, 0}};
    for (const Row& row : rows) {
        tavix::vm::VirtualMachine vm({.enhancedKeyboard = row.enhanced, .machineModel = row.model});
        tavix::platform::UseMachine(&vm);
        EXPECT_EQ(DetectEnhancedKeyboard(), row.detected) << "model " << int(row.model);
        vm.setShiftState(0x0201);
        EXPECT_EQ(GetShiftState(), row.detected ? 0x0201 : 0x0001);
        tavix::platform::UseMachine(nullptr);
    }
}

}  // namespace
