// The data of an RT_ACCELERATOR resource, read into its key-to-command
// pairs without creating any table.
//
// This reader is pure: data in, the pairs or a failure out, checked against
// the bytes present. A table holds at most kMaxAccelerators pairs, and key
// code 0 ends a table, so a resource with more pairs or a pair for key 0
// would be cut short or overrun its table: both are failures. Bytes behind
// the pairs are not read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "res/block_format.h"

namespace tavix::res {

struct AcceleratorPair {
    uint16_t key = 0;
    uint16_t command = 0;
};

struct AcceleratorTemplate {
    uint16_t count = 0;
    AcceleratorPair pairs[kMaxAccelerators];
};

// False when the count or a pair runs past the data, the count exceeds
// kMaxAccelerators or a pair's key is 0; `table` then has count 0.
bool ReadAcceleratorTemplate(const uint8_t* data, size_t size, AcceleratorTemplate& table);

}  // namespace tavix::res
