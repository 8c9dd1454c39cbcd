// The terminal decoder's byte level: telling characters, UTF-8, escape
// sequences, mouse reports and pastes apart, and the timeouts that resolve
// whatever is left unfinished. Every state returns to the ground state on
// its own final byte, on a byte that cannot continue it (which is then read
// afresh) or at its timeout, so no input can hold the decoder.
#include "platform/terminal_decoder.h"

#include "platform/cp437.h"

namespace tavix::platform::terminal {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr char kPasteEnd[] = "\x1b[201~";
constexpr size_t kPasteEndLength = sizeof(kPasteEnd) - 1;

bool IsFinal(uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

// What stands in a paste for a character code page 437 cannot show.
constexpr char kPasteReplacement = '?';

// Characters that show nothing by themselves, dropped from a paste rather
// than marked: combining accents, zero-width spaces and joiners, variation
// selectors and the byte-order mark.
bool IsInvisible(uint32_t code) {
    return (code >= 0x300 && code <= 0x36F) || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x2060 && code <= 0x2064) || (code >= 0xFE00 && code <= 0xFE0F) ||
           code == 0xFEFF || (code >= 0xE0100 && code <= 0xE01EF);
}

}  // namespace

void TerminalDecoder::feed(const uint8_t* bytes, size_t length, int64_t nowMs,
                           std::vector<DecodedEvent>& out) {
    timeout(nowMs, out);
    for (size_t i = 0; i < length; ++i) byte(bytes[i], nowMs, out);
    if (length > 0) lastByteMs_ = nowMs;
}

std::optional<int64_t> TerminalDecoder::deadline() const {
    if (state_ == State::Ground) return std::nullopt;
    return lastByteMs_ + (state_ == State::Paste ? kPasteIdleMs : kEscapeTimeoutMs);
}

void TerminalDecoder::timeout(int64_t nowMs, std::vector<DecodedEvent>& out) {
    const std::optional<int64_t> due = deadline();
    if (!due || nowMs < *due) return;
    const State was = state_;
    state_ = State::Ground;
    switch (was) {
        case State::Escape:
            key({PcKey::Esc}, out);
            break;
        case State::Csi:
            // ESC [ with nothing after it was Alt+[.
            if (sequenceLength_ == 0) asciiKey('[', 2, out);
            break;
        case State::Ss3:
            if (sequenceLength_ == 0) asciiKey('O', 2, out);
            break;
        case State::Paste:
            finishPaste(out);
            break;
        default:
            break;  // a broken character or sequence is dropped
    }
}

void TerminalDecoder::byte(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out) {
    switch (state_) {
        case State::Ground:
            ground(b, out);
            break;
        case State::Escape:
            escape(b, nowMs, out);
            break;
        case State::Csi:
            csi(b, nowMs, out);
            break;
        case State::Ss3:
            ss3(b, nowMs, out);
            break;
        case State::Utf8:
            utf8(b, nowMs, out);
            break;
        case State::MouseX10:
            mouseBytes_[mouseBytesSeen_++] = b;
            if (mouseBytesSeen_ == 3) {
                state_ = State::Ground;
                const int code = mouseBytes_[0] - 32;
                mouseReport(code, (code & 3) == 3 && (code & 32) == 0, mouseBytes_[1] - 32,
                            mouseBytes_[2] - 32, out);
            }
            break;
        case State::LinuxFunction:
            state_ = State::Ground;
            if (b >= 'A' && b <= 'E') {
                key({static_cast<PcKey>(static_cast<int>(PcKey::F1) + (b - 'A'))}, out);
            } else {
                byte(b, nowMs, out);
            }
            break;
        case State::Paste:
            paste(b, out);
            break;
    }
}

void TerminalDecoder::ground(uint8_t b, std::vector<DecodedEvent>& out) {
    if (b == kEsc) {
        state_ = State::Escape;
        return;
    }
    if (b < 0x80) {
        asciiKey(b, 0, out, true);
        return;
    }
    // A UTF-8 lead byte; C0, C1 and F5h upwards never start a character.
    if (b >= 0xC2 && b <= 0xDF) {
        codePoint_ = b & 0x1F;
        utf8Length_ = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        codePoint_ = b & 0x0F;
        utf8Length_ = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
        codePoint_ = b & 0x07;
        utf8Length_ = 4;
    } else {
        return;
    }
    continuationLeft_ = utf8Length_ - 1;
    state_ = State::Utf8;
}

void TerminalDecoder::escape(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out) {
    if (b == '[') {
        startSequence(State::Csi);
    } else if (b == 'O') {
        startSequence(State::Ss3);
    } else if (b == kEsc) {
        // Esc, and the second one may begin a sequence.
        key({PcKey::Esc}, out);
    } else if (b < 0x80) {
        state_ = State::Ground;
        asciiKey(b, 2, out, true);
    } else {
        state_ = State::Ground;
        key({PcKey::Esc}, out);
        byte(b, nowMs, out);
    }
}

void TerminalDecoder::startSequence(State state) {
    state_ = state;
    for (auto& p : params_) p.fill(0);
    subCounts_.fill(0);
    paramCount_ = 0;
    prefix_ = 0;
    intermediate_ = 0;
    sequenceLength_ = 0;
    malformed_ = false;
}

