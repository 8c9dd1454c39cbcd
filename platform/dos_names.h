// File names between the host and the program. Host names are UTF-8 or
// arbitrary bytes; the program sees code page 437. A name that code page 437
// shows exactly travels both ways by plain translation. Any other name is
// shown with a replacement character for what cannot be shown (made unique
// in its directory with "~N" before its extension) and is kept in an alias
// table per directory, so that the shown name opens, enters and lists the
// real file again.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform {

// Shown for a character code page 437 cannot show (and for control bytes).
inline constexpr char kUnshownNameChar = '?';

// The code page 437 form of a host name; exact is false when translating it
// back would not give the same bytes.
std::string HostNameToDos(std::string_view host, bool& exact);
// The host form of a name in code page 437 (bytes below 128 as themselves).
std::string DosNameToHost(std::string_view dos);

// The shown names of the host directories whose names need an alias. A
// directory is keyed by its absolute, lexically normalised host path.
class DosNameAliases {
  public:
    // Gives every name of a directory its shown name: exact names keep
    // theirs; the others take the translated form, made unique. Replaces
    // what was known about the directory.
    void assign(const std::string& dirKey, std::vector<std::string> hostNames);
    bool known(const std::string& dirKey) const { return dirs_.count(dirKey) != 0; }
    // The shown name of a host name in the directory (plain translation
    // when it has no alias).
    std::string shown(const std::string& dirKey, std::string_view hostName) const;
    // The host name behind a shown name in the directory (plain translation
    // when it is no alias).
    std::string host(const std::string& dirKey, std::string_view shownName) const;

  private:
    struct Directory {
        std::map<std::string, std::string, std::less<>> shownToHost;
        std::map<std::string, std::string, std::less<>> hostToShown;
    };
    // Only directories with at least one alias are kept.
    std::map<std::string, Directory, std::less<>> dirs_;
};

}  // namespace tavix::platform
