#pragma once
// What the in-window benchmarks share: boxes answered at once (errors go to
// stderr) and the real window, shown from the program folder.

#include "ui/kit/Dialogs.h"
#include "ui/window/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

class QuietDialogs final : public ui::Dialogs {
public:
    void errorBox(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    void messageBox(const QString&) override {}
    void beep() override {}
    bool confirm(const QString&) override { return false; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&) override { return {}; }
};

// The main window of the program in the current folder, shown and drawn.
inline bool showWindow(ui::TForm1& form) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    QApplication::processEvents();
    return true;
}
