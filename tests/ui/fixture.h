/*
 * Sets up what a main window test needs and records what the window shows. ProgramFolder fills a
 * temporary folder with sounds, makes it current and installs its RecordingDialogs; open() then
 * builds the window on an executable path inside that folder. A test sets the answers before it
 * acts and reads the recorded calls afterwards. typeText sends to the widget with the focus, so it
 * needs a window that open() has shown. The current folder, the dialogs and the random source are
 * shared by the whole process, so two ProgramFolders should not overlap.
 */
#pragma once
// A program folder of its own for each test: the executable's path, the
// option file beside it, the 83 sounds, and dialogs that answer at once.

#include "sequence.h"
#include "wavfile.h"

#include "drill/Drill.h"
#include "facts/Facts.h"
#include "ui/kit/Dialogs.h"
#include "ui/window/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace testing {

// One call to a dialog. The text is the message, the suggested name for Save, the starting folder
// for Open, and empty for Beep.
struct Shown {
    enum Kind { Error, Message, Beep, Confirm, Save, Open } kind;
    QString text;
};

// Calls of all kinds go into one list, so their order can be checked too. Nothing waits for a
// user: the answers are the fields below, and by default confirm() refuses.
class RecordingDialogs final : public ui::Dialogs {
public:
    void errorBox(const QString& text) override { shown.push_back({Shown::Error, text}); }
    void messageBox(const QString& text) override { shown.push_back({Shown::Message, text}); }
    void beep() override { shown.push_back({Shown::Beep, {}}); }
    bool confirm(const QString& text) override {
        shown.push_back({Shown::Confirm, text});
        return confirmAnswer;
    }
    QString saveFileName(const QString& suggested, const QString&) override {
        shown.push_back({Shown::Save, suggested});
        return saveAnswer;
    }
    QString openFileName(const QString& folder, const QString&) override {
        shown.push_back({Shown::Open, folder});
        return openAnswer;
    }

    QStringList texts(Shown::Kind kind) const {
        QStringList out;
        for (const Shown& s : shown)
            if (s.kind == kind)
                out << s.text;
        return out;
    }
    // A beep has no text but still adds an empty entry to the list, so the size is the count.
    int beeps() const { return int(texts(Shown::Beep).size()); }

    std::vector<Shown> shown;
    bool confirmAnswer = false;
    // Empty unless a test fills it, which is also what Qt's file dialogs return when cancelled.
    QString saveAnswer;
    QString openAnswer;
};

class ProgramFolder {
public:
    ProgramFolder()
        : previousDir_(QDir::currentPath()) {
        // One short tone serves for every sound, because only the names differ: 2 + 2 × 81 = 164
        // files are written.
        const QByteArray tone = sineWav(0.2);
        writeFile(path(QStringLiteral("Chorus1.wav")), tone);
        writeFile(path(QStringLiteral("Fan1.wav")), tone);
        for (int i = 1; i <= 9; ++i) {
            for (int j = 1; j <= 9; ++j) {
                writeFile(path(facts::voiceFileName(i, j)), tone);
                writeFile(path(drill::questionVoiceFileName(i, j)), tone);
            }
        }
        QDir::setCurrent(dir_.path());
        previousDialogs_ = ui::setDialogs(&dialogs);
    }
    ~ProgramFolder() {
        // The window goes first, while the dialogs and the folder it was using are still in place.
        // The body then leaves the folder before the member dir_ is destroyed and removes it.
        form.reset();
        ui::setDialogs(previousDialogs_);
        facts::setProcessRandom(previousRandom_);
        QDir::setCurrent(previousDir_);
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString executable() const { return path(QStringLiteral("kazukko")); }
    QString ini() const { return path(QStringLiteral("kazukko.ini")); }

    void useRandom(std::vector<int> values) {
        random_ = std::make_unique<SequenceRandom>(std::move(values));
        const auto previous = facts::setProcessRandom(random_.get());
        // Only the first call keeps the source it replaced. On a later call that would be a
        // sequence made here, which has already been destroyed.
        if (!previousRandomSet_) {
            previousRandom_ = previous;
            previousRandomSet_ = true;
        }
    }

    // Creates the main window; shows it and waits until it can take input.
    ui::TForm1& open(bool show = true) {
        // On a second call the new window is built before the old one is destroyed, so both exist
        // for a moment.
        form = std::make_unique<ui::TForm1>(executable());
        if (show) {
            form->show();
            // A wait that times out only warns, and the test goes on.
            if (!QTest::qWaitForWindowExposed(form.get()))
                qWarning("window not exposed");
            // Key events reach a focus widget only in the active window, so being visible is not
            // enough.
            form->activateWindow();
            if (!QTest::qWaitForWindowActive(form.get()))
                qWarning("window not active");
        }
        return *form;
    }

    RecordingDialogs dialogs;
    std::unique_ptr<ui::TForm1> form;

private:
    QTemporaryDir dir_;
    QString previousDir_;
    ui::Dialogs* previousDialogs_ = nullptr;
    std::unique_ptr<SequenceRandom> random_;
    facts::RandomSource* previousRandom_ = nullptr;
    bool previousRandomSet_ = false;
};

// Types text, any characters, key by key into whatever has the focus (QTest's
// own key clicks take ASCII only).
inline void typeText(const QString& text) {
    for (QChar c : text) {
        // Looked up again for each character, because a key may move the focus.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        // Only ASCII digits get a key code: "7" becomes Key_0 + 7. A full-width ７ also has the
        // digit value 7, but like other characters it is sent with code 0 and its text alone.
        QKeyEvent press(QEvent::KeyPress,
                        c.isDigit() && c.unicode() < 128 ? Qt::Key_0 + c.digitValue() : 0,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
}

// A file that cannot be opened and an empty one give the same result.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testing
