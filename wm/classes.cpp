// Window classes: registration, the index rules, the 64-entry index cache
// with the list walk beyond it, and the lookups by name and by index.
//
// Built-in classes take indexes 0 to 13; once the built-in set is complete
// every new class gets the counter plus 20, so the first application class
// is 34. Indexes below 20 are the built-in range.
#include <cstring>
#include <iterator>

#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

// Slots 0 to 63 are indexed directly by class index. With the fourteen built-ins at 0 to 13 and
// the offset of 20, slots 14 to 33 stay null, so the first 30 application classes (34 to 63) are
// cached and the next one, index 64, is found by the list walk.
constexpr int kCacheSize = 64;

// The list owns the records, newest first; the cache only points at the same records. The flag
// switches RegisterClass from built-in to application rules.
struct ClassState {
    ClassRecord* list = nullptr;
    ClassRecord* cache[kCacheSize] = {};
    WORD counter = 0;
    bool builtinSetComplete = false;
};

ClassState classes;

char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// The caller owns the copy and releases it with myfree; null means the allocation failed.
char* UpperCaseCopy(const char* text) {
    char* copy = estrdup(text);
    if (copy) {
        for (char* p = copy; *p; ++p) *p = FoldCase(*p);
    }
    return copy;
}

// At most one record can match, because RegisterClass adds no second record under a name that is
// already found here.
ClassRecord* FindByName(const char* name) {
    if (!name) return nullptr;
    for (ClassRecord* c = classes.list; c; c = c->pNext) {
        if (NamesEqualIgnoringCase(c->lpszClassName, name)) return c;
    }
    return nullptr;
}

}  // namespace

// Both strings must be non-null. The loop stops at the shorter one's end, and the last comparison
// then rejects a mere prefix: "BOX" against "BOXES" compares the terminator with 'E'.
bool NamesEqualIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (FoldCase(*a) != FoldCase(*b)) return false;
    }
    return *a == *b;
}

// The pointer is the record's own string and is valid until ResetClasses.
const char* ClassNameOfIndex(WORD classIndex) {
    ClassRecord* c = GetClassRecord(classIndex);
    return c ? c->lpszClassName : nullptr;
}

void RegisterBuiltinClasses() {
    if (classes.builtinSetComplete) return;
    struct Builtin {
        const char* name;
        WORD cbClsExtra;
    };
    // The control procedures replace the default procedure as their classes
    // arrive.
    static const Builtin kBuiltins[] = {
        {"NORMAL", 0}, {"BUTTON", 6},     {"EDIT", 0},     {"LISTBOX", 30},    {"SCROLLBAR", 12},
        {"STATIC", 0}, {"PUSHBUTTON", 0}, {"CHECKBOX", 6}, {"RADIOBUTTON", 6}, {"TEXT", 0},
        {"FRAME", 0},  {"BOX", 0},        {"ICON", 0},     {"COMBOBOX", 8},
    };
    for (const Builtin& b : kBuiltins) {
        ClassRecord record = {};
        record.lpszClassName = b.name;
        record.lpszBaseClassName = b.name;
        record.lpfnWndProc = tavix::wm::UpperFloors().defaultWindowProc;
        record.lpfnBaseWndProc = record.lpfnWndProc;
        record.cbClsExtra = b.cbClsExtra;
        RegisterClass(&record);
    }
    static_assert(std::size(kBuiltins) == kBuiltinClassCount);
    // Set only after the loop: until then RegisterClass lets a class name itself as base and adds
    // no offset.
    classes.builtinSetComplete = true;
}

void ResetClasses() {
    for (ClassRecord* c = classes.list; c;) {
        ClassRecord* next = c->pNext;
        // Both names are the copies RegisterClass made.
        myfree(const_cast<char*>(c->lpszClassName));
        myfree(const_cast<char*>(c->lpszBaseClassName));
        myfree(c);
        c = next;
    }
    // Also clears the cache, whose pointers now refer to freed records, and the counter and flag,
    // so the built-ins can be registered again from index 0.
    classes = ClassState{};
}

}  // namespace tavix::wm

using tavix::wm::classes;

