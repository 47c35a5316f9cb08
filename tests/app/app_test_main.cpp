// Entry of the application tests: one QApplication (offscreen) for every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/qt/qt_translations.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    app::InstallQtTranslations(app);  // the tests see Qt's texts as users do
    return RUN_ALL_TESTS();
}
