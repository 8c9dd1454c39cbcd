// The window-tree invariant checker (see window_tree_check.h). Every walk is
// bounded by the number of table slots, so a list that loops is reported
// once instead of walked for ever.
#include "support/window_tree_check.h"

#include <map>
#include <set>
#include <sstream>

#include "dialog/dialog_internal.h"
#include "menu/menu_internal.h"
#include "res/properties.h"
#include "wm/wm_internal.h"

namespace tavix::testing {
namespace {

using wm::WindowRecord;

// Takes the live windows from the handle table and holds the lists, parents, menus, input handles
// and properties against them. collectLive has to come first, since the walks use its records both
// to recognise strays and to limit their steps. A contradiction becomes a line of text and the
// checks go on, so one run can report several. The lines are moved out at the end, so a Checker
// serves for a single run.
class Checker {
  public:
    std::vector<std::string> run() {
        collectLive();
        checkZOrder();
        for (WindowRecord* record : inSlotOrder_) checkWindow(record);
        checkInputHandles();
        checkProperties();
        return std::move(faults_);
    }

  private:
    template <typename... Parts>
    void fault(const Parts&... parts) {
        std::ostringstream line;
        (line << ... << parts);
        faults_.push_back(line.str());
    }

    // Compares the address without following it, so a pointer to a record that is gone can be
    // tested before its fields are read.
    bool isLive(const WindowRecord* record) const { return live_.count(record) != 0; }

    // Walks a list from head through `next`, bounded; false when it loops
    // or leaves the live records.
    template <typename Visit>
    bool walk(const char* what, HWND owner, WindowRecord* head, WindowRecord* WindowRecord::*next,
              Visit visit) {
        size_t steps = 0;
        for (WindowRecord* w = head; w; w = w->*next) {
            // Has to come before the visit and before the step to the next record, as both read
            // the record.
            if (!isLive(w)) {
                fault(what, " of window ", owner, " holds a record that is not in the table");
                return false;
            }
            // A list without repeats has at most as many entries as there are live records: with
            // three of them, a fourth step proves a loop. The visits made up to then still count.
            if (++steps > live_.size()) {
                fault(what, " of window ", owner, " loops");
                return false;
            }
            visit(w);
        }
        return true;
    }

    void collectLive() {
        slots_ = wm::TableSlotCount();
        for (WORD slot = 0; slot < slots_; ++slot) {
            // Handles are slot numbers plus one, which leaves 0 for "no window".
            WindowRecord* w = wm::Resolve(static_cast<HWND>(slot + 1));
            if (!w) continue;
            if (w->hwnd != slot + 1) fault("slot ", slot + 1, " holds the record of ", w->hwnd);
            // Stores the handle the table gives, not the one in the record, so later faults name
            // the slot even where the two disagree.
            live_[w] = static_cast<HWND>(slot + 1);
            inSlotOrder_.push_back(w);
        }
        desktop_ = wm::DesktopRecord();
        if (desktop_ && !isLive(desktop_)) fault("the desktop's record is not in the table");
        if (desktop_ && desktop_->pParent) fault("the desktop has a parent");
    }

    void checkZOrder() {
        std::map<const WindowRecord*, int> seen;
        walk("the z-order list", 0, wm::ZOrderHead(), &WindowRecord::pNextZ,
             [&](WindowRecord* w) { ++seen[w]; });
        for (const auto& [record, hwnd] : live_) {
            const int times = seen.count(record) ? seen[record] : 0;
            // The desktop stays off this list, and every other live record, children and menus
            // included, is on it exactly once. If the walk broke off early, the records it did not
            // reach are reported here as well.
            const int wanted = record == desktop_ ? 0 : 1;
            if (times != wanted) {
                fault("window ", hwnd, " is ", times, " times on the z-order list, not ", wanted);
            }
        }
    }

    void checkWindow(WindowRecord* w) {
        const HWND hwnd = w->hwnd;
        const bool menu = (w->state & WF_MENU) != 0;
        if (WindowRecord* parent = w->pParent) {
            if (!isLive(parent)) {
                fault("window ", hwnd, " has a parent that is not in the table");
            } else {
                checkAncestry(w);
                int onChildList = 0;
                int onCreationList = 0;
                walk("the child list", parent->hwnd, parent->pFirstChild,
                     &WindowRecord::pNextSibling, [&](WindowRecord* c) { onChildList += c == w; });
                walk("the creation list", parent->hwnd, parent->pFirstCreated,
                     &WindowRecord::pNextCreated,
                     [&](WindowRecord* c) { onCreationList += c == w; });
                // A menu may name a parent but is on neither of its lists.
                if (menu && (onChildList || onCreationList)) {
                    fault("menu ", hwnd, " is on the child lists of ", parent->hwnd);
                }
                if (!menu && onChildList != 1) {
                    fault("window ", hwnd, " is ", onChildList, " times on the child list of ",
                          parent->hwnd);
                }
                // A window may be missing from the creation list, but may not be there more often
                // than on the child list: with 1 on the child list, 0 and 1 pass and 2 is a fault.
                if (!menu && onCreationList > onChildList) {
                    fault("window ", hwnd, " is on the creation list of ", parent->hwnd,
                          " but not on its child list");
                }
            }
        }
        // The other direction: above, a window looks for itself on its parent's lists; here the
        // entries on its own lists must name it as parent. This finds a record left on the list of
        // a former parent.
        walk("the child list", hwnd, w->pFirstChild, &WindowRecord::pNextSibling,
             [&](WindowRecord* c) {
                 if (c->pParent != w)
                     fault("child ", c->hwnd, " on the list of ", hwnd, " names another parent");
             });
        walk("the creation list", hwnd, w->pFirstCreated, &WindowRecord::pNextCreated,
             [&](WindowRecord* c) {
                 if (c->pParent != w)
                     fault("child ", c->hwnd, " on the creation list of ", hwnd,
                           " names another parent");
             });
        checkMenuHandle(hwnd, "menu bar", w->hMenu);
        checkMenuHandle(hwnd, "system menu", w->hSysMenu);
        if (menu) checkMenu(w);
        if (w->state & WF_DIALOG) {
            const uint8_t flags = dialog::LoadInfo(w).dlgFlags;
            // Either flag, both or none will pass; any other bit is a fault.
            if (flags & ~(dialog::kModal | dialog::kEnded)) {
                fault("dialog box ", hwnd, " has unknown flags ", int{flags});
            }
        }
    }

