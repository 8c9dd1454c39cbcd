// Cascade, tile and arrange icons: the children of the client are put in
// arrange records (the active child last), laid out, and moved and sized in
// one pass with one repaint at the end.
#include <algorithm>
#include <utility>
#include <vector>

#include "mdi/mdi_internal.h"

namespace tavix::mdi {
namespace {

// Rows kept free at the bottom of the client for icons while any child is
// iconised.
constexpr int kIconBandRows = 6;
constexpr int kSlotRows = 4;
constexpr int kSlotColumns = 11;

RECT ClientScreenRect(HWND client) {
    RECT r;
    GetClientRect(client, &r);
    return r;
}

}  // namespace

// Each child's id is read once: a property lookup walks the one list of
// all properties, so the sort must not repeat it for every comparison.
std::vector<HWND> ChildrenOldestFirst(HWND client) {
    std::vector<std::pair<WORD, HWND>> byId;
    for (HWND h : StackedChildren(client)) {
        if (IsMDIChild(h)) byId.emplace_back(GetProp(h, kChildId), h);
    }
    std::sort(byId.begin(), byId.end());
    std::vector<HWND> children;
    children.reserve(byId.size());
    for (const auto& [id, h] : byId) children.push_back(h);
    return children;
}

// Moves and sizes without drawing; the caller repaints once at the end.
void ApplyLayout(const ArrangeRecord* records, int n) {
    for (int i = 0; i < n; ++i) {
        const ArrangeRecord& r = records[i];
        MoveWindowTo(r.hwnd, r.top, r.left);
        // A client too small for the layout would ask for no size at all;
        // a window keeps at least one cell.
        SizeWindow(r.hwnd, std::max<int>(r.height, 1), std::max<int>(r.width, 1));
    }
}

int IconSlotsPerColumn(HWND client) {
    const RECT c = ClientScreenRect(client);
    // A client lower than one slot still has one slot per column.
    return std::max(1, (c.bottom - c.top + 1) / kSlotRows);
}

void ArrangeIcons(HWND client, int slotsPerColumn) {
    const RECT c = ClientScreenRect(client);
    const int k = std::max(1, slotsPerColumn);
    int s = 0;
    for (HWND child : ChildrenOldestFirst(client)) {
        if (!IsIconic(child)) continue;
        const int column = c.right - (s / k) * kSlotColumns - kSlotColumns;
        const int row = c.bottom - (s % k) * kSlotRows - 2;
        MoveWindowTo(child, row, column - 1);
        ++s;
    }
}

void ArrangeMDIChildren(HWND client, bool tile) {
    const HWND active = State().activeChild;
    std::vector<ArrangeRecord> normal;
    int icons = 0;
    bool activeListed = false;
    for (HWND child : ChildrenOldestFirst(client)) {
        if (GetWindowStyle(child) & WS_HIDDEN) continue;
        if (IsIconic(child)) {
            ++icons;
        } else if (child == active) {
            activeListed = true;
        } else {
            normal.push_back({kArrangeFlags, 0, 0, 0, 0, child});
        }
    }
    if (activeListed) normal.push_back({kArrangeFlags, 0, 0, 0, 0, active});
    if (normal.empty() && icons == 0) return;
    RECT r = ClientScreenRect(client);
    if (icons > 0) r.bottom = static_cast<int16_t>(r.bottom - kIconBandRows);
    const int n = static_cast<int>(normal.size());
    if (tile) {
        TileLayout(r, n, normal.data());
    } else {
        CascadeLayout(r, n, normal.data());
    }
    ApplyLayout(normal.data(), n);
    // The icons go into the bottom rows kept free for them, arranged by the
    // slot rule of arranging icons: one slot per column, leftward along the
    // bottom row, as long as the row has room; more icons than that stack
    // upward in as few slots per column as they need.
    if (icons > 0) {
        const RECT c = ClientScreenRect(client);
        const int across = std::max(1, (c.right - c.left + 1) / kSlotColumns);
        ArrangeIcons(client, (icons + across - 1) / across);
    }
    RepaintScreen();
}

}  // namespace tavix::mdi
