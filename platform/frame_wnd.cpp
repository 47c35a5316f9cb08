// CFrameWnd: creation with its views, initial update, destruction.
#include "platform/frame_wnd.h"

#include <algorithm>

namespace platform {

namespace {
// The registered window system, shared by every frame in the process. It stays null until
// RegisterUnitWindowSystem is called, and Create fails while it is null.
UnitWindowSystem* g_unitWindowSystem = nullptr;
}  // namespace

UnitWindowSystem* CurrentUnitWindowSystem() {
    return g_unitWindowSystem;
}

void RegisterUnitWindowSystem(UnitWindowSystem* system) {
    g_unitWindowSystem = system;
}

const CRuntimeClass CFrameWnd::runtimeClass = {"CFrameWnd", &CObject::runtimeClass, nullptr};
const CRuntimeClass* CFrameWnd::GetRuntimeClass() const {
    return &runtimeClass;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
    // DestroyWindow and OnNativeWindowGone set m_destroying before PostNcDestroy deletes the
    // frame, so this destructor does not tear down a second time. A frame deleted directly still
    // takes its window and views down here.
    if (!m_destroying) DestroyViewsAndWindow(false);
}

bool CFrameWnd::Create(const std::string& title, const FrameCreateParams& params,
                       CCreateContext* context) {
    UnitWindowSystem* system = CurrentUnitWindowSystem();
    if (system == nullptr) return false;
    m_title = title;
    m_handle = system->CreateFrameWindow(this, params.parent, params.rect, params.style);
    if (m_handle == nullptr) return false;
    // A context without a view class still gives a successful frame, with no views and no active
    // view.
    if (context != nullptr && context->m_pNewViewClass != nullptr) {
        CView* view = CreateView(context);
        if (view == nullptr) {
            // The window made above is destroyed, but PostNcDestroy is not called, so the failed
            // frame object is still the caller's to delete.
            DestroyViewsAndWindow(false);
            return false;
        }
        SetActiveView(view);
    }
    return true;
}

CView* CFrameWnd::CreateView(CCreateContext* context) {
    const CRuntimeClass* cls = context->m_pNewViewClass;
    if (cls == nullptr || cls->createObject == nullptr ||
        !cls->IsDerivedFrom(&CView::runtimeClass)) {
        return nullptr;
    }
    // The unique_ptr owns the view until it is moved into m_views, so the failure return below
    // deletes it. Before that, the view is taken back out of its document so the document does not
    // keep a pointer to it.
    std::unique_ptr<CView> view(static_cast<CView*>(cls->createObject()));
    if (context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(view.get());
    // The view's window is created as a child of this frame's handle.
    WindowServices* window = CurrentUnitWindowSystem()->CreateViewWindow(m_handle, view.get());
    if (window == nullptr) {
        if (CDocument* doc = view->GetDocument()) doc->RemoveView(view.get());
        return nullptr;
    }
    m_views.push_back(std::move(view));
    // The frame keeps ownership; callers get a borrowed pointer that lives until the views are
    // cleared.
    return m_views.back().get();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, bool makeVisible) {
    for (const auto& view : m_views) {
        // A null doc sends OnInitialUpdate to every view in the frame.
        if (doc == nullptr || view->GetDocument() == doc) view->OnInitialUpdate();
    }
    if (makeVisible && m_handle != nullptr) {
        CurrentUnitWindowSystem()->ShowFrameWindow(m_handle, true);
        m_visible = true;
    }
}

void CFrameWnd::DestroyWindow() {
    if (m_destroying) return;
    DestroyViewsAndWindow(false);
    PostNcDestroy();
}

void CFrameWnd::OnNativeWindowGone() {
    if (m_destroying) return;
    DestroyViewsAndWindow(true);
    PostNcDestroy();
}

void CFrameWnd::PostNcDestroy() {
    delete this;
}

// m_destroying is set first, so the destructor and a later DestroyWindow or OnNativeWindowGone
// return without repeating this work. The handle is cleared even when no window system is
// registered. The active view is reset before the views are deleted, so it never points at a freed
// view.
void CFrameWnd::DestroyViewsAndWindow(bool nativeAlreadyGone) {
    m_destroying = true;
    if (m_handle != nullptr) {
        if (UnitWindowSystem* system = CurrentUnitWindowSystem()) {
            system->DestroyFrameWindow(m_handle, nativeAlreadyGone);
        }
        m_handle = nullptr;
    }
    m_pActiveView = nullptr;
    // A view leaves its document's list when it is deleted.
    m_views.clear();
}

}  // namespace platform
