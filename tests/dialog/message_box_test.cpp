// The message box: its layout on the screen (golden screens of each button
// set and icon, a long wrapped text, a caption wider than the screen), the
// result of each way out, refused flags, and an allocation failure at each
// of its allocations.
#include <gtest/gtest.h>

#include <string>

#include "dialog/dialog_fixture.h"
#include "support/golden.h"

namespace {

using namespace tavix::testing;

// Drives MessageBox, which returns only when its box has ended, by arranging the input before the
// call. Keys pushed beforehand are enough where just the result matters. Where the screen matters,
// a wait handler runs once the box has nothing left to read, copies the screen and pushes the key
// that ends the box. These handlers capture nothing, so they reach the test's data through static
// variables. Tests that expect no trace of a box compare the screen dump and the number of live
// allocations from before and after.
class MessageBoxes : public DialogTest {
  protected:
    // Shows a box and captures the screen while it runs; Esc then ends it.
    std::string ScreenOf(const char* text, const char* caption, UINT flags) {
        static std::string* shot = nullptr;
        static tavix::vm::VirtualMachine* machine = nullptr;
        std::string captured;
        shot = &captured;
        machine = &vm;
        vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
            // The box may wait more than once. A filled string marks the screen as taken, so the
            // dump and the Esc happen at the first wait only.
            if (shot->empty()) {
                *shot = machine->dump();
                m.pushKey(0x011B);
            }
        });
        MessageBox(0, text, caption, flags);
        // The handler has to go before the return, because shot points at a string local to this
        // call.
        vm.setWaitHandler(nullptr);
        return captured;
    }
};

TEST_F(MessageBoxes, EachButtonSetAndIcon) {
    struct Case {
        const char* golden;
        UINT flags;
    };
    const Case cases[] = {
        {"msgbox_ok", MB_OK},
        {"msgbox_okcancel_hand", MB_OKCANCEL | MB_ICONHAND},
        {"msgbox_yesno_question", MB_YESNO | MB_ICONQUESTION},
        {"msgbox_yesnocancel_exclamation_def3",
         MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3},
        {"msgbox_ok_asterisk_def1", MB_OK | MB_ICONASTERISK | MB_DEFBUTTON1},
    };
    // Text and caption stay the same for all cases, so the golden screens differ only by what the
    // flags change.
    for (const Case& c : cases) {
        EXPECT_GOLDEN(c.golden, ScreenOf("Save the changes\r\nbefore closing?", "Notes", c.flags));
    }
}

TEST_F(MessageBoxes, ALongTextWrapsAtSpacesAndAWordLongerThanALineBreaksAtTheLimit) {
    std::string text =
        "This text is too long for one line of the box, so it is broken before the last space "
        "that fits, and the next line starts with that space. ";
    // With no space in it and 90 characters against 80 columns, this word cannot fit on any line
    // and has to be cut.
    text += std::string(90, 'x');
    EXPECT_GOLDEN("msgbox_wrapped", ScreenOf(text.c_str(), "Wrapping", MB_OKCANCEL));
}

TEST_F(MessageBoxes, ACaptionWiderThanTheScreenGivesABoxClippedToIt) {
    const std::string caption(100, 'C');
    EXPECT_GOLDEN("msgbox_wide_caption", ScreenOf("short", caption.c_str(), MB_OK));
}

