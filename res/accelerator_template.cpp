// Reading the pairs of an accelerator resource.
#include "res/accelerator_template.h"

namespace tavix::res {

bool ReadAcceleratorTemplate(const uint8_t* data, size_t size, AcceleratorTemplate& table) {
    table.count = 0;
    ByteReader in(data, size);
    const uint16_t count = in.u16();
    if (!in.ok() || count > kMaxAccelerators) return false;
    for (uint16_t i = 0; i < count; ++i) {
        AcceleratorPair& pair = table.pairs[i];
        pair.key = in.u16();
        pair.command = in.u16();
        if (!in.ok() || pair.key == 0) return false;
    }
    // The count is stored only after the loop has passed, so a failure at the third of five pairs
    // still leaves count 0, although pairs[0] and pairs[1] are already overwritten.
    table.count = count;
    return true;
}

}  // namespace tavix::res
