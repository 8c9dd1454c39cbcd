// A small program on the terminal machine for the terminal tests: it fills
// video memory with a known picture (text, the 16 foreground and 8
// background colours, blink, code page 437 glyphs, the corners), shows it,
// waits for a key and exits with the key's character (the low byte of its
// BIOS key word) as its status.
//
//   terminal_probe           exit with the key
//   terminal_probe stdout    on the key, write a line to standard output
//   terminal_probe abort     on the key, abort()
//   terminal_probe bell      on the key, sound three quick tones, then exit
//   terminal_probe second    show on row 6 whether a second machine was refused
//   terminal_probe deadline  wait three times for two ticks without a key;
//                            exit 0 when each wait lasted its ticks, else 3
//   terminal_probe own-signals  handle SIGUSR1 and ignore SIGHUP before
//                            taking the terminal; exit with 'u' instead of
//                            the key once its SIGUSR1 handler has run
//   terminal_probe input     show what arrives: the key words on row 6, the
//                            scan codes the keyboard hook saw on row 7, the
//                            mouse on row 8 (and each change of its buttons
//                            on row 10), pastes on row 9; 'q' ends it
//
// The key 'h' hides the cursor instead of ending the program. After a
// resize the picture is drawn again at the new size, with "resized" on
// row 5.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/terminal_machine.h"

namespace {

using tavix::platform::Cell;
using tavix::platform::MakeCell;
using tavix::platform::TerminalMachine;

struct Screen {
    TerminalMachine& machine;
    int rows;
    int columns;
    void put(int row, int col, uint8_t ch, uint8_t attr) {
        if (row < 0 || row >= rows || col < 0 || col >= columns) return;
        machine.videoMemory()[row * columns + col] = MakeCell(ch, attr);
        machine.writtenRows().add(row, row);
    }
    void text(int row, int col, const char* s, uint8_t attr) {
        for (; *s; ++s, ++col) put(row, col, static_cast<uint8_t>(*s), attr);
    }
};

void Tone(TerminalMachine& machine, uint16_t divisor) {
    machine.outPort(0x43, 0xB6);
    machine.outPort(0x42, static_cast<uint8_t>(divisor & 0xFF));
    machine.outPort(0x42, static_cast<uint8_t>(divisor >> 8));
    machine.outPort(0x61, machine.inPort(0x61) | 3);
    machine.outPort(0x61, machine.inPort(0x61) | 3);  // still the same tone
    machine.outPort(0x61, machine.inPort(0x61) & ~3);
}

// The picture at the machine's current size.
void DrawPicture(Screen& screen) {
    TerminalMachine& machine = screen.machine;
    screen.columns = machine.videoMode().fullColumns;
    screen.rows = machine.textRows();
    const int columns = screen.columns;
    char title[64];
    std::snprintf(title, sizeof title, "probe %dx%d mode %d", columns, screen.rows,
                  machine.videoMode().mode);
    for (int c = 0; c < columns; ++c) screen.put(0, c, ' ', 0x1F);
    screen.text(0, 0, title, 0x1F);
    for (int i = 0; i < 16; ++i)
        screen.put(1, i, static_cast<uint8_t>('A' + i), static_cast<uint8_t>(i));
    for (int b = 0; b < 8; ++b) {
        screen.put(2, b, static_cast<uint8_t>('a' + b), static_cast<uint8_t>((b << 4) | 0x0F));
    }
    screen.put(2, 8, 'k', 0x87);
    screen.put(2, 9, 'r', 0x70);
    const uint8_t glyphs[] = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xB0, 0xB1,
                              0xB2, 0xDB, 0x01, 0x03, 0x10, 0x1E, 0x7F, 0xE1};
    for (int i = 0; i < 16; ++i) screen.put(3, i, glyphs[i], 0x07);
    screen.put(screen.rows - 1, 0, '<', 0x4E);
    screen.put(screen.rows - 1, columns - 1, '#', 0x4E);
    machine.setCursorPosition(4, 5);
}

