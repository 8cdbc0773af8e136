#include "ViewParts.h"

#include "ui/kit/Accessibility.h"
#include "ui/kit/Announcer.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"

#include "progress/Report.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ui {

QWidget* scrolledContent(QWidget* window, const QString& scrollName) {
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(scrollName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return content;
}

void closeOnEscape(QWidget* window) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void sizeWithinScreen(QWidget* window, const QSize& base, const QWidget* from) {
    QSize size = base * scaled::factor(window);
    const QScreen* screen = from ? from->screen() : QGuiApplication::primaryScreen();
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    window->resize(size);
}

QVBoxLayout* addPage(QTabWidget* tabs, const QString& name, const QString& title) {
    auto* w = new QWidget;
    w->setObjectName(name);
    auto* l = new QVBoxLayout(w);
    tabs->addTab(w, title);
    return l;
}

QComboBox* periodChooser(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (progress::Period p :
         {progress::Period::Week, progress::Period::Month, progress::Period::All})
        box->addItem(progress::periodName(p), int(p));
    return box;
}

void say(QLabel* message, Announcer* announcer, const QString& text, const QString& spoken) {
    message->setText(text);
    const QString words = forSpeech(spoken.isEmpty() ? text : spoken);
    setSpokenName(message, words);
    announcer->announce(words, words);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    return b;
}

QString dayText(QDate day) {
    return day.toString(QStringLiteral("M月d日"));
}

QString factText(drill::Fact f) {
    return QStringLiteral("%1×%2＝%3").arg(f.i).arg(f.j).arg(f.i * f.j);
}

QString factSpoken(drill::Fact f) {
    return QStringLiteral("%1かける%2は%3").arg(f.i).arg(f.j).arg(f.i * f.j);
}

QString breakable(const QString& path) {
    return QDir::toNativeSeparators(path).replace(u'/', QStringLiteral("/\u200B"));
}

QTableWidget* wordsTable(QWidget* parent, const QString& name, const QString& spokenName,
                         const QStringList& columns) {
    auto* t = new QTableWidget(0, int(columns.size()), parent);
    t->setObjectName(name);
    t->setAccessibleName(spokenName);
    t->setHorizontalHeaderLabels(columns);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setTabKeyNavigation(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

bool CellOnFocus::eventFilter(QObject* watched, QEvent* event) {
    auto* table = qobject_cast<QTableWidget*>(watched);
    if (table && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(
            table,
            [table] {
                if (!table->hasFocus() || table->rowCount() == 0)
                    return;
                if (!table->currentIndex().isValid())
                    table->setCurrentCell(0, 0);
                announceCellFocus(table, table->currentRow(), table->currentColumn());
            },
            Qt::QueuedConnection);
    return false;
}

void addRow(QTableWidget* t, const QString& heading, const QStringList& cells,
            const QString& spokenHeading) {
    const int row = t->rowCount();
    t->insertRow(row);
    t->setVerticalHeaderItem(row, new QTableWidgetItem(heading));
    const QString said = spokenHeading.isEmpty() ? heading : spokenHeading;
    for (int c = 0; c < int(cells.size()); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(Qt::AccessibleTextRole,
                      forSpeech(said + QStringLiteral("　") + t->horizontalHeaderItem(c)->text() +
                                QStringLiteral("　") + cells[c]));
        t->setItem(row, c, item);
    }
}

QLabel* emptyNote(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    scaled::setFont(l, japaneseFont(Face::PGothic, 17));
    // A stop of its own: by ear, Tab from the tabs reaches what the page says.
    l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    l->setFocusPolicy(Qt::TabFocus);
    l->hide();
    return l;
}

void valueHeard(QLabel* label, QComboBox* box, Announcer* announcer) {
    const QString shown = label->text();
    const auto name = [label, box, shown] {
        setSpokenName(label, shown + QStringLiteral("　") + box->currentText());
    };
    QObject::connect(box, &QComboBox::currentIndexChanged, label, name);
    QObject::connect(box, &QComboBox::activated, announcer,
                     [box, announcer] { announcer->announce(box->currentText()); });
    name();
}

void showNote(QLabel* note, const QString& text) {
    note->setText(text);
    setSpokenName(note, forSpeech(text));
    note->show();
}

} // namespace ui
