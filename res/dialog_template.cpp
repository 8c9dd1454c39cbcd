// Reading a whole dialog template, checked against the bytes present.
#include "res/dialog_template.h"

#include <utility>

namespace tavix::res {

bool ReadDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& out) {
    out = {};
    ByteReader in(data, size);
    DialogTemplate t;
    if (!ReadDialogHeader(in, t.header)) return false;
    // Every control takes at least its fixed header and style; a count that
    // the bytes cannot hold is refused before anything is reserved for it.
    if (t.header.count > in.remaining() / (kControlHeaderSize + 4)) return false;
    t.controls.reserve(t.header.count);
    for (uint16_t i = 0; i < t.header.count; ++i) {
        DialogControl control;
        if (!ReadDialogControl(in, control)) return false;
        if (control.classCode > kLastBuiltinClassCode && control.classCode != kNamedClassCode) {
            return false;
        }
        t.controls.push_back(control);
    }
    out = std::move(t);
    return true;
}

}  // namespace tavix::res
