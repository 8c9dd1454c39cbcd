// Parsing of the resource bodies: menus, dialog boxes, accelerator tables,
// icons, raw data and string tables. Each checks what the loaders' fixed
// buffers and the block format can hold, so that whatever compiles also
// loads.
#include "tools/rc/resource_bodies.h"

#include <cctype>

#include "res/block_format.h"
#include "tools/rc/key_names.h"

namespace tavix::rc {
namespace {

using res::ByteWriter;

using res::kMaxAccelerators;
using res::kMaxIconHeight;
using res::kMaxIconWidth;
using res::kMaxMenuDepth;

// Turns the tokens of one resource body into the bytes of its record. Each body is read from its
// begin token to its end token, and the values go through a ByteWriter into a vector that is
// returned; string tables instead fill a map the caller owns. Where a count or size comes before
// the data it describes, it is either patched in afterwards or the data is gathered in a second
// vector first. The parsers count on in.fail and in.expected not returning, since nothing after a
// failed check handles the bad value.
struct FlagKeyword {
    const char* name;
    uint16_t value;
};
// Each value is a single bit, so CHECKED with GRAYED gives 0x0500 and repeating a keyword changes
// nothing.
constexpr FlagKeyword kItemFlags[] = {
    {"CHECKED", 0x0100}, {"GRAYED", 0x0400}, {"SHADOW", 0x4000}, {"HELP", 0x8000}};

// The built-in classes by index, as a control names them.
constexpr const char* kBuiltinClasses[] = {
    "NORMAL",   "BUTTON",      "EDIT", "LISTBOX", "SCROLLBAR", "STATIC", "PUSHBUTTON",
    "CHECKBOX", "RADIOBUTTON", "TEXT", "FRAME",   "BOX",       "ICON",   "COMBOBOX"};

// A text of exactly limit bytes passes. The token is noted before the string is read, so that the
// error points at the string and not at what follows it; the reference must therefore stay valid
// while the stream moves on.
std::string Text(TokenStream& in, const char* what, size_t limit) {
    const Token& at = in.peek();
    std::string text = in.expectString(what);
    if (text.size() > limit) {
        in.fail(at, std::string(what) + " longer than " + std::to_string(limit) + " characters");
    }
    return text;
}

// The options after an item's text and id: flag keywords, MORE and (for a
// pop-up) ID, or any flag expression.
struct ItemOptions {
    uint16_t flags = 0;
    uint16_t moreFlags = 0;
    uint16_t id = 0;
};

// Options may come in any order, one after each comma. Flags accumulate by OR, while a second MORE
// or ID replaces the first. Without popup, ID is not a keyword here and falls through to the flag
// expression.
ItemOptions ParseItemOptions(TokenStream& in, bool popup) {
    ItemOptions options;
    while (in.accept(TokenKind::kComma)) {
        bool keyword = false;
        for (const FlagKeyword& f : kItemFlags) {
            if (in.acceptKeyword(f.name)) {
                options.flags |= f.value;
                keyword = true;
                break;
            }
        }
        if (keyword) continue;
        if (in.acceptKeyword("MORE")) {
            options.moreFlags = in.word("more flags");
        } else if (popup && in.acceptKeyword("ID")) {
            options.id = in.word("pop-up id");
        } else {
            options.flags |= in.word("item flags");
        }
    }
    return options;
}

// Writes one item list: a 16-bit count, then the items. The list of a pop-up follows its item
// directly and has a count of its own, so the outer list counts the pop-up as one item however
// many it holds.
void ParseMenuItems(TokenStream& in, ByteWriter& out, int depth) {
    // The outermost list has depth 1, and a depth equal to kMaxMenuDepth is still accepted. This
    // check also bounds the recursion.
    if (depth > kMaxMenuDepth) in.fail(in.peek(), "pop-ups nested too deeply");
    // The count is known only at the end of the list, so its place is remembered and zero is
    // written there until patch16 fills it in.
    const size_t countAt = out.position();
    out.u16(0);
    uint16_t count = 0;
    in.expectBegin();
    while (!in.atBlockEnd()) {
        // One more item would wrap the 16-bit count to 0.
        if (count == 0xFFFF) in.fail(in.peek(), "too many items");
        res::MenuItem item;
        std::string text;
        const Token& start = in.peek();
        if (in.acceptKeyword("MENUITEM")) {
            if (in.acceptKeyword("SEPARATOR")) {
                item.flags = res::kMenuSeparator;
            } else if (in.acceptKeyword("RAW")) {
                const Token& flagsAt = in.peek();
                item.flags = in.word("item flags");
                in.expect(TokenKind::kComma, "\",\"");
                item.moreFlags = in.word("more flags");
                in.expect(TokenKind::kComma, "\",\"");
                item.id = in.word("item id");
                // Whether an item has text follows from its flags alone. RAW reads no text, so
                // flags that call for one are refused.
                if (res::MenuItemHasText(item.flags)) {
                    in.fail(flagsAt, "a RAW item takes no text; use MENUITEM \"text\" or POPUP");
                }
            } else {
                text = Text(in, "item text", res::kMaxTextLength);
                in.expect(TokenKind::kComma, "\",\" and the item id");
                item.id = in.word("item id");
                ItemOptions options = ParseItemOptions(in, false);
                item.flags = res::kMenuString | options.flags;
                item.moreFlags = options.moreFlags;
                // A numeric flag expression can set bits that change the kind of item, so the
                // combined flags are tested again before anything is written.
                if (!res::MenuItemHasText(item.flags) || res::MenuItemIsPopup(item.flags)) {
                    in.fail(start, "these flags make no text item; use POPUP or MENUITEM RAW");
                }
            }
            item.text = text;
            res::WriteMenuItem(out, item);
        } else if (in.acceptKeyword("POPUP")) {
            text = Text(in, "pop-up text", res::kMaxTextLength);
            ItemOptions options = ParseItemOptions(in, true);
            item.flags = res::kMenuPopup | options.flags;
            item.moreFlags = options.moreFlags;
            item.id = options.id;
            if (!res::MenuItemIsPopup(item.flags)) {
                in.fail(start, "these flags make no pop-up item");
            }
            item.text = text;
            res::WriteMenuItem(out, item);
            ParseMenuItems(in, out, depth + 1);
        } else {
            in.expected("MENUITEM, POPUP or END");
        }
        ++count;
    }
    in.expectBlockEnd();
    out.patch16(countAt, count);
}

// Only a is converted to upper case, so b must already be in capitals. Both must end together:
// "button" matches "BUTTON", but "BUTTONS" does not.
bool SameWord(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return i == a.size() && b[i] == '\0';
}

// A control's class: a built-in class name or index, or a quoted class
// name that the record carries.
void ParseControlClass(TokenStream& in, res::DialogControl& control, std::string& className) {
    // A quoted name is always a named class, even when it spells a built-in one: "BUTTON" in
    // quotes is stored by name, while BUTTON without them becomes index 1.
    if (in.at(TokenKind::kString)) {
        const Token& at = in.peek();
        className = Text(in, "class name", res::kMaxClassNameLength);
        if (className.empty()) in.fail(at, "a class name cannot be empty");
        control.classCode = res::kNamedClassCode;
        return;
    }
    // A constant defined by the script wins over a built-in class of the same name; it is left for
    // in.word to evaluate.
    if (in.at(TokenKind::kName) && !in.isConstant(in.peek().text)) {
        // The position in kBuiltinClasses is the code that is stored, so reordering the list would
        // change what LISTBOX, now 3, compiles to.
        for (uint16_t i = 0; i < std::size(kBuiltinClasses); ++i) {
            if (SameWord(in.peek().text, kBuiltinClasses[i])) {
                in.next();
                control.classCode = i;
                return;
            }
        }
    }
    const Token& at = in.peek();
    control.classCode = in.word("class index");
    // A number equal to this code would promise a class name that the record does not have.
    if (control.classCode == res::kNamedClassCode) {
        in.fail(at, "class code 20 needs a class name in quotes");
    }
}

}  // namespace

std::vector<uint8_t> ParseMenuBody(TokenStream& in) {
    std::vector<uint8_t> data;
    ByteWriter out(data);
    ParseMenuItems(in, out, 1);
    return data;
}

std::vector<uint8_t> ParseDialogBody(TokenStream& in, int16_t x, int16_t y, int16_t width,
                                     int16_t height) {
    res::DialogHeader header;
    header.x = x;
    header.y = y;
    header.width = width;
    header.height = height;
    std::string title;
    // The properties may come in any order and a repeated one replaces the earlier value. The
    // first other token ends the loop and must then be the begin token.
    while (true) {
        if (in.acceptKeyword("CAPTION")) {
            title = Text(in, "caption", res::kMaxTextLength);
        } else if (in.acceptKeyword("STYLE")) {
            header.style = in.dword("style");
        } else if (in.acceptKeyword("COLOR")) {
            header.attr = in.word("colour");
        } else if (in.acceptKeyword("ID")) {
            header.id = in.word("dialog id");
        } else {
            break;
        }
    }
    header.title = title;
    // Controls are gathered apart because the header goes in front of them and holds their count,
    // which is final only after the last one.
    std::vector<uint8_t> controls;
    ByteWriter controlOut(controls);
    in.expectBegin();
    while (!in.atBlockEnd()) {
        if (header.count == 0xFFFF) in.fail(in.peek(), "too many controls");
        if (!in.acceptKeyword("CONTROL")) in.expected("CONTROL or END");
        res::DialogControl control;
        std::string text = Text(in, "control text", res::kMaxTextLength);
        in.expect(TokenKind::kComma, "\",\" and the control id");
        control.id = in.word("control id");
        in.expect(TokenKind::kComma, "\",\" and the class");
        std::string className;
        ParseControlClass(in, control, className);
        in.expect(TokenKind::kComma, "\",\" and the style");
        control.style = in.dword("style");
        in.expect(TokenKind::kComma, "\",\" and x");
        control.x = in.signedWord("x");
        in.expect(TokenKind::kComma, "\",\" and y");
        control.y = in.signedWord("y");
        in.expect(TokenKind::kComma, "\",\" and the width");
        control.width = in.signedWord("width");
        in.expect(TokenKind::kComma, "\",\" and the height");
        control.height = in.signedWord("height");
        // The colour is optional; without it the control keeps the default attr of
        // res::DialogControl.
        if (in.accept(TokenKind::kComma)) control.attr = in.word("colour");
        control.text = text;
        control.className = className;
        res::WriteDialogControl(controlOut, control);
        ++header.count;
    }
    in.expectBlockEnd();
    std::vector<uint8_t> data;
    ByteWriter out(data);
    res::WriteDialogHeader(out, header);
    data.insert(data.end(), controls.begin(), controls.end());
    return data;
}

// The table is a 16-bit count followed by a key and a command word for each entry, so two entries
// take 2 + 2 * 4 = 10 bytes.
std::vector<uint8_t> ParseAcceleratorsBody(TokenStream& in) {
    std::vector<uint8_t> data;
    ByteWriter out(data);
    out.u16(0);
    uint16_t count = 0;
    in.expectBegin();
    while (!in.atBlockEnd()) {
        const Token& at = in.peek();
        if (count == kMaxAccelerators) in.fail(at, "an accelerator table holds at most 255 keys");
        // An int, so that the -1 of an unknown name stays distinct from the key code 0xFFFF.
        int key;
        if (in.at(TokenKind::kString)) {
            key = KeyCodeFromName(in.next().text);
            if (key < 0) in.fail(at, "unknown key name \"" + at.text + "\"");
        } else {
            key = in.word("key code");
        }
        if (key == 0) in.fail(at, "key code 0 ends a table and cannot be a key");
        in.expect(TokenKind::kComma, "\",\" and the command id");
        uint16_t command = in.word("command id");
        out.u16(static_cast<uint16_t>(key));
        out.u16(command);
        ++count;
    }
    in.expectBlockEnd();
    out.patch16(0, count);
    return data;
}

// Cells are collected row by row, and the header is written once the size is known. ATTR applies
// to the rows after it until the next ATTR; an attribute given on a ROW affects that row alone.
std::vector<uint8_t> ParseIconBody(TokenStream& in, int16_t number) {
    uint8_t attr = 0x07;
    std::vector<uint8_t> cells;
    size_t width = 0, height = 0;
    in.expectBegin();
    while (!in.atBlockEnd()) {
        if (in.acceptKeyword("ATTR")) {
            attr = in.byte("attribute");
            continue;
        }
        if (!in.acceptKeyword("ROW")) in.expected("ROW, ATTR or END");
        const Token& rowAt = in.peek();
        std::string chars = in.expectString("the row's characters");
        if (chars.empty()) in.fail(rowAt, "an icon row cannot be empty");
        // The first row fixes the width that all later rows must match.
        if (height == 0) width = chars.size();
        if (chars.size() != width) {
            in.fail(rowAt, "every row must be " + std::to_string(width) + " cells wide");
        }
        if (width > size_t{kMaxIconWidth}) in.fail(rowAt, "an icon is at most 512 cells wide");
        // The row is counted before it is compared, so row 256 passes and row 257 fails. These two
        // limits also keep the sizes within the 16-bit header fields.
        if (++height > size_t{kMaxIconHeight}) in.fail(rowAt, "an icon is at most 256 rows high");
        std::vector<uint8_t> attrs(width, attr);
        if (in.accept(TokenKind::kComma)) {
            const Token& attrAt = in.peek();
            if (in.at(TokenKind::kString)) {
                // Two hexadecimal digits per cell; spaces are for reading.
                std::string digits;
                for (char c : in.next().text) {
                    if (c != ' ') digits += c;
                }
                // For a width of 3, "07 1F 70" leaves the six digits 071F70 and gives the
                // attributes 0x07, 0x1F and 0x70.
                if (digits.size() != width * 2) {
                    in.fail(attrAt, "expected two hexadecimal digits for each of the " +
                                        std::to_string(width) + " cells");
                }
                for (size_t i = 0; i < width; ++i) {
                    std::string pair = digits.substr(i * 2, 2);
                    // Both digits are tested first because std::stoi alone would take "+7" or stop
                    // early at "1G" and return 1.
                    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
                        !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
                        in.fail(attrAt, "expected hexadecimal digits");
                    }
                    attrs[i] = static_cast<uint8_t>(std::stoi(pair, nullptr, 16));
                }
            } else {
                std::fill(attrs.begin(), attrs.end(), in.byte("attribute"));
            }
        }
        for (size_t i = 0; i < width; ++i) {
            // Character and attribute alternate: the row "AB" with attribute 0x07 is stored as 41
            // 07 42 07 in hexadecimal.
            cells.push_back(static_cast<uint8_t>(chars[i]));
            cells.push_back(attrs[i]);
        }
    }
    if (height == 0) in.fail(in.peek(), "an icon needs at least one ROW");
    in.expectBlockEnd();
    std::vector<uint8_t> data;
    ByteWriter out(data);
    res::IconHeader header;
    header.width = static_cast<uint16_t>(width);
    header.height = static_cast<uint16_t>(height);
    header.number = number;
    res::WriteIconHeader(out, header);
    data.insert(data.end(), cells.begin(), cells.end());
    return data;
}