TEST_F(MessageBoxes, TheGeometryOfAOneLineBox) {
    // Rows 9 to 14, columns 29 to 50; the text on row 10 from column 30;
    // OK on rows 11 to 13, columns 35 to 42.
    static std::vector<std::string> rows;
    static tavix::vm::VirtualMachine* machine = &vm;
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        // Rows are taken at the first wait only; a second pass would append another 25 and fail
        // the size check.
        if (!rows.empty()) return;
        for (int row = 0; row < 25; ++row) rows.push_back(machine->textRow(row));
        m.pushKey(0x011B);
    });
    MessageBox(0, "twenty characters ok", nullptr, MB_OK);
    // Stops here if the handler never ran, since the lambda below indexes rows without a check.
    ASSERT_EQ(rows.size(), 25u);
    // Returns n screen columns of a row from column col on. Bytes of the form 10xxxxxx continue a
    // character, so each step skips them: the button's "│  OK  ║" is 8 columns but 12 bytes, as
    // each border character takes three.
    auto at = [](int row, int col, int n) {
        // textRow is UTF-8; count code points to reach the column.
        const std::string& r = rows[row];
        size_t i = 0;
        for (int c = 0; c < col && i < r.size(); ++c) {
            do ++i;
            while (i < r.size() && (static_cast<unsigned char>(r[i]) & 0xC0) == 0x80);
        }
        size_t j = i;
        for (int c = 0; c < n && j < r.size(); ++c) {
            do ++j;
            while (j < r.size() && (static_cast<unsigned char>(r[j]) & 0xC0) == 0x80);
        }
        return r.substr(i, j - i);
    };
    // The box is 22 columns wide, 20 for the text and one for each border, and 6 rows high.
    // Centred, that gives column (80 - 22) / 2 = 29 and row (25 - 6) / 2 = 9, rounded down. The
    // checks take a corner and the blank cell just outside it, at the top left and the bottom
    // right.
    EXPECT_EQ(at(8, 29, 1), " ");
    EXPECT_NE(at(9, 29, 1), " ");
    EXPECT_NE(at(14, 50, 1), " ");
    EXPECT_EQ(at(14, 51, 1), " ");
    EXPECT_EQ(at(10, 30, 20), "twenty characters ok");
    EXPECT_EQ(at(12, 35, 8), "│  OK  ║");
    EXPECT_EQ(at(12, 34, 1), " ");
}

TEST_F(MessageBoxes, TheResultOfEachWayOut) {
    struct Case {
        const char* name;
        UINT flags;
        std::vector<WORD> keys;  // BIOS words
        int result;
    };
    // The high byte is the scan code and the low byte the character: 0x2E63 is scan code 2E with a
    // lower-case c. The letters thus work without Alt and in lower case.
    const WORD enter = 0x1C0D, esc = 0x011B, tab = 0x0F09, c = 0x2E63, n = 0x316E, y = 0x1579;
    const Case cases[] = {
        {"Enter on OK", MB_OK, {enter}, IDOK},
        {"Esc without Cancel", MB_OK, {esc}, IDCANCEL},
        {"N in an OK box is swallowed", MB_OK, {n, enter}, IDOK},
        {"question icon: Enter on the focused OK", MB_OKCANCEL | MB_ICONQUESTION, {enter}, IDOK},
        {"C", MB_OKCANCEL | MB_ICONQUESTION, {c}, IDCANCEL},
        {"Tab Enter", MB_OKCANCEL, {tab, enter}, IDCANCEL},
        {"second button default", 0x0201, {enter}, IDCANCEL},
        {"Y", MB_YESNOCANCEL, {y}, IDYES},
        {"N", MB_YESNOCANCEL, {n}, IDNO},
        {"Esc", MB_YESNO, {esc}, IDCANCEL},
    };
    for (const Case& k : cases) {
        // Each case must use up all its keys, or the next box would read what is left. That is why
        // the swallowed N is followed by an Enter that ends the box.
        for (WORD key : k.keys) vm.pushKey(key);
        EXPECT_EQ(MessageBox(0, "Text", "Caption", k.flags), k.result) << k.name;
    }
    // No key is waiting now, so the posted WM_QUIT is what ends this box.
    PostMessage(0, WM_QUIT, 0, 0);
    EXPECT_EQ(MessageBox(0, "Text", "Caption", MB_YESNO), IDCANCEL) << "quit";
}

