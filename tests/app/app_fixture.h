// The real main window, offscreen, with scripted dialogs and a private folder for files.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/logic/editor_proxy.h"
#include "app/qt/editor_text.h"
#include "app/qt/language_record.h"
#include "app/qt/main_window.h"
#include "tests/app/qt_scripted_dialogs.h"

// Readable failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace apptest {

struct AppWindow : ::testing::Test {
    app::AppGlobals globals;
    QtScriptedDialogs dialogs;
    std::unique_ptr<app::MainWindow> window;
    QTemporaryDir folder;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        globals.language = std::make_unique<app::LanguageRecord>();
        window = std::make_unique<app::MainWindow>(globals, dialogs);
        window->show();
        // The editor reports caret moves while it has the focus, as the user's window does.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        Editor().SetFocus();
        QApplication::processEvents();
    }

    void TearDown() override {
        if (window) {
            // Leave without questions: the tests look at what happened before.
            Editor().SetFlag(app::EditorFlag::Modified, false);
            window.reset();
        }
        globals.language.reset();
    }

    app::EditorProxy& Editor() { return window->Editor(); }

    // A file in the test's folder with exactly these bytes; returns its path.
    QString WriteFile(const QString& name, const std::string& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    static std::string ReadFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
        return file.readAll().toStdString();
    }

    // Puts text in the editor as the user's own unsaved work.
    void SetText(const std::string& text) { Editor().SetText(text); }

    app::EditorPos Caret() { return Editor().GetCaretPosition(false); }

    app::EditorRange Selection() {
        app::EditorRange range;
        Editor().GetSelection(range);
        return range;
    }

    QString Caption() const { return window->windowTitle(); }

    // The menu action at a path of captions ("&E.编辑", "&D.删除", "&L.删除一行"); null when
    // absent.
    QAction* MenuAction(const QStringList& path) const {
        QList<QAction*> actions = window->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& caption : path) {
            found = nullptr;
            for (QAction* action : actions) {
                if (action->text() == caption) found = action;
            }
            if (found == nullptr) return nullptr;
            if (found->menu() != nullptr) actions = found->menu()->actions();
        }
        return found;
    }

    // Runs `command`, which opens a modal window of type T; `act` is called with that
    // window once it shows (the command may run event loops of its own before, as a build
    // does). A window that `act` leaves open is rejected afterwards, so a test never hangs.
    template <typename T>
    void WithModal(const std::function<void()>& command, const std::function<void(T&)>& act) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* modal = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (modal == nullptr || seen) return;
            seen = true;
            poll.stop();
            act(*modal);
            if (modal->isVisible()) modal->reject();
        });
        poll.start();
        command();
        poll.stop();
        EXPECT_TRUE(seen) << "the expected modal window did not open";
    }
};

}  // namespace apptest
