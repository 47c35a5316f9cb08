// Unit windows on Qt: a frame widget inside the host's parent widget, an editor host per view.
#pragma once

#include <QWidget>

#include "platform/unit_windows.h"

namespace platform {
class QtEditorHost;
}

namespace component_host {

// The frame's system window. When the host deletes it (or its parent), the frame is told, so
// the unit goes down with its window as a child window does.
class UnitFrameWidget : public QWidget {
public:
    UnitFrameWidget(platform::CFrameWnd* frame, QWidget* parent);
    ~UnitFrameWidget() override;
    // The frame forgets the widget: the unit is already being destroyed.
    void Detach() { m_frame = nullptr; }
    platform::QtEditorHost* ViewHost() const;

private:
    platform::CFrameWnd* m_frame;
};

class QtUnitWindows : public platform::UnitWindowSystem {
public:
    // NativeParent is the QWidget* that holds the unit (null: a top-level window).
    platform::FrameHandle CreateFrameWindow(platform::CFrameWnd* frame,
                                            platform::NativeParent parent,
                                            const platform::Rect& rect, unsigned style) override;
    platform::WindowServices* CreateViewWindow(platform::FrameHandle frame,
                                               platform::CWnd* client) override;
    void ShowFrameWindow(platform::FrameHandle frame, bool visible) override;
    void DestroyFrameWindow(platform::FrameHandle frame, bool alreadyGone) override;
    bool HasFontFamily(const std::string& faceName) const override;
    platform::LogFont DefaultGuiFont() const override;

    static UnitFrameWidget* Widget(platform::FrameHandle frame) {
        return static_cast<UnitFrameWidget*>(frame);
    }
};

}  // namespace component_host
