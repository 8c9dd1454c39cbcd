// Window classes: the index rules, re-registration, base and root classes,
// the cache and the list walk beyond it, and the lookups.
#include <string>

#include "support/window_system_fixture.h"

namespace {

using tavix::testing::WindowSystemTest;

// Exercises the class registry: the helper fills a zeroed record for RegisterClass, and the tests
// then look the class up by name or index and compare what its record holds. The built-in classes
// have indexes 0 to 13, and the first class a test registers gets 34, later ones counting up from
// there. The base is looked up during registration, so it has to be registered before a class
// derived from it. The last test goes from a window back to its class and calls the base procedure
// through it.
class Classes : public WindowSystemTest {
  protected:
    // A null base ends up as NORMAL, index 0. The fields not set here stay zero.
    BOOL Register(const char* name, const char* base = nullptr, WNDPROC proc = nullptr,
                  WORD extra = 0) {
        ClassRecord record = {};
        record.lpszClassName = name;
        record.lpszBaseClassName = base;
        record.lpfnWndProc = proc;
        record.cbWndExtra = extra;
        return RegisterClass(&record);
    }
};

TEST_F(Classes, BuiltinClassesTakeIndexesZeroToThirteen) {
    const char* names[] = {"NORMAL", "BUTTON",     "EDIT",     "LISTBOX",     "SCROLLBAR",
                           "STATIC", "PUSHBUTTON", "CHECKBOX", "RADIOBUTTON", "TEXT",
                           "FRAME",  "BOX",        "ICON",     "COMBOBOX"};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(FindClass(names[i]), i) << names[i];
        // A built-in class is its own root, which is where the chain of a derived class ends.
        EXPECT_EQ(GetClassRecord(i)->rootIndex, i) << names[i];
    }
    // Index 14 is empty although the next class registered gets 34, so the numbering has a gap
    // behind the built-in classes.
    EXPECT_EQ(GetClassRecord(14), nullptr);
    EXPECT_EQ(GetClassRecord(3)->cbClsExtra, 30);
}

TEST_F(Classes, TheDemonstrationsClassesAreNumberedAfterTheMdiClient) {
    EXPECT_TRUE(Register("MDICLIENT"));
    EXPECT_TRUE(Register("MdiFrame"));
    EXPECT_TRUE(Register("MdiHelloChild"));
    EXPECT_TRUE(Register("MdiRectChild"));
    EXPECT_EQ(FindClass("MDICLIENT"), 34);
    // Lookups ignore case: the name was registered as MdiFrame and is found in lower case too.
    EXPECT_EQ(FindClass("mdiframe"), 35);
    EXPECT_EQ(FindClass("MDIHELLOCHILD"), 36);
    EXPECT_EQ(FindClass("MdiRectChild"), 37);
}

// This procedure and the next differ in address and result, so a test can tell which of them a
// record kept.
LRESULT FirstProc(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}
LRESULT SecondProc(HWND, UINT, WPARAM, LPARAM) {
    return 2;
}

TEST_F(Classes, ALowerCaseReRegistrationChangesNothing) {
    EXPECT_TRUE(Register("MdiFrame", nullptr, FirstProc));
    // Names are folded to upper case, so this is the class already there. The call reports
    // success, yet the base stays NORMAL and the procedure stays FirstProc.
    EXPECT_TRUE(Register("mdiframe", "BUTTON", SecondProc));
    EXPECT_EQ(FindClass("MDIFRAME"), 34);
    EXPECT_EQ(GetClassWndProc(34), &FirstProc);
    EXPECT_EQ(GetClassRecord(34)->baseIndex, 0);
    EXPECT_STREQ(GetClassNameOfIndex(34), "MDIFRAME");
    // A longer name that merely begins with a registered one is no match.
    EXPECT_EQ(FindClass("mdiframe2"), -1);
}

