/*
 * Makes the buttons, tables, notes and strings of a view in a form for the eye and a form for the
 * ear. A table begins empty in wordsTable, addRow fills it with cells that carry their own spoken
 * text, and CellOnFocus has the current cell announced when the table gains focus. A note starts
 * hidden and appears through showNote. The widgets made here belong to the parent passed in.
 */
#include "ViewParts.h"

#include "Accessibility.h"
#include "Announcer.h"
#include "Looks.h"
#include "Scaling.h"
#include "Speech.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace ui {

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

// forSpeech leaves × and ＝ as they are, so a fact has its own words for the ear: 3 and 4 give
// 3かける4は12.
QString factSpoken(drill::Fact f) {
    return QStringLiteral("%1かける%2は%3").arg(f.i).arg(f.j).arg(f.i * f.j);
}

// The zero-width space after a forward slash lets a wrapping label break a long path there. The
// result is for showing, not for opening a file.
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
    // Tab leaves the table instead of walking its cells; the arrow keys move inside it.
    t->setTabKeyNavigation(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

// Queued, so that the table has handled its own FocusIn before the cell is read. By then the focus
// may have moved on or the rows may be gone, hence the checks inside. Returning false lets the
// table receive the event.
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
    // Set after the interaction flags, because setting those changes a label's focus policy by
    // itself.
    l->setFocusPolicy(Qt::TabFocus);
    l->hide();
    return l;
}

void valueHeard(QLabel* label, QComboBox* box, Announcer* announcer) {
    // The label's text is taken once, here, so it must be set before this call.
    const QString shown = label->text();
    const auto name = [label, box, shown] {
        setSpokenName(label, shown + QStringLiteral("　") + box->currentText());
    };
    QObject::connect(box, &QComboBox::currentIndexChanged, label, name);
    // Sent for a choice the user makes, not for an index set from code, so filling the box stays
    // silent.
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
