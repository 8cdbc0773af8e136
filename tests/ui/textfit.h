/*
 * Two read-only walks over a window's widget tree return lists of problems, and an empty list
 * means none was found. One walk hands each widget to the check for its class, which compares the
 * text's size in the widget's font with the room its geometry or style leaves and appends a line
 * to the shared list. The other compares a control's rectangle with what the window and the
 * ancestors in between leave of it. Both read the geometry of the moment, so the window must have
 * its final size and layout, and the wanted tab or page must be current, before the call.
 */
#pragma once
// What a child would see cut off: every visible text of a window that does
// not fit the control it is in, measured with the control's own font.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>

namespace testing {

// Names a widget in a report: a label without an object name inside Panel1 comes out as "QLabel in
// Panel1".
inline QString where(const QWidget* w) {
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
        name = QStringLiteral("in ") + p->objectName();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

// A text drawn in `room` with `flags`: what it needs, wrapped or not.
inline QSize needed(const QFontMetrics& fm, const QRect& room, int flags, const QString& text) {
    // The height of 1 << 20 is practically unlimited, so only the width can force a wrap, and only
    // when the flags ask for wrapping. A single word longer than the line still comes back wider
    // than the room.
    return fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text).size();
}

// Checks both directions, since a wrapped label runs out of height rather than width. The text
// goes into the message last, here and in the other checks, so that a "%1" inside it is not taken
// for a place to fill.
inline void checkLabel(const QLabel* label, QStringList& out) {
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return;
    // Markup is reduced to the words it shows, or its tags would be measured as text. A label set
    // to PlainText shows its tags, so there they count. Line feeds stay in plain text and add to
    // the height.
    const QString text =
        Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText
            ? [&] {
                  QTextDocument doc;
                  doc.setHtml(label->text());
                  return doc.toPlainText();
              }()
            : QString(label->text()).remove(u'\r');
    // contentsRect() leaves out the frame but not the label's own margin, which is taken off each
    // side: a margin of 4 costs 8 pixels of width and 8 of height.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    const QFontMetrics fm(label->font());
    const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
    const QSize need = needed(fm, room, flags, text);
    // A line's descent may fall outside the control without cutting a glyph.
    if (need.width() > room.width() || need.height() > room.height() + fm.descent())
        out << QStringLiteral("%1 %2×%3 needs %4×%5: \"%6\"")
                   .arg(where(label))
                   .arg(room.width())
                   .arg(room.height())
                   .arg(need.width())
                   .arg(need.height())
                   .arg(text);
}

// Compares widths only, against the contents area the button's style reports rather than the
// button's full width.
inline void checkButton(const QPushButton* button, QStringList& out) {
    if (button->text().isEmpty())
        return;
    QStyleOptionButton option;
    // initFrom() fills in only what every widget has, such as rectangle, state and font metrics;
    // the text has to be set by hand.
    option.initFrom(button);
    option.text = button->text();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int need = QFontMetrics(button->font()).horizontalAdvance(button->text());
    if (need > room.width())
        out << QStringLiteral("%1 %2 wide needs %3: \"%4\"")
                   .arg(where(button))
                   .arg(room.width())
                   .arg(need)
                   .arg(button->text());
}

inline void checkTabs(const QTabBar* bar, QStringList& out) {
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        const int need = fm.horizontalAdvance(bar->tabText(i));
        // A tab that is partly outside the bar is reported even when its text fits, for example
        // one pushed out by too many tabs. The width compared is that of the whole tab, padding
        // included.
        if (!bar->rect().contains(tab) || need > tab.width())
            out << QStringLiteral("%1 tab %2 in %3 needs %4: \"%5\"")
                       .arg(where(bar))
                       .arg(i)
                       .arg(tab.width())
                       .arg(need)
                       .arg(bar->tabText(i));
    }
}

inline void checkCombo(const QComboBox* box, QStringList& out) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    // A style may place the edit field differently in an editable box, so this must be set before
    // the field is asked for.
    option.editable = box->isEditable();
    const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, box);
    const QFontMetrics fm(box->font());
    // Every item is measured, not just the current one, because any of them may be chosen later
    // and must then fit the closed box.
    for (int i = 0; i < box->count(); ++i) {
        const int need = fm.horizontalAdvance(box->itemText(i));
        if (need > room.width())
            out << QStringLiteral("%1 item %2 in %3 needs %4: \"%5\"")
                       .arg(where(box))
                       .arg(i)
                       .arg(room.width())
                       .arg(need)
                       .arg(box->itemText(i));
    }
}

