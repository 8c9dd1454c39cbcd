// Reading a menu template into the list of items it adds.
#include "res/menu_template.h"

#include "res/block_format.h"

namespace tavix::res {
namespace {

std::string_view UpToNul(std::string_view text) {
    const size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Reads one template (a count and its items) at `level`; the nested
// templates of pop-ups recurse, at most kMaxMenuDepth levels in all.
bool ReadMenu(ByteReader& in, int level, std::vector<MenuTemplateEntry>& entries) {
    if (level >= kMaxMenuDepth) return false;
    const uint16_t count = in.u16();
    if (!in.ok()) return false;
    for (uint16_t i = 0; i < count; ++i) {
        MenuItem item;
        if (!ReadMenuItem(in, item)) return false;
        MenuTemplateEntry entry{.level = level, .id = 0};
        const uint16_t flags =
            static_cast<uint16_t>((item.flags | item.moreFlags) & kMenuStoredFlags & ~kMenuPopup);
        if (item.flags & kMenuSeparator) {
            entry.kind = MenuEntryKind::kSeparator;
            entry.flags = kMenuSeparator;
        } else if (MenuItemIsPopup(item.flags)) {
            entry.kind = MenuEntryKind::kPopup;
            entry.flags = static_cast<uint16_t>(flags | kMenuPopup);
            entry.text = UpToNul(item.text);
        } else if (MenuItemHasText(item.flags)) {
            entry.kind = MenuEntryKind::kText;
            entry.flags = flags;
            entry.id = item.id;
            entry.text = UpToNul(item.text);
        } else {
            continue;
        }
        entries.push_back(entry);
        if (entry.kind == MenuEntryKind::kPopup && !ReadMenu(in, level + 1, entries)) return false;
    }
    return true;
}

}  // namespace

bool ReadMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuTemplateEntry>& entries) {
    entries.clear();
    ByteReader in(data, size);
    if (ReadMenu(in, 0, entries)) return true;
    entries.clear();
    return false;
}

}  // namespace tavix::res
