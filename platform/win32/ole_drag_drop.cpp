// The source side of OLE drag-and-drop: the drag's data object, its format list, the drop
// source and the drag loop.
#include "platform/win32/ole_drag_drop.h"

#include <atomic>
#include <optional>

#include "platform/code_page.h"
#include "platform/win32/win32_transfer_format.h"

namespace platform {

namespace {

// Serial of the latest drag started by RunOleDrag; the pre-increment there makes the first drag 1,
// so 0 still means no drag yet, and IsOwnColumnDrag rejects 0.
std::atomic<uint32_t> g_latestDragSerial{0};
// Each CountedOleObject constructor adds one and each destructor takes one away; LiveOleObjects
// reads it.
std::atomic<int> g_liveObjects{0};

// Asks for the whole content, with no target device, any index (-1), and only in global memory.
FORMATETC HGlobalFormat(CLIPFORMAT format) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// Reference counting shared by the small COM objects here; each starts with one reference.
class RefCounted : private CountedOleObject {
public:
    virtual ~RefCounted() = default;
    ULONG AddRefOnce() { return ++m_references; }
    // The count is taken from the decrement before any delete, so it is never read from a deleted
    // object; the virtual destructor lets delete this destroy the whole derived object.
    ULONG ReleaseOnce() {
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

private:
    // Starts at 1, the creator's reference, so a new object must be released once by whoever made
    // it.
    std::atomic<ULONG> m_references{1};
};

// Lists the formats of a drag's data object.
class FormatEnumerator : public IEnumFORMATETC, private RefCounted {
public:
    explicit FormatEnumerator(ULONG position = 0) : m_position(position) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IEnumFORMATETC) {
            *object = static_cast<IEnumFORMATETC*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefOnce(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseOnce(); }

    // COM allows a null fetched only when one item is asked for. Example: at position 1, asking
    // for 2 copies the private format only, sets fetched to 1 and returns S_FALSE.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
        if (formats == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
        ULONG n = 0;
        while (n < count && m_position < kCount) formats[n++] = Format(m_position++);
        if (fetched != nullptr) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    // Clamped at the end. Example: at position 1, Skip(5) finds 1 left, moves to 2 and returns
    // S_FALSE.
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const ULONG left = kCount - m_position;
        m_position += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        m_position = 0;
        return S_OK;
    }
    // The copy resumes at the same position and starts with one reference, the caller's.
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** copy) override {
        if (copy == nullptr) return E_POINTER;
        *copy = new FormatEnumerator(m_position);
        return S_OK;
    }

private:
    static constexpr ULONG kCount = 2;
    // Index 0 is CF_UNICODETEXT and index 1 the private format, the same two formats QueryGetData
    // accepts.
    static FORMATETC Format(ULONG index) {
        return HGlobalFormat(index == 0 ? CF_UNICODETEXT
                                        : static_cast<CLIPFORMAT>(PrivateTransferFormat()));
    }
    ULONG m_position;
};

// The data of one drag. The text is rendered when a target first asks for it; after the drag
// the renderer is let go (it points into the view), so a target that kept the object and asks
// late gets nothing instead of touching a view that may be gone.
class TransferDataObject : public IDataObject, private RefCounted {
public:
    TransferDataObject(DragRenderer render, uint32_t dragSerial)
        : m_render(std::move(render)), m_dragSerial(dragSerial) {}

