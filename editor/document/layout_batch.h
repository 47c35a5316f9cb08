// Scope of a layout batch: every edited wrapped line is wrapped once when it closes.
#pragma once

#include "editor/document/pfx_edit_doc.h"

class LayoutBatch {
public:
    explicit LayoutBatch(CPfxEditDoc& doc) : m_doc(doc) { m_doc.BeginLayoutBatch(); }
    ~LayoutBatch() { Close(); }
    // Ends the batch before the scope does, so that the caller can map positions to rows again.
    void Close() {
        if (m_open) m_doc.EndLayoutBatch();
        m_open = false;
    }
    LayoutBatch(const LayoutBatch&) = delete;
    LayoutBatch& operator=(const LayoutBatch&) = delete;

private:
    CPfxEditDoc& m_doc;
    bool m_open = true;
};
