/*
 * Drives another process's save dialog: it finds the file name edit among the dialog's
 * descendants, reads or sets its text with window messages, and presses OK or Cancel through the
 * dialog helpers, which wait for the dialog to close.
 */
#include "driver/save_dialog.h"

#include "driver/dialog.h"
#include "driver/window.h"

namespace e2e {

namespace {

constexpr int kFileNameComboId = 1148;  // cmb13
constexpr int kFileNameEditId = 1152;   // edt1, the older template's plain edit box

}  // namespace

HWND SaveDialogWait(const std::wstring& title, DWORD pid, milliseconds timeout) {
    return DialogWait(title, pid, timeout);
}

HWND SaveDialogFileNameBox(HWND dialog) {
    HWND fallback = nullptr;
    for (HWND child : ChildrenAll(dialog)) {
        if (HwndGetClass(child) != L"Edit") continue;
        const int id = HwndGetId(child);
        // An Edit carrying either known id wins at once; otherwise the first Edit that has an
        // id-1148 ancestor below the dialog is kept, and later ones do not replace it.
        if (id == kFileNameComboId || id == kFileNameEditId) return child;
        // An edit inside the file name combo box, whatever its own id.
        for (HWND parent = GetParent(child); parent && parent != dialog; parent = GetParent(parent))
            if (HwndGetId(parent) == kFileNameComboId && !fallback) fallback = child;
    }
    return fallback;
}

std::wstring SaveDialogGetFileName(HWND dialog) {
    HWND box = SaveDialogFileNameBox(dialog);
    return box ? HwndGetText(box) : std::wstring();
}

bool SaveDialogSave(HWND dialog, const std::wstring& path, milliseconds timeout) {
    HWND box = SaveDialogFileNameBox(dialog);
    if (!box || !HwndSetText(box, path)) return false;
    return DialogPressButton(dialog, IDOK, timeout);
}

bool SaveDialogCancel(HWND dialog, milliseconds timeout) { return DialogPressButton(dialog, IDCANCEL, timeout); }

}  // namespace e2e
