// The window text in the default window procedure: WM_GETTEXT with its
// buffer sizes, WM_GETTEXTLENGTH, and WM_SETTEXT with the redraw of the
// window that shows it.
#include <cstring>

#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowSystemTest;

class DefaultText : public WindowSystemTest {
  protected:
    // Returns the spy's own vector by reference, so a test can clear or trim it in place between
    // steps.
    std::vector<std::string>& Log() { return Spy::Get().log; }
};

TEST_F(DefaultText, GetTextCopiesAtMostOneLessThanTheBufferSize) {
    HWND hwnd = MakeWindow("Title");
    struct Row {
        WPARAM size;
        LRESULT result;
        const char* text;
    } rows[] = {
        {10, 5, "Title"}, {6, 5, "Title"}, {5, 4, "Titl"}, {2, 1, "T"}, {1, 0, ""},
    };
    // The size counts the terminating NUL: size 5 leaves room for "Titl" and the NUL at index 4.
    // The 'x' fill makes a write past the size show up at buffer[size], so a new row needs a size
    // below 16 to keep that read in bounds.
    for (const Row& row : rows) {
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(DefWindowProc(hwnd, WM_GETTEXT, row.size, reinterpret_cast<LPARAM>(buffer)),
                  row.result)
            << "size " << row.size;
        EXPECT_STREQ(buffer, row.text) << "size " << row.size;
        EXPECT_EQ(buffer[row.size], 'x') << "size " << row.size;  // nothing past the size
    }
}

TEST_F(DefaultText, GetTextWithoutTitleSizeOrBufferCopiesNothing) {
    char buffer[8] = "keep";
    HWND titled = MakeWindow("Title");
    EXPECT_EQ(DefWindowProc(titled, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(DefWindowProc(titled, WM_GETTEXT, 8, 0), 0);
    HWND untitled = tavix::wm::CreateGenericWindow(0, 0, 0, 2, 2, nullptr, 0x07, 0, 0, 0);
    // Without a title the buffer is not even terminated: it still reads "keep", not an empty
    // string.
    EXPECT_EQ(DefWindowProc(untitled, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(DefWindowProc(untitled, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(DefWindowProc(titled, WM_GETTEXTLENGTH, 0, 0), 5);
}

TEST_F(DefaultText, SetTextStoresAPrivateCopyOrNoTitle) {
    HWND hwnd = MakeWindow("old");
    char text[] = "new text";
    EXPECT_EQ(DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)), 1);
    text[0] = 'N';  // the window keeps its own copy
    char buffer[16];
    GetWindowText(hwnd, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "new text");
    // A null text still returns 1, but it leaves the title pointer null, not pointing at an empty
    // string, so code that reads the title directly has to expect null.
    EXPECT_EQ(DefWindowProc(hwnd, WM_SETTEXT, 0, 0), 1);
    EXPECT_EQ(tavix::wm::Resolve(hwnd)->title, nullptr);
    EXPECT_EQ(GetWindowTextLength(hwnd), 0);
}

TEST_F(DefaultText, SetTextRedrawsAVisibleControlThroughItsPaintMessages) {
    HWND parent = MakeWindow("p", WS_BORDER, 0, 0, 30, 10);
    HWND button =
        Spied(CreateWindow("BUTTON", "ok", WS_CHILD, 2, 2, 6, 1, parent, 0, 0, nullptr), "button");
    Log().clear();
    SetWindowText(button, "cancel");
    ASSERT_FALSE(Log().empty());
    // The address can differ from run to run, so this line is matched by its prefix and then
    // removed, which lets the paint messages be compared exactly.
    EXPECT_EQ(Log().front().rfind("button WM_SETTEXT 0 ", 0), 0u);  // then the text's address
    Log().erase(Log().begin());
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "button WM_NCPAINT 0 0",
                         "button WM_PAINT 0 0",
                         "button WM_ERASEBKGND 0 0",
                     }));
    // A hidden control is not redrawn.
    ShowWindow(parent, SW_HIDE);
    // It is the parent that was hidden, so the button's visibility depends on its parent too.
    // Clearing after ShowWindow leaves only what SetWindowText causes.
    Log().clear();
    SetWindowText(button, "ok");
    EXPECT_EQ(Log().size(), 1u);
}

}  // namespace
