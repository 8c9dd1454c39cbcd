// Icons: the five built-in icons, icons loaded from resources, and drawing
// an icon's cells onto the screen.
//
// Loaded icons are kept newest first and never unloaded; handles count up
// from 1, so the built-in icons, made on the first LoadIcon, take 1 to 5.
#include <algorithm>

#include "platform/machine.h"
#include "res/res_internal.h"

namespace tavix::res {
namespace {

constexpr int kBuiltinCount = 5;
constexpr int kBuiltinWidth = 8;
constexpr int kBuiltinHeight = 4;
constexpr uint8_t kBuiltinAttr = 0x07;

// The characters of icons -1 to -5, row by row.
constexpr uint8_t kBuiltinCells[kBuiltinCount][kBuiltinHeight][kBuiltinWidth] = {
    {{0xDB, 0xDF, 0xDF, 0xDF, 0xDF, 0xDF, 0xDF, 0xDB},
     {0xDB, 0x20, 0x41, 0x50, 0x50, 0x4C, 0x20, 0xDB},
     {0xDB, 0x20, 0x2D, 0x2D, 0x2D, 0x2D, 0x20, 0xDB},
     {0xDB, 0xDC, 0xDC, 0xDC, 0xDC, 0xDC, 0xDC, 0xDB}},
    {{0xDF, 0xDC, 0x20, 0xDE, 0xDD, 0x20, 0xDC, 0xDF},
     {0xDC, 0xDC, 0xDB, 0xDB, 0xDB, 0xDB, 0xDC, 0xDC},
     {0xDF, 0xDF, 0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDF},
     {0xDC, 0xDF, 0x20, 0xDE, 0xDD, 0x20, 0xDF, 0xDC}},
    {{0x20, 0x20, 0x20, 0xDC, 0xDC, 0x20, 0x20, 0x20},
     {0x20, 0x20, 0x20, 0xDB, 0xDB, 0x20, 0x20, 0x20},
     {0x20, 0x20, 0x20, 0xDF, 0xDF, 0x20, 0x20, 0x20},
     {0x20, 0x20, 0x20, 0xDF, 0xDF, 0x20, 0x20, 0x20}},
    {{0x20, 0x20, 0xDD, 0xDD, 0xDD, 0xDD, 0x20, 0x20},
     {0x20, 0x20, 0xDB, 0xDB, 0xDB, 0xDD, 0xDE, 0x20},
     {0x20, 0x20, 0xDF, 0xDB, 0xDB, 0xDF, 0xDF, 0x20},
     {0x20, 0x20, 0x20, 0xDF, 0xDF, 0x20, 0x20, 0x20}},
    {{0x20, 0x20, 0xDC, 0xDC, 0xDC, 0xDC, 0x20, 0x20},
     {0x20, 0xDF, 0xDF, 0x20, 0xDC, 0xDB, 0xDF, 0x20},
     {0x20, 0x20, 0x20, 0xDF, 0xDF, 0x20, 0x20, 0x20},
     {0x20, 0x20, 0x20, 0xDF, 0xDF, 0x20, 0x20, 0x20}},
};

// One loaded icon: its IconRecord (header and cells) as read.
struct IconNode {
    IconNode* next;
    uint8_t* record;
    WORD handle;
    IconHeader header;
};

struct IconList {
    IconNode* head = nullptr;
    WORD lastHandle = 0;
    bool builtinsMade = false;
};

IconList& Icons() {
    static IconList icons;
    return icons;
}

// Links a record and its node at the head of the list with the next
// handle. The record is the list's from then on.
WORD Link(IconNode* node, uint8_t* record, const IconHeader& header) {
    IconList& icons = Icons();
    node->record = record;
    node->handle = ++icons.lastHandle;
    node->header = header;
    node->header.handle = node->handle;
    Store16(record + offsets::kIconHandle, node->handle);
    node->next = icons.head;
    icons.head = node;
    return node->handle;
}

// Makes the five built-in icons, all or none: should memory run out, the
// next call tries again. No other icon is loaded before them, so they always
// take handles 1 to 5.
bool MakeBuiltins() {
    IconList& icons = Icons();
    if (icons.builtinsMade) return true;
    constexpr size_t kBytes = kIconHeaderSize + kBuiltinWidth * kBuiltinHeight * 2;
    uint8_t* records[kBuiltinCount] = {};
    IconNode* nodes[kBuiltinCount] = {};
    bool ok = true;
    for (int i = 0; i < kBuiltinCount; ++i) {
        records[i] = static_cast<uint8_t*>(emalloc(kBytes));
        nodes[i] = static_cast<IconNode*>(emalloc(sizeof(IconNode)));
        ok = ok && records[i] && nodes[i];
    }
    if (!ok) {
        for (int i = 0; i < kBuiltinCount; ++i) {
            myfree(records[i]);
            myfree(nodes[i]);
        }
        return false;
    }
    for (int i = 0; i < kBuiltinCount; ++i) {
        IconHeader header;
        header.width = kBuiltinWidth;
        header.height = kBuiltinHeight;
        header.number = static_cast<int16_t>(-1 - i);
        uint8_t* record = records[i];
        Store16(record + offsets::kIconWord, header.word);
        Store16(record + offsets::kIconWidth, header.width);
        Store16(record + offsets::kIconHeight, header.height);
        Store16(record + offsets::kIconNumber, static_cast<uint16_t>(header.number));
        uint8_t* cell = record + kIconHeaderSize;
        for (int row = 0; row < kBuiltinHeight; ++row) {
            for (int col = 0; col < kBuiltinWidth; ++col) {
                *cell++ = kBuiltinCells[i][row][col];
                *cell++ = kBuiltinAttr;
            }
        }
        Link(nodes[i], record, header);
    }
    icons.builtinsMade = true;
    return true;
}

// Checks a loaded RT_ICON record: a header and all the cells it announces.
bool ValidIcon(const uint8_t* data, size_t size, IconHeader& header) {
    ByteReader in(data, size);
    if (!ReadIconHeader(in, header)) return false;
    // An icon larger than the widest and tallest screen is no icon.
    if (header.width < 1 || header.width > kMaxIconWidth) return false;
    if (header.height < 1 || header.height > kMaxIconHeight) return false;
    return IconCellBytes(header) <= in.remaining();
}

const IconNode* FindByHandle(WORD handle) {
    for (const IconNode* n = Icons().head; n; n = n->next) {
        if (n->handle == handle) return n;
    }
    return nullptr;
}

}  // namespace

void ResetIcons() {
    IconList& icons = Icons();
    for (IconNode* node = icons.head; node;) {
        IconNode* next = node->next;
        myfree(node->record);
        myfree(node);
        node = next;
    }
    icons = IconList{};
}

}  // namespace tavix::res

