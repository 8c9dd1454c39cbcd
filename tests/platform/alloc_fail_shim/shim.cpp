// A preloaded library that makes allocations fail, for the out-of-memory
// tests: once main has begun, TAVIX_FAIL_AFTER allocations succeed and every
// later one fails. TAVIX_FAIL_MODE "calloc" fails calloc alone (the window
// system's heap); "all" fails malloc, calloc, realloc and operator new too
// (the C++ run-time's containers). Everything else goes to the allocator
// that follows in the link order.
#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using MallocFn = void* (*)(size_t);
using CallocFn = void* (*)(size_t, size_t);
using ReallocFn = void* (*)(void*, size_t);
using NewFn = void* (*)(size_t);
using MainFn = int (*)(int, char**, char**);
using StartFn = int (*)(MainFn, int, char**, void (*)(), void (*)(), void (*)(), void*);

bool counting = false;
bool failAll = false;
long remaining = 0;
MainFn realMain = nullptr;

MallocFn realMalloc = nullptr;
CallocFn realCalloc = nullptr;
ReallocFn realRealloc = nullptr;
void (*realFree)(void*) = nullptr;
NewFn realNew = nullptr;
NewFn realNewArray = nullptr;
StartFn realStart = nullptr;

// dlsym may allocate and free while the real functions are looked up.
char bootstrap[65536];
size_t bootstrapUsed = 0;
bool resolving = false;

void* Bootstrap(size_t bytes) {
    bytes = (bytes + 15) & ~size_t{15};
    if (bootstrapUsed + bytes > sizeof bootstrap) return nullptr;
    void* block = bootstrap + bootstrapUsed;
    bootstrapUsed += bytes;
    return block;  // zero already
}

bool FromBootstrap(const void* block) {
    const char* at = static_cast<const char*>(block);
    return at >= bootstrap && at < bootstrap + sizeof bootstrap;
}

// Looks every real function up once; false while that is under way.
bool Resolved() {
    if (realFree) return true;
    if (resolving) return false;
    resolving = true;
    realMalloc = reinterpret_cast<MallocFn>(dlsym(RTLD_NEXT, "malloc"));
    realCalloc = reinterpret_cast<CallocFn>(dlsym(RTLD_NEXT, "calloc"));
    realRealloc = reinterpret_cast<ReallocFn>(dlsym(RTLD_NEXT, "realloc"));
    realNew = reinterpret_cast<NewFn>(dlsym(RTLD_NEXT, "_Znwm"));
    realNewArray = reinterpret_cast<NewFn>(dlsym(RTLD_NEXT, "_Znam"));
    realStart = reinterpret_cast<StartFn>(dlsym(RTLD_NEXT, "__libc_start_main"));
    auto free = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_NEXT, "free"));
    resolving = false;
    realFree = free;
    return true;
}

bool Fails(bool isCalloc) {
    if (!counting || (!isCalloc && !failAll)) return false;
    if (remaining > 0) {
        --remaining;
        return false;
    }
    return true;
}

int CountingMain(int argc, char** argv, char** env) {
    const char* after = std::getenv("TAVIX_FAIL_AFTER");
    const char* mode = std::getenv("TAVIX_FAIL_MODE");
    remaining = after ? std::atol(after) : 0;
    failAll = mode && std::strcmp(mode, "all") == 0;
    counting = after != nullptr;
    return realMain(argc, argv, env);
}

void* FailingNew(size_t bytes, NewFn real) {
    for (;;) {
        if (!Fails(false)) return real(bytes);
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

extern "C" {

int __libc_start_main(MainFn main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtldFini)(), void* stackEnd) {
    Resolved();
    realMain = main;
    return realStart(CountingMain, argc, argv, init, fini, rtldFini, stackEnd);
}

void* malloc(size_t bytes) {
    if (!Resolved()) return Bootstrap(bytes);
    return Fails(false) ? nullptr : realMalloc(bytes);
}

void* calloc(size_t count, size_t size) {
    if (!Resolved()) return Bootstrap(count * size);
    return Fails(true) ? nullptr : realCalloc(count, size);
}

void* realloc(void* block, size_t bytes) {
    if (!Resolved()) return Bootstrap(bytes);
    if (FromBootstrap(block)) {
        void* moved = realMalloc(bytes);
        if (moved) std::memcpy(moved, block, bytes);
        return moved;
    }
    return Fails(false) ? nullptr : realRealloc(block, bytes);
}

void free(void* block) {
    if (!block || FromBootstrap(block) || !Resolved()) return;
    realFree(block);
}

}  // extern "C"

void* operator new(size_t bytes) {
    Resolved();
    return FailingNew(bytes, realNew);
}

void* operator new[](size_t bytes) {
    Resolved();
    return FailingNew(bytes, realNewArray);
}

void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return operator new(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return operator new[](bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
