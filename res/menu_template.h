// The menu template of an RT_MENU resource, read into a flat list of the
// items it adds, in template order, without building any menu.
//
// This reader is pure: data in, the items or a failure out. It checks every
// count, text and nested template against the bytes present, and the
// nesting against the depth the compiler keeps, so a truncated or malformed
// template fails here before a single menu exists. Bytes behind the
// template are not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavix::res {

enum class MenuEntryKind : uint8_t { kSeparator, kText, kPopup };

// One item that the template adds to a menu. A pop-up's items follow it at
// once, one level deeper, before the next item of its own level.
struct MenuTemplateEntry {
    int level = 0;  // 0 for the items of the template's own menu
    MenuEntryKind kind = MenuEntryKind::kText;
    // The flags to append the item with: both flag words of the item, kept
    // to the bits an item stores. A text item never carries the pop-up bit
    // (its id is a command, not a menu), and a pop-up always does.
    uint16_t flags = 0;
    uint16_t id = 0;        // command id of a text item; 0 otherwise
    std::string_view text;  // up to its first NUL; empty for a separator
};

// Item flag bits as a menu stores them: everything from the pop-up bit up.
// The bits below are ChangeMenu's actions, which a template never chooses.
inline constexpr uint16_t kMenuStoredFlags = 0xFFC0;

// Reads the template at the start of data. Items that neither are
// separators nor carry a text add nothing and are left out. False when a
// count, an item, a text or a nested template runs past the data, a text is
// longer than kMaxTextLength, or pop-ups nest deeper than kMaxMenuDepth
// counting the template's own menu; `entries` is then empty.
bool ReadMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuTemplateEntry>& entries);

}  // namespace tavix::res
