// The CBT hook of the back-ends that implement the Win32 subset themselves,
// as far as message boxes need it: SetWindowsHookEx(WH_CBT) keeps the
// procedure, MessageBox calls it with HCBT_ACTIVATE and the box's handle
// before the box shows, and SetDlgItemText on that handle meanwhile renames
// the box's IDOK, IDYES, IDNO and IDCANCEL buttons. The labels stay
// Windows-1250 bytes; each back-end shows them as it shows the box's text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"

namespace win32subset {

struct BoxLabels {
    std::string ok = "OK";
    std::string yes = "Yes";
    std::string no = "No";
    std::string cancel = "Cancel";
};

class BoxHook {
public:
    // One hook at a time, of the calling thread; any other kind is refused.
    HHOOK set(int kind, HOOKPROC procedure) {
        if (kind != WH_CBT || !procedure || procedure_) return nullptr;
        procedure_ = procedure;
        return reinterpret_cast<HHOOK>(static_cast<std::uintptr_t>(0xB0C0));
    }
    BOOL remove(HHOOK hook) {
        if (!procedure_ || hook != reinterpret_cast<HHOOK>(static_cast<std::uintptr_t>(0xB0C0))) return FALSE;
        procedure_ = nullptr;
        return TRUE;
    }

    // Runs the hook for a box about to show; labels set meanwhile land in
    // `labels`. Each box gets a handle of its own, valid only meanwhile.
    void activate(BoxLabels& labels) {
        if (!procedure_) return;
        ++boxes_;
        opening_ = &labels;
        const HWND box = boxHandle();
        procedure_(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(box), 0);
        opening_ = nullptr;
    }

    BOOL setItemText(HWND dialog, int item, LPCSTR text) {
        if (!opening_ || dialog != boxHandle() || !text) return FALSE;
        switch (item) {
            case IDOK: opening_->ok = text; return TRUE;
            case IDYES: opening_->yes = text; return TRUE;
            case IDNO: opening_->no = text; return TRUE;
            case IDCANCEL: opening_->cancel = text; return TRUE;
            default: return FALSE;
        }
    }

private:
    HWND boxHandle() const {
        return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xB0C00000u + (boxes_ & 0xFFFFu) * 16));
    }

    HOOKPROC procedure_ = nullptr;
    BoxLabels* opening_ = nullptr;
    unsigned boxes_ = 0;
};

}  // namespace win32subset
