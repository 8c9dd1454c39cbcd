// The BIOS scroll of a text screen area, shared by both machines: lines > 0
// moves the area up, lines < 0 down, 0 (or a count as tall as the area)
// clears it; uncovered rows take spaces in the given attribute.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace tavix::platform {

void ScrollCells(std::vector<Cell>& cells, int rows, int columns, int lines, uint8_t attr, int top,
                 int left, int bottom, int right);

}  // namespace tavix::platform
