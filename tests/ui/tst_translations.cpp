// Qt's own dialogs speak the user's language: run with LANG=ja_JP.UTF-8,
// the save dialog's buttons are in Japanese.
#include "ui/kit/Application.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void saveDialogInJapanese() {
        QCOMPARE(QLocale().language(), QLocale::Japanese);
        QFileDialog dialog(nullptr, u"かずっこ"_s);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList texts;
        for (QPushButton* b : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
            texts << b->text();
        QVERIFY2(texts.filter(u"保存"_s).size() == 1, qPrintable(texts.join(u" | "_s)));
        QVERIFY2(texts.filter(u"キャンセル"_s).size() == 1, qPrintable(texts.join(u" | "_s)));
        // And its labels too, not only the buttons.
        QStringList labels;
        for (QLabel* l : dialog.findChildren<QLabel*>())
            labels << l->text();
        QVERIFY2(labels.filter(u"ファイル"_s).size() >= 1, qPrintable(labels.join(u" | "_s)));
    }
};

int main(int argc, char** argv) {
    ui::Application app(argc, argv); // loads Qt's translations for the locale
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
