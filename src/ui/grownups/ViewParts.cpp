/*
 * Makes and fills the widgets of the grown-ups' windows, and keeps what is shown apart from what
 * is heard: the text goes to the widget, while a wording for the ear goes to its accessible name,
 * its cell data or the Announcer. Tables come from wordsTable with their headers set, and addRow
 * then builds each cell's spoken text from those headers. Filters and connections are tied to the
 * widgets they serve, so callers have nothing to clean up. MapFrame works out its map's cell size
 * again whenever its own size or style changes.
 */
#include "ViewParts.h"

#include "ui/child/FactMap.h"
#include "ui/kit/Accessibility.h"
#include "ui/kit/Announcer.h"
#include "ui/kit/CellTable.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Placement.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"
#include "ui/kit/SpokenCombo.h"

#include "progress/Report.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ui {

// The window gets its layout here, so it must not have one yet; the content comes back without
// one, for the caller to set.
QWidget* scrolledContent(QWidget* window, const QString& scrollName) {
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(scrollName);
    // The content fills the window while there is room, and scrolls only once its minimum size is
    // larger.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // No stop of its own: by ear it was a silent one, and the controls in
    // it are brought into view as the focus reaches them.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return content;
}

namespace {

// Escape that no control of the window took closes it. A shortcut would
// also fire for the Escape that closes an open list of choices, and take
// the whole window with it.
class EscapeCloses final : public QObject {
public:
    explicit EscapeCloses(QWidget* window)
        : QObject(window)
        , window_(window) {
        // A key press that a child ignores travels up to its parents, so a filter on the window
        // meets Escape only after the focused control has passed it on.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape held in a dialog of the window closes that dialog, and its
        // repeats reach the window next: they must not close it too.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier ||
            key->isAutoRepeat() || QApplication::activeModalWidget() ||
            QApplication::activePopupWidget())
            return false;
        window_->close();
        return true;
    }

private:
    QWidget* window_;
};

} // namespace

void closeOnEscape(QWidget* window) {
    new EscapeCloses(window);
}

void sizeWithinScreen(QWidget* window, const QSize& base, const QWidget* from) {
    QSize size = base * scaled::factor(window);
    const QScreen* screen = from ? from->screen() : QGuiApplication::primaryScreen();
    // Each side is limited by itself: 1200×900 at a factor of 1.5 is 1800×1350, and on a free area
    // of 1920×1040 the limit is 1824×988, so the window opens at 1800×988.
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    window->resize(size);
    centreOn(window, screenOf(from)); // where the grown-up is looking
}

QVBoxLayout* addPage(QTabWidget* tabs, const QString& name, const QString& title) {
    auto* w = new QWidget;
    w->setObjectName(name);
    auto* l = new QVBoxLayout(w);
    tabs->addTab(w, title);
    return l;
}

QComboBox* periodChooser(QWidget* parent, const QString& name) {
    auto* box = new SpokenCombo(parent);
    box->setObjectName(name);
    // The period travels as the item's data, so a reader of the box need not depend on the order
    // of the items.
    for (progress::Period p :
         {progress::Period::Week, progress::Period::Month, progress::Period::All})
        box->addItem(progress::periodName(p), int(p));
    return box;
}

