/*
 * Sends message boxes and the beep through one replaceable Dialogs object: callers reach it with
 * dialogs(), and setDialogs() swaps in another.
 */
#include "Dialogs.h"

#include "services/SystemBeep.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

void showBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, AppTitle, text, QMessageBox::NoButton);
    // The box starts with no buttons, so this one is the default and also what Escape presses.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // Keeps a message holding < or & from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

class DesktopDialogs final : public Dialogs {
public:
    void errorBox(const QString& text) override { showBox(QMessageBox::Critical, text); }
    void messageBox(const QString& text) override { showBox(QMessageBox::NoIcon, text); }
    void beep() override {
        if (!services::playDesktopBell())
            QApplication::beep();
    }
};

DesktopDialogs desktop;
Dialogs* current = &desktop;

} // namespace

// Null brings back the desktop version. The old pointer is returned so that a caller can restore
// it; nothing is deleted here.
Dialogs* setDialogs(Dialogs* dialogs) {
    Dialogs* previous = current;
    current = dialogs ? dialogs : &desktop;
    return previous;
}

Dialogs& dialogs() {
    return *current;
}

// Letters sort above the full stop, so "failed" becomes "failed.", while "Done." and "Done!" stay
// as they are.
QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace ui
