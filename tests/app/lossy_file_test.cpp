// A file with characters the code page lacks: a warning on open, and a save over that file
// only with the user's consent.
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::MessageAnswer;

// UTF-8 with Korean text and a Chinese comment: under GBK the Korean syllables are lost.
const std::string kLossySource = "mov eax, 1 ; \xED\x95\x9C\xEA\xB8\x80 \xE4\xB8\xAD\xE6\x96\x87\n";

TEST_F(AppWindow, OpeningALossyFileWarnsWithTheCount) {
    const QString path = WriteFile("korean.asm", kLossySource);
    ASSERT_TRUE(window->OpenPath(path));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].icon, app::MessageIcon::Warning);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QStringLiteral(" 2 个字符")))
        << dialogs.Messages()[0].text.toStdString();
}

TEST_F(AppWindow, SavingALossyDocumentOverItsFileAsksFirst) {
    const QString path = WriteFile("korean.asm", kLossySource);
    ASSERT_TRUE(window->OpenPath(path));
    dialogs.ClearRecords();

    dialogs.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(window->SaveDocument(false));
    EXPECT_EQ(ReadFile(path), kLossySource) << "No leaves the file untouched";
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].buttons, app::MessageButtons::YesNo);

    // Saving under another name loses nothing that file had: no question.
    dialogs.ClearRecords();
    const QString copy = folder.filePath("copy.asm");
    dialogs.QueueSaveFile(copy);
    EXPECT_TRUE(window->SaveDocument(true));
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(window->CurrentPath(), copy);
    EXPECT_EQ(ReadFile(path), kLossySource);

    // Back to the original file: asked again; Yes writes it.
    dialogs.QueueSaveFile(path);
    dialogs.QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(window->SaveDocument(true));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(ReadFile(path), "mov eax, 1 ; ?? \xE4\xB8\xAD\xE6\x96\x87\n");
}

}  // namespace
}  // namespace apptest
