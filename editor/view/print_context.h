// The layout of one print job: scaling, margins, printer font, colours, rows and pages.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/document/text_types.h"
#include "editor/view/paint_state.h"
#include "platform/font.h"
#include "platform/geometry.h"

namespace platform {
class PrintDevice;
}

// One colour entry of the language definition as the job prints it.
struct PrintColour {
    bool inUse = false;
    platform::COLORREF colour = 0;
};

// Lives from the start of a job to its end; the view owns at most one.
struct PrintContext {
    bool preview = false;
    bool colourPrinting = false;  // also needs ColouringEnabled when printing
    bool lineNumbers = false;
    platform::PrintDevice* printer = nullptr;
    platform::Point screenResolution{96, 96};
    platform::LogFont sourceFont{};
    int wrapMode = 0;
    unsigned fromPage = 1;
    unsigned toPage = 1;
    platform::Rect pageRect{};     // the printable area, printer pixels
    platform::Rect contentRect{};  // inside the margins
    platform::Rect margins{};      // left, top, right and bottom widths
    platform::LogFont textFont{};
    bool textFontCreated = false;
    bool guidePen = false;  // dotted margin guides (previews)
    platform::COLORREF guideColour = 0;
    PrintColour colours[kColourSlotCount];
    float xScale = 1.0f;
    float yScale = 1.0f;
    float resolutionX = 96.0f;
    float resolutionY = 96.0f;
    float pixelsPerCmX = 0.0f;
    float pixelsPerCmY = 0.0f;
    int tabWidth = 0;
    int spaceWidth = 0;
    int wideCharWidth = 0;
    int tabSize = 8;
    int digitWidth = 0;
    int textHeight = 0;
    int rowPitch = 1;
    int pageCount = 0;
    int rowCount = 0;
    int rowsPerPage = 0;
    int lexicalRow = -1;  // last print row whose carried state is known
    int pageIndex = 0;
    int firstRow = 0;
    int endRow = 0;
    platform::Rect rowRect{};
    platform::Rect numberRect{};
    platform::Rect textRect{};
    int numberWidth = 0;
    int gap = 0;
    // The rows to print, laid out like the document's line records; the text is the
    // document's own, not a copy. Head rows carry their logical line number, others -1.
    std::vector<LineRecord> rows;

    // The printer font: the source font's height scaled to the printer, natural width.
    void CreateTextFont() {
        textFont = sourceFont;
        textFont.lfHeight = static_cast<int32_t>(static_cast<float>(sourceFont.lfHeight) * yScale);
        textFont.lfWidth = 0;
        textFontCreated = true;
    }

    // Sets a margin of `cm` centimetres on every side, truncated to printer pixels.
    void SetMarginsCm(double cm) {
        const int x = static_cast<int>(cm * pixelsPerCmX);
        const int y = static_cast<int>(cm * pixelsPerCmY);
        margins = platform::Rect{x, y, x, y};
    }
};
