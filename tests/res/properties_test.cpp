// Window properties: replacing in place, separate per window, removal,
// enumeration in list order, and handles that name no window.
#include <string>
#include <vector>

#include "support/window_system_fixture.h"

namespace {

using tavix::testing::WindowSystemTest;

// The fixture supplies the machine and MakeWindow; the callbacks below are plain functions and
// share their results through the two variables that follow.
class Properties : public WindowSystemTest {};

// EnumProps passes no user pointer to its callback, so the results go through globals. They
// outlive a test, which is why seen is cleared and stopAfter set before an enumeration.
std::vector<std::string> seen;
// The call number at which Record asks to stop. 0 never stops, because seen holds at least one
// line when it is compared.
int stopAfter = 0;

// The second argument is written into the line as well, so the comparisons also prove that it is
// 0.
int Record(HWND hwnd, WORD zero, const char* name, WORD value) {
    seen.push_back(std::to_string(hwnd) + ":" + std::to_string(zero) + ":" + name + "=" +
                   std::to_string(value));
    return static_cast<int>(seen.size()) == stopAfter ? 0x100 : 1;  // only the low byte counts
}

TEST_F(Properties, SetPropReplacesInPlaceAndWindowsAreSeparate) {
    HWND a = MakeWindow("a");
    HWND b = MakeWindow("b");
    EXPECT_EQ(SetProp(a, "MdiChildCount", 5), 5);
    EXPECT_EQ(SetProp(a, "Other", 1), 1);
    EXPECT_EQ(SetProp(a, "MdiChildCount", 7), 7);
    EXPECT_EQ(SetProp(b, "MdiChildCount", 9), 9);
    EXPECT_EQ(GetProp(a, "MdiChildCount"), 7);
    EXPECT_EQ(GetProp(b, "MdiChildCount"), 9);
    EXPECT_EQ(GetProp(a, "mdichildcount"), 0);  // names keep their case
    seen.clear();
    stopAfter = 0;
    EXPECT_EQ(EnumProps(a, Record), 1);
    // One record for the name, still in its first place.
    EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(a) + ":0:MdiChildCount=7",
                                              std::to_string(a) + ":0:Other=1"}));
}

TEST_F(Properties, RemovePropFreesTheRecord) {
    HWND a = MakeWindow("a");
    // The count is taken after the window exists, so the difference is due to the property alone,
    // and removal must bring it back exactly.
    const size_t before = vm.liveAllocations();
    SetProp(a, "X", 3);
    EXPECT_GT(vm.liveAllocations(), before);
    EXPECT_EQ(RemoveProp(a, "X"), 1);
    EXPECT_EQ(vm.liveAllocations(), before);
    EXPECT_EQ(RemoveProp(a, "X"), 0);
    EXPECT_EQ(GetProp(a, "X"), 0);
}

TEST_F(Properties, EnumPropsStopsWhenTheCallbackReturnsZero) {
    HWND a = MakeWindow("a");
    HWND b = MakeWindow("b");
    SetProp(a, "one", 1);
    // Another window's property is set between those of a, so an enumeration of a has to step over
    // it: three calls, not four.
    SetProp(b, "theirs", 4);
    SetProp(a, "two", 2);
    SetProp(a, "three", 3);
    seen.clear();
    stopAfter = 1;
    EXPECT_EQ(EnumProps(a, Record), 0);
    EXPECT_EQ(seen.size(), 1u);
    seen.clear();
    stopAfter = 2;
    EXPECT_EQ(EnumProps(a, Record), 0);  // 0x100 has a low byte of 0
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    stopAfter = 0;
    EXPECT_EQ(EnumProps(a, Record), 1);
    EXPECT_EQ(seen.size(), 3u);
    HWND c = MakeWindow("c");
    EXPECT_EQ(EnumProps(c, Record), 0);  // none called
    EXPECT_EQ(EnumProps(a, nullptr), 0);
}

int RemoveEach(HWND hwnd, WORD, const char* name, WORD) {
    seen.push_back(name);
    // The name was copied into seen first, because removal frees the record and name is not read
    // afterwards.
    RemoveProp(hwnd, name);
    return 1;
}

int AddOneEach(HWND hwnd, WORD, const char* name, WORD value) {
    seen.push_back(name);
    // Visiting properties added during the walk would never end: "s" adds "s+", which would add
    // "s++", and so on.
    SetProp(hwnd, (std::string(name) + "+").c_str(), value);
    return 1;
}

TEST_F(Properties, TheCallbackMayRemoveOrAddProperties) {
    HWND a = MakeWindow("a");
    SetProp(a, "p", 1);
    SetProp(a, "q", 2);
    SetProp(a, "r", 3);
    seen.clear();
    EXPECT_EQ(EnumProps(a, RemoveEach), 1);
    // All three names appear although each record is gone before the next call, so the walk cannot
    // depend on the record just visited.
    EXPECT_EQ(seen, (std::vector<std::string>{"p", "q", "r"}));
    EXPECT_EQ(GetProp(a, "q"), 0);
    SetProp(a, "s", 1);
    seen.clear();
    EXPECT_EQ(EnumProps(a, AddOneEach), 1);  // calls for the one there at the start
    EXPECT_EQ(seen, (std::vector<std::string>{"s"}));
    EXPECT_EQ(GetProp(a, "s+"), 1);
}

TEST_F(Properties, HandlesThatNameNoWindowHaveNoProperties) {
    EXPECT_EQ(SetProp(0, "X", 1), 0);
    EXPECT_EQ(SetProp(999, "X", 1), 0);
    EXPECT_EQ(GetProp(999, "X"), 0);
    EXPECT_EQ(RemoveProp(999, "X"), 0);
    EXPECT_EQ(EnumProps(999, Record), 0);
    HWND a = MakeWindow("a");
    EXPECT_EQ(SetProp(a, nullptr, 1), 0);
    // A number in place of a name pointer is refused like a null name; it must not be read as
    // text.
    EXPECT_EQ(SetProp(a, MAKEINTRESOURCE(5), 1), 0);
    EXPECT_EQ(GetProp(a, nullptr), 0);
}

TEST_F(Properties, PropertiesGoWithTheirWindow) {
    HWND a = MakeWindow("a");
    HWND b = MakeWindow("b");
    SetProp(a, "gone", 42);
    SetProp(b, "kept", 7);
    // Two properties of a with one of b between them: destroying a must go on past its first match
    // and spare b's.
    SetProp(a, "also gone", 43);
    DestroyWindow(a);
    EXPECT_EQ(GetProp(a, "gone"), 0);  // no window, no answer
    HWND again = MakeWindow("again");
    // The later checks rest on this reuse; under a new handle, leftover properties would go
    // unnoticed.
    ASSERT_EQ(again, a);  // the handle is given out again
    EXPECT_EQ(GetProp(again, "gone"), 0);
    EXPECT_EQ(GetProp(again, "also gone"), 0);
    EXPECT_EQ(EnumProps(again, Record), 0);
    EXPECT_EQ(GetProp(b, "kept"), 7);
}

}  // namespace
