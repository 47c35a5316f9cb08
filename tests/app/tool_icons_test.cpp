// Every tool-bar button has a picture even without an icon theme.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "app/qt/tool_icons.h"

namespace {

// The image numbers the tool bar uses.
const int kImages[] = {0, 1, 2, 5, 4, 7, 8, 9, 10, 11, 12, 13, 15, 64, 102, 24, 103, 21};

// true as soon as one pixel of the 16 by 16 rendering has nonzero alpha; a fully transparent
// picture counts as empty.
bool HasInk(const QIcon& icon) {
    const QImage image = icon.pixmap(16, 16).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

TEST(ToolIcons, EveryImageHasADrawnFallback) {
    for (int image : kImages) {
        SCOPED_TRACE(image);
        ASSERT_TRUE(app::HasFallbackToolIcon(image));
        EXPECT_TRUE(HasInk(app::FallbackToolIcon(image)));
        // ToolIcon may come from a theme or from the fallback; either way it must draw something.
        EXPECT_TRUE(HasInk(app::ToolIcon(image)));
    }
    // Image 3 is not in kImages and has no fallback.
    EXPECT_FALSE(app::HasFallbackToolIcon(3));
}

TEST(ToolIcons, FallbacksDifferFromOneAnother) {
    for (int a : kImages) {
        for (int b : kImages) {
            // Each unordered pair is compared once, and no icon with itself.
            if (a >= b) continue;
            EXPECT_NE(app::FallbackToolIcon(a).pixmap(16, 16).toImage(),
                      app::FallbackToolIcon(b).pixmap(16, 16).toImage())
                << a << " and " << b;
        }
    }
}

TEST(ToolIcons, ProgramIconHasEverySize) {
    const QIcon icon = app::ProgramIcon();
    // Each requested size, 16, 32 and 48, must come back at exactly that width.
    for (int size : {16, 32, 48}) EXPECT_EQ(icon.pixmap(size, size).width(), size);
}

}  // namespace