void TerminalDecoder::parameterByte(uint8_t b) {
    if (b >= '<' && b <= '?') {
        if (sequenceLength_ == 1 && prefix_ == 0) {
            prefix_ = b;
        } else {
            malformed_ = true;
        }
        return;
    }
    if (paramCount_ == 0) paramCount_ = 1;
    if (b == ';') {
        if (paramCount_ < kMaxParams) {
            ++paramCount_;
        } else {
            malformed_ = true;
        }
        return;
    }
    // Every sub-parameter starts out empty (-1) until a digit comes.
    const int p = paramCount_ - 1;
    if (subCounts_[p] == 0) {
        subCounts_[p] = 1;
        params_[p][0] = -1;
    }
    if (b == ':') {
        if (subCounts_[p] < kMaxSubParams) {
            params_[p][subCounts_[p]++] = -1;
        } else {
            malformed_ = true;
        }
        return;
    }
    // A digit. Values are kept within what any parameter could mean.
    int32_t& value = params_[p][subCounts_[p] - 1];
    if (value < 0) value = 0;
    if (value < 10000000) value = value * 10 + (b - '0');
}

void TerminalDecoder::csi(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out) {
    if (b == kEsc) {
        state_ = State::Escape;
        return;
    }
    if (b < 0x20 || b >= 0x7F) {
        // A control or non-ASCII byte cannot be part of a sequence: drop
        // what was read and take the byte as it is.
        state_ = State::Ground;
        byte(b, nowMs, out);
        return;
    }
    if (++sequenceLength_ > kMaxSequence) malformed_ = true;
    if (b >= 0x30 && b <= 0x3F) {
        if (intermediate_) malformed_ = true;
        if (!malformed_) parameterByte(b);
        return;
    }
    if (b >= 0x20 && b <= 0x2F) {
        // rxvt ends Shift-modified keys with '$'.
        if (b == '$' && prefix_ == 0 && !intermediate_) {
            state_ = State::Ground;
            if (!malformed_) dispatchCsi(b, out);
            return;
        }
        intermediate_ = b;
        return;
    }
    if (IsFinal(b)) {
        state_ = State::Ground;
        if (!malformed_) dispatchCsi(b, out);
    }
}

void TerminalDecoder::ss3(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out) {
    if (b >= '0' && b <= '9' && sequenceLength_ < 4) {
        ++sequenceLength_;
        parameterByte(b);
        return;
    }
    state_ = State::Ground;
    if (IsFinal(b)) {
        dispatchSs3(b, out);
        return;
    }
    if (sequenceLength_ == 0) {
        // ESC O followed by something else: Alt+Shift+O, then that byte.
        asciiKey('O', 2, out);
    }
    byte(b, nowMs, out);
}

void TerminalDecoder::utf8(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out) {
    if ((b & 0xC0) != 0x80) {
        state_ = State::Ground;
        byte(b, nowMs, out);
        return;
    }
    codePoint_ = (codePoint_ << 6) | (b & 0x3F);
    if (--continuationLeft_ > 0) return;
    state_ = State::Ground;
    // Overlong forms, surrogates and values beyond Unicode are not text.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint_ < kLeast[utf8Length_] || codePoint_ > 0x10FFFF ||
        (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF)) {
        return;
    }
    const int ch = UnicodeToCp437(codePoint_);
    if (ch >= 0x80) {
        KeyReport report;
        report.key = PcKey::Iso102;
        report.ch = ch;
        report.textKey = true;
        report.wholeStroke = true;
        key(report, out);
    }
}

void TerminalDecoder::paste(uint8_t b, std::vector<DecodedEvent>& out) {
    if (static_cast<uint8_t>(kPasteEnd[terminatorMatched_]) == b) {
        if (++terminatorMatched_ == kPasteEndLength) {
            state_ = State::Ground;
            finishPaste(out);
        }
        return;
    }
    // The bytes that looked like the end were text after all.
    for (size_t i = 0; i < terminatorMatched_; ++i) {
        if (pasteBytes_.size() < kMaxPasteBytes) pasteBytes_ += kPasteEnd[i];
    }
    terminatorMatched_ = 0;
    if (b == kEsc) {
        terminatorMatched_ = 1;
        return;
    }
    if (pasteBytes_.size() < kMaxPasteBytes) pasteBytes_ += static_cast<char>(b);
}

void TerminalDecoder::finishPaste(std::vector<DecodedEvent>& out) {
    DecodedEvent event;
    event.kind = DecodedEvent::Kind::Paste;
    const std::string& in = pasteBytes_;
    for (size_t i = 0; i < in.size();) {
        const uint8_t b = static_cast<uint8_t>(in[i]);
        if (b < 0x80) {
            ++i;
            if (b == '\r' || b == '\n') {
                // CR LF, LF and CR each end one line.
                if (b == '\r' && i < in.size() && in[i] == '\n') ++i;
                event.text += '\r';
            } else if (b == '\t' || (b >= 0x20 && b < 0x7F)) {
                event.text += static_cast<char>(b);
            }
            continue;
        }
        // A byte that does not begin a whole UTF-8 character stands for a
        // character lost on the way.
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        bool valid = length > 1 && b <= 0xF4 && b != 0xC0 && b != 0xC1 && i + length <= in.size();
        uint32_t code = b & (0x7F >> length);
        for (int k = 1; valid && k < length; ++k) {
            const uint8_t c = static_cast<uint8_t>(in[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (c & 0x3F);
        }
        if (!valid) {
            ++i;
            event.text += kPasteReplacement;
            continue;
        }
        i += length;
        if (IsInvisible(code)) continue;
        // A character code page 437 lacks, or has only as a picture in the
        // control range (which would arrive as a control key), is marked.
        const int ch = UnicodeToCp437(code);
        event.text += ch >= 0x80 ? static_cast<char>(ch) : kPasteReplacement;
    }
    pasteBytes_.clear();
    terminatorMatched_ = 0;
    if (!event.text.empty()) out.push_back(std::move(event));
}

}  // namespace tavix::platform::terminal
