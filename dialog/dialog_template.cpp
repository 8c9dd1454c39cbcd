// CreateDialog: a dialog box and its controls from a DIALOG resource. The
// whole template is read and checked first, so a malformed one creates
// nothing; a control that cannot be created is left out.
#include <cstring>
#include <new>

#include "res/dialog_template.h"
#include "res/res_internal.h"
#include "tavix.h"

namespace tavix::dialog {
namespace {

constexpr size_t kTextBufferBytes = res::kMaxTextLength + 1;
constexpr size_t kClassBufferBytes = res::kMaxClassNameLength + 1;

// Copies a view into a NUL-terminated buffer; the reader has already
// checked that it fits.
void CopyText(std::string_view text, char* buffer, size_t size) {
    const size_t n = text.size() < size ? text.size() : size - 1;
    if (n > 0) std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Frees the resource copy when the scope ends.
class ResourceCopy {
  public:
    explicit ResourceCopy(void* data) : data_(data) {}
    ~ResourceCopy() { myfree(data_); }
    ResourceCopy(const ResourceCopy&) = delete;
    ResourceCopy& operator=(const ResourceCopy&) = delete;
    const uint8_t* bytes() const { return static_cast<const uint8_t*>(data_); }

  private:
    void* data_;
};

}  // namespace
}  // namespace tavix::dialog

extern "C" HWND CreateDialog(WORD hRes, const char* lpszName, HWND hwndParent, WNDPROC dlgProc) {
    using namespace tavix;
    size_t size = 0;
    dialog::ResourceCopy copy(res::LoadResource(hRes, RT_DIALOG, lpszName, size));
    if (!copy.bytes()) return 0;
    res::DialogTemplate t;
    // The controls are read into a run-time container; running out of memory
    // for it (with no new handler to stop the program) creates nothing.
    try {
        if (!res::ReadDialogTemplate(copy.bytes(), size, t)) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }

    char text[dialog::kTextBufferBytes];
    dialog::CopyText(t.header.title, text, sizeof text);
    const res::DialogHeader& h = t.header;
    HWND hDlg = CreateDialogWindow(hwndParent, h.y, h.x, h.y + h.height - 1, h.x + h.width - 1,
                                   text, h.attr, h.style, dlgProc, h.id);
    if (!hDlg) return 0;
    char className[dialog::kClassBufferBytes];
    for (const res::DialogControl& c : t.controls) {
        dialog::CopyText(c.text, text, sizeof text);
        const bool named = c.classCode == res::kNamedClassCode;
        if (named) {
            dialog::CopyText(c.className, className, sizeof className);
        } else if (const char* builtin = GetClassNameOfIndex(c.classCode)) {
            dialog::CopyText(builtin, className, sizeof className);
        } else {
            continue;
        }
        CreateWindowCore(className, text, c.style, c.x, c.y, c.width, c.height, c.attr, c.id, hDlg,
                         0, 0, named ? text : nullptr);
    }
    return hDlg;
}
