// The key codes of the window system (characters as themselves, extended
// keys as 128 + scan code, Ctrl-Break as 256) under readable names.
#include "tools/rc/key_names.h"

#include <cctype>
#include <vector>

namespace tavix::rc {
namespace {

// Translates between key names and 16-bit key codes through one table, which is built on the first
// lookup and shared by both directions. A name is tried as a single character, then in the table,
// then as a control letter; a code is tried in the table first, then as a control letter, then as
// a printable character. Because the table comes first for codes, 9 is listed as Tab and not as
// ^I.
struct KeyEntry {
    std::string name;
    uint16_t code;
};

// The Alt+letter codes: 128 + the scan code of the letter.
constexpr uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

const std::vector<KeyEntry>& Table() {
    static const std::vector<KeyEntry> table = [] {
        std::vector<KeyEntry> t = {
            {"Backspace", 8},    {"Tab", 9},          {"Enter", 13},      {"Esc", 27},
            {"Space", 32},       {"Shift+Tab", 143},  {"Home", 199},      {"Up", 200},
            {"PgUp", 201},       {"Left", 203},       {"Right", 205},     {"End", 207},
            {"Down", 208},       {"PgDn", 209},       {"Ins", 210},       {"Del", 211},
            {"Ctrl+Left", 243},  {"Ctrl+Right", 244}, {"Ctrl+End", 245},  {"Ctrl+PgDn", 246},
            {"Ctrl+Home", 247},  {"Ctrl+PgUp", 132},  {"Alt+-", 130},     {"Alt+=", 131},
            {"F11", 133},        {"F12", 134},        {"Shift+F11", 135}, {"Shift+F12", 136},
            {"Ctrl+F11", 137},   {"Ctrl+F12", 138},   {"Alt+F11", 139},   {"Alt+F12", 140},
            {"Ctrl+Break", 256},
        };
        // The four rows do not overlap: i = 0 gives F1 187, Shift+F1 212, Ctrl+F1 222 and Alt+F1
        // 232, and i = 9 ends them at 196, 221, 231 and 241.
        for (int i = 0; i < 10; ++i) {
            std::string f = "F";
            f += std::to_string(i + 1);
            t.push_back({f, static_cast<uint16_t>(187 + i)});
            t.push_back({"Shift+" + f, static_cast<uint16_t>(212 + i)});
            t.push_back({"Ctrl+" + f, static_cast<uint16_t>(222 + i)});
            t.push_back({"Alt+" + f, static_cast<uint16_t>(232 + i)});
        }
        for (int i = 0; i < 26; ++i) {
            std::string letter(1, static_cast<char>('A' + i));
            t.push_back({"Alt+" + letter, static_cast<uint16_t>(0x80 | kLetterScanCodes[i])});
        }
        // Alt+1 to Alt+8 take 248 to 255. Going on to 9 would give 256, the code of Ctrl+Break, so
        // Alt+9 and Alt+0 are added separately.
        for (int d = 1; d <= 8; ++d) {
            t.push_back({"Alt+" + std::to_string(d), static_cast<uint16_t>(247 + d)});
        }
        t.push_back({"Alt+9", 128});
        t.push_back({"Alt+0", 129});
        return t;
    }();
    return table;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Ctrl+letter is the letter's control character.
int ControlCode(char letter) {
    int upper = std::toupper(static_cast<unsigned char>(letter));
    return (upper >= 'A' && upper <= 'Z') ? upper - 'A' + 1 : -1;
}

}  // namespace

int KeyCodeFromName(std::string_view name) {
    // A single character keeps its case, so "a" is 97 and "A" is 65. The unsigned cast keeps bytes
    // above 127 from turning negative and passing for the -1 of an unknown name.
    if (name.size() == 1) return static_cast<unsigned char>(name[0]);
    for (const KeyEntry& e : Table()) {
        if (SameName(name, e.name)) return e.code;
    }
    if (name.size() == 2 && name[0] == '^') return ControlCode(name[1]);
    if (name.size() == 6 && SameName(name.substr(0, 5), "Ctrl+")) return ControlCode(name[5]);
    return -1;
}

std::string KeyName(uint16_t code) {
    for (const KeyEntry& e : Table()) {
        if (e.code == code) return e.name;
    }
    // Codes 8, 9 and 13 have already returned from the table; 3 becomes ^C.
    if (code >= 1 && code <= 26) return std::string("^") + static_cast<char>('A' + code - 1);
    if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
    return {};
}

}  // namespace tavix::rc
