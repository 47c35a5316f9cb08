// ComponentTestHost: units on headless windows, driven only through the component's entries.
#include "editor/component/test_host.h"

#include <stdexcept>

#include "platform/headless/headless_unit_windows.h"
#include "platform/keys.h"

// The host the library's entry function reaches: HostEntryFunction is handed over as a plain
// address, so it finds its host only through this pointer, and a newer Create replaces it.
ComponentTestHost* ComponentTestHost::s_current = nullptr;

namespace {
// Flag words for the view's mouse handlers; LeftDown, DoubleClick and LeftUp keep the window's
// 0x01 key state in step with the left flag.
constexpr unsigned kLeftButtonFlag = 0x0001;   // MK_LBUTTON
constexpr unsigned kRightButtonFlag = 0x0002;  // MK_RBUTTON
}  // namespace

// The headless windows exist from construction but are registered only by Create.
ComponentTestHost::ComponentTestHost()
    : m_windows(std::make_unique<platform::HeadlessUnitWindows>()) {}

std::unique_ptr<ComponentTestHost> ComponentTestHost::Create() {
    std::unique_ptr<ComponentTestHost> host(new ComponentTestHost);
    // The window system is registered and s_current set before notify hands the library the entry
    // address, so whatever the library does with that entry reaches this host on headless windows.
    platform::RegisterUnitWindowSystem(host->m_windows.get());
    s_current = host.get();
    const ComponentLibrary& library = KivComponentLibrary();
    library.notify(1, reinterpret_cast<intptr_t>(&HostEntryFunction));
    // Every host starts from the fixed-metric font, whatever an earlier host measured.
    EditorFontMetrics().CurrentFont.reset();
    return host;
}

// Units go first, each DestroyWindow reporting through HostEntryFunction while s_current still
// points here; then every language record runs method 42. Both loops end because DestroyUnit and
// DeleteLanguage erase their entry. The entry and the window system are unhooked only while they
// are still this host's, so destroying an older host leaves a newer one working.
ComponentTestHost::~ComponentTestHost() {
    while (!m_units.empty()) DestroyUnit(m_units.begin()->first);
    while (!m_records.empty()) DeleteLanguage(m_records.begin()->first);
    if (s_current == this) {
        KivComponentLibrary().notify(1, 0);
        s_current = nullptr;
    }
    if (platform::CurrentUnitWindowSystem() == m_windows.get()) {
        platform::RegisterUnitWindowSystem(nullptr);
    }
}

// Codes other than the two handled are ignored, and the result is 0 in every case, including when
// no host is current.
int ComponentTestHost::HostEntryFunction(int code, void* record) {
    if (s_current == nullptr) return 0;
    if (code == kHostEventRaised) s_current->OnEvent(*static_cast<HostEventRecord*>(record));
    if (code == kHostUnitDestroyed) {
        s_current->OnUnitDestroyed(*static_cast<const HostUnitRecord*>(record));
    }
    return 0;
}

void ComponentTestHost::OnEvent(HostEventRecord& record) {
    // The event's unit is the handle found from its ids, 0 when no unit matches.
    m_events.push_back(
        Event{UnitFromIds(record.hostWindowId, record.hostUnitId), record.number, record.args});
    // A copy: the listener may raise further events, which grow the record.
    if (m_listener) m_listener(Event(m_events.back()));
    auto it = m_eventResults.find(record.number);
    if (it == m_eventResults.end()) return;
    // A stored result is applied after the listener ran: SetEventResult(7, true) makes event 7
    // return Bool(true); without one, returned and value stay as the component set them.
    record.returned = true;
    record.value = HostValue::Bool(it->second);
}

void ComponentTestHost::OnUnitDestroyed(const HostUnitRecord& record) {
    // DestroyUnit erases the slot only after DestroyWindow returns, so the ids still map to the
    // handle here.
    m_destroyed.push_back(UnitFromIds(record.hostWindowId, record.hostUnitId));
}

