// Critical errors: the description and code recorded for every DOS error
// code, for disks and for character devices, and for the file calls of the
// machine that fail with an I/O error.
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/machine.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::WindowSystemTest;

class CriticalError : public WindowSystemTest {};

// A device header with its 8-byte name at offset 10.
struct DeviceHeader {
    unsigned char bytes[18] = {};
    explicit DeviceHeader(const char* name) { std::memcpy(bytes + 10, name, 8); }
};

TEST_F(CriticalError, NothingIsRecordedBeforeTheFirstError) {
    EXPECT_STREQ(GetCriticalErrorText(), "");
    EXPECT_EQ(GetCriticalErrorCode(), 0);
}

TEST_F(CriticalError, EveryErrorCodeHasItsText) {
    static const char* const kTexts[] = {
        "WRITE PROTECT ERROR!",     "UNKNOWN UNIT!",      "DRIVE NOT READY!", "UNKNOWN COMMAND!",
        "CYCLIC REDUNDANCY CHECK!", "BAD DRIVE REQUEST!", "SEEK ERROR!",      "UNKNOWN MEDIA!",
        "SECTOR NOT FOUND!",        "OUT OF PAPER!",      "WRITE FAULT!",     "READ FAULT!",
        "GENERAL FAILURE!",         "NO ERROR!",          "NO ERROR!",
    };
    for (WORD code = 0; code < std::size(kTexts); ++code) {
        CriticalErrorHandler(0x0001, static_cast<WORD>(0x0700 | code), nullptr);
        EXPECT_EQ(std::string(GetCriticalErrorText()), std::string(kTexts[code]) + " on drive B:")
            << "code " << code;
        EXPECT_EQ(GetCriticalErrorCode(), 0x100 | code);
    }
}

TEST_F(CriticalError, ADiskErrorNamesTheDrive) {
    CriticalErrorHandler(0x0000, 2, nullptr);
    EXPECT_STREQ(GetCriticalErrorText(), "DRIVE NOT READY! on drive A:");
    EXPECT_EQ(GetCriticalErrorCode(), 0x102);
}

TEST_F(CriticalError, ADeviceErrorNamesTheDeviceBlanksAndAll) {
    const DeviceHeader printer("PRN     ");
    CriticalErrorHandler(0x8000, 9, printer.bytes);
    EXPECT_STREQ(GetCriticalErrorText(), "OUT OF PAPER! on device PRN     ");
    EXPECT_EQ(GetCriticalErrorCode(), 0x109);
    // The longest description fits: 43 characters.
    const DeviceHeader full("ABCDEFGH");
    CriticalErrorHandler(0x8000, 4, full.bytes);
    EXPECT_STREQ(GetCriticalErrorText(), "CYCLIC REDUNDANCY CHECK! on device ABCDEFGH");
    EXPECT_EQ(std::strlen(GetCriticalErrorText()), 43u);
}

TEST_F(CriticalError, FailingFileCallsRecordTheirError) {
    struct Row {
        int error;
        const char* text;
        WORD code;
    } rows[] = {
        {EIO, "READ FAULT! on drive C:", 0x10B},
        {EROFS, "WRITE PROTECT ERROR! on drive C:", 0x100},
        {ENOMEDIUM, "DRIVE NOT READY! on drive C:", 0x102},
    };
    auto& machine = tavix::platform::CurrentMachine();
    for (const Row& row : rows) {
        vm.failNextFileCall(row.error);
        EXPECT_EQ(machine.openFile("/anything"), -1);
        EXPECT_STREQ(GetCriticalErrorText(), row.text);
        EXPECT_EQ(GetCriticalErrorCode(), row.code);
    }
    // An error that is no device error leaves the record as it was.
    vm.failNextFileCall(ENOENT);
    EXPECT_EQ(machine.openFile("/anything"), -1);
    EXPECT_EQ(GetCriticalErrorCode(), 0x102);
}

}  // namespace
