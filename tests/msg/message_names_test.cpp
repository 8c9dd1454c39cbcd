// Every number has one name, and a number outside the tables reaches the
// default procedure, which answers 0.
#include <set>
#include <string>

#include "support/window_system_fixture.h"

namespace {

TEST(MessageNames, NamesComeFromTheSameListAsTheNumbers) {
    struct Row {
        UINT number;
        // A null name marks a number that must have no name; such rows take the EXPECT_EQ branch
        // in the loop below.
        const char* name;
    } rows[] = {{WM_CREATE, "WM_CREATE"},       {99, "WM_DESTROY"},
                {0x102, "WM_CHAR"},             {0x124, "WM_MENUKEY"},
                {0x210, "WM_MOUSEREPEAT"},      {0x230, "WM_MDISETMENU"},
                {0x40C, "LB_RESETCONTENT"},     {0x7001, "MM_SELECTITEM"},
                {7, nullptr},                   {0x40D, nullptr}};
    for (const Row& row : rows) {
        const char* name = GetMessageName(row.number);
        if (row.name) {
            EXPECT_STREQ(name, row.name) << row.number;
        } else {
            EXPECT_EQ(name, nullptr) << row.number;
        }
    }
    EXPECT_STREQ(GetSysCommandName(SC_PREVWINDOW), "SC_PREVWINDOW");
    EXPECT_EQ(SC_KEYMENU, 0x5080);
    EXPECT_STREQ(GetNotificationName(0x40E), "LBN_SELCHANGE");
    EXPECT_EQ(GetNotificationName(0), nullptr);
}

class DefaultProcedure : public tavix::testing::WindowSystemTest {};

TEST_F(DefaultProcedure, AnUnknownMessageAnswersZero) {
    HWND hwnd = MakeWindow();
    // 7 also stands in the table above with a null name, so this sends a number known to be
    // unnamed through a real window.
    EXPECT_EQ(SendMessage(hwnd, 7, 1, 2), 0);
    EXPECT_EQ(SendMessage(hwnd, 0x1234, 0, 0), 0);
    // Called directly because SendMessage to window 0 answers 0 by itself, so the 1 for an invalid
    // handle would not be seen that way.
    EXPECT_EQ(DefWindowProc(0, WM_GETID, 0, 0), 1);  // an invalid handle: 1, nothing done
}

}  // namespace