int ComponentTestHost::UnitFromIds(int32_t hostWindowId, int32_t hostUnitId) const {
    // A linear scan over the units; 0 stands for no unit, the same value CreateUnit returns on
    // failure.
    for (const auto& [handle, slot] : m_units) {
        if (slot.hostWindowId == hostWindowId && slot.hostUnitId == hostUnitId) return handle;
    }
    return 0;
}

ComponentTestHost::UnitSlot* ComponentTestHost::Slot(int unit) {
    auto it = m_units.find(unit);
    return it != m_units.end() ? &it->second : nullptr;
}

const ComponentTestHost::UnitSlot* ComponentTestHost::Slot(int unit) const {
    auto it = m_units.find(unit);
    return it != m_units.end() ? &it->second : nullptr;
}

// Null for a handle that was never created or was destroyed.
CKivCodeEditorWnd* ComponentTestHost::Unit(int unit) const {
    const UnitSlot* slot = Slot(unit);
    return slot != nullptr ? slot->frame : nullptr;
}

int ComponentTestHost::CreateUnit(const std::vector<uint8_t>& designData, int width, int height,
                                  bool designMode) {
    // Interface entry 1 holds the create operation; get_if yields null if it holds another
    // alternative, and the call then fails with 0.
    const UnitOperation operation = KivComponentLibrary().types[0].interfaceEntry(1);
    const auto create = std::get_if<CreateOperation>(&operation);
    // The handle is taken before creation, so a failed create still consumes a number.
    const int handle = m_nextUnit++;
    UnitCreateArgs args;
    // Empty design data goes in as a null pointer with length 0.
    args.designData = designData.empty() ? nullptr : designData.data();
    args.designLength = designData.size();
    args.width = width;
    args.height = height;
    // One host window holds every unit; the unit id is the handle.
    args.hostWindowId = 1;
    args.hostUnitId = handle;
    args.designMode = designMode;
    CKivCodeEditorWnd* frame = create != nullptr ? (*create)(args) : nullptr;
    if (frame == nullptr) return 0;
    UnitSlot& slot = m_units[handle];
    slot.frame = frame;
    slot.hostWindowId = args.hostWindowId;
    slot.hostUnitId = args.hostUnitId;
    // The observer captures the handle, not the slot, and looks it up on each notice, so notices
    // arriving after the slot is erased are dropped.
    frame->m_pDoc->noticeObserver = [this, handle](int code, int value) {
        if (UnitSlot* s = Slot(handle)) s->notices.emplace_back(code, value);
    };
    return handle;
}

std::vector<uint8_t> ComponentTestHost::DesignData(int unit) {
    // std::get throws std::bad_variant_access if entry 5 holds another operation, and so do the
    // property and key entries below.
    const auto op = std::get<DesignDataOperation>(KivComponentLibrary().types[0].interfaceEntry(5));
    return op(Unit(unit));
}

HostValue ComponentTestHost::ReadProperty(int unit, int index) {
    const auto op =
        std::get<ReadPropertyOperation>(KivComponentLibrary().types[0].interfaceEntry(6));
    // Host property numbers are offset by 8 from the component's: index 10 reads the component's
    // property 2, and WriteProperty uses the same offset.
    return op(Unit(unit), index - 8);
}

void ComponentTestHost::WriteProperty(int unit, int index, const HostValue& value) {
    const auto op =
        std::get<PropertyWrittenOperation>(KivComponentLibrary().types[0].interfaceEntry(4));
    op(Unit(unit), index - 8, value);
}

bool ComponentTestHost::KeyQuery(int unit, int key) {
    const auto op = std::get<KeyQueryOperation>(KivComponentLibrary().types[0].interfaceEntry(8));
    return op(Unit(unit), key);
}

