// The one list of the window system: a singly linked chain of small nodes,
// each pointing to a separately allocated data block. Menus, properties,
// atoms, timers and list boxes keep their records in it; the owners decide
// what the data blocks hold. Nodes and data come from emalloc and go back
// through myfree. A list is named by its head pointer, null when empty.
#include "tavix.h"

namespace tavix::rt {
namespace {

// The link that points at node: the head itself or a node's next field.
// Null when the node is not in the list.
ListNode** LinkTo(ListNode** head, ListNode* node) {
    for (ListNode** link = head; *link; link = &(*link)->next) {
        if (*link == node) return link;
    }
    return nullptr;
}

ListNode** LastLink(ListNode** head) {
    ListNode** link = head;
    while (*link) link = &(*link)->next;
    return link;
}

}  // namespace
}  // namespace tavix::rt

extern "C" {

// Null when memory runs out.
ListNode* ListNewNode(void* data) {
    auto* node = static_cast<ListNode*>(emalloc(sizeof(ListNode)));
    if (node) node->data = data;
    return node;
}

void ListAppend(ListNode** head, ListNode* node) {
    if (!head || !node) return;
    node->next = nullptr;
    *tavix::rt::LastLink(head) = node;
}

// A before that is not a node of the list is taken like a null one: the node
// is appended rather than lost.
void ListInsertBefore(ListNode** head, ListNode* node, ListNode* before) {
    if (!head || !node) return;
    ListNode** link = before ? tavix::rt::LinkTo(head, before) : nullptr;
    if (!link) {
        ListAppend(head, node);
        return;
    }
    node->next = before;
    *link = node;
}

ListNode* ListNth(ListNode* head, int n) {
    ListNode* node = head;
    for (int i = 0; i < n && node; ++i) node = node->next;
    return node;
}

int ListCount(ListNode* head) {
    int count = 0;
    for (ListNode* node = head; node; node = node->next) ++count;
    return count;
}

ListNode* ListFindData(ListNode* head, void* data) {
    for (ListNode* node = head; node; node = node->next) {
        if (node->data == data) return node;
    }
    return nullptr;
}

// Frees the node's data block with it. A node that is not in the list is
// left alone, its data too.
void ListRemove(ListNode** head, ListNode* node) {
    if (!head || !node) return;
    ListNode** link = tavix::rt::LinkTo(head, node);
    if (!link) return;
    *link = node->next;
    myfree(node->data);
    myfree(node);
}

BOOL ListFreeAll(ListNode** head, BOOL freeData) {
    if (!head) return 1;
    ListNode* node = *head;
    *head = nullptr;
    while (node) {
        ListNode* next = node->next;
        if (freeData) myfree(node->data);
        myfree(node);
        node = next;
    }
    return 1;
}

}  // extern "C"
