// Fuzz target: random sequences of keys, mouse actions, selections,
// clipboard transfers, texts, limits, scrolling and resizes into a
// multi-line and a one-line edit control. After every step the answers of
// the control agree with its own text: the length, the line count, the
// selection within the text and every line's start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/support/bench_window.h"
#include "tavix.h"

namespace {

// Step picks an entry by a byte modulo the count, so adding or reordering entries changes what a
// saved input replays.
constexpr WPARAM kKeys[] = {8,   9,   13,  27,  132, 133, 134, 137, 139, 141, 142, 195, 199,
                            200, 201, 203, 205, 207, 208, 209, 210, 211, 220, 243, 244, 246};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

void Check(HWND edit) {
    const LRESULT length = SendMessage(edit, WM_GETTEXTLENGTH, 0, 0);
    // One byte more than the length, for the terminator that WM_GETTEXT writes.
    std::string text(static_cast<size_t>(length) + 1, '?');
    if (SendMessage(edit, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                    reinterpret_cast<LPARAM>(text.data())) != length) {
        std::abort();
    }
    text.resize(static_cast<size_t>(length));
    // A terminator inside the reported length would mean the text is shorter than the control
    // claims.
    if (text.find('\0') != std::string::npos) std::abort();
    const LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
    if (LOWORD(sel) > HIWORD(sel) || HIWORD(sel) > length) std::abort();
    LRESULT line = 1;
    if (SendMessage(edit, EM_LINEINDEX, 1, 0) != 0) std::abort();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        ++line;
        if (SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0) !=
            static_cast<LRESULT>(i + 1)) {
            std::abort();
        }
    }
    if (SendMessage(edit, EM_GETLINECOUNT, 0, 0) != line) std::abort();
    if (SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(line + 1), 0) != -1) std::abort();
}

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Past the end it gives 0 without advancing, so a step cut short by the end of the input still
    // completes.
    uint8_t Next() { return at < size ? data[at++] : 0; }
    bool Done() const { return at >= size; }
};

// Reads at least the operation byte, so the caller's loop always ends. Only the low four bits
// choose the operation: 0x18 acts as 8.
void Step(HWND edit, Input& in) {
    const uint8_t op = in.Next();
    const auto point = [&in] { return MAKELONG(in.Next() % 40, in.Next() % 16); };
    switch (op % 16) {
        case 0:
            SendMessage(edit, WM_CHAR, 32 + in.Next() % 95, 0);
            break;
        case 1: {
            const uint8_t k = in.Next();
            // One byte gives both key and state: 129 % 26 is 25, the last key, and its top bit
            // sets 0x02.
            SendMessage(edit, WM_CHAR, kKeys[k % kKeyCount], (k & 0x80) ? 0x02 : 0);
            break;
        }
        case 2:
            // The two ends may be reversed or lie beyond the text, up to 510; Check still expects
            // an ordered selection within it.
            SendMessage(edit, EM_SETSEL, 0, MAKELONG(in.Next() * 2, in.Next() * 2));
            break;
        case 3:
            SendMessage(edit, WM_CUT + in.Next() % 4, 0, 0);
            break;
        case 4:
            SendMessage(edit, WM_LBUTTONDOWN, in.Next() & 0x02, point());
            break;
        case 5:
            SendMessage(edit, (in.Next() & 1) ? WM_MOUSEMOVE : WM_MOUSEREPEAT, 0, point());
            break;
        case 6:
            SendMessage(edit, WM_LBUTTONUP, 0, point());
            break;
        case 7:
            SendMessage(edit, WM_LBUTTONDBLCLK, 0, point());
            break;
        case 8:
        case 9: {
            std::string text;
            // Stopping at the end of the input matters, as the zeros Next gives there would each
            // add a newline.
            for (int n = in.Next() % 64; n > 0 && !in.Done(); --n) {
                const char ch = static_cast<char>(in.Next());
                // A zero byte would end the C string early, so it becomes a line break instead.
                text += ch == 0 ? '\n' : ch;
            }
            SendMessage(edit, op % 16 == 8 ? WM_SETTEXT : EM_REPLACESEL, 0,
                        reinterpret_cast<LPARAM>(text.c_str()));
            break;
        }
        case 10:
            SendMessage(edit, EM_LIMITTEXT, in.Next() * 3, 0);
            break;
        case 11:
            // The signed casts let the scroll go both ways, from -128 to 127.
            SendMessage(edit, EM_LINESCROLL, 0,
                        MAKELONG(static_cast<int8_t>(in.Next()), static_cast<int8_t>(in.Next())));
            break;
        case 12:
            SendMessage(edit, (in.Next() & 1) ? WM_VSCROLL : WM_HSCROLL, 2 + in.Next() % 7,
                        MAKELONG(in.Next(), 0));
            break;
        case 13:
            SizeWindow(edit, 1 + in.Next() % 12, 3 + in.Next() % 40);
            break;
        case 14:
            SetFocus((in.Next() & 1) ? edit : tavix::bench::BenchParent());
            break;
        default:
            SendMessage(edit, EM_SETPASSWORDCHAR, in.Next(), 0);
            SendMessage(edit, EM_SETREADONLY, in.Next() & 1, 0);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HWND parent = tavix::bench::BenchParent();
    Input in{data, size};
    // The first byte fixes the style and height for the whole run: 19 is 16 + 2 + 1, a one-row
    // control with both automatic scroll styles.
    const uint8_t kind = in.Next();
    DWORD style = WS_BORDER;
    if (kind & 1) style |= ES_AUTOHSCROLL;
    if (kind & 2) style |= ES_AUTOVSCROLL;
    if (kind & 4) style |= WS_VSCROLL;
    if (kind & 8) style |= ES_PASSWORD;
    const int height = (kind & 16) ? 1 : 8;
    HWND edit =
        CreateWindowCore("EDIT", "", style, 1, 1, 30, height, 0x1E, 1, parent, 0, 0, nullptr);
    if (!edit) std::abort();
    while (!in.Done()) {
        Step(edit, in);
        Check(edit);
    }
    // The parent outlives the run, so each input must remove its own control.
    DestroyWindow(edit);
    return 0;
}
