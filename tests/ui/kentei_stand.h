#pragma once
// The けんてい page's services stood in for: the voices played, the beep,
// the effect setting, the clock, chance and a record in a folder of its own.

#include "fixture.h"

#include "ui/KenteiPage.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace testing {

using namespace Qt::Literals::StringLiterals;

class FakeClock final : public drill::Clock {
public:
    qint64 nowMs() const override { return now; }
    qint64 now = 1'700'000'000'000;
};

struct Stand {
    QStringList played;
    bool playing = false;
    bool effects = true;
    int beeps = 0;
    FakeClock clock;
    SequenceRandom random{{0}};
    QTemporaryDir data;

    ui::KenteiServices services() {
        ui::KenteiServices s;
        s.play = [this](const QString& name) {
            played << name;
            playing = true;
        };
        s.isPlaying = [this] { return playing; };
        s.effectsOn = [this] { return effects; };
        s.beep = [this] { ++beeps; };
        s.random = &random;
        s.clock = &clock;
        s.storePath = data.filePath(u"kazukko/progress.sqlite"_s);
        s.reportsPlugin = QStringLiteral(KAZUKKO_REPORTS_PLUGIN);
        return s;
    }
};

// Types an answer as a child would: ASCII, full-width, or through an input method.
inline void answer(ui::KenteiPage& page, const QString& text, const QString& how = u"keys"_s) {
    if (how == u"ime"_s) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(page.input, &commit);
    } else {
        page.input->clear();
        page.input->insert(text);
    }
    QTest::keyClick(page.input, Qt::Key_Return);
}

// The page at its size in the window, shown, its record open.
inline void showWithRecord(ui::KenteiPage& page) {
    page.resize(664, 300);
    page.show();
    page.openRecord();
}

} // namespace testing
