#include "AboutU.h"

#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace ui {

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    scaled::place(l, geometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    scaled::setFixedSize(this, QSize(264, 177));
    scaled::setFont(this, japaneseFont(Face::PGothic, 12));
    // A screen reader reads the box's description when it opens; the labels
    // inside would otherwise go unheard.
    setSpokenDescription(this, QStringLiteral("かずっこ　Version " KAZUKKO_VERSION));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    scaled::place(Panel1, QRect(8, 8, 248, 129));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken); // lowered outside, raised inside

    ProgramIcon = label(Panel1, QStringLiteral("ProgramIcon"), {}, QRect(24, 18, 32, 32));
    scaled::setPixmap(ProgramIcon, QStringLiteral("kazukko.svg"), QSize(32, 32));
    ProductName = label(Panel1, QStringLiteral("ProductName"), QStringLiteral("かずっこ"),
                        QRect(75, 16, 59, 12));
    Version = label(Panel1, QStringLiteral("Version"), QStringLiteral("Version " KAZUKKO_VERSION),
                    QRect(75, 40, 57, 12));
    // These two size themselves to their text: the Japanese fonts here run
    // wider than the ones the box was drawn for.
    for (QLabel* l : {ProductName, Version}) {
        const QRect base = scaled::baseGeometry(l);
        const QSize hint = l->sizeHint() / scaled::factor(l);
        scaled::place(l, QRect(base.topLeft(), base.size().expandedTo(hint)));
    }
    Copyright =
        label(Panel1, QStringLiteral("Copyright"),
              QStringLiteral("Copyright © 2026\nかずっこ開発チーム"), QRect(24, 74, 209, 39));
    Copyright->setWordWrap(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    scaled::place(OKButton, QRect(95, 143, 75, 25));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event) {
    speakInWords(this);
    // Centred in the screen's work area every time it is shown.
    if (QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) { // there is no cancel button
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
