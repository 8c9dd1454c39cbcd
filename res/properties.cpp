// Window properties: named 16-bit values attached to window handles, kept
// in one generic list of PropRecords for all windows in the order they were
// made. Names compare with letter case. Properties are not removed when
// their window is destroyed; they stay with the handle number.
#include <cstring>

#include "res/named_record.h"
#include "res/res_internal.h"
#include "tavix.h"

namespace tavix::res {
namespace {

struct PropRecord {
    HWND hwnd;
    WORD value;
    char* name;
};

ListNode*& Properties() {
    static ListNode* head = nullptr;
    return head;
}

// A property name must be a string; a small number in its place is none.
bool UsableName(const char* name) {
    return name && !IS_INTRESOURCE(name);
}

ListNode* Find(HWND hwnd, const char* name) {
    for (ListNode* n = Properties(); n; n = n->next) {
        auto* p = static_cast<PropRecord*>(n->data);
        if (p->hwnd == hwnd && std::strcmp(p->name, name) == 0) return n;
    }
    return nullptr;
}

// The i-th property node of a window (from 0), or null.
ListNode* NthOf(HWND hwnd, int i) {
    for (ListNode* n = Properties(); n; n = n->next) {
        if (static_cast<PropRecord*>(n->data)->hwnd == hwnd && i-- == 0) return n;
    }
    return nullptr;
}

}  // namespace

void ResetProperties() {
    for (ListNode* n = Properties(); n; n = n->next)
        myfree(static_cast<PropRecord*>(n->data)->name);
    ListFreeAll(&Properties(), 1);
}

}  // namespace tavix::res

using tavix::res::PropRecord;

extern "C" {

WORD SetProp(HWND hwnd, const char* name, WORD value) {
    if (!IsWindow(hwnd) || !tavix::res::UsableName(name)) return 0;
    if (ListNode* n = tavix::res::Find(hwnd, name)) {
        static_cast<PropRecord*>(n->data)->value = value;
        return value;
    }
    ListNode* node = tavix::res::NewNamedRecord<PropRecord>(name);
    if (!node) return 0;
    auto* record = static_cast<PropRecord*>(node->data);
    record->hwnd = hwnd;
    record->value = value;
    ListAppend(&tavix::res::Properties(), node);
    return value;
}

WORD GetProp(HWND hwnd, const char* name) {
    if (!IsWindow(hwnd) || !tavix::res::UsableName(name)) return 0;
    ListNode* n = tavix::res::Find(hwnd, name);
    return n ? static_cast<PropRecord*>(n->data)->value : 0;
}

BOOL RemoveProp(HWND hwnd, const char* name) {
    if (!IsWindow(hwnd) || !tavix::res::UsableName(name)) return 0;
    ListNode* n = tavix::res::Find(hwnd, name);
    if (!n) return 0;
    myfree(static_cast<PropRecord*>(n->data)->name);
    ListRemove(&tavix::res::Properties(), n);
    return 1;
}

// The callback may add and remove properties. The walk therefore keeps no
// node across a call: it counts the window's properties, and after each
// call it goes on from the same count when the property just reported is
// gone (the next one has moved into its place), else from the next count.
// It makes at most as many calls as the window had properties, so a
// callback that adds one each time cannot keep it going for ever.
int EnumProps(HWND hwnd, PROPENUMPROC callback) {
    if (!IsWindow(hwnd) || !callback) return 0;
    int calls = 0;
    while (tavix::res::NthOf(hwnd, calls)) ++calls;
    int last = 0;
    int i = 0;
    for (; calls > 0; --calls) {
        ListNode* n = tavix::res::NthOf(hwnd, i);
        if (!n) break;
        auto* p = static_cast<PropRecord*>(n->data);
        last = callback(hwnd, 0, p->name, p->value) & 0xFF;
        if (last == 0) break;
        if (tavix::res::NthOf(hwnd, i) == n) ++i;
    }
    return last;
}

}  // extern "C"