std::vector<HostValue> ComponentTestHost::ResolveRecords(std::vector<HostValue> args) {
    // The arguments come by value, so the caller's vector is untouched; each record argument is
    // rebound from its number to this host's record, or to null for an unknown number.
    for (HostValue& arg : args) {
        if (arg.GetKind() != HostValue::Kind::Record) continue;
        auto it = m_records.find(arg.RecordNumber());
        arg = arg.WithRecord(it != m_records.end() ? it->second.get() : nullptr);
    }
    return args;
}

HostValue ComponentTestHost::Call(const MethodTarget& target, int number,
                                  std::vector<HostValue> args) {
    const std::vector<MethodEntry>& methods = *KivComponentLibrary().methods;
    // Numbers outside the table throw std::out_of_range instead of indexing past it; within it,
    // the entry's adapter makes the call.
    if (number < 0 || number >= static_cast<int>(methods.size())) {
        throw std::out_of_range("no method " + std::to_string(number));
    }
    return methods[static_cast<size_t>(number)].call(target, ResolveRecords(std::move(args)));
}

HostValue ComponentTestHost::CallMethod(int unit, int number, std::vector<HostValue> args) {
    const UnitSlot* slot = Slot(unit);
    MethodTarget target;
    // For an unknown handle the target keeps its default ids and the call still goes through the
    // unit adapter.
    if (slot != nullptr) {
        target.hostWindowId = slot->hostWindowId;
        target.hostUnitId = slot->hostUnitId;
    }
    return Call(target, number, std::move(args));
}

int ComponentTestHost::NewLanguage() {
    // Numbers are never reused; the record is default-constructed first, then method 41 gives it
    // its definition.
    const int number = m_nextRecord++;
    auto& record = m_records[number];
    record = std::make_unique<KivCodeEditTypeInfo>();
    CallRecordMethod(number, 41, {});
    return number;
}

HostValue ComponentTestHost::CallRecordMethod(int record, int number, std::vector<HostValue> args) {
    auto it = m_records.find(record);
    MethodTarget target;
    // An unknown record number becomes a null target, for which OnRecord returns none without
    // calling the handler.
    target.record = it != m_records.end() ? it->second.get() : nullptr;
    return Call(target, number, std::move(args));
}

void ComponentTestHost::DeleteLanguage(int record) {
    if (m_records.count(record) == 0) return;
    // Method 42 frees the definition before the record itself is erased.
    CallRecordMethod(record, 42, {});
    m_records.erase(record);
}

void ComponentTestHost::SetEventResult(int eventNumber, std::optional<bool> result) {
    // Nullopt removes the stored result, so the event's return is again left to the component.
    if (result.has_value()) {
        m_eventResults[eventNumber] = *result;
    } else {
        m_eventResults.erase(eventNumber);
    }
}

void ComponentTestHost::DestroyUnit(int unit) {
    UnitSlot* slot = Slot(unit);
    if (slot == nullptr) return;
    // The host destroys the unit's window; the frame reports the unit destroyed on its way out.
    slot->frame->DestroyWindow();
    m_units.erase(unit);
}

const std::vector<std::pair<int, int>>& ComponentTestHost::Notices(int unit) const {
    // A shared empty list answers an unknown handle.
    static const std::vector<std::pair<int, int>> none;
    const UnitSlot* slot = Slot(unit);
    return slot != nullptr ? slot->notices : none;
}

CPfxEditDoc& ComponentTestHost::Doc(int unit) {
    // Doc and View dereference without a check, so they need a live handle.
    return *Unit(unit)->m_pDoc;
}

CPfxEditView& ComponentTestHost::View(int unit) {
    return *Unit(unit)->m_pView;
}

platform::HeadlessWindow* ComponentTestHost::Window(int unit) const {
    CKivCodeEditorWnd* frame = Unit(unit);
    return frame != nullptr ? m_windows->ViewWindow(frame->Handle()) : nullptr;
}

