// The gap buffer and line index behind every edit control.
#include "controls/edit_text.h"

#include <algorithm>
#include <cstring>

#include "tavix.h"

namespace tavix::controls {
namespace {

constexpr uint32_t kLineFeed = '\n';
constexpr uint32_t kFirstRoom = 16;

uint32_t CountBreaks(const char* text, uint32_t n) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) count += text[i] == kLineFeed ? 1 : 0;
    return count;
}

}  // namespace

// Leaves an empty store that can be filled again; a pointer obtained from Contiguous is dead after
// this.
void EditText::Release() {
    myfree(data_);
    myfree(breaks_);
    *this = EditText{};
}

// The range must lie within the text, and no NUL is added. With "hello", a gap of 10 at offset 2,
// copying 3 from offset 1 takes one byte at 1 and two at 12.
void EditText::CopyOut(uint32_t pos, uint32_t n, char* out) const {
    const uint32_t before = pos < gapStart_ ? std::min(n, gapStart_ - pos) : 0;
    if (before) std::memcpy(out, data_ + pos, before);
    if (n > before) std::memcpy(out + before, data_ + (pos + before) + GapSize(), n - before);
}

// Only the bytes between the old and new places move, so edits close together are cheap. Source
// and target can overlap, hence memmove. pos must not exceed Length().
void EditText::MoveGap(uint32_t pos) {
    const uint32_t gap = GapSize();
    if (pos < gapStart_) {
        std::memmove(data_ + pos + gap, data_ + pos, gapStart_ - pos);
    } else if (pos > gapStart_) {
        std::memmove(data_ + gapStart_, data_ + gapEnd_, pos - gapStart_);
    }
    gapStart_ = pos;
    gapEnd_ = pos + gap;
}

bool EditText::Reserve(uint32_t capacity) {
    if (capacity <= capacity_) return true;
    char* grown = static_cast<char*>(emalloc(capacity));
    if (!grown) return false;
    // The text behind the gap goes to the end of the new block, so the gap takes all the new room:
    // growing from 16 to 32 with gapEnd_ 12 moves gapEnd_ to 28. On failure nothing has changed.
    const uint32_t tail = capacity_ - gapEnd_;
    if (data_) {
        std::memcpy(grown, data_, gapStart_);
        std::memcpy(grown + capacity - tail, data_ + gapEnd_, tail);
    }
    myfree(data_);
    data_ = grown;
    gapEnd_ = capacity - tail;
    capacity_ = capacity;
    return true;
}

// breaks_ holds the line feeds' offsets in ascending order, without the gap. A break exactly at
// pos is not counted.
uint32_t EditText::BreaksBefore(uint32_t pos) const {
    return static_cast<uint32_t>(std::lower_bound(breaks_, breaks_ + breakCount_, pos) - breaks_);
}

// pos must not exceed Length(), and text must not point into this store, whose block may be moved
// or freed before the copy. False leaves the text and index as they were.
bool EditText::Insert(uint32_t pos, const char* text, uint32_t n) {
    if (n == 0) return true;
    const uint32_t added = CountBreaks(text, n);
    // Both blocks are secured before anything moves. The gap keeps one byte
    // spare for the NUL that Contiguous writes.
    if (GapSize() < n + 1) {
        const uint32_t length = Length();
        if (!Reserve(std::max({length + n + 1, capacity_ * 2, kFirstRoom}))) return false;
    }
    if (breakCount_ + added > breakRoom_) {
        const uint32_t room = std::max({breakCount_ + added, breakRoom_ * 2, kFirstRoom});
        auto* grown = static_cast<uint32_t*>(emalloc(room * sizeof(uint32_t)));
        if (!grown) return false;
        if (breaks_) std::memcpy(grown, breaks_, breakCount_ * sizeof(uint32_t));
        myfree(breaks_);
        breaks_ = grown;
        breakRoom_ = room;
    }
    MoveGap(pos);
    std::memcpy(data_ + gapStart_, text, n);
    gapStart_ += n;
    // A break at pos moves behind the new text. Inserting "x\n" at 1 in "ab\ncd" shifts the break
    // from 2 to 4, then puts the new one, 2, before it.
    const uint32_t first = BreaksBefore(pos);
    for (uint32_t i = first; i < breakCount_; ++i) breaks_[i] += n;
    if (added) {
        std::memmove(breaks_ + first + added, breaks_ + first,
                     (breakCount_ - first) * sizeof(uint32_t));
        uint32_t k = first;
        for (uint32_t i = 0; i < n; ++i) {
            if (text[i] == kLineFeed) breaks_[k++] = pos + i;
        }
        breakCount_ += added;
    }
    return true;
}

