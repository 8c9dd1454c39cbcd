// A library to preload into a tool under test: every operator new larger
// than TAVIX_FAIL_NEW_ABOVE bytes throws std::bad_alloc, as it does when
// memory runs out; smaller ones go on to the allocator that would have
// served them (the sanitizers' one in a sanitized build).
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

size_t Limit() {
    static const size_t limit = [] {
        const char* text = std::getenv("TAVIX_FAIL_NEW_ABOVE");
        return text ? static_cast<size_t>(std::strtoull(text, nullptr, 10)) : SIZE_MAX;
    }();
    return limit;
}

}  // namespace

void* operator new(size_t size) {
    using New = void* (*)(size_t);
    static const New next = reinterpret_cast<New>(::dlsym(RTLD_NEXT, "_Znwm"));
    if (size > Limit() || !next) throw std::bad_alloc();
    return next(size);
}
