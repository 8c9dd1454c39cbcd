// The one error a compilation reports: where in the script it was found and
// what was expected there.
#pragma once

#include <stdexcept>
#include <string>

namespace tavix::rc {

struct SourcePos {
    int line = 1;
    int column = 1;
};

// Thrown inside the compiler and caught at its entry point; it never leaves
// the compiler.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(SourcePos pos, const std::string& message)
        : std::runtime_error(message), pos_(pos) {}
    SourcePos pos() const { return pos_; }

  private:
    SourcePos pos_;
};

// "file:line:column: error: message"
std::string FormatError(const std::string& file, SourcePos pos, const std::string& message);

}  // namespace tavix::rc
