// The bodies of the resource statements, each turned into the data of its
// resource in block form.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/rc/token_stream.h"

namespace tavix::rc {

// BEGIN ... END of a MENU: the menu template.
std::vector<uint8_t> ParseMenuBody(TokenStream& in);
// The geometry and statements of a DIALOG after its options, and its
// controls: the dialog template.
std::vector<uint8_t> ParseDialogBody(TokenStream& in, int16_t x, int16_t y, int16_t width,
                                     int16_t height);
std::vector<uint8_t> ParseAcceleratorsBody(TokenStream& in);
std::vector<uint8_t> ParseIconBody(TokenStream& in, int16_t number);
std::vector<uint8_t> ParseRawBody(TokenStream& in);
// Adds the entries of a STRINGTABLE to the strings.
void ParseStringTableBody(TokenStream& in, std::map<uint16_t, std::string>& strings);

}  // namespace tavix::rc
