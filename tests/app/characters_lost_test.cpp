// The editor proxy hears of characters a paste lost, and reads the load's count from the
// component's property.
#include <QClipboard>
#include <QGuiApplication>

#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

TEST_F(AppWindow, PastingCharactersTheCodePageLacksReachesOnCharactersLost) {
    std::vector<int> counts;
    Editor().onCharactersLost = [&](int count) { counts.push_back(count); };
    // Two Hangul syllables GBK lacks around Chinese it holds.
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"\uD55C\uAE00 中文"));
    ASSERT_EQ(Editor().Paste(-1, -1, 0), 1);
    EXPECT_EQ(counts, std::vector<int>{2});
    QGuiApplication::clipboard()->setText(QStringLiteral("mov eax, 1"));
    ASSERT_EQ(Editor().Paste(-1, -1, 0), 1);
    EXPECT_EQ(counts, std::vector<int>{2}) << "nothing lost, nothing heard";
    EXPECT_EQ(Editor().LostCharacterCount(), 0) << "the count of the load, not of pastes";
}

TEST_F(AppWindow, LostCharacterCountIsTheLoadsCountFromTheProperty) {
    // UTF-8: Chinese first (it decides the encoding), then two Hangul syllables.
    const QString path =
        WriteFile("lossy.asm", "; \xE4\xB8\xAD\r\nmov eax, 1 ; \xED\x95\x9C\xEA\xB8\x80\r\n");
    dialogs.ClearRecords();
    ASSERT_TRUE(window->OpenPath(path));
    EXPECT_EQ(Editor().LostCharacterCount(), 2);
}

}  // namespace
}  // namespace apptest
