// Atoms: names mapped to 16-bit numbers through a table of buckets, each a
// generic list of AtomRecords. An atom is its bucket index * 256 + n, n
// counting from 1 within the bucket; 0 is never an atom. Names compare with
// letter case; there are no reference counts.
#include <cstring>

#include "res/named_record.h"
#include "res/res_internal.h"
#include "tavix.h"

namespace tavix::res {
namespace {

constexpr int kDefaultBuckets = 37;
constexpr int kMaxBuckets = 255;
constexpr int kMaxPerBucket = 255;

struct AtomRecord {
    char* name;
    ATOM atom;
};

struct AtomTable {
    ListNode** buckets = nullptr;
    int count = 0;
};

AtomTable& Table() {
    static AtomTable table;
    return table;
}

void FreeBuckets(ListNode** buckets, int count) {
    for (int i = 0; i < count; ++i) {
        for (ListNode* n = buckets[i]; n; n = n->next) {
            myfree(static_cast<AtomRecord*>(n->data)->name);
        }
        ListFreeAll(&buckets[i], 1);
    }
    myfree(buckets);
}

// Replaces the table with an empty one of `count` buckets; the old table
// stays when memory runs out.
bool MakeTable(int count) {
    auto* buckets = static_cast<ListNode**>(emalloc(sizeof(ListNode*) * count));
    if (!buckets) return false;
    AtomTable& t = Table();
    if (t.buckets) FreeBuckets(t.buckets, t.count);
    t.buckets = buckets;
    t.count = count;
    return true;
}

}  // namespace

void ResetAtoms() {
    AtomTable& t = Table();
    if (t.buckets) FreeBuckets(t.buckets, t.count);
    t = AtomTable{};
}

namespace {

bool HaveTable() {
    return Table().buckets || MakeTable(kDefaultBuckets);
}

AtomRecord* Find(ATOM atom) {
    const AtomTable& t = Table();
    const int bucket = atom >> 8;
    if (!t.buckets || bucket >= t.count) return nullptr;
    for (ListNode* n = t.buckets[bucket]; n; n = n->next) {
        auto* r = static_cast<AtomRecord*>(n->data);
        if (r->atom == atom) return r;
    }
    return nullptr;
}

// The n of a new atom in a bucket: one more than the largest there. When
// that would pass 255 the lowest free n is taken instead; 0 when the bucket
// is full.
int NextInBucket(ListNode* head) {
    bool taken[kMaxPerBucket + 1] = {};
    int largest = 0;
    for (ListNode* n = head; n; n = n->next) {
        int low = static_cast<AtomRecord*>(n->data)->atom & 0xFF;
        taken[low] = true;
        if (low > largest) largest = low;
    }
    if (largest < kMaxPerBucket) return largest + 1;
    for (int i = 1; i <= kMaxPerBucket; ++i) {
        if (!taken[i]) return i;
    }
    return 0;
}

}  // namespace
}  // namespace tavix::res

using tavix::res::AtomRecord;
using tavix::res::Table;

extern "C" {

// Sizes below 1 make no table; the table in use stays.
BOOL InitAtomTable(int size) {
    if (size < 1) return 0;
    if (size > tavix::res::kMaxBuckets) size = tavix::res::kMaxBuckets;
    return tavix::res::MakeTable(size);
}

int HashAtomName(const char* name) {
    if (!name || !tavix::res::HaveTable()) return 0;
    uint16_t sum = 0;
    for (const char* p = name; *p; ++p) sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(*p));
    return sum % Table().count;
}

ATOM FindAtom(const char* name) {
    if (!name) return 0;
    const int bucket = HashAtomName(name);
    if (!Table().buckets) return 0;
    for (ListNode* n = Table().buckets[bucket]; n; n = n->next) {
        auto* r = static_cast<AtomRecord*>(n->data);
        if (std::strcmp(r->name, name) == 0) return r->atom;
    }
    return 0;
}

ATOM AddAtom(const char* name) {
    if (ATOM existing = FindAtom(name)) return existing;
    if (!name || !Table().buckets) return 0;
    const int bucket = HashAtomName(name);
    const int n = tavix::res::NextInBucket(Table().buckets[bucket]);
    if (n == 0) return 0;
    ListNode* node = tavix::res::NewNamedRecord<AtomRecord>(name);
    if (!node) return 0;
    auto* record = static_cast<AtomRecord*>(node->data);
    record->atom = static_cast<ATOM>(bucket * 256 + n);
    ListAppend(&Table().buckets[bucket], node);
    return record->atom;
}

ATOM DeleteAtom(ATOM atom) {
    AtomRecord* record = tavix::res::Find(atom);
    if (!record) return 0;
    ListNode** head = &Table().buckets[atom >> 8];
    myfree(record->name);
    ListRemove(head, ListFindData(*head, record));
    return atom;
}

const char* GetAtomNamePtr(ATOM atom) {
    AtomRecord* record = tavix::res::Find(atom);
    return record ? record->name : nullptr;
}

int GetAtomName(ATOM atom, char* buffer, int size) {
    if (!buffer || size < 1) return 0;
    const char* name = GetAtomNamePtr(atom);
    if (!name) {
        buffer[0] = '\0';
        return 0;
    }
    size_t length = std::strlen(name);
    if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

}  // extern "C"
