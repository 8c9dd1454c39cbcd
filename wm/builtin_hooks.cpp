// The table of creation routines that the control classes install, and the
// procedure replacement of their built-in class records.
#include "wm/builtin_hooks.h"

#include "tavix.h"

namespace tavix::wm {
namespace {

constexpr WORD kBuiltinClasses = 14;

ControlCreator creators[kBuiltinClasses] = {};

}  // namespace

void InstallBuiltinProcedure(WORD index, WNDPROC proc) {
    if (index >= kBuiltinClasses) return;
    ClassRecord* c = GetClassRecord(index);
    if (!c || !proc) return;
    c->lpfnWndProc = proc;
    c->lpfnBaseWndProc = proc;
}

void InstallBuiltinCreator(WORD root, ControlCreator create) {
    if (root < kBuiltinClasses) creators[root] = create;
}

ControlCreator BuiltinCreator(WORD root) {
    return root < kBuiltinClasses ? creators[root] : nullptr;
}

}  // namespace tavix::wm
