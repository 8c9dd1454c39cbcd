// LoadAccelerators: an accelerator resource copied into a new table.
#include "msg/msg_internal.h"
#include "res/accelerator_template.h"
#include "res/res_internal.h"

HACCEL LoadAccelerators(WORD hRes, const char* lpszName) {
    size_t size = 0;
    void* data = tavix::res::LoadResource(hRes, RT_ACCELERATOR, lpszName, size);
    if (!data) return 0;
    // The pairs are checked before a table exists, so a malformed resource
    // never takes a slot.
    tavix::res::AcceleratorTemplate pairs;
    const bool ok =
        tavix::res::ReadAcceleratorTemplate(static_cast<const uint8_t*>(data), size, pairs);
    myfree(data);
    if (!ok) return 0;
    const HACCEL table = CreateAcceleratorTable();
    ACCELERATOR* block = tavix::msg::AcceleratorPairs(table);
    if (!block) return 0;
    for (uint16_t i = 0; i < pairs.count; ++i)
        block[i] = {pairs.pairs[i].key, pairs.pairs[i].command};
    return table;
}