    void EndDrag() { m_render = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefOnce(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseOnce(); }

    // Checking through QueryGetData first gives GetData the same errors for an unsupported format,
    // medium or aspect. Text that cannot be rendered gives E_UNEXPECTED, and failed allocation
    // gives E_OUTOFMEMORY.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (format == nullptr || medium == nullptr) return E_POINTER;
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK) return offered;
        const TransferText* text = Rendered();
        if (text == nullptr) return E_UNEXPECTED;
        HGLOBAL global = format->cfFormat == CF_UNICODETEXT
                             ? MakeUnicodeTextGlobal(text->bytes)
                             : MakePrivateTransferGlobal(PrivateOf(*text));
        if (global == nullptr) return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = global;
        medium->pUnkForRelease = nullptr;  // the receiver frees the memory
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (format == nullptr) return E_POINTER;
        if (format->cfFormat != CF_UNICODETEXT && format->cfFormat != PrivateTransferFormat())
            return DV_E_FORMATETC;
        // tymed is a bit mask, so any request that includes global memory is accepted.
        if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
        if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        return S_OK;
    }
    // Every format offered is already canonical, so only the target device is cleared.
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out == nullptr) return E_POINTER;
        out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** list) override {
        if (list == nullptr) return E_POINTER;
        *list = nullptr;
        // Only the formats a target can get are listed; nothing can be set.
        if (direction != DATADIR_GET) return E_NOTIMPL;
        *list = new FormatEnumerator;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    // The renderer is called at most once, on the first request in either format, and its result
    // serves every later request. Once EndDrag or that first call has cleared it, a request with
    // no stored text gets null.
    const TransferText* Rendered() {
        if (!m_text && m_render) {
            m_text = m_render();
            m_render = nullptr;  // at most once
        }
        return m_text ? &*m_text : nullptr;
    }
    // The code page lets a receiver tell whether the bytes are in its own code page. The process
    // id and drag serial let IsOwnColumnDrag recognise this process's latest drag.
    PrivateTransfer PrivateOf(const TransferText& text) const {
        PrivateTransfer priv;
        priv.bytes = text.bytes;
        priv.codePage = static_cast<uint32_t>(AnsiCodePage().Number());
        priv.columnBlock = text.columnBlock;
        priv.processId = ::GetCurrentProcessId();
        priv.dragSerial = m_dragSerial;
        return priv;
    }

    DragRenderer m_render;
    std::optional<TransferText> m_text;
    uint32_t m_dragSerial;
};

// Esc or the right button cancels; releasing the left button drops.
class LeftButtonDropSource : public IDropSource, private RefCounted {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefOnce(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseOnce(); }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
        // Cancel is tested before drop, so Esc or the right button cancels even when the left
        // button has just been released.
        if (escapePressed || (keyState & MK_RBUTTON) != 0) return DRAGDROP_S_CANCEL;
        if ((keyState & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// Any result other than DRAGDROP_S_DROP, whether a cancel or an error, counts as no drop. Move
// wins when the target reports both move and copy.
DropEffect EffectOf(HRESULT result, DWORD effect) {
    if (result != DRAGDROP_S_DROP) return kDropNone;
    if ((effect & DROPEFFECT_MOVE) != 0) return kDropMove;
    if ((effect & DROPEFFECT_COPY) != 0) return kDropCopy;
    return kDropNone;
}

}  // namespace

int LiveOleObjects() {
    return g_liveObjects.load();
}

CountedOleObject::CountedOleObject() {
    ++g_liveObjects;
}

CountedOleObject::~CountedOleObject() {
    --g_liveObjects;
}

uint32_t LatestDragSerial() {
    return g_latestDragSerial.load();
}

// The serial is used as given; g_latestDragSerial does not change.
IDataObject* NewTransferDataObject(const DragRenderer& render, uint32_t dragSerial) {
    return new TransferDataObject(render, dragSerial);
}

DropEffect RunOleDrag(const DragRenderer& render, IDropSource* source) {
    // The serial is bumped before the loop, so during the drop LatestDragSerial equals the serial
    // this drag's data carries.
    auto* data = new TransferDataObject(render, ++g_latestDragSerial);
    DWORD effect = DROPEFFECT_NONE;
    // Blocks in OLE's drag loop until the source drops or cancels.
    const HRESULT result = ::DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    // A target may still hold the data object after the loop. Dropping the renderer first means a
    // late request cannot call into a view that may be gone.
    data->EndDrag();
    // Gives back the creator's reference; any references a target still holds keep the object
    // alive.
    data->Release();
    return EffectOf(result, effect);
}

IDropSource* NewLeftButtonDropSource() {
    return new LeftButtonDropSource;
}

DropEffect RunOleDrag(const DragRenderer& render) {
    // Starts with one reference, released once the loop has returned.
    IDropSource* source = NewLeftButtonDropSource();
    const DropEffect effect = RunOleDrag(render, source);
    source->Release();
    return effect;
}

DropEffect RunOleDragFrom(HWND window, const DragRenderer& render) {
    // DragDetect would wait for a release that already happened.
    if (::GetKeyState(VK_LBUTTON) >= 0) return kDropNone;
    const DWORD position = ::GetMessagePos();  // where the button went down
    // GetMessagePos packs the screen coordinates of the last message. Going through short keeps
    // negative coordinates, such as on a monitor left of the primary one.
    const POINT start{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    // DragDetect returns false when the button is released inside the drag rectangle, and the
    // click ends there without rendering anything.
    if (!::DragDetect(window, start)) return kDropNone;
    return RunOleDrag(render);
}

}  // namespace platform
