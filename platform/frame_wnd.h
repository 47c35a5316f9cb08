// CFrameWnd: a window that owns the views of one document, created from a creation context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/document.h"
#include "platform/unit_windows.h"
#include "platform/window.h"

namespace platform {

// What a frame needs to make its views: the document they show and, when views are wanted,
// the class to create them from (null: a frame without a view).
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};

// Where and how a frame's system window is made.
struct FrameCreateParams {
    NativeParent parent = nullptr;
    Rect rect{};
    unsigned style = 0;
    int controlId = 0;
};

// The frame owns its views (deleted with the frame) but not the document. Its system window,
// and each view's child window filling it, come from the registered UnitWindowSystem.
class CFrameWnd : public CWnd {
    PFX_DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;
    CFrameWnd(const CFrameWnd&) = delete;
    CFrameWnd& operator=(const CFrameWnd&) = delete;

    // Makes the system window and, when the context names a view class, one view of the
    // context's document in a child window. False when a window or the view could not be made;
    // whatever was made is taken down again, and the frame object itself is left to the caller.
    virtual bool Create(const std::string& title, const FrameCreateParams& params,
                        CCreateContext* context);
    // Creates a view of the context's class, adds it to the document and gives it a window.
    // Null when the class is not a view class or the view refused its creation.
    CView* CreateView(CCreateContext* context);
    // Sends OnInitialUpdate to the views of `doc` in this frame; makeVisible shows the frame.
    void InitialUpdateFrame(CDocument* doc, bool makeVisible);
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view) { m_pActiveView = view; }

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    FrameHandle Handle() const { return m_handle; }
    bool IsVisible() const { return m_visible; }

    // Takes the frame's window and views down, then PostNcDestroy (which deletes the frame).
    void DestroyWindow();
    // The window system reports that the host destroyed the frame's system window.
    void OnNativeWindowGone();
    // After the window is gone; the framework frame deletes itself here.
    virtual void PostNcDestroy();

protected:
    // Takes the system window down and deletes the views; the frame object stays.
    void DestroyViewsAndWindow(bool nativeAlreadyGone);

    std::string m_title;

private:

    FrameHandle m_handle = nullptr;
    std::vector<std::unique_ptr<CView>> m_views;
    CView* m_pActiveView = nullptr;
    bool m_visible = false;
    bool m_destroying = false;
};

}  // namespace platform
