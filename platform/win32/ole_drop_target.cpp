// The target side of OLE drag-and-drop: a window's IDropTarget calling its CWnd's drop handlers,
// and the drop data those handlers read.
#include <map>

#include "platform/keys.h"
#include "platform/win32/ole_drag_drop.h"
#include "platform/win32/win32_transfer_format.h"

namespace platform {

namespace {

FORMATETC HGlobalFormat(UINT format) {
    return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool Offers(IDataObject* data, UINT format) {
    FORMATETC wanted = HGlobalFormat(format);
    return data != nullptr && data->QueryGetData(&wanted) == S_OK;
}

// The data in one format as global memory, freed with the object.
class Medium {
public:
    Medium(IDataObject* data, UINT format) {
        FORMATETC wanted = HGlobalFormat(format);
        m_valid = data != nullptr && data->GetData(&wanted, &m_medium) == S_OK;
        if (m_valid && m_medium.tymed != TYMED_HGLOBAL) {
            ::ReleaseStgMedium(&m_medium);
            m_valid = false;
        }
    }
    ~Medium() {
        if (m_valid) ::ReleaseStgMedium(&m_medium);
    }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    HGLOBAL Global() const { return m_valid ? m_medium.hGlobal : nullptr; }

private:
    STGMEDIUM m_medium{};
    bool m_valid = false;
};

bool ReadPrivate(IDataObject* data, PrivateTransfer& priv) {
    if (!Offers(data, PrivateTransferFormat())) return false;
    const Medium medium(data, PrivateTransferFormat());
    return ReadPrivateTransferGlobal(medium.Global(), priv);
}

unsigned KeyFlagsOf(DWORD keyState) {
    return keyState & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL);
}

// The effect the client chose, as one the source allows: copy when the source refuses a move,
// none when it allows neither.
DWORD AllowedEffect(DropEffect effect, DWORD allowed) {
    if (effect == kDropNone) return DROPEFFECT_NONE;
    const DWORD wanted = effect == kDropCopy ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    if ((allowed & wanted) != 0) return wanted;
    if ((allowed & DROPEFFECT_COPY) != 0) return DROPEFFECT_COPY;
    return DROPEFFECT_NONE;
}

// The windows registered through RegisterOleDropTarget, each with a reference to its target.
std::map<HWND, OleDropTarget*>& RegisteredTargets() {
    static std::map<HWND, OleDropTarget*> targets;
    return targets;
}

}  // namespace

bool OleDropData::HasText() const {
    return Offers(m_data, CF_UNICODETEXT) || Offers(m_data, PrivateTransferFormat());
}

bool OleDropData::GetText(ReceivedText& text) const {
    PrivateTransfer priv;
    if (ReadPrivate(m_data, priv) && ChooseReceivedText(&priv, nullptr, text)) return true;
    if (!Offers(m_data, CF_UNICODETEXT)) return false;
    const Medium unicode(m_data, CF_UNICODETEXT);
    return ChooseReceivedText(nullptr, unicode.Global(), text);
}

bool OleDropData::IsOwnColumnDrag() const {
    PrivateTransfer priv;
    return ReadPrivate(m_data, priv) && priv.columnBlock &&
           priv.processId == ::GetCurrentProcessId() && priv.dragSerial != 0 &&
           priv.dragSerial == LatestDragSerial();
}

OleDropTarget::OleDropTarget(CWnd* client, HWND window) : m_client(client), m_window(window) {}

OleDropTarget::~OleDropTarget() {
    ForgetData();
}

HRESULT OleDropTarget::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG OleDropTarget::AddRef() {
    return ++m_references;
}

ULONG OleDropTarget::Release() {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
}

Point OleDropTarget::ClientPoint(POINTL screen) const {
    POINT point{screen.x, screen.y};
    ::ScreenToClient(m_window, &point);
    return Point{point.x, point.y};
}

void OleDropTarget::ForgetData() {
    if (m_data != nullptr) m_data->Release();
    m_data = nullptr;
}

HRESULT OleDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    ForgetData();
    m_data = data;
    if (m_data != nullptr) m_data->AddRef();
    if (m_client == nullptr || m_data == nullptr) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    const OleDropData dropData(m_data);
    *effect = AllowedEffect(
        m_client->OnDragEnter(dropData, KeyFlagsOf(keyState), ClientPoint(point)), *effect);
    return S_OK;
}

// OLE calls this while the mouse moves and, on a timer, while it rests: the view's edge
// scrolling follows each call.
HRESULT OleDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    if (m_client == nullptr || m_data == nullptr) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    const OleDropData dropData(m_data);
    *effect = AllowedEffect(
        m_client->OnDragOver(dropData, KeyFlagsOf(keyState), ClientPoint(point)), *effect);
    return S_OK;
}

HRESULT OleDropTarget::DragLeave() {
    ForgetData();
    if (m_client != nullptr) m_client->OnDragLeave();
    return S_OK;
}

// Copy with Ctrl, move otherwise (copy when the source allows no move). A drop the client does
// not get still ends its drag feedback.
HRESULT OleDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    ForgetData();
    if (m_client == nullptr || data == nullptr) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    const bool ctrl = (keyState & MK_CONTROL) != 0;
    DWORD chosen = AllowedEffect(ctrl ? kDropCopy : kDropMove, *effect);
    if (chosen == DROPEFFECT_NONE) {
        m_client->OnDragLeave();
    } else {
        const OleDropData dropData(data);
        const DropEffect asked = chosen == DROPEFFECT_COPY ? kDropCopy : kDropMove;
        if (!m_client->OnDrop(dropData, asked, ClientPoint(point))) chosen = DROPEFFECT_NONE;
    }
    *effect = chosen;
    return S_OK;
}

HRESULT RegisterOleDropTarget(HWND window, CWnd* client) {
    auto* target = new OleDropTarget(client, window);  // its reference is the registry's
    const HRESULT result = ::RegisterDragDrop(window, target);
    if (FAILED(result)) {
        target->Release();
        return result;
    }
    RegisteredTargets()[window] = target;
    return result;
}

void RevokeOleDropTarget(HWND window) {
    auto& targets = RegisteredTargets();
    const auto found = targets.find(window);
    if (found == targets.end()) return;
    OleDropTarget* target = found->second;
    targets.erase(found);
    target->DetachClient();
    ::RevokeDragDrop(window);
    target->Release();
}

}  // namespace platform
