// The edit control's text store: one text kept in a gap buffer (the gap
// follows the place being edited, so typing anywhere costs the bytes
// between two edits, not the text's length) with the positions of its line
// feeds kept sorted beside it (a line's start or the line of a position is
// a binary search). Every block comes from emalloc; an insertion or a new
// text allocates everything it needs before it changes anything, so a
// failed allocation leaves the text as it was.
#pragma once

#include <cstdint>

namespace tavix::controls {

class EditText {
  public:
    // The zero-filled store is an empty text without storage; Release
    // returns it to that state.
    void Release();

    uint32_t Length() const { return capacity_ - (gapEnd_ - gapStart_); }
    // Room for the text and its NUL without another allocation.
    uint32_t Capacity() const { return capacity_; }
    char At(uint32_t pos) const { return data_[pos < gapStart_ ? pos : pos + GapSize()]; }
    // Copies n characters from pos (both within the text) to out.
    void CopyOut(uint32_t pos, uint32_t n, char* out) const;

    // False, and nothing changed, when memory runs out.
    bool Reserve(uint32_t capacity);
    bool Insert(uint32_t pos, const char* text, uint32_t n);
    void Erase(uint32_t pos, uint32_t n);
    // Replaces the whole text; false and nothing changed when memory runs
    // out.
    bool Assign(const char* text, uint32_t n);
    // Takes an emalloc block of size bytes holding a text (cut at its first
    // NUL, and to size - 1 characters) as the store's own; false, and the
    // block left to the caller, when memory for the line index runs out.
    bool Adopt(char* block, uint32_t size);
    // The text in one piece with its NUL after it, valid until the next
    // change.
    char* Contiguous();

    // Lines count from 0 here; a text has one more line than line feeds.
    uint32_t LineCount() const { return breakCount_ + 1; }
    uint32_t LineStart(uint32_t line) const;
    // Where the line ends: its line feed, or the text end for the last.
    uint32_t LineEnd(uint32_t line) const;
    uint32_t LineOf(uint32_t pos) const;

  private:
    uint32_t GapSize() const { return gapEnd_ - gapStart_; }
    void MoveGap(uint32_t pos);
    // The number of line feeds before pos.
    uint32_t BreaksBefore(uint32_t pos) const;
    // Makes an emalloc block holding n characters the store's storage, with
    // its line index; false, and nothing changed, when memory runs out.
    bool TakeBlock(char* block, uint32_t capacity, uint32_t n);

    char* data_;
    uint32_t capacity_;
    uint32_t gapStart_;
    uint32_t gapEnd_;
    uint32_t* breaks_;  // sorted positions of the line feeds
    uint32_t breakCount_;
    uint32_t breakRoom_;
};

}  // namespace tavix::controls