// The label must already sit in a parent widget, whose layout is asked for here. An empty `spoken`
// means that the shown text is heard as well.
void say(QLabel* message, Announcer* announcer, const QString& text, const QString& spoken) {
    message->setText(text);
    // Laid out at once: the line has its room before anyone looks.
    if (QLayout* around = message->parentWidget()->layout())
        around->activate();
    const QString words = forSpeech(spoken.isEmpty() ? text : spoken);
    setSpokenName(message, words);
    announcer->announce(words, words);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Lets Enter press the button that has the focus, not only Space.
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

// The zero-width space stays in the text, so the result is for showing and must not be used to
// open the file.
QString breakable(const QString& path) {
    return QDir::toNativeSeparators(path).replace(u'/', QStringLiteral("/\u200B"));
}

QTableWidget* wordsTable(QWidget* parent, const QString& name, const QString& spokenName,
                         const QStringList& columns, bool oneCell) {
    auto* t = oneCell ? new CellTable(0, int(columns.size()), parent)
                      : new QTableWidget(0, int(columns.size()), parent);
    t->setObjectName(name);
    setSpokenName(t, spokenName);
    t->setHorizontalHeaderLabels(columns);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Otherwise Tab would go from cell to cell and keep the keyboard user inside the table.
    t->setTabKeyNavigation(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

bool CellOnFocus::eventFilter(QObject* watched, QEvent* event) {
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    // The filter runs before the view has handled the focus event, so the work is queued until
    // after it. With the view as context, the call is dropped if the view is gone by then.
    if (view && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(
            view,
            [view] {
                // The focus may have moved on before the queued call runs, and an empty table has
                // no cell to land on.
                if (!view->hasFocus() || !view->model() || view->model()->rowCount() == 0)
                    return;
                // A cell chosen earlier is kept, so coming back continues where the reader left
                // off.
                if (!view->currentIndex().isValid())
                    view->setCurrentIndex(view->model()->index(0, 0));
                announceCellFocus(view, view->currentIndex().row(), view->currentIndex().column());
            },
            Qt::QueuedConnection);
    return false;
}

// Appends at the end. There must be no more cells than columns, as each one looks up its column's
// header.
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
    // Must follow the interaction flags: selection by keyboard makes QLabel set its policy to
    // ClickFocus, which Tab passes over.
    l->setFocusPolicy(Qt::TabFocus);
    l->hide();
    return l;
}

void valueHeard(QLabel* label, QComboBox* box, Announcer* announcer) {
    // Taken once, so the name is always built from the bare label and values do not pile up; a
    // label text changed later is not picked up.
    const QString shown = label->text();
    const auto name = [label, box, shown] {
        setSpokenName(label, shown + QStringLiteral("　") + box->currentText());
    };
    // Fires for changes made by the program too, so the name stays true; `activated` below comes
    // only from the user, so only their choice is announced.
    QObject::connect(box, &QComboBox::currentIndexChanged, label, name);
    QObject::connect(box, &QComboBox::activated, announcer,
                     [box, announcer] { announcer->announce(box->currentText()); });
    name();
}

MapFrame::MapFrame(FactMap* map, int largest, QWidget* parent)
    : QWidget(parent)
    , map_(map)
    , largest_(largest) {
    map_->setParent(this);
}

QSize MapFrame::minimumSizeHint() const {
    const int side = int(std::lround((10 * FactMap::Cell + 1) * scaled::factor(this)));
    return {side, side};
}

QSize MapFrame::sizeHint() const {
    // Ten cells a side and one unit more, then scaled: with `largest_` 40 and a factor of 1.5, 401
    // becomes 601.5 and rounds to 602.
    const int side = int(std::lround((10 * largest_ + 1) * scaled::factor(this)));
    return {side, side};
}

void MapFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

void MapFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange) // another zoom
        fit();
}

// The size hints worked backwards. With a factor of 1.5, a room of 602 gives 40.03 and so cells of
// 40, while 600 gives 39.9 and so 39: rounding down keeps the map inside its room. `largest_` must
// not be below FactMap::Cell, or the clamp has no valid range.
void MapFrame::fit() {
    const double f = scaled::factor(this);
    const int room = std::min(width(), height());
    const int cell = int(std::floor((room / f - 1) / 10));
    map_->setCell(std::clamp(cell, int(FactMap::Cell), largest_));
    // Placed after setCell, so that a size the map takes from its new cell counts.
    map_->move((width() - map_->width()) / 2, (height() - map_->height()) / 2);
}

namespace {

// Qt asks with the class name as the meta-object gives it, namespace included. Renaming either
// view without changing it here would silently lose the window role; null leaves the widget to
// other factories.
QAccessibleInterface* viewFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && (className == QLatin1String("ui::GrownUpsView") ||
                   className == QLatin1String("ui::TeacherView")))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installViewAccessibility() {
    // The static's initialiser runs once however often this is called; the comma supplies a value,
    // as installFactory returns none.
    static const bool installed = (QAccessible::installFactory(viewFactory), true);
    Q_UNUSED(installed)
}

QString placeInWords(const QString& path) {
    const QDir folder = QFileInfo(path).absoluteDir();
    if (folder == QDir::home())
        return QStringLiteral("ばしょは　ホームフォルダ");
    return QStringLiteral("ばしょは　%1　フォルダ").arg(folder.dirName());
}

void saveAnswersCsv(const QList<progress::ChildRows>& children, const QString& fileName,
                    QLabel* message, Announcer* announcer) {
    const QString path =
        dialogs().saveFileName(QDir::home().filePath(fileName), QStringLiteral("CSV (*.csv)"));
    // An empty path means the dialog was cancelled, so nothing is said.
    if (path.isEmpty())
        return;
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the real one only on commit. If opening or
    // writing fails, commit is never reached and an earlier file of that name stays as it was.
    if (!out.open(QIODevice::WriteOnly) || !progress::writeCsv(out, children) || !out.commit()) {
        say(message, announcer, QStringLiteral("保存できませんでした：") + out.errorString(),
            QStringLiteral("ほぞんできませんでした"));
        return;
    }
    say(message, announcer, QStringLiteral("答えを %1 に保存しました。").arg(breakable(path)),
        QStringLiteral("答えを　CSVファイルに保存しました　") + placeInWords(path));
}

void showNote(QLabel* note, const QString& text) {
    note->setText(text);
    setSpokenName(note, forSpeech(text));
    note->show();
}

} // namespace ui
