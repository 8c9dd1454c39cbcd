// Fuzz target: random bytes into the terminal decoder, in chunks that
// arrive at times the input chooses, with and without key events. Whatever
// comes in, the decoder gives only well-formed records and, once its
// timeouts have passed, holds nothing back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/terminal_decoder.h"

namespace {

using tavix::platform::terminal::DecodedEvent;
using tavix::platform::terminal::TerminalDecoder;

void Check(const std::vector<DecodedEvent>& events, bool keyEvents) {
    for (const DecodedEvent& e : events) {
        switch (e.kind) {
            case DecodedEvent::Kind::Key:
                if (e.word == 0) std::abort();
                break;
            case DecodedEvent::Kind::ScanCode:
                if (!keyEvents) std::abort();
                break;
            case DecodedEvent::Kind::Mouse:
                if (e.x < 0 || e.y < 0 || e.buttons < 0 || e.buttons > 7) std::abort();
                break;
            case DecodedEvent::Kind::Paste:
                if (e.text.empty() || e.text.size() > tavix::platform::terminal::kMaxPasteBytes) {
                    std::abort();
                }
                // Text only: no control byte but tab and the line end, so
                // nothing in a paste can act as a key.
                for (const char c : e.text) {
                    const auto b = static_cast<uint8_t>(c);
                    if ((b < 0x20 && b != '\t' && b != '\r') || b == 0x7F) std::abort();
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    TerminalDecoder decoder;
    const bool keyEvents = data[0] & 1;
    decoder.setKeyEvents(keyEvents);
    std::vector<DecodedEvent> out;
    int64_t now = 0;
    size_t i = 1;
    while (i < size) {
        // Each chunk starts with a byte that gives its length and how long
        // after the previous chunk it came.
        const uint8_t control = data[i++];
        const size_t length = std::min<size_t>(control & 0x1F, size - i);
        now += (control >> 5) * 40;
        decoder.feed(data + i, length, now, out);
        i += length;
        Check(out, keyEvents);
        out.clear();
        if (const auto due = decoder.deadline(); due && *due < now) std::abort();
    }
    decoder.timeout(now + 60000, out);
    Check(out, keyEvents);
    if (decoder.deadline()) std::abort();
    return 0;
}