void EditText::Erase(uint32_t pos, uint32_t n) {
    const uint32_t length = Length();
    if (pos >= length || n == 0) return;
    n = std::min(n, length - pos);
    MoveGap(pos);
    // The erased bytes simply join the gap; no memory is needed, so erasing cannot fail.
    gapEnd_ += n;
    const uint32_t first = BreaksBefore(pos);
    // Breaks from pos up to but not including pos + n go. Erasing 2 at 1 in "a\nb\nc" drops break
    // 1 and turns 3 into 1.
    const uint32_t last = BreaksBefore(pos + n);
    if (last > first) {
        std::memmove(breaks_ + first, breaks_ + last, (breakCount_ - last) * sizeof(uint32_t));
        breakCount_ -= last - first;
    }
    for (uint32_t i = first; i < breakCount_; ++i) breaks_[i] -= n;
}

// The store owns block only once this returns true; on false the caller still does, and the old
// text is intact because the index is built before Release. capacity must exceed n to leave room
// for the NUL.
bool EditText::TakeBlock(char* block, uint32_t capacity, uint32_t n) {
    const uint32_t count = CountBreaks(block, n);
    const uint32_t room = std::max(count, kFirstRoom);
    auto* breaks = static_cast<uint32_t*>(emalloc(room * sizeof(uint32_t)));
    if (!breaks) return false;
    uint32_t k = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (block[i] == kLineFeed) breaks[k++] = i;
    }
    Release();
    data_ = block;
    capacity_ = capacity;
    gapStart_ = n;
    gapEnd_ = capacity;
    breaks_ = breaks;
    breakCount_ = count;
    breakRoom_ = room;
    return true;
}

bool EditText::Assign(const char* text, uint32_t n) {
    const uint32_t capacity = std::max(capacity_, n + 1);
    char* block = static_cast<char*>(emalloc(capacity));
    if (!block) return false;
    // Copied before the old block is freed, so text may point into this store.
    std::memcpy(block, text, n);
    if (TakeBlock(block, capacity, n)) return true;
    myfree(block);
    return false;
}

// The block must come from emalloc, as Release gives it to myfree. The text ends at the first NUL
// or at size - 1 bytes: 8 bytes without a NUL keep 7.
bool EditText::Adopt(char* block, uint32_t size) {
    if (!block || size == 0) return false;
    uint32_t n = 0;
    while (n + 1 < size && block[n]) ++n;
    std::memset(block + n, 0, size - n);
    return TakeBlock(block, size, n);
}

// With the gap at the end the text is one run, and the NUL fills the gap's spare byte without
// counting in the length. Use the pointer only until the next change to the store.
char* EditText::Contiguous() {
    if (!data_ && !Reserve(kFirstRoom)) return nullptr;
    MoveGap(Length());
    data_[gapStart_] = 0;
    return data_;
}

uint32_t EditText::LineStart(uint32_t line) const {
    if (line == 0) return 0;
    if (line > breakCount_) return Length();
    return breaks_[line - 1] + 1;
}

// Gives the offset of the line feed itself, not the one after it; the last line ends at the text's
// length.
uint32_t EditText::LineEnd(uint32_t line) const {
    return line < breakCount_ ? breaks_[line] : Length();
}

uint32_t EditText::LineOf(uint32_t pos) const {
    return BreaksBefore(pos);
}

}  // namespace tavix::controls
