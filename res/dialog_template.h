// The dialog template as a whole: the header and every control, read from
// the bytes of an RT_DIALOG resource. Pure: no file, no global; the views
// point into the bytes given, which must outlive the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "res/block_format.h"

namespace tavix::res {

// The built-in class codes a control may name (class indexes 0 to 13), and
// the code of a class named in the record.
inline constexpr uint16_t kLastBuiltinClassCode = 13;

struct DialogTemplate {
    DialogHeader header;
    std::vector<DialogControl> controls;
};

// Reads the header and as many controls as it counts. False, with out left
// empty, when the bytes end early, a text or class name is longer than the
// loaders' buffers, or a control's class code is neither a built-in class
// nor a named class. Bytes after the last control are ignored.
bool ReadDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& out);

}  // namespace tavix::res
