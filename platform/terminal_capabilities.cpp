// The colour, cursor-addressing and character-set decisions, and the
// terminals known to repeat and to take clipboard writes.
#include "platform/terminal_capabilities.h"

#include <cctype>
#include <string_view>

namespace tavix::platform::terminal {

// Judges a terminal from environment strings passed in as arguments, so the functions share no
// state and can be called in any order. Each is a chain of tests in which the first match decides,
// which makes the order of the lines the precedence: user overrides come first, then tmux, then
// known names. Names are compared case-sensitively.
bool TerminalHasColour(const char* term, const char* noColor, const char* colorTerm) {
    if (noColor && *noColor) return false;
    if (colorTerm && *colorTerm) return true;
    if (!term || !*term) return false;
    const std::string_view name(term);
    if (name == "dumb") return false;
    if (name.ends_with("-m") || name.ends_with("-mono")) return false;
    if (name.starts_with("vt") && name.find("color") == std::string_view::npos) return false;
    return true;
}

bool TerminalAddressesCursor(const char* term) {
    if (!term) return true;
    // An empty name matches none of these and so counts as addressable, like null.
    const std::string_view name(term);
    return !(name == "dumb" || name == "glasstty" || name == "lpr" || name == "printer");
}

bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* locale = nullptr;
    // The first non-empty value decides even when it names no character set: LC_ALL "C" with LANG
    // "en_GB.UTF-8" gives false.
    for (const char* candidate : {lcAll, lcCtype, lang}) {
        if (candidate && *candidate) {
            locale = candidate;
            break;
        }
    }
    if (!locale) return false;
    // The character set follows the dot, up to a modifier ("@euro").
    std::string_view name(locale);
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    name = name.substr(dot + 1);
    name = name.substr(0, name.find('@'));
    std::string_view wanted = "utf8";
    size_t matched = 0;
    // Compares without regard to case or hyphens: "UTF-8" matches all four characters, "UTF" stops
    // at three and fails, and "utf80" fails on the extra one. The size test must precede the index
    // into wanted.
    for (const char c : name) {
        if (c == '-') continue;
        if (matched == wanted.size()) return false;
        if (std::tolower(static_cast<unsigned char>(c)) != wanted[matched]) return false;
        ++matched;
    }
    return matched == wanted.size();
}

bool TerminalRepeats(const char* term, const char* xtermVersion, const char* termProgram,
                     const char* tmux) {
    // tmux repeats only a preceding ASCII character, so the box-drawing runs
    // would come out short; inside it the outer terminal's variables say
    // nothing about the terminal the program writes to.
    if (tmux && *tmux) return false;
    if (xtermVersion && *xtermVersion) return true;
    if (termProgram && std::string_view(termProgram) == "WezTerm") return true;
    if (!term) return false;
    const std::string_view name(term);
    return name == "xterm-kitty" || name == "foot" || name.starts_with("foot-");
}

ClipboardWrites TerminalClipboardWrites(const char* tavixOsc52, const char* term,
                                        const char* termProgram, const char* tmux) {
    const std::string_view name(term ? term : "");
    // Chosen before the override is read, so that forcing the writes on in kitty still gets the
    // reset.
    const ClipboardWrites write =
        name == "xterm-kitty" ? ClipboardWrites::kOsc52Replace : ClipboardWrites::kOsc52;
    // Only exactly "1" or "0" overrides; another value falls through to detection. Standing before
    // the tmux test lets "1" work inside tmux.
    if (tavixOsc52 && std::string_view(tavixOsc52) == "1") return write;
    if (tavixOsc52 && std::string_view(tavixOsc52) == "0") return ClipboardWrites::kNone;
    if (tmux && *tmux) return ClipboardWrites::kNone;
    const std::string_view program(termProgram ? termProgram : "");
    if (name == "xterm-kitty" || name == "foot" || name.starts_with("foot-") ||
        name == "alacritty" || name == "xterm-ghostty" || program == "WezTerm" ||
        program == "ghostty") {
        return write;
    }
    return ClipboardWrites::kNone;
}

}  // namespace tavix::platform::terminal
