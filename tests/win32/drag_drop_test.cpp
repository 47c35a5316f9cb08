// OLE drag-and-drop: drops through OleDropTarget from another program's data object and from our
// own drags (real OLE drag loops between two views), effects by Ctrl and by what the source
// allows, the drag's data object, reference counts, and scrolling while a drag hovers.
#include <atomic>
#include <optional>

#include "editor/view/view_globals.h"
#include "platform/win32/ole_drag_drop.h"
#include "platform/win32/win32_editor_host.h"
#include "platform/win32/win32_transfer_format.h"
#include "tests/win32/clip_test_support.h"

namespace {

using platform::DropEffect;
using platform::kDropCopy;
using platform::kDropMove;
using platform::kDropNone;
using platform::OleDropTarget;

// Another program's data object: CF_UNICODETEXT only, or (another process of this program) our
// private format too. Its references are counted so that a test can see the target gave back
// every one it took.
class OtherProgramsData : public IDataObject {
public:
    explicit OtherProgramsData(std::u16string text) : m_text(std::move(text)) {}
    OtherProgramsData(std::u16string text, platform::PrivateTransfer priv)
        : m_text(std::move(text)), m_private(std::move(priv)) {}
    ULONG References() const { return m_references; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the test's stack: the count only records.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK) return offered;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = format->cfFormat == CF_UNICODETEXT
                              ? GlobalWithUnicode(m_text)
                              : platform::MakePrivateTransferGlobal(*m_private);
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        const bool offered = format->cfFormat == CF_UNICODETEXT ||
                             (m_private && format->cfFormat == platform::PrivateTransferFormat());
        if (!offered) return DV_E_FORMATETC;
        return (format->tymed & TYMED_HGLOBAL) != 0 ? S_OK : DV_E_TYMED;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    std::u16string m_text;
    std::optional<platform::PrivateTransfer> m_private;
    std::atomic<ULONG> m_references{1};
};

// The client point of a byte offset on a row of the headless view (8 pixels per byte).
platform::Point At(CPfxEditView& view, int offset, int row) {
    return platform::Point{view.TextToClientX(offset * 8),
                           view.TextToClientY(view.RowTop(row)) + 4};
}

// Expects, when it goes, as many live OLE objects of ours as when it came: nothing leaked.
class NoOleLeaks {
public:
    NoOleLeaks() : m_before(platform::LiveOleObjects()) {}
    ~NoOleLeaks() { EXPECT_EQ(platform::LiveOleObjects(), m_before) << "OLE objects leaked"; }
    NoOleLeaks(const NoOleLeaks&) = delete;
    NoOleLeaks& operator=(const NoOleLeaks&) = delete;

private:
    int m_before;
};

// An editor whose view is the drop target of a plain window, as the host registers it.
class DropTarget : public ::testing::Test {
protected:
    void SetUp() override {
        editor = EditorOnSystemClipboard("abc\r\ndef");
        target = new OleDropTarget(&editor->View(), window.Handle());
    }
    void TearDown() override { target->Release(); }

    // Enters with the left button, moves once, and drops (the button released) with `keys`.
    DWORD EnterAndDrop(IDataObject* data, platform::Point client, DWORD keys, DWORD allowed) {
        const POINTL screen = window.Screen(client);
        DWORD effect = allowed;
        target->DragEnter(data, keys | MK_LBUTTON, screen, &effect);
        effect = allowed;
        target->DragOver(keys | MK_LBUTTON, screen, &effect);
        effect = allowed;
        target->Drop(data, keys, screen, &effect);
        return effect;
    }

