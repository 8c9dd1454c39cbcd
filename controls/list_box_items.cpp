// The list box's chunked item store.
#include "controls/list_box_items.h"

#include <algorithm>
#include <cstring>

#include "tavix.h"

namespace tavix::controls {
namespace {

// A chunk is split in two when it grows past this many items.
constexpr size_t kChunkItems = 256;

// The first argument is a stored block and the second a plain string, the order in which
// std::lower_bound passes element and value, so only the item side skips its selection byte.
bool Less(const char* item, const char* text) {
    return std::strcmp(ListItems::Text(item), text) < 0;
}

}  // namespace

// Subtracts whole chunks from the index until the rest falls inside one: with chunks of 256 and
// 257 items, index 300 gives chunk 1, offset 44.
bool ListItems::locate(int index, size_t& chunk, size_t& offset) const {
    if (index < 0 || index >= count_) return false;
    size_t rest = static_cast<size_t>(index);
    for (chunk = 0; chunk < chunks_.size(); ++chunk) {
        if (rest < chunks_[chunk].size()) {
            offset = rest;
            return true;
        }
        rest -= chunks_[chunk].size();
    }
    return false;
}

char* ListItems::at(int index) const {
    size_t chunk = 0, offset = 0;
    return locate(index, chunk, offset) ? chunks_[chunk][offset] : nullptr;
}

void ListItems::insert(int index, char* item) {
    size_t chunk = 0, offset = 0;
    // Any index outside 0..count-1, a negative one too, appends. A last chunk that already holds
    // 256 items is left alone and a new one is started.
    if (!locate(index, chunk, offset)) {
        if (chunks_.empty() || chunks_.back().size() >= kChunkItems) chunks_.emplace_back();
        chunk = chunks_.size() - 1;
        offset = chunks_[chunk].size();
    }
    std::vector<char*>& items = chunks_[chunk];
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(offset), item);
    ++count_;
    // The insertion that brings a chunk to 513 items cuts it into 256 and 257. Inserting into
    // chunks_ may move the vectors, so items must not be used after that.
    if (items.size() > 2 * kChunkItems) {
        std::vector<char*> upper(items.begin() + kChunkItems, items.end());
        items.resize(kChunkItems);
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(upper));
    }
}

char* ListItems::remove(int index) {
    size_t chunk = 0, offset = 0;
    if (!locate(index, chunk, offset)) return nullptr;
    std::vector<char*>& items = chunks_[chunk];
    char* item = items[offset];
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(offset));
    // An emptied chunk has to go, because lowerBound calls back() on the chunks it visits.
    if (items.empty()) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
    --count_;
    return item;
}

int ListItems::lowerBound(const char* text) const {
    int before = 0;
    for (const std::vector<char*>& items : chunks_) {
        // A chunk whose last text is still below the wanted one cannot hold the answer and is
        // skipped whole. This relies on the items being in ascending order.
        if (Less(items.back(), text)) {
            before += static_cast<int>(items.size());
            continue;
        }
        auto it = std::lower_bound(items.begin(), items.end(), text, Less);
        return before + static_cast<int>(it - items.begin());
    }
    return count_;
}

void ListItems::clear() {
    for (std::vector<char*>& items : chunks_) {
        for (char* item : items) myfree(item);
    }
    chunks_.clear();
    count_ = 0;
}

}  // namespace tavix::controls
