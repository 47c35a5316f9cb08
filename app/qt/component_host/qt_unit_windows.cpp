// QtUnitWindows: frames as plain widgets with an editor host filling each.
#include "app/qt/component_host/qt_unit_windows.h"

#include <QVBoxLayout>

#include "app/qt/component_host/qt_fonts.h"
#include "platform/frame_wnd.h"
#include "platform/qt/qt_editor_host.h"

namespace component_host {

UnitFrameWidget::UnitFrameWidget(platform::CFrameWnd* frame, QWidget* parent)
    : QWidget(parent), m_frame(frame) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

UnitFrameWidget::~UnitFrameWidget() {
    // Runs before the child widgets go, so the views can still be detached from them.
    if (platform::CFrameWnd* frame = m_frame) {
        m_frame = nullptr;
        frame->OnNativeWindowGone();
    }
}

platform::QtEditorHost* UnitFrameWidget::ViewHost() const {
    return findChild<platform::QtEditorHost*>(QString(), Qt::FindDirectChildrenOnly);
}

platform::FrameHandle QtUnitWindows::CreateFrameWindow(platform::CFrameWnd* frame,
                                                       platform::NativeParent parent,
                                                       const platform::Rect& rect, unsigned) {
    auto* widget = new UnitFrameWidget(frame, static_cast<QWidget*>(parent));
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    return widget;
}

platform::WindowServices* QtUnitWindows::CreateViewWindow(platform::FrameHandle frame,
                                                          platform::CWnd* client) {
    UnitFrameWidget* widget = Widget(frame);
    auto* host = new platform::QtEditorHost(nullptr, widget);
    widget->layout()->addWidget(host);
    host->resize(widget->size());
    // The editor host sends OnCreate and the first OnSize; the editor's views never refuse
    // their creation once they have a document, which the frame gave them before.
    host->SetClient(client);
    return host;
}

void QtUnitWindows::ShowFrameWindow(platform::FrameHandle frame, bool visible) {
    Widget(frame)->setVisible(visible);
}

void QtUnitWindows::DestroyFrameWindow(platform::FrameHandle frame, bool alreadyGone) {
    UnitFrameWidget* widget = Widget(frame);
    widget->Detach();
    for (auto* host : widget->findChildren<platform::QtEditorHost*>()) host->SetClient(nullptr);
    if (!alreadyGone) delete widget;
}

bool QtUnitWindows::HasFontFamily(const std::string& faceName) const {
    return component_host::HasFontFamily(faceName);
}

platform::LogFont QtUnitWindows::DefaultGuiFont() const {
    return EditorFallbackFont();
}

}  // namespace component_host
