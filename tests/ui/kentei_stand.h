#pragma once
// The けんてい page's services stood in for: the voices played, the beep,
// the effect setting, the clock, chance and a record in a folder of its own.

#include "fixture.h"

#include "ui/child/KenteiPage.h"
#include "ui/grownups/GrownUpsDoor.h"
#include "ui/window/KenteiWiring.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSysInfo>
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
        return s;
    }

    ui::KenteiPlaces places() {
        ui::KenteiPlaces p;
        p.record.homePath = data.filePath(u"kazukko/progress.sqlite"_s);
        p.record.seatName = QSysInfo::machineHostName();
        p.reportsPlugin = QStringLiteral(KAZUKKO_REPORTS_PLUGIN);
        return p;
    }
};

// The page as the window wires it: its record opened by the same wiring,
// the grown-ups' door beside it.
class Kentei : public ui::KenteiPage {
public:
    Kentei(const ui::KenteiServices& services, ui::KenteiPlaces places)
        : ui::KenteiPage(services, nullptr)
        , wiring(new ui::KenteiWiring(this, services, std::move(places)))
        , gate(wiring->door()->gate) {}
    explicit Kentei(Stand& stand)
        : Kentei(stand.services(), stand.places()) {}

    void openRecord() { wiring->openRecord(); }
    void openGate() { wiring->door()->openGate(); }
    void openGrownUps() { wiring->door()->openGrownUps(); }
    ui::GrownUpsView* grownUpsView() const { return wiring->door()->grownUpsView(); }
    ui::TeacherView* teacherView() const { return wiring->door()->teacherView(); }

    ui::KenteiWiring* wiring;
    ui::GrownUpsGate* gate;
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
inline void showWithRecord(Kentei& page) {
    page.resize(664, 300);
    page.show();
    page.openRecord();
}

// Plays one round of `dan` in the page's mode; `wrongAt` is answered wrong once.
inline void playRound(ui::KenteiPage& page, Stand& stand, int dan, int wrongAt = 0) {
    page.startDan(dan);
    while (page.inRound() && page.input->isEnabled()) {
        const QString q = stand.played.last();
        const int j = q.mid(3, 1).toInt();
        stand.clock.now += 2000;
        const bool wrong = j == wrongAt;
        if (wrong)
            wrongAt = 0;
        answer(page, QString::number(dan * j + (wrong ? 1 : 0)));
        stand.playing = false;
        QTRY_VERIFY(!stand.played.last().startsWith(u"#"_s) || !page.input->isEnabled());
    }
    page.leaveRound();
}

} // namespace testing
