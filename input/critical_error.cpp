// The critical-error handler: a failing DOS call never asks the user to
// abort, retry or ignore. The call fails back to its caller, and the
// handler records a description of the error ("DRIVE NOT READY! on drive
// A:") and its code for the application to read.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "input/input_internal.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::input {
namespace {

constexpr const char* kErrorTexts[] = {
    "WRITE PROTECT ERROR!",     "UNKNOWN UNIT!",      "DRIVE NOT READY!", "UNKNOWN COMMAND!",
    "CYCLIC REDUNDANCY CHECK!", "BAD DRIVE REQUEST!", "SEEK ERROR!",      "UNKNOWN MEDIA!",
    "SECTOR NOT FOUND!",        "OUT OF PAPER!",      "WRITE FAULT!",     "READ FAULT!",
    "GENERAL FAILURE!"};
constexpr const char kNoErrorText[] = "NO ERROR!";
constexpr uint16_t kCharacterDevice = 0x8000;
constexpr size_t kDeviceNameOffset = 10;
constexpr size_t kDeviceNameLength = 8;
// The longest description: 24 characters of text, " on device " and a
// device name of 8.
constexpr size_t kDescriptionBytes = 44;

struct CriticalErrorRecord {
    char buffer[kDescriptionBytes] = {};
    const char* text = "";
    uint16_t code = 0;
};

CriticalErrorRecord lastError;

// The machine reports a failing file call as DOS does to int 24h; its
// files have no device header.
void FromMachine(uint16_t errorWord, uint16_t deviceError) {
    CriticalErrorHandler(deviceError, errorWord, nullptr);
}

}  // namespace

void InstallCriticalErrorHandler() {
    ::InstallCriticalErrorHandler();
}

void ResetCriticalError() {
    lastError = CriticalErrorRecord{};
}

}  // namespace tavix::input

using tavix::input::lastError;

extern "C" {

void InstallCriticalErrorHandler(void) {
    tavix::platform::CurrentMachine().setCriticalErrorHandler(tavix::input::FromMachine);
}

void CriticalErrorHandler(WORD deviceError, WORD errorWord, const void* deviceHeader) {
    using namespace tavix::input;
    const uint8_t code = errorWord & 0xFF;
    const char* text = code < std::size(kErrorTexts) ? kErrorTexts[code] : kNoErrorText;
    if (!(deviceError & kCharacterDevice)) {
        std::snprintf(lastError.buffer, sizeof lastError.buffer, "%s on drive %c:", text,
                      static_cast<char>('A' + (deviceError & 0xFF)));
    } else {
        // The name is copied as it stands in the header, blanks and all.
        char name[kDeviceNameLength + 1] = {};
        if (deviceHeader) {
            std::memcpy(name, static_cast<const char*>(deviceHeader) + kDeviceNameOffset,
                        kDeviceNameLength);
        }
        std::snprintf(lastError.buffer, sizeof lastError.buffer, "%s on device %s", text, name);
    }
    lastError.text = lastError.buffer;
    lastError.code = static_cast<uint16_t>(code | 0x100);
}

const char* GetCriticalErrorText(void) {
    return lastError.text;
}

WORD GetCriticalErrorCode(void) {
    return lastError.code;
}

}  // extern "C"
