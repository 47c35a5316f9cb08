// Lookups in the known points of a long row.
#include "editor/view/row_checkpoints.h"

#include <algorithm>

// Any key field differing, such as a new text generation, tab size or font, drops every point.
void RowCheckpoints::Validate(const RowCheckpointKey& key) {
    if (key == m_key) return;
    m_key = key;
    m_points.clear();
}

CellPoint RowCheckpoints::AtOrBeforeOffset(int offset) const {
    // With points at offsets 4096 and 8192, offset 8192 yields the 8192 point and 5000 the 4096
    // one.
    const auto after =
        std::upper_bound(m_points.begin(), m_points.end(), offset,
                         [](int value, const CellPoint& point) { return value < point.offset; });
    if (after == m_points.begin()) return CellPoint{0, 0, m_key.wrapIndent};
    return *(after - 1);
}

CellPoint RowCheckpoints::BeforeX(int x) const {
    const auto atOrAfter =
        std::lower_bound(m_points.begin(), m_points.end(), x,
                         [](const CellPoint& point, int value) { return point.x < value; });
    // Strictly below: a point whose x equals `x` is not returned.
    if (atOrAfter == m_points.begin()) return CellPoint{0, 0, m_key.wrapIndent};
    return *(atOrAfter - 1);
}

CellPoint RowCheckpoints::Last() const {
    return m_points.empty() ? CellPoint{0, 0, m_key.wrapIndent} : m_points.back();
}

void RowCheckpoints::Append(const CellPoint& point) {
    // Offsets only grow, so re-walks add no duplicates and both searches keep a sorted vector.
    if (point.offset > Last().offset) m_points.push_back(point);
}
