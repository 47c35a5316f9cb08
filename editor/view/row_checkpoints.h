// Known points along one very long row, so that caret keys on it cost the distance from the
// nearest point instead of a walk from the row's start.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/font.h"

// A character boundary of a row with the pixel x and visual column it is drawn at.
struct CellPoint {
    int offset = 0;
    int x = 0;
    int column = 0;
};

// What the points were measured against; any difference makes them stale.
struct RowCheckpointKey {
    int row = -1;
    const char* text = nullptr;
    int length = 0;
    int wrapIndent = 0;
    uint64_t textGeneration = 0;
    int tabSize = 0;
    platform::LogFont font{};

    friend bool operator==(const RowCheckpointKey& a, const RowCheckpointKey& b) {
        return a.row == b.row && a.text == b.text && a.length == b.length &&
               a.wrapIndent == b.wrapIndent && a.textGeneration == b.textGeneration &&
               a.tabSize == b.tabSize && a.font == b.font;
    }
};

// Points every kSpacing bytes from the row's start, extended as far as anyone has walked.
class RowCheckpoints {
public:
    // Rows shorter than this are walked from their start: the points would not pay.
    static constexpr int kLongRow = 16384;
    static constexpr int kSpacing = 4096;

    // Forgets the points unless they were measured against `key`.
    void Validate(const RowCheckpointKey& key);
    // The last known point at or before `offset` (the row's start when none is known).
    CellPoint AtOrBeforeOffset(int offset) const;
    // The last known point whose x is below `x` (the row's start when none is).
    CellPoint BeforeX(int x) const;
    // The furthest known point.
    CellPoint Last() const;
    // Records a point beyond the last one.
    void Append(const CellPoint& point);

private:
    RowCheckpointKey m_key;
    std::vector<CellPoint> m_points;  // by offset (and so by x), the row's start excluded
};
