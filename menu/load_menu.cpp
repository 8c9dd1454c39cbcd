// LoadMenu and LoadPopupMenu: a menu template read by the pure reader, then
// built into menus through the public menu calls.
//
// The template is checked whole before the first menu exists, so a
// truncated or malformed resource builds nothing. A menu call that fails
// while building (memory running out) destroys what was built so far.
#include <new>
#include <vector>

#include "menu/menu_internal.h"
#include "res/block_format.h"
#include "res/menu_template.h"
#include "res/res_internal.h"

namespace tavix::menu {
namespace {

using res::MenuEntryKind;
using res::MenuTemplateEntry;

// Builds the menu whose items start at entries[next] on `level`, leaving
// `next` behind the last of them. 0 when a menu call fails; the menu and
// its pop-ups are destroyed then.
HMENU BuildMenu(const std::vector<MenuTemplateEntry>& entries, size_t& next, int level) {
    const HMENU menu = CreateMenu();
    if (!menu) return 0;
    while (next < entries.size() && entries[next].level == level) {
        const MenuTemplateEntry& entry = entries[next++];
        if (entry.kind == MenuEntryKind::kSeparator) {
            if (ChangeMenu(menu, 0, nullptr, 0, MF_SEPARATOR | MF_APPEND) == 1) continue;
            DestroyMenu(menu);
            return 0;
        }
        // The reader kept the text within the buffer's length.
        char text[res::kMaxTextLength + 1] = {};
        entry.text.copy(text, entry.text.size());
        UINT id = entry.id;
        if (entry.kind == MenuEntryKind::kPopup) {
            id = BuildMenu(entries, next, level + 1);
            if (!id) {
                DestroyMenu(menu);
                return 0;
            }
        }
        if (ChangeMenu(menu, 0, text, id, entry.flags | MF_APPEND) == 1) continue;
        // A pop-up that did not become an item belongs to nobody yet.
        if (entry.kind == MenuEntryKind::kPopup) DestroyMenu(id);
        DestroyMenu(menu);
        return 0;
    }
    return menu;
}

}  // namespace
}  // namespace tavix::menu

HMENU LoadMenu(WORD hRes, const char* lpszName) {
    size_t size = 0;
    void* data = tavix::res::LoadResource(hRes, RT_MENU, lpszName, size);
    if (!data) return 0;
    std::vector<tavix::res::MenuTemplateEntry> entries;
    // The list of entries is a run-time container: where no new handler
    // stops the program (an application's own, or none), running out of
    // memory for it throws, and that must not cross the C interface.
    bool ok = false;
    try {
        ok = tavix::res::ReadMenuTemplate(static_cast<const uint8_t*>(data), size, entries);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // The entries' texts point into the data: build before freeing it.
    size_t next = 0;
    const HMENU menu = ok ? tavix::menu::BuildMenu(entries, next, 0) : 0;
    myfree(data);
    return menu;
}

HMENU LoadPopupMenu(WORD hRes, const char* lpszName) {
    const HMENU menu = LoadMenu(hRes, lpszName);
    if (menu) ChangeMenu(menu, static_cast<UINT>(-1), nullptr, menu, MF_POPUP);
    return menu;
}

namespace tavix::menu {

HMENU LoadClassMenu(WORD hRes, const char* name) {
    // A class without a resource file of its own reads its menu from the
    // program's executable, opened only for this load.
    const WORD file = hRes ? hRes : OpenResourceFile(nullptr);
    if (!file) return 0;
    const HMENU menu = LoadMenu(file, name);
    if (!hRes) CloseResourceFile(file);
    return menu;
}

}  // namespace tavix::menu
