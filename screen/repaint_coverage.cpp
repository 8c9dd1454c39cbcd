// The coverage record of a full-screen repaint: per ranked list of windows
// (the children of one parent in their stacking order, and the top-level
// and menu windows in z-order) a map of the lowest rank over each cell. The
// maps are built the first time a mask asks for them, from each window's
// whole-window visible rectangle computed once, and freed when the repaint
// ends. Memory comes from the nothrow allocator; when it runs out the text
// routines fall back to walking the windows above.
#include "screen/repaint_coverage.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::WindowRecord;

// Ranks are positions in a list of windows, so fewer than the 65535
// handles there can be; the largest value means "no window".
constexpr uint16_t kNoRank = 0xFFFF;

template <typename T>
std::unique_ptr<T[]> AllocateArray(size_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

struct RankedRect {
    uint16_t rank;
    RECT rect;
};

// For each cell of the bounding box of some ranked rectangles, the lowest
// rank among those covering it.
class RankMap {
  public:
    // False when memory ran out.
    bool Build(const RankedRect* entries, size_t count) {
        for (size_t i = 0; i < count; ++i) UnionRect(&area_, &area_, &entries[i].rect);
        if (IsEmpty(area_)) return true;
        width_ = static_cast<size_t>(area_.right - area_.left + 1);
        const size_t cells = width_ * static_cast<size_t>(area_.bottom - area_.top + 1);
        ranks_ = AllocateArray<uint16_t>(cells);
        if (!ranks_) return false;
        std::fill_n(ranks_.get(), cells, kNoRank);
        for (size_t i = 0; i < count; ++i) {
            const RECT r = entries[i].rect;
            const uint16_t rank = entries[i].rank;
            const size_t span = static_cast<size_t>(r.right - r.left + 1);
            for (int row = r.top; row <= r.bottom; ++row) {
                uint16_t* cells = Line(row) + (r.left - area_.left);
                for (size_t k = 0; k < span; ++k) cells[k] = std::min(cells[k], rank);
            }
        }
        return true;
    }

    // Marks the columns of [first, last] on the row where a window of a rank
    // below limit lies.
    void MaskBelow(int row, uint16_t limit, int first, int last, uint8_t* masked) const {
        if (IsEmpty(area_) || row < area_.top || row > area_.bottom) return;
        first = std::max<int>(first, area_.left);
        last = std::min<int>(last, area_.right);
        if (first > last) return;
        const uint16_t* cells = Line(row) + (first - area_.left);
        uint8_t* out = masked + first;
        const size_t span = static_cast<size_t>(last - first + 1);
        for (size_t k = 0; k < span; ++k) out[k] |= static_cast<uint8_t>(cells[k] < limit);
    }

  private:
    uint16_t* Line(int row) const {
        return ranks_.get() + static_cast<size_t>(row - area_.top) * width_;
    }

    RECT area_ = kEmptyRect;
    size_t width_ = 0;
    std::unique_ptr<uint16_t[]> ranks_;
};

struct Coverage {
    bool running = false;
    bool failed = false;
    bool limited = false;
    RECT area = {1, 1, 0, 0};
    size_t slots = 0;
    // Per window slot: its position in the z-order list, and in its
    // parent's creation list once that parent's map is built.
    std::unique_ptr<uint16_t[]> zRank;
    std::unique_ptr<uint16_t[]> stackRank;
    // Per window slot: the map of its children, once asked for.
    std::unique_ptr<std::unique_ptr<RankMap>[]> childMaps;
    std::unique_ptr<RankMap> frontMap;
};

Coverage coverage;

bool InRecord(const WindowRecord* w) {
    return w->hwnd != 0 && static_cast<size_t>(w->hwnd - 1) < coverage.slots;
}
size_t Slot(const WindowRecord* w) {
    return static_cast<size_t>(w->hwnd - 1);
}

// The rectangle a window masks with, or false when it masks nothing.
bool MaskingRect(const WindowRecord* w, RECT& v) {
    return !(w->style & WS_HIDDEN) && GetVisibleRect(w->hwnd, 1, &v) != 0;
}

std::unique_ptr<RankMap> Fail() {
    coverage.failed = true;
    return nullptr;
}

// Walks a list through `next`, ranks its windows into `ranks` and builds
// the map of those that pass `masks`.
template <typename Masks>
std::unique_ptr<RankMap> BuildMap(WindowRecord* first, WindowRecord* WindowRecord::*next,
                                  uint16_t* ranks, Masks masks) {
    size_t count = 0;
    for (WindowRecord* w = first; w; w = w->*next) ++count;
    auto entries = AllocateArray<RankedRect>(std::max<size_t>(count, 1));
    auto map = std::unique_ptr<RankMap>(new (std::nothrow) RankMap);
    if (!entries || !map) return Fail();
    size_t used = 0;
    uint16_t rank = 0;
    for (WindowRecord* w = first; w; w = w->*next, ++rank) {
        if (!InRecord(w)) return Fail();
        ranks[Slot(w)] = rank;
        RECT v;
        if (!masks(w) || !MaskingRect(w, v)) continue;
        if (coverage.limited && !Intersect(v, v, coverage.area)) continue;
        entries[used++] = {rank, v};
    }
    if (!map->Build(entries.get(), used)) return Fail();
    return map;
}

const RankMap* ChildMap(WindowRecord* parent) {
    if (!InRecord(parent)) return nullptr;
    std::unique_ptr<RankMap>& slot = coverage.childMaps[Slot(parent)];
    if (!slot) {
        slot = BuildMap(parent->pFirstCreated, &WindowRecord::pNextCreated,
                        coverage.stackRank.get(), [](const WindowRecord*) { return true; });
    }
    return slot.get();
}

const RankMap* FrontMap() {
    if (!coverage.frontMap) {
        coverage.frontMap =
            BuildMap(wm::ZOrderHead(), &WindowRecord::pNextZ, coverage.zRank.get(),
                     [](const WindowRecord* z) { return IsTopLevel(z) || IsMenuWindow(z); });
    }
    return coverage.frontMap.get();
}

bool MaskChildren(WindowRecord* w, int row, int first, int last, uint8_t* masked) {
    if (!(w->style & WS_CLIPCHILDREN) || !w->pFirstCreated) return true;
    const RankMap* children = ChildMap(w);
    if (!children) return false;
    children->MaskBelow(row, kNoRank, first, last, masked);
    return true;
}

}  // namespace