extern "C" {

// A name already registered counts as success and leaves the first definition in place. An empty
// base name is filled in as "NORMAL" in the caller's own structure.
BOOL RegisterClass(ClassRecord* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpszClassName) return 0;
    if (FindClass(lpWndClass->lpszClassName) >= 0) return 1;
    if (!lpWndClass->lpszBaseClassName || !*lpWndClass->lpszBaseClassName) {
        lpWndClass->lpszBaseClassName = "NORMAL";
    }
    // A base class that was never registered would leave the class without
    // a root to be built as; such a class is refused. Only the built-in
    // classes are their own base.
    int baseIndex = FindClass(lpWndClass->lpszBaseClassName);
    bool isOwnBase =
        tavix::wm::NamesEqualIgnoringCase(lpWndClass->lpszBaseClassName, lpWndClass->lpszClassName);
    if (baseIndex < 0 && (classes.builtinSetComplete || !isOwnBase)) return 0;

    auto* record = static_cast<ClassRecord*>(emalloc(sizeof(ClassRecord)));
    if (!record) return 0;
    *record = *lpWndClass;
    char* name = tavix::wm::UpperCaseCopy(lpWndClass->lpszClassName);
    char* baseName = tavix::wm::UpperCaseCopy(lpWndClass->lpszBaseClassName);
    if (!name || !baseName) {
        myfree(name);
        myfree(baseName);
        myfree(record);
        return 0;
    }
    record->lpszClassName = name;
    record->lpszBaseClassName = baseName;

    // The counter moves only after every allocation has succeeded, so a refused class uses up no
    // index.
    WORD index = classes.counter++;
    record->baseIndex = baseIndex >= 0 ? static_cast<WORD>(baseIndex) : index;
    record->rootIndex = record->baseIndex;
    // The record is linked before the lookups below: a built-in class must find itself as its own
    // base, and the root walk starts from the new index.
    record->pNext = classes.list;
    classes.list = record;
    if (classes.builtinSetComplete)
        index = static_cast<WORD>(index + tavix::wm::kApplicationIndexOffset);
    record->index = index;
    if (index < tavix::wm::kCacheSize) classes.cache[index] = record;

    ClassRecord* base = tavix::wm::FindByName(baseName);
    // A copy taken at registration: replacing the base's procedure later does not reach classes
    // already derived from it.
    record->lpfnBaseWndProc = (base && base->lpfnWndProc)
                                  ? base->lpfnWndProc
                                  : tavix::wm::UpperFloors().defaultWindowProc;

    if (classes.builtinSetComplete) {
        // Follows base links until the index is in the built-in range. If 34 is based on EDIT (2)
        // and 35 on 34, registering 35 goes 35, 34, 2 and stores root 2.
        WORD root = index;
        while (root >= tavix::wm::kApplicationIndexOffset) {
            ClassRecord* c = GetClassRecord(root);
            if (!c || c->baseIndex == root) break;
            root = c->baseIndex;
        }
        record->rootIndex = root;
    }
    return 1;
}

BOOL GetClassInfo(WORD, const char* lpszClassName, ClassRecord* lpWndClass) {
    ClassRecord* c = tavix::wm::FindByName(lpszClassName);
    if (c && lpWndClass) *lpWndClass = *c;
    return 0;
}

// The size includes the terminator. "LISTBOX" with size 5 stores "LIST" and returns 5, the size;
// with size 8 it fits whole and returns 7.
int GetClassName(HWND hwnd, char* buffer, int size) {
    const char* name = GetClassNamePtr(hwnd);
    if (!name || !buffer || size <= 0) return 0;
    int length = static_cast<int>(std::strlen(name));
    int copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, name, copied);
    buffer[copied] = '\0';
    return length < size ? length : size;
}

const char* GetClassNamePtr(HWND hwnd) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    return w ? tavix::wm::ClassNameOfIndex(w->classIndex) : nullptr;
}

DWORD GetClassStyle(HWND hwnd) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    ClassRecord* c = w ? GetClassRecord(w->classIndex) : nullptr;
    return c ? c->style : 0;
}

// A handle that names no window gives 0, which is also the index of NORMAL.
WORD GetClassIndex(HWND hwnd) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    return w ? w->classIndex : 0;
}

// Returns -1 for an unknown name, since 0 is a valid index.
int FindClass(const char* name) {
    ClassRecord* c = tavix::wm::FindByName(name);
    return c ? c->index : -1;
}

ClassRecord* GetClassRecord(int index) {
    if (index < 0) return nullptr;
    if (index < tavix::wm::kCacheSize) return classes.cache[index];
    for (ClassRecord* c = classes.list; c; c = c->pNext) {
        if (c->index == index) return c;
    }
    return nullptr;
}

// One step up the chain, not the root; a built-in class gives its own index.
int GetClassBaseIndex(const char* name) {
    ClassRecord* c = tavix::wm::FindByName(name);
    return c ? c->baseIndex : -1;
}

const char* GetClassNameOfIndex(int index) {
    ClassRecord* c = GetClassRecord(index);
    return c ? c->lpszClassName : nullptr;
}

WNDPROC GetClassWndProc(int index) {
    ClassRecord* c = GetClassRecord(index);
    return c ? c->lpfnWndProc : nullptr;
}

WNDPROC GetClassBaseWndProc(int index) {
    ClassRecord* c = GetClassRecord(index);
    return c ? c->lpfnBaseWndProc : nullptr;
}

// Uses the base procedure stored in the window's class record, so changing the window's own
// procedure through GWL_WNDPROC has no effect on it.
LRESULT CallBaseClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    WNDPROC proc = GetClassBaseWndProc(w->classIndex);
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

}  // extern "C"