using namespace tavix::res;

extern "C" {

WORD LoadIcon(WORD hRes, const char* lpszName) {
    if (!MakeBuiltins()) return 0;
    if (IS_INTRESOURCE(lpszName)) {
        const auto number = static_cast<int16_t>(reinterpret_cast<uintptr_t>(lpszName) & 0xFFFF);
        for (const IconNode* n = Icons().head; n; n = n->next) {
            if (n->header.number == number) return n->handle;
        }
    }
    size_t size = 0;
    auto* data = static_cast<uint8_t*>(LoadResource(hRes, RT_ICON, lpszName, size));
    if (!data) return 0;
    IconHeader header;
    IconNode* node = nullptr;
    if (Icons().lastHandle == 0xFFFF || !ValidIcon(data, size, header) ||
        !(node = static_cast<IconNode*>(emalloc(sizeof(IconNode))))) {
        myfree(data);
        return 0;
    }
    return Link(node, data, header);
}

BOOL DrawIcon(int col, int row, WORD hIcon) {
    const IconNode* icon = FindByHandle(hIcon);
    if (!icon) return 0;
    const int rows = GetScreenRows();
    const int cols = GetScreenCols();
    const long long first = std::max<long long>(col, 0);
    const long long last =
        std::min<long long>(static_cast<long long>(col) + icon->header.width - 1, cols - 1);
    if (first > last) return 1;
    const uint8_t* cells = icon->record + kIconHeaderSize;
    for (int r = 0; r < icon->header.height; ++r) {
        const long long screenRow = static_cast<long long>(row) + r;
        if (screenRow < 0 || screenRow >= rows) continue;
        POINT at = {static_cast<int16_t>(first), static_cast<int16_t>(screenRow)};
        uint16_t* target = CellAddress(at);
        if (!target) continue;
        const uint8_t* source =
            cells +
            (static_cast<size_t>(r) * icon->header.width + static_cast<size_t>(first - col)) * 2;
        for (long long c = first; c <= last; ++c, source += 2) {
            *target++ = tavix::platform::MakeCell(source[0], source[1]);
        }
        if (IsDeferredDrawing()) {
            MarkRowDirty(static_cast<int>(screenRow));
            MarkColumnsDirty(static_cast<int>(first), static_cast<int>(last));
        }
    }
    return 1;
}

}  // extern "C"
