// Opening a file into a staging document first, so that a failed open (a refused file, a
// decoding failure, exhausted memory, a file shortened while read) leaves the text, its undo
// history and the modified flag exactly as they were.
#include <new>

#include "editor/document/pfx_edit_doc.h"
#include "platform/exceptions.h"

// Loads with the owner's settings, forwards its notices to the owner, and reports a memory
// failure that no notice has named yet as notice 258.
class CPfxEditDoc::StagingDoc : public CPfxEditDoc {
public:
    explicit StagingDoc(CPfxEditDoc& owner) : m_owner(owner) {
        arenaBlockUnit = owner.arenaBlockUnit;
        undoBlockUnit = owner.undoBlockUnit;
        // An empty file changes none of these, as if it had been loaded in place.
        encoding = owner.encoding;
        lineEndStyle = owner.lineEndStyle;
        lineEndWidth = owner.lineEndWidth;
        utf8Signature = owner.utf8Signature;
    }

    int OnNotice(int code, int value) override {
        if (code == kNoticeOutOfMemory) m_memoryReported = true;
        return m_owner.OnNotice(code, value);
    }

protected:
    void ReportSaveLoadException(const std::string& path, const std::exception* error,
                                 bool saving) override {
        const bool memory = dynamic_cast<const platform::CMemoryException*>(error) != nullptr ||
                            dynamic_cast<const std::bad_alloc*>(error) != nullptr;
        if (memory && !m_memoryReported) OnNotice(kNoticeOutOfMemory, 0);
        m_owner.ReportSaveLoadException(path, error, saving);
    }

private:
    CPfxEditDoc& m_owner;
    bool m_memoryReported = false;
};

bool CPfxEditDoc::OpenStaged(const std::string& path) {
    StagingDoc staged(*this);
    if (!staged.platform::CDocument::OnOpenDocument(path)) return false;
    DeleteContents();
    TakeContents(staged);
    SetModifiedFlag(false);
    ClearLastError();
    return true;
}

// Moves the loaded rows, text and format from `other`, which is left empty.
void CPfxEditDoc::TakeContents(CPfxEditDoc& other) {
    rows.Swap(other.rows);
    SyncRowCounts();
    ++completedEdits;
    other.SyncRowCounts();
    std::swap(textBlocks, other.textBlocks);
    textLength = other.textLength;
    lineCount = other.lineCount;
    encoding = other.encoding;
    lineEndStyle = other.lineEndStyle;
    lineEndWidth = other.lineEndWidth;
    utf8Signature = other.utf8Signature;
    replacedCharacters = other.replacedCharacters;
}