// Values are packed one after another with no count or padding from this function. A number
// without a keyword takes one byte, WORD two and DWORD four.
std::vector<uint8_t> ParseRawBody(TokenStream& in) {
    std::vector<uint8_t> data;
    ByteWriter out(data);
    in.expectBegin();
    bool first = true;
    while (!in.atBlockEnd()) {
        // Commas between values are optional, but one before the first value is not skipped.
        if (!first) in.accept(TokenKind::kComma);
        first = false;
        if (in.at(TokenKind::kString)) {
            out.bytes(in.next().text);
        } else if (in.acceptKeyword("WORD")) {
            out.u16(in.word("word"));
        } else if (in.acceptKeyword("DWORD")) {
            out.u32(in.dword("double word"));
        } else {
            out.u8(in.byte("byte"));
        }
    }
    in.expectBlockEnd();
    return data;
}

// The map is added to and never cleared here, so an id already present from an earlier call is
// reported as a duplicate too.
void ParseStringTableBody(TokenStream& in, std::map<uint16_t, std::string>& strings) {
    in.expectBegin();
    while (!in.atBlockEnd()) {
        const Token& at = in.peek();
        uint16_t id = in.word("string id");
        in.accept(TokenKind::kComma);
        std::string text = in.expectString("the string");
        // emplace leaves an existing entry untouched and returns false in second, which is how a
        // repeated id shows up.
        if (!strings.emplace(id, std::move(text)).second) {
            in.fail(at, "string " + std::to_string(id) + " is defined twice");
        }
    }
    in.expectBlockEnd();
}

}  // namespace tavix::rc
