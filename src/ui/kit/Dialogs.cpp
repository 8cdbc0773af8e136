/*
 * Shows the program's message, question and file boxes and sounds its beep through one replaceable
 * object. Callers reach it by dialogs(), which gives the desktop implementation until setDialogs
 * puts another in `current`. Message and question boxes run in exec(), so the caller waits for the
 * answer.
 */
#include "Dialogs.h"

#include "services/SystemBeep.h"
#include "ui/kit/Placement.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace ui {

namespace {

// Centred on the monitor of the window it was asked from, once it has its
// final size, which a message box settles only as it is shown.
class CentredBox final : public QMessageBox {
public:
    // The screen is taken before the box is shown, while the active window is still the one that
    // asked.
    CentredBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons)
        : QMessageBox(icon, title, text, buttons)
        , on_(screenOf(nullptr)) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        centreOn(this, on_);
    }

private:
    QScreen* on_;
};

void showBox(QMessageBox::Icon icon, const QString& text) {
    CentredBox box(icon, AppTitle, text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // Left to itself Qt guesses the format, and text that looks like HTML would be drawn as rich
    // text.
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
    bool confirm(const QString& text) override {
        CentredBox box(QMessageBox::Question, AppTitle, text, QMessageBox::NoButton);
        QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
        box.setDefaultButton(no); // a slip of Enter removes nothing
        box.setEscapeButton(no);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        // Escape stands for いいえ, the escape button, so it gives false too.
        return box.clickedButton() == yes;
    }
    QString saveFileName(const QString& suggested, const QString& filter) override {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), AppTitle, suggested,
                                            filter);
    }
    QString openFileName(const QString& folder, const QString& filter) override {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), AppTitle, folder, filter);
    }
};

DesktopDialogs desktop;
Dialogs* current = &desktop;

} // namespace

// Takes no ownership: the installed object must live until it is replaced. Passing the returned
// pointer back restores what was there.
Dialogs* setDialogs(Dialogs* dialogs) {
    Dialogs* previous = current;
    current = dialogs ? dialogs : &desktop;
    return previous;
}

Dialogs& dialogs() {
    return *current;
}

QString errorBoxText(const QString& message) {
    // "abc" becomes "abc.", while "abc!" stays, since ! (0x21) lies below . (0x2E). An empty
    // message has no last character to read.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace ui
