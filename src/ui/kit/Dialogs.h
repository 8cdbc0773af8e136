#pragma once
// Every box the program shows, and its beep, go through here, so a test can
// answer them without blocking and see what was shown.

#include <QString>

namespace ui {

inline const QString AppTitle = QStringLiteral("かずっこ");

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void errorBox(const QString& text) = 0;   // critical icon, "OK"
    virtual void messageBox(const QString& text) = 0; // no icon, "OK"
    virtual void beep() = 0;
    // "はい" / "いいえ", いいえ first: true only when the user said yes.
    virtual bool confirm(const QString& text) = 0;
    // Where to save a file; empty when the user changed their mind.
    virtual QString saveFileName(const QString& suggested, const QString& filter) = 0;
    // A file to read; empty when the user changed their mind.
    virtual QString openFileName(const QString& folder, const QString& filter) = 0;
};

// Installs another implementation (nullptr: the real one); returns the old one.
Dialogs* setDialogs(Dialogs* dialogs);
Dialogs& dialogs();

// The error box's text: a "." goes after a message whose last character's
// code is above that of ".".
QString errorBoxText(const QString& message);

} // namespace ui
