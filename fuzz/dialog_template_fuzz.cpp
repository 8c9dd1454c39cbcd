// Feeds random bytes to the dialog template reader as an RT_DIALOG
// resource's data. A template it accepts is written back with the block
// writer and read again: the second reading must give the same header and
// controls, so what the reader accepts is exactly what the compiler writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "res/block_format.h"
#include "res/dialog_template.h"

namespace {

bool SameControl(const tavix::res::DialogControl& a, const tavix::res::DialogControl& b) {
    return a.classCode == b.classCode && a.id == b.id && a.x == b.x && a.y == b.y &&
           a.width == b.width && a.height == b.height && a.attr == b.attr && a.text == b.text &&
           a.style == b.style &&
           (a.classCode != tavix::res::kNamedClassCode || a.className == b.className);
}

bool SameHeader(const tavix::res::DialogHeader& a, const tavix::res::DialogHeader& b) {
    return a.count == b.count && a.id == b.id && a.x == b.x && a.y == b.y && a.width == b.width &&
           a.height == b.height && a.attr == b.attr && a.style == b.style && a.title == b.title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavix::res::DialogTemplate read;
    if (!tavix::res::ReadDialogTemplate(data, size, read)) {
        if (!read.controls.empty()) std::abort();
        return 0;
    }
    if (read.controls.size() != read.header.count) std::abort();
    std::vector<uint8_t> bytes;
    tavix::res::ByteWriter out(bytes);
    tavix::res::WriteDialogHeader(out, read.header);
    for (const auto& control : read.controls) tavix::res::WriteDialogControl(out, control);
    tavix::res::DialogTemplate again;
    if (!tavix::res::ReadDialogTemplate(bytes.data(), bytes.size(), again)) std::abort();
    if (!SameHeader(read.header, again.header)) std::abort();
    for (size_t i = 0; i < read.controls.size(); ++i) {
        if (!SameControl(read.controls[i], again.controls[i])) std::abort();
    }
    return 0;
}
