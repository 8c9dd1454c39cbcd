// The items of a list box in display order. Each item is a heap block of
// its own (a selection byte, then the text with its NUL); the store keeps
// pointers to them in chunks of bounded size, so inserting at any place,
// the sorted insertion of a new text and reaching an item by its index cost
// far less than a walk of the whole list, and a list of ten thousand
// texts fills in time that grows with the count, not with its square.
#pragma once

#include <cstddef>
#include <vector>

namespace tavix::controls {

class ListItems {
  public:
    ListItems() = default;
    ~ListItems() { clear(); }
    ListItems(const ListItems&) = delete;
    ListItems& operator=(const ListItems&) = delete;

    int count() const { return count_; }
    // The item block at index, or null outside 0..count-1.
    char* at(int index) const;
    // Takes the block (allocated with emalloc) and places it before the
    // item at index; index == count appends.
    void insert(int index, char* item);
    // Unlinks the item at index and returns its block (null outside).
    char* remove(int index);
    // The index of the first item whose text is greater than or equal to
    // text (unsigned bytes, the NUL included); count when none is.
    int lowerBound(const char* text) const;
    // Releases every block.
    void clear();

    static const char* Text(const char* item) { return item + 1; }

  private:
    // Where an index lies: the chunk and the place in it.
    bool locate(int index, size_t& chunk, size_t& offset) const;

    std::vector<std::vector<char*>> chunks_;
    int count_ = 0;
};

}  // namespace tavix::controls
