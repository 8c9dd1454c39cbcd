// Dialog boxes from DIALOG resources: every button and static kind in its
// focus, default, checked and disabled states on a golden screen, and a
// malformed template that creates nothing.
#include <gtest/gtest.h>

#include <string>

#include "dialog/dialog_fixture.h"
#include "res/block_format.h"
#include "res/res_support.h"
#include "support/golden.h"

namespace {

using namespace tavix::testing;
using tavix::res::DialogControl;
using tavix::res::DialogHeader;

// Builds the bytes of a DIALOG resource, which the tests wrap in a resource file, open and hand to
// CreateDialog. The header's control count comes from the caller, while the controls written are a
// fixed list of twelve. A count of 12 therefore gives a sound template and 13 one that ends too
// early. The dialog that is created runs with RecordingDlgProc, which ends it with the wParam of
// the first WM_COMMAND.
Bytes FormTemplate(uint16_t count) {
    Bytes b;
    tavix::res::ByteWriter out(b);
    DialogHeader h;
    h.count = count;
    h.x = 10;
    h.y = 3;
    h.width = 60;
    h.height = 18;
    h.attr = 0x70;
    h.style = WS_SHADOW;
    h.title = "Every control";
    tavix::res::WriteDialogHeader(out, h);
    auto control = [&](uint16_t cls, const char* text, uint16_t id, int x, int y, int w, int hgt,
                       uint32_t style) {
        DialogControl c;
        c.classCode = cls;
        c.id = id;
        c.x = static_cast<int16_t>(x);
        c.y = static_cast<int16_t>(y);
        c.width = static_cast<int16_t>(w);
        c.height = static_cast<int16_t>(hgt);
        c.attr = 255;
        c.text = text;
        c.style = style;
        tavix::res::WriteDialogControl(out, c);
    };
    control(9, "~Name: left text", 100, 12, 4, 20, 1, 0);
    control(10, "", 101, 12, 6, 26, 5, 0);                                // frame
    control(11, "", 102, 40, 6, 10, 4, WS_SHADOW);                        // box
    // The negative number is stored in the unsigned 16-bit id as 65534.
    control(12, "", static_cast<uint16_t>(-2), 52, 6, 8, 4, 0);          // icon (star)
    control(7, "~Checked", 20, 14, 7, 0, 0, 0);
    control(7, "~Disabled", 21, 14, 8, 0, 0, WS_DISABLED);
    // WS_GROUP starts a group that lasts until the next control with that style, so One and Two
    // belong together and Plain starts the next group.
    control(8, "~One", 30, 14, 9, 0, 0, WS_GROUP | WS_TABSTOP);
    control(8, "~Two", 31, 24, 9, 0, 0, 0);
    control(6, "~Plain", 10, 12, 13, 10, 1, WS_GROUP);
    control(6, "~Default", 1, 26, 12, 12, 3, BS_DEFPUSHBUTTON);
    control(6, "Cancel", 2, 42, 12, 10, 3, 0);
    // Written as class 5, but the created control has to report class 9, the same as the left text
    // above.
    control(5, "A static is text", 103, 12, 17, 20, 1, 0);
    return b;
}

class TemplateDialogs : public ResourceTest {
  protected:
    // The log is one object for the whole process, so settings left by another test, such as
    // endOnInit, would act on this dialog too.
    TemplateDialogs() : ResourceTest({.rows = 25, .columns = 80}) { DialogLog::Get() = {}; }
};

TEST_F(TemplateDialogs, EveryButtonAndStaticKindInItsStates) {
    BlockBuilder b;
    b.add(RT_DIALOG, -1, FormTemplate(12));
    // The resource is stored under number -1 and found through its name. The file says "Form" and
    // the test asks for "form", so the lookup must ignore case.
    dir.write("form.res", b.withNames({{-1, "Form"}}));
    WORD h = OpenResourceFile("form");
    ASSERT_NE(h, 0);
    HWND dlg = CreateDialog(h, "form", 0, RecordingDlgProc);
    // Closed before the dialog runs, so the dialog must not depend on the open file.
    CloseResourceFile(h);
    ASSERT_NE(dlg, 0);
    EXPECT_EQ(GetClassIndex(GetDlgItem(dlg, 103)), 9);  // STATIC is a text static
    CheckDlgButton(dlg, 20, 1);
    CheckRadioButton(dlg, 30, 31, 31);
    static std::string shot;
    static tavix::vm::VirtualMachine* machine = &vm;
    // The first focus is the checked box; Tab twice reaches radio Two.
    PostMessage(0, WM_CHAR, 9, 0);
    PostMessage(0, WM_CHAR, 9, 0);
    // The posted Tabs are handled before the first wait, so the dump shows the focus already on
    // Two. Two Tabs are enough only because the disabled check box is passed over.
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        if (!shot.empty()) return;
        shot = machine->dump();
        m.pushKey(0x011B);
    });
    EXPECT_EQ(DialogBox(dlg), IDCANCEL);
    EXPECT_GOLDEN("template_dialog", shot);
}

TEST_F(TemplateDialogs, AMalformedTemplateCreatesNothing) {
    Bytes t = FormTemplate(13);  // one control more than the bytes hold
    BlockBuilder b;
    b.add(RT_DIALOG, 5, t);
    dir.write("bad.res", b.withoutNames());
    WORD h = OpenResourceFile("bad");
    ASSERT_NE(h, 0);
    // Counted after the file is opened and compared before it is closed, so the file's own memory
    // does not enter into it.
    const size_t live = vm.liveAllocations();
    EXPECT_EQ(CreateDialog(h, MAKEINTRESOURCE(5), 0, RecordingDlgProc), 0);
    // The file holds no dialog 6, so this is the refusal of a missing resource rather than a
    // malformed one.
    EXPECT_EQ(CreateDialog(h, MAKEINTRESOURCE(6), 0, RecordingDlgProc), 0);
    EXPECT_EQ(vm.liveAllocations(), live);
    CloseResourceFile(h);
}

}  // namespace