// Looks at column headers, then the cells below each, then the row headers as a whole. Only widths
// are compared, and a hidden header is passed over.
inline void checkTable(const QTableWidget* table, QStringList& out) {
    const QFontMetrics fm(table->font());
    const QHeaderView* top = table->horizontalHeader();
    const QHeaderView* side = table->verticalHeader();
    for (int c = 0; c < table->columnCount(); ++c) {
        const int width = table->columnWidth(c);
        // The size hint already includes the header's own margins, so it is compared with the
        // column width as it is.
        if (top->isVisible() && top->sectionSizeHint(c) > width)
            out << QStringLiteral("%1 column %2 header in %3 needs %4: \"%5\"")
                       .arg(where(table))
                       .arg(c)
                       .arg(width)
                       .arg(top->sectionSizeHint(c))
                       .arg(table->model()->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < table->rowCount(); ++r) {
            const QTableWidgetItem* item = table->item(r, c);
            // item() is null for a cell that was never filled. The 4 pixels are kept free beside
            // the text: in a column of 60, a text of 56 passes and one of 57 is reported.
            if (item && fm.horizontalAdvance(item->text()) + 4 > width)
                out << QStringLiteral("%1 cell %2,%3 in %4: \"%5\"")
                           .arg(where(table))
                           .arg(r)
                           .arg(c)
                           .arg(width)
                           .arg(item->text());
        }
    }
    if (side->isVisible() && side->sizeHint().width() > side->width())
        out << QStringLiteral("%1 row headers in %2 need %3")
                   .arg(where(table))
                   .arg(side->width())
                   .arg(side->sizeHint().width());
}

// Every visible text of `window` that does not fit, described; `state`
// says where the window was.
inline QStringList clippedTexts(const QWidget* window, const QString& state) {
    QStringList out;
    // findChildren() returns descendants only, so the window is put in first to be checked as
    // well.
    QList<const QWidget*> all{window};
    for (const QWidget* w : window->findChildren<QWidget*>())
        all << w;
    for (const QWidget* w : all) {
        // isVisibleTo() asks whether the widget would show if the window did, so pages behind the
        // current tab drop out while a window not yet shown can still be checked. The window()
        // test leaves out dialogs and popups that are children of this window but are windows
        // themselves.
        if (!w->isVisibleTo(window) || w->window() != window || w->width() <= 1)
            continue;
        // The casts accept subclasses too. A line edit is looked at only while it is empty and
        // shows its placeholder, which must leave 8 pixels free: at a width of 100, one of 93 is
        // reported.
        if (auto* label = qobject_cast<const QLabel*>(w))
            checkLabel(label, out);
        else if (auto* button = qobject_cast<const QPushButton*>(w))
            checkButton(button, out);
        else if (auto* bar = qobject_cast<const QTabBar*>(w))
            checkTabs(bar, out);
        else if (auto* box = qobject_cast<const QComboBox*>(w))
            checkCombo(box, out);
        else if (auto* table = qobject_cast<const QTableWidget*>(w))
            checkTable(table, out);
        else if (auto* edit = qobject_cast<const QLineEdit*>(w);
                 edit && edit->text().isEmpty() && !edit->placeholderText().isEmpty())
            if (QFontMetrics(edit->font()).horizontalAdvance(edit->placeholderText()) >
                edit->width() - 8)
                out << where(edit) + QStringLiteral(" placeholder");
    }
    // The checks know nothing of the state, so it is put before their lines here, once all are
    // collected.
    for (QString& line : out)
        line.prepend(state + QStringLiteral(": "));
    return out;
}

// What a grown-up acts on or reads, and the map, that lies even partly
// outside the visible part of its window: below a scrolled area's fold or
// past the window's edge. `state` says where the window was.
inline QStringList outOfView(const QWidget* window, const QString& state) {
    QStringList out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window || w->width() <= 1)
            continue;
        // inherits() compares the class name as a string, which spares this header the map's own.
        // Renaming that class would make the test quietly false, here and in the parent check
        // below.
        const bool acted = qobject_cast<const QAbstractButton*>(w) ||
                           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
                           qobject_cast<const QTabBar*>(w) ||
                           qobject_cast<const QAbstractItemView*>(w) || w->inherits("ui::FactMap");
        // Parts of a control (a table's corner, a combo's list) go with it.
        const QWidget* parent = w->parentWidget();
        // The grandparent is asked as well because an item view's cell widgets sit in its
        // viewport, one level below the view. qobject_cast gives null for a null grandparent, so a
        // missing one needs no test.
        const bool part =
            parent && (qobject_cast<const QAbstractItemView*>(parent) ||
                       qobject_cast<const QComboBox*>(parent) ||
                       qobject_cast<const QTabBar*>(parent) || parent->inherits("ui::FactMap") ||
                       qobject_cast<const QAbstractItemView*>(parent->parentWidget()));
        if (!acted || part)
            continue;
        const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
        // Starts from the window's rectangle and is cut down by each ancestor, all in window
        // coordinates. A button at y 180, 30 high, in a viewport that ends at 200 keeps 20 of its
        // 30 and is reported. One wholly outside shows 0×0.
        QRect shown = whole & window->rect();
        for (const QWidget* p = parent; p && p != window; p = p->parentWidget())
            shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (shown != whole)
            out << QStringLiteral("%1: %2 at %3,%4 %5×%6 shows %7×%8")
                       .arg(state, where(w))
                       .arg(whole.x())
                       .arg(whole.y())
                       .arg(whole.width())
                       .arg(whole.height())
                       .arg(shown.width())
                       .arg(shown.height());
    }
    return out;
}

} // namespace testing
