// Names of message numbers, notification codes and system commands, from
// the same lists that define the constants.
#include "tavix.h"

namespace {

struct Entry {
    UINT value;
    const char* name;
};

#define TAVIX_ENTRY(name, value) {value, #name},
constexpr Entry kMessages[] = {TAVIX_MESSAGES(TAVIX_ENTRY)};
constexpr Entry kNotifications[] = {TAVIX_NOTIFICATIONS(TAVIX_ENTRY)};
constexpr Entry kSysCommands[] = {TAVIX_SYSCOMMANDS(TAVIX_ENTRY)};
#undef TAVIX_ENTRY

template <size_t N>
const char* Find(const Entry (&table)[N], UINT value) {
    for (const Entry& e : table) {
        if (e.value == value) return e.name;
    }
    return nullptr;
}

}  // namespace

extern "C" {

const char* GetMessageName(UINT message) {
    return Find(kMessages, message);
}
const char* GetNotificationName(UINT code) {
    return Find(kNotifications, code);
}
const char* GetSysCommandName(UINT command) {
    return Find(kSysCommands, command);
}

}  // extern "C"
