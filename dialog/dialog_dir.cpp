// The file-selection helpers of dialog boxes: DlgDirList fills a list box
// from a path and pattern, changing into the path's directory and showing
// the current directory in a static; DlgDirSelectEx reads the chosen entry
// back as a file name, a directory to enter ("name/") or a drive ("C:").
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::dialog {
namespace {

constexpr const char* kEverything = "*.*";

bool HasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// Copies text with its NUL when it fits in size bytes.
bool CopyOut(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return false;
    if (text.size() >= static_cast<size_t>(size)) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace
}  // namespace tavix::dialog

extern "C" {

int DlgDirList(HWND hDlg, char* lpPathSpec, int nIDListBox, int nIDStaticPath, UINT wFiletype) {
    using namespace tavix::dialog;
    if (!tavix::wm::Resolve(hDlg)) return 0;
    auto& dos = tavix::platform::CurrentMachine();
    std::string pathSpec = lpPathSpec && *lpPathSpec ? lpPathSpec : kEverything;
    if (pathSpec.size() >= 2 && pathSpec[1] == ':') pathSpec.erase(0, 2);  // the one drive
    std::string pattern = pathSpec;
    if (const size_t slash = pathSpec.rfind('/'); slash != std::string::npos) {
        const std::string dir = slash == 0 ? "/" : pathSpec.substr(0, slash);
        if (!dos.setCurrentDirectory(dir.c_str())) return 0;
        pattern = pathSpec.substr(slash + 1);
    }
    // A name without wildcards that is a directory is entered and listed.
    if (pattern.empty() || (!HasWildcard(pattern) && dos.setCurrentDirectory(pattern.c_str()))) {
        pattern = kEverything;
    }
    if (nIDListBox) {
        if (!GetDlgItem(hDlg, nIDListBox)) return 0;
        SendDlgItemMessage(hDlg, nIDListBox, LB_RESETCONTENT, 0, 0);
        if (SendDlgItemMessage(hDlg, nIDListBox, LB_DIR, static_cast<WPARAM>(wFiletype),
                               reinterpret_cast<LPARAM>(pattern.c_str())) == LB_ERR) {
            return 0;
        }
    }
    if (nIDStaticPath) {
        const std::string shown = std::string(1, static_cast<char>('A' + dos.currentDrive())) +
                                  ":/" + dos.currentDirectory();
        SetDlgItemText(hDlg, nIDStaticPath, shown.c_str());
    }
    // The caller's buffer gets the pattern alone where it fits in place.
    if (lpPathSpec && pattern.size() <= std::strlen(lpPathSpec)) {
        std::memcpy(lpPathSpec, pattern.c_str(), pattern.size() + 1);
    }
    return 1;
}

BOOL DlgDirSelectEx(HWND hDlg, char* lpString, int nCount, int nIDListBox) {
    using namespace tavix::dialog;
    if (lpString && nCount > 0) lpString[0] = '\0';
    const LRESULT sel = SendDlgItemMessage(hDlg, nIDListBox, LB_GETCURSEL, 0, 0);
    if (!GetDlgItem(hDlg, nIDListBox) || sel < 0) return 0;
    const LRESULT length = SendDlgItemMessage(hDlg, nIDListBox, LB_GETTEXTLEN, sel, 0);
    if (length < 0) return 0;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendDlgItemMessage(hDlg, nIDListBox, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    const bool bracketed = text.size() >= 2 && text.front() == '[' && text.back() == ']';
    if (!bracketed) {
        CopyOut(text, lpString, nCount);
        return 0;
    }
    const std::string inner = text.substr(1, text.size() - 2);
    const bool drive = inner.size() == 3 && inner[0] == '-' && inner[2] == '-';
    CopyOut(drive ? std::string(1, inner[1]) + ":" : inner + "/", lpString, nCount);
    return 1;
}

}  // extern "C"