void ComponentTestHost::PressKey(int unit, int vk, bool shift, bool ctrl) {
    // The modifiers are set on the window before the key reaches the view, then cleared; only the
    // key-down handler runs, never a key-up.
    platform::HeadlessWindow& window = *Window(unit);
    window.SetKeyDown(platform::VK_SHIFT, shift);
    window.SetKeyDown(platform::VK_CONTROL, ctrl);
    View(unit).OnKeyDown(static_cast<unsigned>(vk), 1, 0);
    window.SetKeyDown(platform::VK_SHIFT, false);
    window.SetKeyDown(platform::VK_CONTROL, false);
}

void ComponentTestHost::TypeBytes(int unit, const std::string& bytes) {
    // One OnChar per byte; iterating as unsigned char keeps bytes above 127 from going negative.
    for (unsigned char byte : bytes) View(unit).OnChar(byte, 1, 0);
}

void ComponentTestHost::CommitIme(int unit, const std::string& bytes) {
    // The whole string arrives as one committed composition, not byte by byte.
    View(unit).OnImeComposition(bytes);
}

void ComponentTestHost::LeftDown(int unit, int x, int y) {
    // The button's key state is set before the handler, and MouseMove reads it to send the left
    // flag until LeftUp clears it.
    Window(unit)->SetKeyDown(0x01, true);
    View(unit).OnLButtonDown(kLeftButtonFlag, platform::Point{x, y});
}

void ComponentTestHost::LeftDown(int unit, int x, int y, bool shift, bool ctrl, bool alt) {
    platform::HeadlessWindow& window = *Window(unit);
    window.SetKeyDown(platform::VK_SHIFT, shift);
    window.SetKeyDown(platform::VK_CONTROL, ctrl);
    window.SetKeyDown(platform::VK_MENU, alt);
    // Shift and Control appear in both the flags and the key state, Alt only in the key state; the
    // modifiers are released afterwards but the button stays down.
    unsigned flags = kLeftButtonFlag;
    if (shift) flags |= platform::MK_SHIFT;
    if (ctrl) flags |= platform::MK_CONTROL;
    window.SetKeyDown(0x01, true);
    View(unit).OnLButtonDown(flags, platform::Point{x, y});
    window.SetKeyDown(platform::VK_SHIFT, false);
    window.SetKeyDown(platform::VK_CONTROL, false);
    window.SetKeyDown(platform::VK_MENU, false);
}

void ComponentTestHost::DoubleClick(int unit, int x, int y) {
    Window(unit)->SetKeyDown(0x01, true);
    View(unit).OnLButtonDblClk(kLeftButtonFlag, platform::Point{x, y});
}

void ComponentTestHost::LeftUp(int unit, int x, int y) {
    // Clears the button state first, and the handler receives no button flags.
    Window(unit)->SetKeyDown(0x01, false);
    View(unit).OnLButtonUp(0, platform::Point{x, y});
}

void ComponentTestHost::RightDown(int unit, int x, int y) {
    // The right button is not recorded on the window, so MouseMove never reports it.
    View(unit).OnRButtonDown(kRightButtonFlag, platform::Point{x, y});
}

void ComponentTestHost::RightUp(int unit, int x, int y) {
    View(unit).OnRButtonUp(0, platform::Point{x, y});
}

void ComponentTestHost::MouseMove(int unit, int x, int y) {
    // Moves between LeftDown and LeftUp carry the left flag; other moves carry none.
    const bool leftDown = Window(unit)->IsKeyDown(0x01);
    View(unit).OnMouseMove(leftDown ? kLeftButtonFlag : 0u, platform::Point{x, y});
}

platform::HeadlessClipboard& ComponentTestHost::Clipboard() {
    return m_windows->Clipboard();
}

void ComponentTestHost::FocusIn(int unit) {
    // Focus is set on the window before the handler runs, so the view's focus queries already see
    // it; FocusOut clears it the same way.
    Window(unit)->SetFocused(true);
    View(unit).OnSetFocus();
}

void ComponentTestHost::FocusOut(int unit) {
    Window(unit)->SetFocused(false);
    View(unit).OnKillFocus();
}
