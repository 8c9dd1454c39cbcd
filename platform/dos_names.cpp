// Translation of file names between the host's bytes and code page 437, and
// the per-directory aliases of names that code page 437 cannot show.
#include "platform/dos_names.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/cp437.h"

namespace tavix::platform {
namespace {

// Decodes one UTF-8 sequence at text[i]; 0 when the bytes there are not a
// well-formed, shortest-form sequence of a scalar value.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length;
    char32_t min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// "name.ext" with "~N" before the extension; a leading dot is no extension.
std::string WithNumber(const std::string& name, int n) {
    const size_t dot = name.rfind('.');
    const size_t at = (dot == std::string::npos || dot == 0) ? name.size() : dot;
    return name.substr(0, at) + "~" + std::to_string(n) + name.substr(at);
}

}  // namespace

std::string HostNameToDos(std::string_view host, bool& exact) {
    std::string out;
    out.reserve(host.size());
    for (size_t i = 0; i < host.size();) {
        char32_t code = 0;
        const size_t length = DecodeUtf8(host, i, code);
        if (length == 0) {
            out += kUnshownNameChar;
            ++i;
            continue;
        }
        // Control characters would act on whatever shows the name.
        const int ch = (code < 0x20 || code == 0x7F) ? -1 : UnicodeToCp437(code);
        out += ch < 0 ? kUnshownNameChar : static_cast<char>(ch);
        i += length;
    }
    exact = DosNameToHost(out) == host;
    return out;
}

std::string DosNameToHost(std::string_view dos) {
    std::string out;
    out.reserve(dos.size());
    for (char c : dos) {
        const auto ch = static_cast<uint8_t>(c);
        if (ch < 0x80) {
            out += c;
        } else {
            AppendCp437Utf8(out, ch);
        }
    }
    return out;
}

void DosNameAliases::assign(const std::string& dirKey, std::vector<std::string> hostNames) {
    // Sorted, so that the same directory gives the same names every time.
    std::sort(hostNames.begin(), hostNames.end());
    std::set<std::string, std::less<>> taken;
    std::vector<std::pair<std::string, std::string>> inexact;  // host, translated
    for (const std::string& name : hostNames) {
        bool exact = false;
        std::string shownName = HostNameToDos(name, exact);
        if (exact) {
            taken.insert(std::move(shownName));
        } else {
            inexact.emplace_back(name, std::move(shownName));
        }
    }
    if (inexact.empty()) {
        dirs_.erase(dirKey);
        return;
    }
    Directory dir;
    for (auto& [name, translated] : inexact) {
        std::string unique = translated;
        for (int n = 1; taken.count(unique); ++n) unique = WithNumber(translated, n);
        taken.insert(unique);
        dir.shownToHost.emplace(unique, name);
        dir.hostToShown.emplace(name, std::move(unique));
    }
    dirs_.insert_or_assign(dirKey, std::move(dir));
}

std::string DosNameAliases::shown(const std::string& dirKey, std::string_view hostName) const {
    if (auto d = dirs_.find(dirKey); d != dirs_.end()) {
        if (auto a = d->second.hostToShown.find(hostName); a != d->second.hostToShown.end()) {
            return a->second;
        }
    }
    bool exact = false;
    return HostNameToDos(hostName, exact);
}

std::string DosNameAliases::host(const std::string& dirKey, std::string_view shownName) const {
    if (auto d = dirs_.find(dirKey); d != dirs_.end()) {
        if (auto a = d->second.shownToHost.find(shownName); a != d->second.shownToHost.end()) {
            return a->second;
        }
    }
    return DosNameToHost(shownName);
}

}  // namespace tavix::platform
