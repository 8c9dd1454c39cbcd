// examples/editor: files on disk and the text an edit control holds. The
// control keeps code page 437 with lines ending in a line feed; files are
// UTF-8. Reading refuses what it could not write back byte for byte, so
// opening and saving a file never changes what the user did not touch; a
// save goes to a temporary file in the same directory that then replaces
// the original, so a failed save leaves the old file whole.
#pragma once

#include <cstddef>
#include <string>

namespace editor {

// The longest text the edit control holds.
inline constexpr size_t kMaxText = 0xFFFE;

// How the file ended its lines: LF, or CR LF on every line.
enum class LineEnds { kLf, kCrLf };

// File bytes as control text; false, with the reason, when the bytes are
// not UTF-8 that code page 437 shows (a NUL, a malformed sequence, a
// character the code page lacks or has only as a control-range picture).
bool BytesToText(const std::string& bytes, std::string& text, LineEnds& ends, std::string& reason);
// Control text as file bytes.
std::string TextToBytes(const std::string& text, LineEnds ends);

// Reads a file; false with a message for a message box (naming the file)
// when it cannot be read, is too large or cannot be shown.
bool LoadTextFile(const std::string& path, std::string& text, LineEnds& ends, std::string& message);
// Writes a file through a temporary file in its directory and a rename; the
// original keeps its permissions. False with a message when it fails, and
// then neither the original nor a temporary file is left changed.
bool SaveTextFile(const std::string& path, const std::string& text, LineEnds ends,
                  std::string& message);

}  // namespace editor
