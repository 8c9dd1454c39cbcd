// Feeds random bytes to the menu template reader as an RT_MENU resource's
// data. A template it accepts must describe a well-formed tree (each item
// at most one level below the one before it, a pop-up followed by its
// items, texts within the buffers' length, the nesting within the depth
// kept); a refused one must leave no entries behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "res/block_format.h"
#include "res/menu_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tavix::res::MenuEntryKind;
    std::vector<tavix::res::MenuTemplateEntry> entries;
    if (!tavix::res::ReadMenuTemplate(data, size, entries)) {
        if (!entries.empty()) std::abort();
        return 0;
    }
    int previous = 0;
    bool previousWasPopup = false;
    for (const auto& entry : entries) {
        if (entry.level < 0 || entry.level >= tavix::res::kMaxMenuDepth) std::abort();
        if (entry.level > previous + (previousWasPopup ? 1 : 0)) std::abort();
        if (entry.text.size() > tavix::res::kMaxTextLength) std::abort();
        if ((entry.flags & ~tavix::res::kMenuStoredFlags) != 0) std::abort();
        const bool popupBit = (entry.flags & tavix::res::kMenuPopup) != 0;
        if (popupBit != (entry.kind == MenuEntryKind::kPopup)) std::abort();
        if (entry.kind != MenuEntryKind::kText && entry.id != 0) std::abort();
        previous = entry.level;
        previousWasPopup = entry.kind == MenuEntryKind::kPopup;
    }
    return 0;
}