volatile sig_atomic_t ownHandlerRan = 0;

void OwnHandler(int) {
    ownHandlerRan = 1;
}

// What the "input" action has seen, shown as text on its rows.
std::string keysSeen;
std::string codesSeen;
std::string buttonsSeen;

void RecordScanCode(uint8_t code) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X ", code);
    codesSeen += hex;
}

int RunInput(TerminalMachine& machine, Screen& screen) {
    machine.setScanCodeHook(RecordScanCode);
    for (;;) {
        if (machine.takeResize()) DrawPicture(screen);
        const std::string paste = machine.takePastedText();
        if (!paste.empty()) screen.text(9, 0, ("paste " + paste).c_str(), 0x07);
        if (machine.peekKey()) {
            const uint16_t key = machine.readKey();
            char word[8];
            std::snprintf(word, sizeof word, "%04X ", key);
            keysSeen += word;
            if ((key & 0xFF) == 'q') return 'q';
        }
        static int lastButtons = 0;
        const tavix::platform::MouseState mouse = machine.mouseState();
        if (mouse.buttons != lastButtons) {
            buttonsSeen += std::to_string(mouse.buttons) + " ";
            lastButtons = mouse.buttons;
        }
        char line[64];
        std::snprintf(line, sizeof line, "mouse %d,%d b%d     ", mouse.x, mouse.y, mouse.buttons);
        screen.text(6, 0, ("keys " + keysSeen).c_str(), 0x07);
        screen.text(7, 0, ("hook " + codesSeen).c_str(), 0x07);
        screen.text(8, 0, line, 0x07);
        screen.text(10, 0, ("buttons " + buttonsSeen).c_str(), 0x07);
        machine.waitForInput(std::nullopt);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* action = argc > 1 ? argv[1] : "";
    if (std::strcmp(action, "own-signals") == 0) {
        signal(SIGUSR1, OwnHandler);
        signal(SIGHUP, SIG_IGN);
    }
    auto machine = TerminalMachine::Create(0, 1);
    if (!machine) {
        std::fprintf(stderr, "terminal_probe: not a terminal\n");
        return 2;
    }
    Screen screen{*machine, 0, 0};
    DrawPicture(screen);
    if (std::strcmp(action, "second") == 0) {
        screen.text(6, 0, TerminalMachine::Create(0, 1) ? "a second machine" : "no second machine",
                    0x07);
    }

    if (std::strcmp(action, "deadline") == 0) {
        for (int i = 0; i < 3; ++i) {
            const uint32_t start = machine->ticks();
            machine->waitForInput(start + 2);
            const uint32_t waited = (machine->ticks() + tavix::platform::kTicksPerDay - start) %
                                    tavix::platform::kTicksPerDay;
            if (waited < 2 || machine->peekKey()) return 3;
        }
        return 0;
    }

    if (std::strcmp(action, "input") == 0) return RunInput(*machine, screen);

    uint16_t key = 0;
    for (;;) {
        if (machine->takeResize()) {
            DrawPicture(screen);
            screen.text(5, 0, "resized", 0x0E);
        }
        if (machine->peekKey()) {
            key = machine->readKey();
            if ((key & 0xFF) != 'h') break;
            machine->setCursorShape(0x20, 0);  // 'h' hides the cursor and goes on
        }
        machine->waitForInput(std::nullopt);
    }

    if (std::strcmp(action, "stdout") == 0) {
        machine->writeStandardOutput("probe: standard output\nsecond line\n");
        return 1;
    }
    if (std::strcmp(action, "abort") == 0) std::abort();
    if (std::strcmp(action, "bell") == 0) {
        Tone(*machine, 1193);
        Tone(*machine, 2386);
        Tone(*machine, 1193);
        return 0;
    }
    if (ownHandlerRan) return 'u';
    return key & 0xFF;
}