    NoOleLeaks noLeaks;
    Gbk gbk;
    PlainWindow window;
    std::unique_ptr<HeadlessEditor> editor;
    OleDropTarget* target = nullptr;
};

struct EffectCase {
    const char* name;
    DWORD keys;     // held at the drop
    DWORD allowed;  // by the source
    DWORD effect;   // the answer
};

void PrintTo(const EffectCase& c, std::ostream* out) {
    *out << c.name;
}

class OtherProgramsDrop : public DropTarget, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(OtherProgramsDrop, InsertsItsUnicodeTextWithTheEffectCtrlAndTheSourceAllow) {
    const EffectCase& c = GetParam();
    OtherProgramsData data(u"\u4F60\n\u597D");
    const DWORD effect = EnterAndDrop(&data, At(editor->View(), 1, 0), c.keys, c.allowed);
    EXPECT_EQ(effect, c.effect);
    EXPECT_EQ(JoinedText(editor->Doc()), c.effect == DROPEFFECT_NONE ? "abc\r\ndef"
                                                                     : "a\xC4\xE3\r\n\xBA\xC3"
                                                                       "bc\r\ndef");
    EXPECT_EQ(data.References(), 1u) << "the target kept or over-released the data";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherProgramsDrop,
    ::testing::Values(
        EffectCase{"move_without_ctrl", 0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        EffectCase{"copy_with_ctrl", MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE,
                   DROPEFFECT_COPY},
        EffectCase{"copy_when_the_source_allows_no_move", 0, DROPEFFECT_COPY, DROPEFFECT_COPY},
        EffectCase{"refused_when_ctrl_asks_a_copy_of_a_move_only_source", MK_CONTROL,
                   DROPEFFECT_MOVE, DROPEFFECT_NONE}),
    [](const auto& info) { return std::string(info.param.name); });

// Another process of this program offers its exact bytes with the column mark. The bytes are
// taken when its code page is ours, but only this process's own drag is a block.
TEST_F(DropTarget, AnotherProcessOfThisProgramDropsItsBytesAsText) {
    struct Case {
        const char* name;
        uint32_t codePage;
        uint32_t processId;
        std::string after;
    };
    const Case cases[] = {
        // "ab" CR LF "\xC4" (a lead byte alone): kept byte for byte.
        {"same_code_page", 936, ::GetCurrentProcessId() + 1,
         "aab\r\n\xC4"
         "bc\r\ndef"},
        // The same bytes mean other characters in 1252: the Unicode text is read.
        {"other_code_page", 1252, ::GetCurrentProcessId() + 1, "a\xC4\xE3\r\nbc\r\ndef"},
        // Not a drag of this process, whatever the process number says: no serial of ours.
        {"this_process_without_a_drag_serial", 936, ::GetCurrentProcessId(),
         "aab\r\n\xC4"
         "bc\r\ndef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->SetText("abc\r\ndef");
        platform::PrivateTransfer priv;
        priv.bytes = "ab\r\n\xC4";
        priv.codePage = c.codePage;
        priv.columnBlock = true;
        priv.processId = c.processId;
        OtherProgramsData data(u"\u4F60\r\n", priv);
        EXPECT_EQ(EnterAndDrop(&data, At(editor->View(), 1, 0), MK_CONTROL,
                               DROPEFFECT_COPY | DROPEFFECT_MOVE),
                  static_cast<DWORD>(DROPEFFECT_COPY));
        EXPECT_EQ(JoinedText(editor->Doc()), c.after);
        EXPECT_EQ(data.References(), 1u);
    }
}

TEST_F(DropTarget, HoveringAnswersByCtrlAndLeavingChangesNothing) {
    OtherProgramsData data(u"x");
    const POINTL screen = window.Screen(At(editor->View(), 1, 0));
    const DWORD both = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    DWORD effect = both;
    target->DragEnter(&data, MK_LBUTTON, screen, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    effect = both;
    target->DragOver(MK_LBUTTON | MK_CONTROL, screen, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(data.References(), 2u) << "held while the drag is over the window";
    target->DragLeave();
    EXPECT_EQ(data.References(), 1u);
    EXPECT_EQ(JoinedText(editor->Doc()), "abc\r\ndef");
}

TEST_F(DropTarget, ReadOnlyDocumentRefusesEveryDrop) {
    editor->Doc().ReadOnly = 1;
    OtherProgramsData data(u"x");
    EXPECT_EQ(EnterAndDrop(&data, At(editor->View(), 1, 0), 0, DROPEFFECT_COPY | DROPEFFECT_MOVE),
              static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(JoinedText(editor->Doc()), "abc\r\ndef");
    EXPECT_EQ(data.References(), 1u);
}

// The view scrolls on its timer while OLE's drag-over calls (repeated by OLE while the mouse
// rests) stay in the edge zone; leaving the zone or the window stops it.
TEST_F(DropTarget, DragOverNearAnEdgeRunsTheViewsScrollTimer) {
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "line\r\n";
    editor->SetText(lines);
    CPfxEditView& view = editor->View();
    const auto scrolling = [&] {
        return editor->Window().Timers().count(CPfxEditView::kDragScrollTimer) == 1;
    };
    OtherProgramsData data(u"x");
    const platform::Rect client = editor->Window().ClientRect();
    const POINTL bottom = window.Screen(platform::Point{100, client.bottom - 2});
    const POINTL middle = window.Screen(platform::Point{100, client.bottom / 2});
    DWORD effect = DROPEFFECT_MOVE;
    target->DragEnter(&data, MK_LBUTTON, middle, &effect);
    EXPECT_FALSE(scrolling());
    for (int i = 0; i < 3; ++i) {
        effect = DROPEFFECT_MOVE;
        target->DragOver(MK_LBUTTON, bottom, &effect);
        EXPECT_TRUE(scrolling());
        EXPECT_EQ(view.DragScrollDirection().y, 1);
    }
    effect = DROPEFFECT_MOVE;
    target->DragOver(MK_LBUTTON, middle, &effect);
    EXPECT_FALSE(scrolling());
    effect = DROPEFFECT_MOVE;
    target->DragOver(MK_LBUTTON, bottom, &effect);
    EXPECT_TRUE(scrolling());
    target->DragLeave();
    EXPECT_FALSE(scrolling());
}

// ---- The drag's data object ----

TEST(TransferDataObject, RendersOnceWhenFirstAskedAndOffersBothFormats) {
    NoOleLeaks noLeaks;
    Gbk gbk;
    int renders = 0;
    IDataObject* data = platform::NewTransferDataObject(
        [&] {
            ++renders;
            return platform::TransferText{kChineseGbk, true};
        },
        7);
    FORMATETC unicode{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC priv{static_cast<CLIPFORMAT>(platform::PrivateTransferFormat()), nullptr,
                   DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC ansi{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC unicodeInAFile{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_FILE};
    EXPECT_EQ(data->QueryGetData(&unicode), S_OK);
    EXPECT_EQ(data->QueryGetData(&priv), S_OK);
    EXPECT_EQ(data->QueryGetData(&ansi), DV_E_FORMATETC);
    EXPECT_EQ(data->QueryGetData(&unicodeInAFile), DV_E_TYMED);
    EXPECT_EQ(renders, 0) << "asking what is there renders nothing";

    IEnumFORMATETC* list = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &list), S_OK);
    FORMATETC listed[3];
    ULONG fetched = 0;
    EXPECT_EQ(list->Next(3, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(listed[0].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(listed[1].cfFormat, priv.cfFormat);
    list->Release();

    for (int round = 0; round < 2; ++round) {
        STGMEDIUM medium{};
        ASSERT_EQ(data->GetData(&unicode, &medium), S_OK);
        platform::ReceivedText text;
        ASSERT_TRUE(platform::ReadUnicodeTextGlobal(medium.hGlobal, text));
        EXPECT_EQ(text.bytes, kChineseGbk);
        ::ReleaseStgMedium(&medium);
        ASSERT_EQ(data->GetData(&priv, &medium), S_OK);
        platform::PrivateTransfer transfer;
        ASSERT_TRUE(platform::ReadPrivateTransferGlobal(medium.hGlobal, transfer));
        EXPECT_EQ(transfer.bytes, kChineseGbk);
        EXPECT_TRUE(transfer.columnBlock);
        EXPECT_EQ(transfer.codePage, 936u);
        EXPECT_EQ(transfer.processId, ::GetCurrentProcessId());
        EXPECT_EQ(transfer.dragSerial, 7u);
        ::ReleaseStgMedium(&medium);
    }
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(data->Release(), 0u);
}

TEST(LeftButtonDropSource, EscOrTheRightButtonCancelsAndReleasingTheLeftButtonDrops) {
    NoOleLeaks noLeaks;
    struct Case {
        const char* name;
        BOOL escape;
        DWORD keys;
        HRESULT answer;
    };
    const Case cases[] = {
        {"left_button_held", FALSE, MK_LBUTTON, S_OK},
        {"held_with_ctrl_and_shift", FALSE, MK_LBUTTON | MK_CONTROL | MK_SHIFT, S_OK},
        {"left_button_released", FALSE, 0, DRAGDROP_S_DROP},
        {"released_with_ctrl", FALSE, MK_CONTROL, DRAGDROP_S_DROP},
        {"escape", TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {"escape_as_the_button_goes_up", TRUE, 0, DRAGDROP_S_CANCEL},
        {"right_button_pressed", FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
    };
    IDropSource* source = platform::NewLeftButtonDropSource();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer);
    }
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_EQ(source->Release(), 0u);
}

// ---- Real OLE drag loops between two views of one document ----

// Lets OLE's loop run a few rounds over the target, then drops or cancels, as a user's mouse
// would; the keys held come from the thread's keyboard state, which the test sets.
class ScriptedSource : public IDropSource {
public:
    explicit ScriptedSource(bool drop, int rounds = 6) : m_drop(drop), m_rounds(rounds) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
        if (--m_rounds > 0) return S_OK;
        return m_drop ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    bool m_drop;
    int m_rounds;
};

// Holds Ctrl in this thread's keyboard state while it lives, as OLE's loop reads the keys.
class CtrlHeld {
public:
    explicit CtrlHeld(bool held) {
        ::GetKeyboardState(m_saved);
        BYTE keys[256];
        std::memcpy(keys, m_saved, sizeof keys);
        keys[VK_CONTROL] = held ? 0x80 : 0;
        keys[VK_LCONTROL] = held ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    ~CtrlHeld() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

struct OwnDragCase {
    const char* name;
    bool column;  // a column selection of rows 0..1, columns 0..2; else "ab" of row 0
    bool ctrl;
    bool drop;  // false: cancelled
    DropEffect effect;
    std::string after;
};

void PrintTo(const OwnDragCase& c, std::ostream* out) {
    *out << c.name;
}

// Two visible windows side by side, made once for every drag test (showing and hiding windows
// on X takes seconds), below where the other window tests put theirs.
struct SideBySide {
    PlainWindow first{true, RECT{0, 560, 400, 860}};
    PlainWindow second{true, RECT{450, 560, 850, 860}};
};

SideBySide& VisibleWindows() {
    static SideBySide windows;
    return windows;
}

class OwnDrag : public ::testing::TestWithParam<OwnDragCase> {
protected:
    NoOleLeaks noLeaks;
    Gbk gbk;
    PlainWindow& firstWindow = VisibleWindows().first;
    PlainWindow& secondWindow = VisibleWindows().second;
};

// The first view drags its selection; OLE finds the second view's window under the cursor and
// drops there. A column block arrives as a block; a move deletes it from the first view in the
// same step.
TEST_P(OwnDrag, BetweenTwoViewsRunsThroughOle) {
    const OwnDragCase& c = GetParam();
    auto editor = EditorOnSystemClipboard("abcd\r\nefgh\r\nijkl");
    CPfxEditView& first = editor->View();
    CPfxEditView& second = editor->AddSecondView(400, 300);
    ASSERT_EQ(platform::RegisterOleDropTarget(firstWindow.Handle(), &first), S_OK);
    ASSERT_EQ(platform::RegisterOleDropTarget(secondWindow.Handle(), &second), S_OK);
    PumpMessages();

    const POINTL dropAt = secondWindow.Screen(At(second, 4, 0));
    DropEffect effect = kDropNone;
    editor->Window().SetDragHandler([&](const platform::DragRenderer& render) {
        ::SetCursorPos(dropAt.x, dropAt.y);
        CtrlHeld ctrl(c.ctrl);
        ScriptedSource source(c.drop);
        effect = platform::RunOleDrag(render, &source);
        return effect;
    });
    if (c.column) {
        first.ColumnSelect(platform::Rect{0, first.RowTop(0), 16, first.RowTop(1)});
    } else {
        first.SelectRange(0, 0, 0, 2);
    }
    const platform::Point press = At(first, 1, 0);
    first.OnLButtonDown(MK_LBUTTON, press);
    first.OnLButtonUp(0, press);

    EXPECT_EQ(effect, c.effect);
    EXPECT_EQ(JoinedText(editor->Doc()), c.after);
    platform::RevokeOleDropTarget(firstWindow.Handle());
    platform::RevokeOleDropTarget(secondWindow.Handle());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnDrag,
    ::testing::Values(
        OwnDragCase{"column_move", true, false, true, kDropMove, "cdab\r\nghef\r\nijkl"},
        OwnDragCase{"column_copy", true, true, true, kDropCopy, "abcdab\r\nefghef\r\nijkl"},
        OwnDragCase{"stream_move", false, false, true, kDropMove, "cdab\r\nefgh\r\nijkl"},
        OwnDragCase{"stream_copy", false, true, true, kDropCopy, "abcdab\r\nefgh\r\nijkl"},
        OwnDragCase{"cancelled", true, false, false, kDropNone, "abcd\r\nefgh\r\nijkl"}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the drag-over calls a window gets.
class HoverRecorder : public platform::CWnd {
public:
    DropEffect OnDragEnter(const platform::DropData& data, unsigned keys,
                           platform::Point point) override {
        return OnDragOver(data, keys, point);
    }
    DropEffect OnDragOver(const platform::DropData&, unsigned, platform::Point point) override {
        ++dragOvers;
        last = point;
        return kDropCopy;
    }
    int dragOvers = 0;
    platform::Point last{};
};

int g_timerTicks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) {
    ++g_timerTicks;
}

// What edge scrolling during a drag rests on: while the mouse stands still over a window, OLE's
// loop keeps calling its target's DragOver and delivers the window's timer messages.
TEST(OleDragLoop, RestingMouseGetsRepeatedDragOversAndTimerMessages) {
    NoOleLeaks noLeaks;
    PlainWindow& secondWindow = VisibleWindows().second;
    HoverRecorder recorder;
    ASSERT_EQ(platform::RegisterOleDropTarget(secondWindow.Handle(), &recorder), S_OK);
    g_timerTicks = 0;
    ::SetTimer(secondWindow.Handle(), 1, 10, CountTick);
    const POINTL restAt = secondWindow.Screen(platform::Point{20, 280});
    ::SetCursorPos(restAt.x, restAt.y);
    CtrlHeld noCtrl(false);
    ScriptedSource source(false, 40);
    platform::RunOleDrag([] { return platform::TransferText{"x", false}; }, &source);
    ::KillTimer(secondWindow.Handle(), 1);
    platform::RevokeOleDropTarget(secondWindow.Handle());
    EXPECT_GE(recorder.dragOvers, 3);
    EXPECT_EQ(recorder.last.x, 20);
    EXPECT_EQ(recorder.last.y, 280);
    EXPECT_GE(g_timerTicks, 2);
}

// A column block's data object from this process that is not its latest drag (an earlier drag's
// object a program kept) is dropped as plain text.
TEST_F(DropTarget, ColumnDataOfAnEarlierDragIsPlainText) {
    IDataObject* stale = platform::NewTransferDataObject(
        [] {
            return platform::TransferText{"X\r\nY\r\n", true};
        },
        platform::LatestDragSerial() + 1000);
    EXPECT_EQ(EnterAndDrop(stale, At(editor->View(), 1, 0), MK_CONTROL, DROPEFFECT_COPY),
              static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(JoinedText(editor->Doc()), "aX\r\nY\r\nbc\r\ndef");
    EXPECT_EQ(stale->Release(), 0u);
}

}  // namespace

namespace {

// Holds the left button in this thread's key state while it lives.
class LeftButtonHeld {
public:
    LeftButtonHeld() {
        ::GetKeyboardState(m_saved);
        BYTE keys[256];
        std::memcpy(keys, m_saved, sizeof keys);
        keys[VK_LBUTTON] = 0x80;
        ::SetKeyboardState(keys);
    }
    ~LeftButtonHeld() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

struct DragStartCase {
    const char* name;
    bool buttonDown;
    UINT message;  // what the mouse does next; 0: nothing
    platform::Point where;
    bool started;
};

void PrintTo(const DragStartCase& c, std::ostream* out) {
    *out << c.name;
}

class DragStart : public ::testing::TestWithParam<DragStartCase> {
protected:
    NoOleLeaks noLeaks;
};

// A press inside the selection becomes a drag only once the mouse moves away with the button
// held; a release first is a click, and a button already up never waits. Esc then ends the drag.
TEST_P(DragStart, WaitsForTheMouseToLeaveTheDragRectangle) {
    const DragStartCase& c = GetParam();
    PlainWindow& window = VisibleWindows().first;
    const POINTL down = window.Screen(platform::Point{100, 100});
    ::SetCursorPos(down.x, down.y);
    ::PostMessageW(window.Handle(), WM_NULL, 0, 0);
    PumpMessages();  // the message position: where the button went down
    std::optional<LeftButtonHeld> held;
    if (c.buttonDown) held.emplace();
    if (c.message != 0) {
        ::PostMessageW(window.Handle(), c.message, c.buttonDown ? MK_LBUTTON : 0,
                       MAKELPARAM(c.where.x, c.where.y));
    }
    ::PostMessageW(window.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    const uint32_t before = platform::LatestDragSerial();
    int renders = 0;
    const DropEffect effect = platform::RunOleDragFrom(window.Handle(), [&] {
        ++renders;
        return platform::TransferText{"x", false};
    });
    PumpMessages();
    EXPECT_EQ(effect, kDropNone);
    EXPECT_EQ(platform::LatestDragSerial() != before, c.started);
    EXPECT_EQ(renders, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragStart,
    ::testing::Values(DragStartCase{"moved_away", true, WM_MOUSEMOVE, {300, 250}, true},
                      DragStartCase{"released_first", true, WM_LBUTTONUP, {100, 100}, false},
                      DragStartCase{"button_already_up", false, 0, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---- A view in a real window ----

namespace {

// A document and its view in a top-level Win32 window with the system's font, which registers
// the view as its window's drop target.
class HostedView {
public:
    explicit HostedView(const std::string& text)
        : m_host(nullptr, platform::Rect{870, 560, 1270, 860}, L"drop test") {
        m_doc.OnNewDocument();
        m_doc.AddView(&m_view);
        m_host.SetClient(&m_view);
        m_measuring = m_host.MeasuringSurface();
        EditorFontMetrics().CurrentFont.reset();
        MeasureFont(nullptr, *m_measuring, ::GetSystemMetrics(SM_CXBORDER));
        m_doc.DeleteContents();
        m_doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
        m_doc.OnContentReady(nullptr);
        m_view.OnInitialUpdate();
        const platform::Rect client = m_host.ClientRect();
        m_view.OnSize(0, client.Width(), client.Height());
        PumpMessages();
    }
    ~HostedView() {
        m_host.SetClient(nullptr);
        m_doc.RemoveView(&m_view);
        EditorFontMetrics().CurrentFont.reset();
        PumpMessages();
    }
    HostedView(const HostedView&) = delete;
    HostedView& operator=(const HostedView&) = delete;

    CPfxEditView& View() { return m_view; }
    platform::Win32EditorHost& Host() { return m_host; }

private:
    CPfxEditDoc m_doc;
    CPfxEditView m_view;
    platform::Win32EditorHost m_host;
    std::unique_ptr<platform::DrawSurface> m_measuring;
};

// Text dragged from elsewhere rests near the bottom edge of a view in a real window: OLE's loop
// calls the window's drop target, the view starts its scroll timer through the window, and the
// timer's messages arrive during the drag and scroll the view. The drag is then cancelled.
TEST(HostedDropTarget, HoverNearTheBottomEdgeScrollsTheView) {
    NoOleLeaks noLeaks;
    Gbk gbk;
    std::string lines;
    for (int i = 0; i < 200; ++i) lines += "mov eax, 1\r\n";
    HostedView hosted(lines);
    CPfxEditView& view = hosted.View();
    ASSERT_EQ(view.m_nTopRow, 0);
    const platform::Rect client = hosted.Host().ClientRect();
    POINT rest{client.Width() / 2, client.bottom - 3};
    ::ClientToScreen(hosted.Host().Handle(), &rest);
    ::SetCursorPos(rest.x, rest.y);
    PumpMessages();
    ScriptedSource source(false, 40);
    EXPECT_EQ(platform::RunOleDrag(
                  [] {
                      return platform::TransferText{"x", false};
                  },
                  &source),
              kDropNone);
    EXPECT_GT(view.m_nTopRow, 0) << "the view did not scroll while the drag hovered";
    EXPECT_FALSE(view.IsDragScrolling()) << "the scrolling outlived the drag";
    EXPECT_EQ(JoinedText(*view.GetDoc()), lines);
}

}  // namespace