TEST_F(Classes, AClassWithoutBaseNameDerivesFromNormal) {
    ClassRecord record = {};
    record.lpszClassName = "Plain";
    record.lpszBaseClassName = "";
    ASSERT_TRUE(RegisterClass(&record));
    EXPECT_STREQ(record.lpszBaseClassName, "NORMAL");  // the caller's record names it too
    ClassRecord* c = GetClassRecord(FindClass("PLAIN"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->baseIndex, 0);
    EXPECT_EQ(c->rootIndex, 0);
    EXPECT_EQ(c->lpfnBaseWndProc, &DefWindowProc);
    EXPECT_STREQ(c->lpszBaseClassName, "NORMAL");
}

TEST_F(Classes, RootIndexFollowsTheChainToTheBuiltinClass) {
    ASSERT_TRUE(Register("MyButton", "button", FirstProc));
    ASSERT_TRUE(Register("MyFancyButton", "MyButton", SecondProc));
    ClassRecord* button = GetClassRecord(FindClass("MYBUTTON"));
    ClassRecord* fancy = GetClassRecord(FindClass("MYFANCYBUTTON"));
    // The chain is MyFancyButton, MyButton, BUTTON. The base index is one step up it, the root
    // index is its built-in end, here 1 for both classes.
    EXPECT_EQ(button->rootIndex, 1);
    EXPECT_EQ(fancy->baseIndex, button->index);
    EXPECT_EQ(fancy->rootIndex, 1);
    // The base procedure comes from the direct base, not from the root.
    EXPECT_EQ(fancy->lpfnBaseWndProc, &FirstProc);
    EXPECT_EQ(GetClassBaseIndex("myfancybutton"), button->index);
    EXPECT_EQ(GetClassBaseIndex("nothing"), -1);
}

TEST_F(Classes, AnUnknownBaseClassIsRefused) {
    EXPECT_FALSE(Register("Orphan", "NeverRegistered"));
    EXPECT_EQ(FindClass("ORPHAN"), -1);
    // Naming itself as its base is refused just like an unknown base.
    EXPECT_FALSE(Register("Self", "Self"));
    EXPECT_FALSE(RegisterClass(nullptr));
}

TEST_F(Classes, ClassesBeyondTheCacheAreFoundByWalkingTheList) {
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(Register(("C" + std::to_string(i)).c_str())) << i;
    }
    // Class Cn gets index 34 + n, so C29 is 63, C30 is 64 and C49 is 83, the last one in use.
    EXPECT_EQ(FindClass("C29"), 63);
    EXPECT_EQ(FindClass("C30"), 64);
    EXPECT_EQ(FindClass("C49"), 83);
    ClassRecord* c = GetClassRecord(83);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->lpszClassName, "C49");
    EXPECT_STREQ(GetClassNameOfIndex(70), "C36");
    EXPECT_EQ(GetClassRecord(84), nullptr);
}

TEST_F(Classes, OutOfMemoryRegistersNothing) {
    // A window that gives memory back keeps the allocator from stopping.
    struct Answer {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            return m == WM_COMPACTING ? 1 : DefWindowProc(h, m, w, l);
        }
    };
    SetWindowProc(MakeWindow(), Answer::Proc);
    // Both failures have to be used up inside this one registration, because the next Register
    // succeeds without the count being reset.
    vm.failNextAllocations(2, /*after=*/1);  // the record, then the name copy fails
    EXPECT_FALSE(Register("Starved"));
    EXPECT_EQ(FindClass("STARVED"), -1);
    EXPECT_TRUE(Register("Fed"));
    // The failed attempt used up no index, so this class still gets 34.
    EXPECT_EQ(FindClass("FED"), 34);
}

TEST_F(Classes, WindowLookupsAndTheBaseClassProcedure) {
    ASSERT_TRUE(Register("MyButton", "BUTTON", FirstProc));
    HWND hwnd = CreateWindow("MyButton", "ok", WS_CHILD, 0, 0, 4, 1, 0, 0, 0, nullptr);
    ASSERT_TRUE(hwnd);
    char buffer[16];
    EXPECT_EQ(GetClassName(hwnd, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "MYBUTTON");
    // The size counts the terminating zero, so 4 leaves room for "MYB". The result is 4 all the
    // same, one more than the length of the text stored.
    EXPECT_EQ(GetClassName(hwnd, buffer, 4), 4);
    EXPECT_STREQ(buffer, "MYB");
    EXPECT_EQ(GetClassIndex(hwnd), FindClass("MYBUTTON"));
    EXPECT_STREQ(GetClassNamePtr(hwnd), "MYBUTTON");
    EXPECT_EQ(GetClassName(0, buffer, 16), 0);
    // The base procedure of a class derived from BUTTON is the button's.
    EXPECT_EQ(CallBaseClassProc(hwnd, WM_GETID, 0, 0), GetClassWndProc(1)(hwnd, WM_GETID, 0, 0));
    EXPECT_EQ(CallBaseClassProc(0, WM_GETID, 0, 0), 0);
    ClassRecord info = {};
    // The result is 0 even though the record has been filled in, so the test looks at the record
    // for the answer.
    EXPECT_EQ(GetClassInfo(0, "mybutton", &info), 0);
    EXPECT_EQ(info.lpfnWndProc, &FirstProc);
}

}  // namespace