void BeginRepaintCoverage(const RECT* area) {
    EndRepaintCoverage();
    coverage.running = true;
    coverage.limited = area != nullptr;
    if (area) coverage.area = *area;
    coverage.slots = wm::TableSlotCount();
    const size_t n = std::max<size_t>(coverage.slots, 1);
    coverage.zRank = AllocateArray<uint16_t>(n);
    coverage.stackRank = AllocateArray<uint16_t>(n);
    coverage.childMaps = AllocateArray<std::unique_ptr<RankMap>>(n);
    if (!coverage.zRank || !coverage.stackRank || !coverage.childMaps) {
        coverage.failed = true;
        return;
    }
    std::fill_n(coverage.zRank.get(), n, kNoRank);
    std::fill_n(coverage.stackRank.get(), n, kNoRank);
}

void EndRepaintCoverage() {
    coverage = Coverage{};
}

bool MaskCoveredFromRepaint(WindowRecord* w, int row, int first, int last, uint8_t* masked) {
    if (!coverage.running || coverage.failed || !InRecord(w)) return false;
    if (w->style & WS_CLIPSIBLINGS) {
        WindowRecord* desktop = wm::DesktopRecord();
        for (WindowRecord* c = w; c != desktop && c->pParent; c = c->pParent) {
            // The topmost sibling has nothing above it at this level.
            if (c->pParent->pFirstCreated == c) continue;
            const RankMap* siblings = ChildMap(c->pParent);
            if (!siblings || !InRecord(c)) return false;
            // Windows outside their parent's creation list have no
            // siblings above them.
            const uint16_t rank = coverage.stackRank[Slot(c)];
            if (rank != kNoRank) siblings->MaskBelow(row, rank, first, last, masked);
        }
        if (wm::ZOrderHead() == w) return MaskChildren(w, row, first, last, masked);
        const RankMap* front = FrontMap();
        if (!front) return false;
        // A window off the z-order list has every listed window in front.
        front->MaskBelow(row, coverage.zRank[Slot(w)], first, last, masked);
    }
    return MaskChildren(w, row, first, last, masked);
}

}  // namespace tavix::screen
