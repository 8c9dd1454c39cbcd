// Atoms and properties both keep list nodes of small records that own a
// private copy of a name.
#pragma once

#include "tavix.h"

namespace tavix::res {

// A zero-filled Record holding a copy of name, on a new list node; null, with
// nothing left allocated, when memory runs out.
template <typename Record>
ListNode* NewNamedRecord(const char* name) {
    auto* record = static_cast<Record*>(emalloc(sizeof(Record)));
    char* copy = record ? estrdup(name) : nullptr;
    ListNode* node = copy ? ListNewNode(record) : nullptr;
    if (!node) {
        myfree(copy);
        myfree(record);
        return nullptr;
    }
    record->name = copy;
    return node;
}

}  // namespace tavix::res
