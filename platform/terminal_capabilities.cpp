// The colour-or-monochrome decision and the terminals known to repeat.
#include "platform/terminal_capabilities.h"

#include <string_view>

namespace tavix::platform::terminal {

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

bool TerminalRepeats(const char* term, const char* xtermVersion, const char* termProgram,
                     const char* tmux) {
    if (xtermVersion && *xtermVersion) return true;
    if (tmux && *tmux) return true;
    if (termProgram && std::string_view(termProgram) == "WezTerm") return true;
    if (!term) return false;
    const std::string_view name(term);
    return name == "xterm-kitty" || name == "foot" || name.starts_with("foot-");
}

}  // namespace tavix::platform::terminal
