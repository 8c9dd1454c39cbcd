// A frame window with a menu bar for the menu tests: File (with a checked
// and a grayed item and a separator), Edit (with a cascade) and a help item
// at the right end. The frame has the spy procedure; menus keep theirs.
#pragma once

#include <string>
#include <vector>

#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "tavix.h"

namespace tavix::testing {

class MenuTest : public WindowSystemTest {
  protected:
    static constexpr DWORD kFrameStyle =
        WS_BORDER | WS_SYSMENU | WS_CANACTIVATE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

    // Pop-ups are created before the menu that holds them, since MF_POPUP takes the handle in
    // place of an id. The focus is set and the log cleared last, so a test starts in the frame
    // with none of the setup's messages.
    MenuTest() {
        frame = Spied(CreateWindow("NORMAL", "Frame", kFrameStyle, 2, 1, 60, 16, 0, 0, 0, nullptr),
                      "frame");
        file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 10, "New &Hello");
        AppendMenu(file, MF_STRING, 11, "&Open");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_STRING | MF_CHECKED, 12, "&Check");
        // Gray, id 14, stands before Exit, id 13: the tests that count rows or key presses depend
        // on this order and on the separator taking a row.
        AppendMenu(file, MF_STRING | MF_GRAYED, 14, "&Gray");
        AppendMenu(file, MF_STRING, 13, "E&xit");
        more = CreatePopupMenu();
        AppendMenu(more, MF_STRING, 30, "&One");
        AppendMenu(more, MF_STRING, 31, "&Two");
        edit = CreatePopupMenu();
        AppendMenu(edit, MF_STRING, 20, "Cu&t");
        AppendMenu(edit, MF_POPUP, more, "&More");
        bar = CreateMenu();
        AppendMenu(bar, MF_POPUP, file, "&File");
        AppendMenu(bar, MF_POPUP, edit, "&Edit");
        AppendMenu(bar, MF_STRING, 40, "&Run");
        AppendMenu(bar, MF_STRING | MF_HELP, 50, "&Help");
        SetMenu(frame, bar);
        RepaintScreen();
        SetFocus(frame);
        Spy::Get().log.clear();
    }

    static void Clear() { Spy::Get().log.clear(); }
    // Runs until the queue is empty, including messages posted while dispatching. There is no
    // accelerator translation here, so tests post the translated command themselves.
    static void Pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    static void Key(WORD key) {
        PostMessage(0, WM_CHAR, key, 0);
        Pump();
    }
    void Mouse(UINT message, int col, int row) {
        // The machine's mouse state is set before the message is posted, so both agree when it is
        // handled. The button counts as down for everything but a release, which makes every
        // WM_MOUSEMOVE a drag.
        vm.setMouseCell(col, row, message == WM_LBUTTONUP ? 0 : 1);
        PostMessage(0, message, 0, MAKELONG(col, row));
        Pump();
    }

    // The menu messages the frame received, as "WM_NAME wParam".
    std::vector<std::string> MenuLog() const {
        std::vector<std::string> out;
        for (const std::string& line : Spy::Get().log) {
            for (const char* name : {"WM_COMMAND", "WM_SYSCOMMAND", "WM_KEYCOMMAND", "WM_INITMENU",
                                     "WM_MENUSELECT", "WM_MENUNOTIFY"}) {
                // The spaces on both sides make the name match as a whole word. The window's name
                // isn't checked, so a second spied window would show up here too.
                const std::string tag = std::string(" ") + name + " ";
                const size_t at = line.find(tag);
                if (at == std::string::npos) continue;
                const size_t end = line.find(' ', at + tag.size());
                // For "frame WM_COMMAND 10 0", at is 5 and end 19, which gives the 13 characters
                // "WM_COMMAND 10". If wParam ends the line, end is npos and substr stops at the
                // end of the line.
                out.push_back(line.substr(at + 1, end - at - 1));
            }
        }
        return out;
    }
    // Matches WM_COMMAND, WM_SYSCOMMAND and WM_KEYCOMMAND alike, so an empty result rules out all
    // three.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const std::string& line : MenuLog()) {
            if (line.find("COMMAND") != std::string::npos) out.push_back(line);
        }
        return out;
    }

    HWND frame = 0;
    HMENU bar = 0, file = 0, edit = 0, more = 0;
};

}  // namespace tavix::testing
