// OLE drag-and-drop for the editor's windows: the data object and drop source of a drag that
// starts in a view, and the drop target that turns OLE's calls into a CWnd's drop handlers.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/drag_drop.h"
#include "platform/win32/windows_api.h"
#include "platform/window.h"

namespace platform {

// How many COM objects made here (data objects, their format lists, drop sources, drop targets)
// are alive: every drag and registration must give back all it made.
int LiveOleObjects();

// Counted in LiveOleObjects while it lives.
class CountedOleObject {
public:
    CountedOleObject();
    ~CountedOleObject();
    CountedOleObject(const CountedOleObject&) = delete;
    CountedOleObject& operator=(const CountedOleObject&) = delete;
};

// Runs OLE's drag loop for text from this process with copy and move allowed, and returns what
// the target did: kDropNone when cancelled (Esc) or refused. `render` is called at most once,
// when a target first asks for the data. The left button must be down when it is called.
DropEffect RunOleDrag(const DragRenderer& render);
// The same with another drop source, for callers that end the loop themselves.
DropEffect RunOleDrag(const DragRenderer& render, IDropSource* source);

// For a window's DoDragDrop: a drag starts only once the mouse, still holding the left button,
// leaves the system's drag rectangle around the point where the button went down (DragDetect,
// which takes the button's release when it comes first: the click ends there). Then the OLE
// drag runs; otherwise kDropNone without rendering anything.
DropEffect RunOleDragFrom(HWND window, const DragRenderer& render);

// The number of this process's latest drag (0 before the first); its data carries it, so a
// drop can tell the drag from the others.
uint32_t LatestDragSerial();

// The data object of a drag: CF_UNICODETEXT and the private format, rendered once on first
// request. Starts with one reference, the creator's.
IDataObject* NewTransferDataObject(const DragRenderer& render, uint32_t dragSerial);

// The drop source of RunOleDrag: Esc or the right button cancels, releasing the left button
// drops. Starts with one reference, the creator's.
IDropSource* NewLeftButtonDropSource();

// The drop data a CWnd sees, over an OLE data object (which must outlive it).
class OleDropData : public DropData {
public:
    explicit OleDropData(IDataObject* data) : m_data(data) {}
    // Unicode text or our private format.
    bool HasText() const override;
    // Our bytes when written in this process's code page, else the Unicode text converted.
    bool GetText(ReceivedText& text) const override;
    // The private format marks a column block and carries this process's latest drag.
    bool IsOwnColumnDrag() const override;

private:
    IDataObject* m_data;
};

// A window's drop target: forwards OLE's calls to the CWnd's drop handlers with client points
// and MK_ key flags. Copy with Ctrl, move otherwise, as far as the source allows.
//
// Starts with one reference, the creator's: register it with RegisterDragDrop (which takes its
// own) and then Release it. RegisterOleDropTarget does exactly that and more.
class OleDropTarget : public IDropTarget, private CountedOleObject {
public:
    OleDropTarget(CWnd* client, HWND window);
    OleDropTarget(const OleDropTarget&) = delete;
    OleDropTarget& operator=(const OleDropTarget&) = delete;

    // The client goes away before the window: later calls refuse every drop.
    void DetachClient() { m_client = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point,
                                   DWORD* effect) override;

private:
    virtual ~OleDropTarget();
    Point ClientPoint(POINTL screen) const;
    void ForgetData();

    std::atomic<ULONG> m_references{1};
    CWnd* m_client;
    HWND m_window;
    // The data of the drag over the window, held from DragEnter to DragLeave or Drop.
    IDataObject* m_data = nullptr;
};

// Makes an OleDropTarget for the client and registers it for the window (OLE must be
// initialised on this thread).
HRESULT RegisterOleDropTarget(HWND window, CWnd* client);
// Undoes RegisterOleDropTarget before the client or the window goes: the target forgets the
// client first, since a drag under way may still hold the target and call it.
void RevokeOleDropTarget(HWND window);

}  // namespace platform
