// Progress notices over a walk through every logical line (re-wrapping, paginating).
#pragma once

#include <algorithm>

#include "editor/document/pfx_edit_doc.h"

// Sends notice 3 with 1, 2, ... about a hundred times over a walk of `lines` logical lines,
// and 100 at the end when fewer were sent.
class ProgressNotices {
public:
    ProgressNotices(CPfxEditDoc& doc, int lines)
        : m_doc(doc), m_step(std::max(1, (lines + 99) / 100)) {}
    // Call before the k-th line (0-based).
    void Before(int k) {
        if (k % m_step == 0 && m_sent < 100) m_doc.ReportNotice(kNoticeProgress, ++m_sent);
    }
    ~ProgressNotices() {
        if (m_sent < 100) m_doc.ReportNotice(kNoticeProgress, 100);
    }
    ProgressNotices(const ProgressNotices&) = delete;
    ProgressNotices& operator=(const ProgressNotices&) = delete;

private:
    CPfxEditDoc& m_doc;
    int m_step;
    int m_sent = 0;
};
