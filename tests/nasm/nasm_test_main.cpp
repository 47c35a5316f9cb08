// Test entry: a QApplication (offscreen) for the windows, code page 936 for the texts.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/code_page.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const platform::ScopedAnsiCodePage gbk(936);
    return RUN_ALL_TESTS();
}
