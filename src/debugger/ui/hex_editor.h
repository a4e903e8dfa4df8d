#pragma once

#include "debugger/hex_view.h"
#include "debugger/ui/tool_window.h"

#include <QTimer>

class QPushButton;

namespace vorlen {

class AddressEdit;
class HexControl;

/// Shows and edits ROM, work RAM, VRAM or sound RAM while the game runs. Closing it only hides it.
class HexEditorDialog : public ToolWindow {
public:
    HexEditorDialog();
    ~HexEditorDialog() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ChooseArea(HexArea area);
    void SetRange();
    void ToggleFreeze();
    void OpenTable();
    void Refresh();

    AddressEdit* startEdit_;
    AddressEdit* endEdit_;
    QPushButton* freezeButton_;
    HexControl* control_;
    QTimer refreshTimer_;
    HexRange range_;
    bool loRom_ = false; ///< the kind of cartridge that the range was chosen for
};

} // namespace vorlen
