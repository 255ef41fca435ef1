#pragma once
// The modal loop of a running open or save dialog, as the modal start hook
// sees it. The hook's loop kinds name the layer's own windows; a file dialog
// answers DialogBox there, and the test kit tells it apart by this class.
// Its controls: edt1 (the file name field), cmb1 (the file type, by its
// description) and stc1 (the current directory); press(IDOK) chooses the
// name in edt1 with every check the dialog makes, press(IDCANCEL) cancels.
// Qt-free.

#include "platform/win/user/modal_hook.h"

namespace win {

class FileDialogLoop : public ModalLoop {
public:
    ~FileDialogLoop() override;
    Kind kind() const override { return Kind::DialogBox; }
    HWND window() const override { return nullptr; }
};

} // namespace win
