// The generic list: building, walking, inserting, finding, removing and
// freeing, with every node and data block counted on the virtual heap.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

using tavix::vm::VirtualMachine;

class LinkedList : public ::testing::Test {
  protected:
    void SetUp() override { tavix::platform::UseMachine(&vm); }
    void TearDown() override {
        ListFreeAll(&head, 1);
        tavix::platform::UseMachine(nullptr);
    }

    // A node whose data block is an int holding value.
    static ListNode* NewNode(int value) {
        auto* data = static_cast<int*>(emalloc(sizeof(int)));
        *data = value;
        return ListNewNode(data);
    }
    // Appends nodes with data 0 .. n-1.
    void Build(int n) {
        for (int i = 0; i < n; ++i) ListAppend(&head, NewNode(i));
    }
    static int ValueOf(const ListNode* node) { return *static_cast<const int*>(node->data); }
    // The data values from the head on, as "0 1 2".
    std::string Values() const {
        std::string out;
        for (const ListNode* node = head; node; node = node->next) {
            if (!out.empty()) out += ' ';
            out += std::to_string(ValueOf(node));
        }
        return out;
    }

    VirtualMachine vm;
    ListNode* head = nullptr;
};

TEST_F(LinkedList, ANewNodeHoldsItsDataAndEndsTheChain) {
    int value = 5;
    ListNode* node = ListNewNode(&value);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->data, &value);
    EXPECT_EQ(node->next, nullptr);
    myfree(node);
}

TEST_F(LinkedList, AppendingBuildsTheListInOrderAndCountsIt) {
    EXPECT_EQ(ListCount(head), 0);
    ListNode* first = NewNode(0);
    ListAppend(&head, first);
    EXPECT_EQ(head, first);
    // A node that arrives with a stale next pointer still ends the list.
    ListNode* second = NewNode(1);
    second->next = first;
    ListAppend(&head, second);
    EXPECT_EQ(second->next, nullptr);
    ListAppend(&head, NewNode(2));
    EXPECT_EQ(Values(), "0 1 2");
    EXPECT_EQ(ListCount(head), 3);
}

TEST_F(LinkedList, NthStepsFromTheHead) {
    Build(3);
    const struct {
        int n;
        int expected;  // data value, or -1 for null
    } rows[] = {{INT_MIN, 0}, {-3, 0}, {-1, 0}, {0, 0},       {1, 1},
                {2, 2},       {3, -1}, {4, -1}, {INT_MAX, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE("ListNth(head, " + std::to_string(row.n) + ")");
        ListNode* node = ListNth(head, row.n);
        if (row.expected < 0) {
            EXPECT_EQ(node, nullptr);
        } else {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(ValueOf(node), row.expected);
        }
    }
    EXPECT_EQ(ListNth(head, ListCount(head)), nullptr);
    EXPECT_EQ(ListNth(nullptr, 0), nullptr);
    EXPECT_EQ(ListNth(nullptr, -3), nullptr);
}

TEST_F(LinkedList, InsertBeforePlacesTheNodeWhereAsked) {
    const struct {
        int size;
        int before;  // index of the node to insert before; -1 null, -2 not in the list
        const char* expected;
    } rows[] = {
        {0, -1, "9"},        // empty list: the node is the head
        {3, 0, "9 0 1 2"},   // before the head: a new head
        {3, 1, "0 9 1 2"},   // between two nodes
        {3, 2, "0 1 9 2"},   // before the last node
        {3, -1, "0 1 2 9"},  // no before: appended
        {3, -2, "0 1 2 9"},  // a before from elsewhere: appended, not lost
        {1, 0, "9 0"},       // before the only node
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("size " + std::to_string(row.size) + ", before " + std::to_string(row.before));
        Build(row.size);
        ListNode* stranger = NewNode(7);
        ListNode* before = row.before >= 0    ? ListNth(head, row.before)
                           : row.before == -2 ? stranger
                                              : nullptr;
        ListNode* node = NewNode(9);
        ListInsertBefore(&head, node, before);
        EXPECT_EQ(Values(), row.expected);
        EXPECT_EQ(ListCount(head), row.size + 1);
        if (row.before == 0 || row.size == 0) {
            EXPECT_EQ(head, node);
        }
        ListFreeAll(&head, 1);
        ListFreeAll(&stranger, 1);
        EXPECT_EQ(vm.liveAllocations(), 0u);
    }
}

TEST_F(LinkedList, FindDataGivesTheFirstNodeWithThatPointer) {
    int shared = 0;
    int other = 0;
    ListNode* a = ListNewNode(&other);
    ListNode* b = ListNewNode(&shared);
    ListNode* c = ListNewNode(&shared);
    ListAppend(&head, a);
    ListAppend(&head, b);
    ListAppend(&head, c);
    EXPECT_EQ(ListFindData(head, &shared), b);
    EXPECT_EQ(ListFindData(head, &other), a);
    EXPECT_EQ(ListFindData(head, nullptr), nullptr);
    EXPECT_EQ(ListFindData(nullptr, &shared), nullptr);
    // The data blocks are not heap blocks here.
    ListFreeAll(&head, 0);
}

TEST_F(LinkedList, RemovingTheOnlyNodeFreesNodeAndData) {
    ListAppend(&head, NewNode(0));
    ASSERT_EQ(vm.liveAllocations(), 2u);
    ListRemove(&head, head);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(vm.liveAllocations(), 0u);
}

TEST_F(LinkedList, RemoveUnlinksFromAnyPlace) {
    const struct {
        int index;
        const char* expected;
    } rows[] = {{0, "1 2"}, {1, "0 2"}, {2, "0 1"}};
    for (const auto& row : rows) {
        SCOPED_TRACE("remove index " + std::to_string(row.index));
        Build(3);
        ListRemove(&head, ListNth(head, row.index));
        EXPECT_EQ(Values(), row.expected);
        EXPECT_EQ(vm.liveAllocations(), 4u);  // two nodes, two data blocks
        ListFreeAll(&head, 1);
    }
}

TEST_F(LinkedList, RemovingANodeFromElsewhereLeavesBothAlone) {
    Build(2);
    ListNode* stranger = NewNode(7);
    ListRemove(&head, stranger);
    ListRemove(&head, nullptr);
    EXPECT_EQ(Values(), "0 1");
    EXPECT_EQ(vm.liveAllocations(), 6u);
    EXPECT_EQ(ValueOf(stranger), 7);
    ListFreeAll(&stranger, 1);
    ListNode* empty = nullptr;
    ListRemove(&empty, head);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(vm.liveAllocations(), 4u);
}

TEST_F(LinkedList, FreeAllWithoutDataLeavesTheDataToItsOwner) {
    std::vector<void*> data;
    for (int i = 0; i < 3; ++i) {
        data.push_back(emalloc(16));
        ListAppend(&head, ListNewNode(data.back()));
    }
    ASSERT_EQ(vm.liveAllocations(), 6u);
    EXPECT_EQ(ListFreeAll(&head, 0), 1);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(vm.liveAllocations(), 3u);
    for (void* block : data) myfree(block);
    EXPECT_EQ(vm.liveAllocations(), 0u);
}

TEST_F(LinkedList, FreeAllWithDataFreesEverything) {
    Build(4);
    ASSERT_EQ(vm.liveAllocations(), 8u);
    EXPECT_EQ(ListFreeAll(&head, 1), 1);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(vm.liveAllocations(), 0u);
    EXPECT_EQ(ListFreeAll(&head, 1), 1);  // an empty list
}

}  // namespace
