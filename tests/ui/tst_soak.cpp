// Many clicks and checks in a row: nothing may crash, and under the leak
// sanitizer nothing may leak.
#include "fixture.h"

#include "ui/kit/Application.h"

#include <QPushButton>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

class SoakTest : public QObject {
    Q_OBJECT
private slots:
    void clicksAndChecks();
};

void SoakTest::clicksAndChecks() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    for (int n = 0; n < 10000; ++n) {
        const int i = n % 9 + 1;
        const int j = n / 9 % 9 + 1;
        QTest::mouseClick(form.Lbl[i][j], Qt::LeftButton);
        if (n % 1000 == 999)
            QCOMPARE(QFileInfo(form.player().openFile()).fileName(), facts::voiceFileName(i, j));
    }
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    for (int n = 0; n < 1000; ++n) {
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    }
    QVERIFY(folder.dialogs.texts(Shown::Error).isEmpty());
    // A solved problem now and then, at random, is fine; each check ended one way or the other.
    QCOMPARE(folder.dialogs.beeps() + folder.dialogs.texts(Shown::Message).size(), 1000);
}

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    SoakTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak.moc"