TEST_F(MessageBoxes, AltEqualsShowsTheBannerInANestedBox) {
    static std::string banner;
    static tavix::vm::VirtualMachine* machine = &vm;
    static int waits = 0;
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        // The first wait is the outer box's and opens the nested one; the second comes with the
        // nested box on the screen. Enter then closes the nested box and Esc the outer one, so a
        // result of IDCANCEL also shows that the Enter did not reach the outer box.
        if (++waits == 1) {
            m.pushKey(0x8300);  // Alt+=
        } else if (waits == 2) {
            for (int row = 0; row < 25; ++row) banner += machine->textRow(row) + "\n";
            m.pushKey(0x1C0D);
            m.pushKey(0x011B);
        }
    });
    EXPECT_EQ(MessageBox(0, "Text", nullptr, MB_OK), IDCANCEL);
    EXPECT_NE(banner.find("tavix " TAVIX_VERSION), std::string::npos) << banner;
}

TEST_F(MessageBoxes, UndefinedFlagsAndANullTextAreRefused) {
    const size_t live = vm.liveAllocations();
    const std::string before = vm.dump();
    // Each value sets a single hex digit, the lowest or the second, so each group of flags is
    // checked on its own.
    for (UINT flags : {0x0004u, 0x000Fu, 0x0050u, 0x00F0u}) {
        EXPECT_EQ(MessageBox(0, "x", "y", flags), 0) << flags;
    }
    EXPECT_EQ(MessageBox(0, nullptr, "y", MB_OK), 0);
    EXPECT_EQ(vm.liveAllocations(), live);
    EXPECT_EQ(vm.dump(), before);
}

TEST_F(MessageBoxes, TheTextIsUnchangedAfterwards) {
    // A writable array, so that a change made in place while the text is split into lines would
    // show in the comparison.
    char text[] = "a\r\nb c";
    vm.pushKey(0x011B);
    MessageBox(0, text, nullptr, MB_OK);
    EXPECT_STREQ(text, "a\r\nb c");
}

TEST_F(MessageBoxes, AnAllocationFailureAtEachAllocation) {
    AnswerLowMemory();
    HWND top = MakeWindow("top", WS_BORDER, 0, 0, 80, 25);
    UpdateWindow(top);
    // The icons are built on their first use; build them before counting.
    LoadIcon(0, MAKEINTRESOURCE(-1));
    // Runs one box to its end first, so that anything set up on first use is neither counted as a
    // leak nor seen as a change of the screen.
    vm.pushKey(0x011B);
    MessageBox(top, "warm", nullptr, MB_OK);
    const std::string before = vm.dump();
    // Each round lets one more allocation succeed before the failure. If a box made 12
    // allocations, rounds 0 to 11 would each hit one and round 12 none, which ends the loop.
    for (int after = 0;; ++after) {
        const size_t live = vm.liveAllocations();
        vm.pushKey(0x011B);
        const size_t failedBefore = vm.failedAllocations();
        // Two failures in a row, because the allocator tries once more after a window has answered
        // the low-memory broadcast.
        vm.failNextAllocations(2, after);
        const int result = MessageBox(top, "Two\nlines", "Failing", MB_YESNOCANCEL | MB_ICONHAND);
        const bool failed = vm.failedAllocations() != failedBefore;
        // Takes back failures that were not used, so that the rest of the round allocates
        // normally. The Esc is still waiting if no box came up, and is drained so that it cannot
        // reach the next round.
        vm.failNextAllocations(0);
        while (vm.keysWaiting()) GetKey();
        // Both results are allowed, as a box may give up with 0 or get by without the memory and
        // be ended by the Esc.
        EXPECT_TRUE(result == 0 || result == IDCANCEL) << "after " << after << ": " << result;
        EXPECT_EQ(vm.liveAllocations(), live) << "after " << after;
        EXPECT_EQ(vm.dump(), before) << "after " << after;
        EXPECT_TRUE(IsWindowEnabled(top));
        if (!failed) break;
        // Keeps the loop finite should every round go on reporting a failure.
        ASSERT_LT(after, 80);
    }
}

}  // namespace