    void checkAncestry(const WindowRecord* w) {
        size_t steps = 0;
        for (const WindowRecord* a = w->pParent; a; a = a->pParent) {
            // The comparison finds a loop through w itself. The step limit ends a climb into a
            // loop further up that never returns to w, such as w, A, B, A.
            if (a == w || ++steps > live_.size()) {
                fault("window ", w->hwnd, " is its own ancestor");
                return;
            }
            if (!isLive(a)) return;  // reported as that window's own fault
        }
    }

    void checkMenuHandle(HWND hwnd, const char* what, HMENU hMenu) {
        // Zero means no menu, and the window's own handle is accepted without a lookup.
        if (hMenu == 0 || hMenu == hwnd) return;
        if (!menu::MenuRecord(hMenu))
            fault("the ", what, " ", hMenu, " of window ", hwnd, " is not a menu");
    }

    void checkMenu(WindowRecord* w) {
        const HWND hwnd = w->hwnd;
        const menu::MenuInfo* info = menu::InfoOf(w);
        if (info->hMenu != hwnd) fault("menu ", hwnd, " names itself ", info->hMenu);
        size_t count = 0;
        bool loops = false;
        for (ListNode* n = info->items; n; n = n->next) {
            // Items are not table records, so the number of live windows is no limit for them; a
            // fixed one ends the walk instead.
            if (++count > 0xFFFF) {
                loops = true;
                break;
            }
            const auto* item = static_cast<const menu::MenuItem*>(n->data);
            if (!item) {
                fault("menu ", hwnd, " has an item without a record");
                // The item has already been counted, so it does not cause a count fault as well.
                continue;
            }
            if ((item->flags & MF_POPUP) && !menu::MenuRecord(item->id)) {
                fault("a pop-up item of menu ", hwnd, " names ", item->id, ", not a menu");
            }
        }
        if (loops) fault("the items of menu ", hwnd, " loop");
        // A negative count turns into a huge number in the cast and so is reported too.
        if (static_cast<size_t>(info->count) != count) {
            fault("menu ", hwnd, " counts ", info->count, " items and holds ", count);
        }
        // -1 stands for no selection, the only value that passes for an empty menu.
        if (info->sel < -1 || info->sel >= info->count) {
            fault("menu ", hwnd, " selects item ", info->sel, " of ", info->count);
        }
        if (depth(hwnd, 0) > menu::kMaxNesting)
            fault("the pop-ups of menu ", hwnd, " nest too deep");
    }

    // The depth of the pop-up tree below a menu, cut off past the limit.
    int depth(HMENU hMenu, int level) {
        const menu::MenuInfo* info = menu::Info(hMenu);
        // Returns one more than the limit at most, which is enough for checkMenu to see the excess
        // and ends the recursion when pop-ups contain each other. A handle without menu data ends
        // its branch at the level reached.
        if (!info || level > menu::kMaxNesting) return level;
        int deepest = level;
        size_t seen = 0;
        for (ListNode* n = info->items; n && ++seen <= 0xFFFF; n = n->next) {
            const auto* item = static_cast<const menu::MenuItem*>(n->data);
            if (HMENU popup = menu::PopupOf(item)) {
                const int d = depth(popup, level + 1);
                if (d > deepest) deepest = d;
                // The answer is settled once the limit is passed, so the remaining items need no
                // visit.
                if (deepest > menu::kMaxNesting) break;
            }
        }
        return deepest;
    }

    void checkInputHandles() {
        const std::pair<const char*, HWND> handles[] = {
            {"focus", GetFocus()}, {"active", GetActiveWindow()}, {"capture", GetCapture()}};
        for (const auto& [what, hwnd] : handles) {
            // Zero is valid here: no window need hold the focus, be active or have the capture.
            if (hwnd != 0 && !wm::Resolve(hwnd))
                fault("the ", what, " window ", hwnd, " is not a window");
        }
    }

    void checkProperties() {
        std::set<HWND> reported;
        for (HWND hwnd : res::PropertyWindows()) {
            // The set is touched only for handles that name no window, and gives one fault for
            // each however often it is listed.
            if (!wm::Resolve(hwnd) && reported.insert(hwnd).second) {
                fault("handle ", hwnd, " has properties but names no window");
            }
        }
    }

    WORD slots_ = 0;
    WindowRecord* desktop_ = nullptr;
    std::map<const WindowRecord*, HWND> live_;
    // The map above is ordered by address, which can change from run to run; this list keeps the
    // window checks in handle order.
    std::vector<WindowRecord*> inSlotOrder_;
    std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> WindowTreeFaults() {
    // A new Checker for each call, because collectLive adds to what is already there.
    return Checker().run();
}

// Empty when there are no faults, so a test can compare it with "" and have the faults printed.
std::string WindowTreeReport() {
    std::string report;
    for (const std::string& line : WindowTreeFaults()) report += line + "\n";
    return report;
}

}  // namespace tavix::testing
