/*
 * Builds and runs the main window: a toolbar, four tab pages and a news bar. The first two pages
 * hold a 9 × 9 table of facts, one to listen to and one to practise; the third is a grid to fill
 * in and check, and the fourth is built on its first visit. The constructor makes the widgets in a
 * fixed order; showEvent then reads the options and sets a problem. A clicked fact is known by its
 * widget's object name, which the handlers turn back into its two numbers. Recorded sounds go
 * through PlayWav to one player, and ToolBtnEffectOn itself holds the effect setting.
 */
#include "Unit1.h"

#include "classroom/ClassConfig.h"
#include "drill/Drill.h"
#include "facts/Facts.h"
#include "facts/RandomSource.h"
#include "facts/TextServices.h"
#include "services/OptionFile.h"
#include "services/ProgressStore.h"
#include "services/ScreenReader.h"
#include "services/WebLink.h"
#include "ui/child/DanListener.h"
#include "ui/child/FactKeyboard.h"
#include "ui/child/KenteiPage.h"
#include "ui/kit/Announcer.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Placement.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"
#include "ui/window/AboutU.h"
#include "ui/window/KenteiWiring.h"
#include "ui/window/PageKeys.h"
#include "ui/window/WindowAccessibility.h"
#include "ui/window/ZoomControl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSysInfo>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

namespace {

// The caption the window has always had; the release number is in the About box.
const QString WindowCaption = QStringLiteral("かずっこ ver. 1.0");
const QString Solved = QStringLiteral("よくできました！！");
const QString AllRight = QStringLiteral("ぜんぶ　○に　なりました！");
const QString NotYet = QStringLiteral("○が　ない　マス：%1こ");
// The spoken forms write the circle as まる and drop the colon and exclamation marks, so that a
// screen reader has words to say instead of signs. The count goes into %1 in both forms.
const QString AllRightSpoken = QStringLiteral("ぜんぶ　まるに　なりました");
const QString NotYetSpoken = QStringLiteral("まるが　ない　マスは　%1こ");

// Each entry is a line of Label11, and the two empty ones leave blank lines between checking the
// answers, typing them and asking for a new problem.
const QString Instructions =
    QStringList{
        QStringLiteral("あいているマスに数を入れて"),
        QStringLiteral("[こたえ]ボタンをクリック!"),
        QStringLiteral("よければ○がひょうじされます"),
        QStringLiteral("まちがったところをなおして"),
        QStringLiteral("もういちど[こたえ]ボタンをクリック！"),
        QString(),
        QStringLiteral("マスをクリックしてから数字の"),
        QStringLiteral("キーをおすと数を入れられます"),
        QString(),
        QStringLiteral("[くりかえす]ボタンであたらしい"),
        QStringLiteral("もんだいになります"),
    }
        .join(QStringLiteral("\r\n"));

QString fullWidthDigit(int n) {
    return facts::toFullWidth(QString::number(n));
}

// Label is QLabel for plain headers and ClickLabel where a header must take clicks. The geometry
// is given for 100 % and goes through scaled::place, as the font goes through scaled::setFont, so
// neither should be set on the label directly.
template <typename Label = QLabel>
Label* headerLabel(QWidget* page, const QString& name, const QString& text, QRect geometry) {
    auto* label = new Label(text, page);
    label->setObjectName(name);
    scaled::place(label, geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scaled::setFont(label, japaneseFont(Face::Gothic, 16, true));
    return label;
}

QPushButton* pushButton(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    scaled::place(button, geometry);
    button->setAutoDefault(true); // Enter presses the focused button, as Space does
    return button;
}

// Finds the first visible, enabled control inside page that Tab can reach, or null. The focus
// chain is a ring through the whole window, so widgets outside the page are passed over and the
// walk ends when it comes back to page.
QWidget* firstFocusableIn(QWidget* page) {
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

} // namespace

// The result is joined directly with a file name by newsPage, so it has to end in a slash; the two
// folder macros must bring their own.
QString webFolder(const QString& programFolder) {
    const QString site = QStringLiteral(KAZUKKO_WEB_FOLDER);
    if (!site.isEmpty())
        return site;
    // No site: the help that ships, which works offline.
    const QString help = helpPage(programFolder);
    if (!help.isEmpty())
        return help.left(help.lastIndexOf(u'/') + 1);
    return QUrl::fromLocalFile(QStringLiteral(KAZUKKO_HELP_FOLDER)).toString();
}

QString newsPage(const QString& programFolder) {
    const bool site = !QStringLiteral(KAZUKKO_WEB_FOLDER).isEmpty();
    return webFolder(programFolder) +
           (site ? QStringLiteral("index.htm") : QStringLiteral("index.html"));
}

// Returns the shipped help as a file URL, or an empty string when neither place has it; callers
// test for that. The folder beside the program wins. The second place is for an installed tree:
// from /usr/lib/kazukko it leads to /usr/share/doc/kazukko/help/index.html.
QString helpPage(const QString& programFolder) {
    const QDir folder(programFolder);
    for (const char* place : {"help/index.html", "../../share/doc/kazukko/help/index.html"}) {
        const QFileInfo page(folder, QString::fromLatin1(place));
        // The canonical path has no ".." or symbolic links left in it, which matters because the
        // folder can end up in the news button's caption.
        if (page.isFile())
            return QUrl::fromLocalFile(page.canonicalFilePath()).toString();
    }
    return {};
}

// Press and release together make a click, as on a button: only a left press arms the label.
// Accepting the event keeps it from going on to the parent widget.
void ClickLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label cancels the click, so a child can still change their mind by
    // dragging away.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Disarmed before the signal goes out, so whatever a handler does, the label is already
    // waiting for a new press.
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

// An empty configHome means the user's usual configuration folder. The option file may lie beside
// the program or in the user's folder; optionInUserFolder_ remembers which, because only in the
// user's folder may a missing folder be made when saving.
TForm1::TForm1(const QString& executablePath, const QString& configHome, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , programFolder_(QFileInfo(executablePath).absolutePath())
    , optionPath_(services::optionFileLocation(
          executablePath, configHome.isEmpty() ? services::userConfigHome() : configHome))
    , optionInUserFolder_(optionPath_ != services::optionFilePath(executablePath))
    , MediaPlayer1(QFileInfo(executablePath).absolutePath()) {
    installWindowAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(WindowCaption);
    // 664 × 405 at 100 %; larger, the content is drawn larger (ZoomControl).
    resize(NormalSize);
    setMinimumSize(NormalSize);
    scaled::setFont(this, japaneseFont(Face::PGothic, 12));
    // The order matters. buildFrame makes the pages the next steps fill, FormCreate needs the
    // first two pages, the quiz grid and Label11, and buildKeyboardAccess collects the finished
    // labels, buttons and headers, so it comes last.
    buildFrame();
    buildTablePage();
    buildPracticePage();
    buildQuizPage();
    buildBottomBar();
    FormCreate();
    buildKeyboardAccess();
}

TForm1::~TForm1() = default;

// The window's height is shared out without gaps: 52 for the toolbar, 329 for the pages and 24 for
// the news bar make 405. A change to one strip has to be made up in another.
void TForm1::buildFrame() {
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    scaled::place(ToolBar1, QRect(0, 0, 664, 52));
    ToolBar1->setFrameStyle(QFrame::Box | QFrame::Sunken); // an etched edge all round

    // left counts from 2 pixels inside the frame. A button takes 79 and a separator 8, which gives
    // the positions below: 0, 79, 87, 166, 245, 253, 332 and 340.
    const auto toolButton = [this](const QString& name, int left, const QString& image) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(name);
        scaled::place(button, QRect(2 + left, 2, 79, 48));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        scaled::setIcon(button, image, QSize(72, 42));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return button;
    };
    const auto separator = [this](const QString& name, int left) {
        auto* line = new QFrame(ToolBar1);
        line->setObjectName(name);
        scaled::place(line, QRect(2 + left, 2, 8, 48));
        line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    };
    ToolBtnExit = toolButton(QStringLiteral("ToolBtnExit"), 0, QStringLiteral("exit.svg"));
    separator(QStringLiteral("ToolButton1"), 79);
    ToolBtnEffectOn =
        toolButton(QStringLiteral("ToolBtnEffectOn"), 87, QStringLiteral("effect-on.svg"));
    ToolBtnEffectOff =
        toolButton(QStringLiteral("ToolBtnEffectOff"), 166, QStringLiteral("effect-off.svg"));
    separator(QStringLiteral("ToolButton5"), 245);
    ToolButton3 = toolButton(QStringLiteral("ToolButton3"), 253, QStringLiteral("info.svg"));
    ToolButton3->setToolTip(QStringLiteral("「かずっこ」について"));
    separator(QStringLiteral("ToolButton4"), 332);
    ToolButton2 = toolButton(QStringLiteral("ToolButton2"), 340, QStringLiteral("help.svg"));

    // Exactly one effect button is down; a click on the down one keeps it down.
    ToolBtnEffectOn->setCheckable(true);
    ToolBtnEffectOff->setCheckable(true);
    auto* effectGroup = new QButtonGroup(this);
    effectGroup->setExclusive(true);
    effectGroup->addButton(ToolBtnEffectOn);
    effectGroup->addButton(ToolBtnEffectOff);
    // ReadOption starts from this state: a stored "on" checks the other button and the group
    // releases this one, while a stored "off" leaves things as they are.
    ToolBtnEffectOff->setChecked(true);

    connect(ToolBtnExit, &QToolButton::clicked, this, &TForm1::ToolBtnExitClick);
    // Both buttons share a handler, since it saves the state of ToolBtnEffectOn and the group has
    // already switched the two when clicked arrives.
    connect(ToolBtnEffectOn, &QToolButton::clicked, this, &TForm1::ToolBtnEffectOnClick);
    connect(ToolBtnEffectOff, &QToolButton::clicked, this, &TForm1::ToolBtnEffectOnClick);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    scaled::place(PageControl1, QRect(0, 52, 664, 329));
    // The pages are made without a parent because addTab takes them over.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QStringLiteral("はじめ"));
    PageControl1->addTab(TabSheet2, QStringLiteral("れんしゅう"));
    PageControl1->addTab(TabSheet3, QStringLiteral("もんだい"));
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    PageControl1->addTab(TabSheet4, QStringLiteral("けんてい"));
    PageControl1->setCurrentIndex(0);
    // Connected only now: adding the first tab already sends currentChanged, and PageChanged
    // should not run while the pages are still empty.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageChanged);
}

void TForm1::buildTablePage() {
    // The column headers can be clicked: each plays its 段.
    for (int i = 1; i <= 9; ++i) {
        // The 0 is added after arg. Written inside the pattern it would read as the marker %10,
        // and column 1 would be named Lbl1 instead of Lbl10.
        auto* header =
            headerLabel<ClickLabel>(TabSheet1, QStringLiteral("Lbl%1").arg(i) + u'0',
                                    fullWidthDigit(i), QRect(72 + 64 * (i - 1), 40, 65, 21));
        header->setAccessibleName(fullWidthDigit(i) + QStringLiteral("のだんを　きく"));
        header->setToolTip(header->accessibleName());
        // Indexed by the column's own number, 1 to 9, like Lbl and Btn; entry 0 is not filled.
        DanHeaders[std::size_t(i)] = header;
    }
    for (int j = 1; j <= 9; ++j)
        headerLabel(TabSheet1, QStringLiteral("Lbl0%1").arg(j), fullWidthDigit(j),
                    QRect(8, 64 + 24 * (j - 1), 60, 24));

    Lbl00 = new ClickLabel(QStringLiteral("0"), TabSheet1);
    Lbl00->setObjectName(QStringLiteral("Lbl00"));
    scaled::place(Lbl00, QRect(12, 13, 65, 21));
    Lbl00->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scaled::setFont(Lbl00, japaneseFont(Face::Gothic, 13, true));
    Lbl00->setWordWrap(true);
    Lbl00->hide();
    connect(Lbl00, &ClickLabel::clicked, this, [this] { Lbl00Click(Lbl00); });
}

void TForm1::buildPracticePage() {
    Label10 = new QLabel(QStringLiteral("こたえとせつめい"), TabSheet2);
    Label10->setObjectName(QStringLiteral("Label10"));
    scaled::place(Label10, QRect(8, 8, 87, 12));

    Edit1 = new QLineEdit(TabSheet2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    scaled::place(Edit1, QRect(104, 8, 265, 20));
    Edit1->setMaxLength(std::numeric_limits<int>::max());

    // The column headers are Label28 to Label36 and the row headers below Label1 to Label9, which
    // leaves Label10 and Label11 for the two labels made by name.
    for (int i = 1; i <= 9; ++i)
        headerLabel(TabSheet2, QStringLiteral("Label%1").arg(27 + i), fullWidthDigit(i),
                    QRect(72 + 64 * (i - 1), 40, 65, 20));
    for (int j = 1; j <= 9; ++j)
        headerLabel(TabSheet2, QStringLiteral("Label%1").arg(j), fullWidthDigit(j),
                    QRect(8, 64 + 24 * (j - 1), 60, 20));

    Btn00 =
        pushButton(TabSheet2, QStringLiteral("Btn00"), QStringLiteral("0"), QRect(8, 32, 65, 25));
    scaled::setFont(Btn00, japaneseFont(Face::Gothic, 15, true));
    Btn00->setFocusPolicy(Qt::NoFocus);
    Btn00->hide();
    connect(Btn00, &QPushButton::clicked, this, [this] { Btn00Click(Btn00); });
}

void TForm1::buildQuizPage() {
    StringGrid1 = new QuizGrid(TabSheet3);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    scaled::place(StringGrid1, QRect(23, 12, 394, 254));
    scaled::setFont(StringGrid1, japaneseFont(Face::PGothic, 17, true));

    Label11 = new QLabel(TabSheet3);
    Label11->setObjectName(QStringLiteral("Label11"));
    scaled::place(Label11, QRect(424, 8, 225, 217));
    Label11->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label11->setWordWrap(true);
    scaled::setFont(Label11, japaneseFont(Face::PMincho, 15));

    BtnKotae = pushButton(TabSheet3, QStringLiteral("BtnKotae"), QStringLiteral("こたえ"),
                          QRect(440, 240, 75, 25));
    Button2 = pushButton(TabSheet3, QStringLiteral("Button2"), QStringLiteral("くりかえす"),
                         QRect(544, 240, 75, 25));
    // The check's result in words, under the buttons: seen by a child who
    // cannot hear the beep, spoken by a screen reader.
    LabelResult = new Announcer(TabSheet3);
    LabelResult->setObjectName(QStringLiteral("LabelResult"));
    scaled::place(LabelResult, QRect(424, 272, 225, 24));
    LabelResult->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    scaled::setFont(LabelResult, japaneseFont(Face::PGothic, 14, true));
    LabelResult->setWordWrap(false);
    connect(BtnKotae, &QPushButton::clicked, this, &TForm1::BtnKotaeClick);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

void TForm1::buildBottomBar() {
    // The caption shows the folder the news comes from: the site, or the shipped help when no site
    // is set.
    const QString newsCaption =
        webFolder(programFolder_) + QStringLiteral("のお知らせをたしかめる");
    Panel1 = new QLabel(newsCaption, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    scaled::place(Panel1, QRect(0, 381, 664, 24));
    Panel1->setAlignment(Qt::AlignCenter);
    scaled::setFont(Panel1, japaneseFont(Face::PGothic, 13));
    // A child of Panel1, so its position counts from the panel's corner; it covers nearly all of
    // the 664 × 24 strip.
    Button1 = pushButton(Panel1, QStringLiteral("Button1"), newsCaption, QRect(0, 2, 663, 21));
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    // Heard without its address, which would be read out a slash at a time.
    setSpokenName(Button1, QStringLiteral("かずっこの　おしらせを　たしかめる"));
    setSpokenName(Panel1, Button1->accessibleName());

    connect(ToolButton3, &QToolButton::clicked, this, &TForm1::ToolButton3Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TForm1::ToolButton2Click);
}

void TForm1::buildKeyboardAccess() {
    // Toolbar: a Japanese name for screen readers and a key for each button,
    // shown in its tooltip. A key is a click: the same handler runs. None of
    // these keys means anything to the quiz grid.
    const auto toolKey = [](QToolButton* button, const QString& name, const QKeySequence& key) {
        setSpokenName(button, name);
        setSpokenDescription(button, QStringLiteral("キー　") + keyInWords(key));
        button->setShortcut(key);
        // Takes the place of a tooltip set earlier, such as the one buildFrame gives ToolButton3,
        // so name has to say everything the tooltip should.
        button->setToolTip(name + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                           u')');
    };
    // The desktop's own keys where it has them; some platforms name none.
    const auto standard = [](QKeySequence::StandardKey key, const QKeySequence& usual) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
        return bindings.isEmpty() ? usual : bindings.first();
    };
    toolKey(ToolBtnExit, QStringLiteral("おわる"),
            standard(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    toolKey(ToolBtnEffectOn, QStringLiteral("こうかおん　あり"), QKeySequence(Qt::Key_F7));
    toolKey(ToolBtnEffectOff, QStringLiteral("こうかおん　なし"), QKeySequence(Qt::Key_F8));
    toolKey(ToolButton3, QStringLiteral("「かずっこ」について"), QKeySequence(Qt::Key_F9));
    toolKey(ToolButton2, QStringLiteral("ヘルプ"),
            standard(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    ToolBar1->setAccessibleName(QStringLiteral("ツールバー"));
    PageControl1->setAccessibleName(QStringLiteral("ページ"));
    for (int n = 0; n < PageControl1->count(); ++n)
        PageControl1->widget(n)->setAccessibleName(PageControl1->tabText(n));
    // The caption keeps its "ver. 1.0"; heard, it has no period to read out.
    setSpokenName(this, QStringLiteral("かずっこ　バージョン　1.0"));

    // The two pages of 81 facts: one tab stop each, moved with the arrows.
    FactKeyboard::Grid labels{};
    FactKeyboard::Grid buttons{};
    DanListener::Labels lit{}; // lit while a 段 speaks
    for (int i = 1; i <= 9; ++i) {
        labels[i][0] = DanHeaders[std::size_t(i)]; // Up from row 1 reaches them
        for (int j = 1; j <= 9; ++j) {
            labels[i][j] = lit[i][j] = Lbl[i][j];
            buttons[i][j] = Btn[i][j];
        }
    }
    // The cast holds because this grid contains nothing but ClickLabels, the headers included.
    // Pressing a key on a header is therefore the same click as the mouse makes, and starts its 段.
    // A widget of another type put into labels would break it.
    tableKeys = new FactKeyboard(
        labels, PageControl1->tabBar(), [](QWidget* w) { static_cast<ClickLabel*>(w)->click(); },
        this);
    // The same rule as above: buttons may hold only QPushButtons.
    practiceKeys = new FactKeyboard(
        buttons, Edit1, [](QWidget* w) { static_cast<QPushButton*>(w)->click(); }, this);
    Label10->setBuddy(Edit1); // the answer box is named after its label

    // Listening to a 段: a click on its column header, or Space on it.
    danListener = new DanListener(
        lit, [this](const QString& name) { PlayWav(name); },
        [this] { return MediaPlayer1.isPlaying(); }, this);
    for (int i = 1; i <= 9; ++i)
        connect(DanHeaders[std::size_t(i)], &ClickLabel::clicked, this,
                [this, i] { danListener->start(i); });

    // Zoom: the keys work on every page; the option file keeps the size.
    zoomControl = new ZoomControl(this, NormalSize, [this](int percent, bool maximized) {
        // Percent and maximized state are saved together in the option file that also holds the
        // effect setting. A missing folder is made only in the user's configuration, never beside
        // the program.
        services::writeView(optionPath_, percent, maximized,
                            optionInUserFolder_ ? services::MissingFolder::Make
                                                : services::MissingFolder::Fail);
    });
    // The said signal is connected further down, so restoring the saved size at start-up is not
    // announced.
    zoomControl->startAt(services::readZoom(optionPath_), services::readMaximized(optionPath_));

    // Spoken notices that need no place of their own on screen.
    announcer = new Announcer(this);
    announcer->setObjectName(QStringLiteral("Announcer"));
    // One pixel, behind the other widgets: it exists to be heard and should cover nothing.
    announcer->setGeometry(0, 0, 1, 1);
    announcer->lower();

    // The toolbar: one tab stop before the tabs, arrows between its buttons.
    // The sound keys say what they set: nothing else shows it to the ear.
    FactKeyboard::Grid tools{};
    // The toolbar is a grid of five columns and one row, so Left and Right have neighbours to go
    // to. The cast below needs each entry to be a QToolButton.
    tools[1][1] = ToolBtnExit;
    tools[2][1] = ToolBtnEffectOn;
    tools[3][1] = ToolBtnEffectOff;
    tools[4][1] = ToolButton3;
    tools[5][1] = ToolButton2;
    toolbarKeys = new FactKeyboard(
        tools, Button1, [](QWidget* w) { static_cast<QToolButton*>(w)->click(); }, this);
    PageControl1->setFocus(); // the focus at start stays on the page container
    // Tied to clicked, which a mouse click and a shortcut both send but setChecked does not, so
    // ReadOption stays silent when the window is shown.
    for (QToolButton* b : {ToolBtnEffectOn, ToolBtnEffectOff})
        connect(b, &QToolButton::clicked, this,
                [this, b] { announcer->announce(b->accessibleName()); });
    connect(zoomControl, &ZoomControl::said, announcer,
            [this](const QString& words) { announcer->announce(words); });
    pageKeys = new PageKeys(PageControl1, announcer, this);
    // When Ctrl+Tab has just named the page, the cell's words are joined to that name: within a
    // second of もんだい being said, the line is もんだい, a space and the cell. Later moves in the grid
    // say the cell alone.
    connect(StringGrid1, &QuizGrid::cellSaid, announcer, [this](const QString& words) {
        const QString page = pageKeys->justSaid();
        announcer->announce(page.isEmpty() ? words : page + QStringLiteral("　") + words);
    });
}

// Makes the 81 labels and 81 buttons, one pair for each fact, with i as the column and j as the
// row, both from 1 to 9. Run once, from the constructor, after their pages exist.
void TForm1::FormCreate() {
    // The same generator serves MakeProblem and the けんてい page, so it is seeded here once, before
    // either draws from it.
    facts::processRandom().seedFromClock();

    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            auto* label = new ClickLabel(TabSheet1);
            // Columns are 64 apart and rows 24: column 1 starts at 68 and column 9 at 580, row 1
            // at 64 and row 9 at 256. The labels are 65 wide, so neighbours share a pixel and no
            // gap shows between the colours.
            scaled::place(label, QRect(i * 64 + 4, j * 24 + 40, 65, 22));
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            scaled::setFont(label, japaneseFont(Face::Gothic, 13, true));
            // The name is data, not decoration: Lbl00Click reads i and j back from it to choose
            // the voice file. Renaming a label changes what it says.
            label->setObjectName(facts::labelName(i, j));
            label->setText(facts::tableCaption(i, j));
            label->setToolTip(facts::reading(i, j));
            label->setToolTipDuration(2500);
            QPalette palette = label->palette();
            // ColumnColors counts from 0, so column 1 takes entry 0.
            palette.setColor(QPalette::Window, QColor::fromRgb(facts::ColumnColors[i - 1]));
            label->setPalette(palette);
            // Without this a label does not paint its Window colour, and the column would stay
            // uncoloured.
            label->setAutoFillBackground(true);
            label->setAccessibleName(label->text());
            label->setAccessibleDescription(label->toolTip());
            connect(label, &ClickLabel::clicked, this, [this, label] { Lbl00Click(label); });
            label->show();
            Lbl[i][j] = label;

            auto* button = new QPushButton(facts::practiceCaption(i, j), TabSheet2);
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoDefault(false);
            scaled::place(button, QRect(i * 64 + 4, j * 24 + 36, 65, 25));
            scaled::setFont(button, japaneseFont(Face::Gothic, 15, true));
            // Read back by Btn00Click, as the label's name is by Lbl00Click.
            button->setObjectName(facts::buttonName(i, j));
            // Only the question: the answer comes with the press.
            button->setAccessibleName(button->text());
            connect(button, &QPushButton::clicked, this, [this, button] { Btn00Click(button); });
            button->show();
            Btn[i][j] = button;
        }
    }

    // Only the headers are set here; the problem itself waits for FormShow.
    facts::setUpHeaders(*StringGrid1);
    Label11->setText(Instructions);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) { // not when the window system restores the window
        // Runs each time the program itself shows the window, so a hidden window shown again reads
        // the options anew and gets a fresh problem.
        FormShow();
        // A sound server takes a second or two to settle a new stream; open
        // it while the child looks at the window, not on the first click, and
        // only once the window has been drawn.
        QTimer::singleShot(200, this, [this] { MediaPlayer1.prepareInBackground(); });
    }
}

void TForm1::FormShow() {
    // Read first, as the next line depends on the switch: until then it stands at "off" from
    // buildFrame.
    ReadOption();
    if (ToolBtnEffectOn->isChecked())
        PlayWav(QStringLiteral("Chorus1.wav"));
    MakeProblem();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Deletes the facts' widgets ahead of the window's own destruction. The entries are set to null so
// that a second close finds nothing left to delete; deleting a null pointer does nothing.
void TForm1::FormClose() {
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            delete Btn[i][j];
            Btn[i][j] = nullptr;
            delete Lbl[i][j];
            Lbl[i][j] = nullptr;
        }
    }
}

void TForm1::ReadOption() {
    // Setting from code is no click: nothing is written back.
    ToolBtnEffectOn->setChecked(services::readEffect(optionPath_));
    ToolBtnEffectOff->setChecked(!ToolBtnEffectOn->isChecked());
}

void TForm1::WriteOption() {
    services::writeEffect(optionPath_, ToolBtnEffectOn->isChecked(),
                          optionInUserFolder_ ? services::MissingFolder::Make
                                              : services::MissingFolder::Fail);
}

// Plays whatever it is asked to, without looking at the effect switch. Callers with a mere effect,
// like the chorus and the fanfare, check it first; the voices of the facts are played either way.
void TForm1::PlayWav(const QString& fileName) {
    MediaPlayer1.play(fileName);
}

void TForm1::MakeProblem() {
    facts::makeProblem(*StringGrid1, facts::processRandom());
}

// Goes through close() so that closeEvent, and with it FormClose, runs just as for the window's
// own close button.
void TForm1::ToolBtnExitClick() {
    close();
}

void TForm1::ToolBtnEffectOnClick() {
    WriteOption();
}

// sender is the label itself, handed over by the lambda that connected it.
void TForm1::Lbl00Click(QObject* sender) {
    const facts::Fact fact = facts::factFromName(sender->objectName());
    PlayWav(facts::voiceFileName(fact.i, fact.j));
}

void TForm1::Btn00Click(QObject* sender) {
    // The button's caption is the question, so the line starts with it.
    const facts::Fact fact = facts::factFromName(sender->objectName());
    // The line replaces the one before it, and the announcement repeats it by ear because the
    // focus does not move to Edit1.
    Edit1->setText(facts::explanationLine(fact.i, fact.j));
    announcer->announce(Edit1->text());
}

// Checks the whole grid and reports in three ways: in words under the button, by sound, and with a
// box when all is right.
void TForm1::BtnKotaeClick() {
    const bool solved = facts::checkAnswers(*StringGrid1);
    const int unsolved = facts::unsolvedCount(*StringGrid1);
    LabelResult->announce(solved ? AllRight : NotYet.arg(unsolved),
                          solved ? AllRightSpoken : NotYetSpoken.arg(unsolved));
    // Leaves the button enabled, so the child can correct the grid and check again as often as
    // needed.
    if (!solved) {
        dialogs().beep();
        return;
    }
    if (ToolBtnEffectOn->isChecked())
        PlayWav(QStringLiteral("Fan1.wav"));
    dialogs().messageBox(Solved);
    // Qt would hand the focus on to the next control; here nothing keeps it
    // until the child clicks or presses Tab.
    if (BtnKotae->hasFocus())
        BtnKotae->clearFocus();
    // A solved grid cannot be checked again; Button2Click enables the button with the next
    // problem.
    BtnKotae->setEnabled(false);
}

void TForm1::Button2Click() {
    MakeProblem();
    // The old result belongs to the grid just replaced, so it goes together with it.
    LabelResult->clear();
    BtnKotae->setEnabled(true);
}

void TForm1::ToolButton3Click() {
    // The box is handed in from outside; until that has happened the button does nothing.
    if (aboutBox_) {
        centreOn(aboutBox_, screen()); // on this window's monitor, not the first
        aboutBox_->exec();
    }
}

void TForm1::ToolButton2Click() {
    const QString page = helpPage(programFolder_);
    // One message covers both cases, no help page found and a page that would not open. With an
    // empty page the opening is not even tried.
    if (page.isEmpty() || !services::openWebPage(page))
        dialogs().messageBox(QStringLiteral("エラー：繰り返し発生する場合作者へご連絡下さい"));
}

void TForm1::Button1Click() {
    if (!services::openWebPage(newsPage(programFolder_)))
        dialogs().messageBox(QStringLiteral("エラーです。もし繰り返し発生するようでしたら、\r\n"
                                            "作者のホームページを確認して下さい"));
}

// Called from PageChanged while kentei is still null, so it runs once. The page gets its sound,
// clock, chance and switches as callbacks and pointers and needs to know nothing of this window.
void TForm1::buildKentei() {
    // Built when first shown: nothing of it costs start-up time.
    KenteiServices services;
    services.play = [this](const QString& name) { PlayWav(name); };
    services.isPlaying = [this] { return MediaPlayer1.isPlaying(); };
    // Asked afresh at each call, so switching the effects on the toolbar reaches the page without
    // rebuilding it.
    services.effectsOn = [this] { return ToolBtnEffectOn->isChecked(); };
    services.beep = [] { dialogs().beep(); };
    services.random = &facts::processRandom();
    services.clock = &drill::systemClock();
    // The local variable services does not get in the way here: before :: C++ looks only for
    // namespaces, types and templates.
    auto* screenReader = new services::ScreenReader(this);
    services.screenReader = [screenReader] { return screenReader->running(); };
    KenteiPlaces places;
    places.record.homePath =
        progressPath_.isEmpty() ? services::ProgressStore::defaultPath() : progressPath_;
    // A school's file makes this seat one of a class's; without it, the family's record.
    places.record.classConfig = classroom::findClassConfig();
    // Names the seat after the computer, so two machines with the same host name would give the
    // same seat name.
    places.record.seatName = QSysInfo::machineHostName();
    places.reportsPlugin = reportsPluginPath_.isEmpty()
                               ? QDir(programFolder_).filePath(QStringLiteral("kazukko-reports.so"))
                               : reportsPluginPath_;
    kentei = new KenteiPage(services, TabSheet4);
    // The wiring becomes a child of kentei and goes with it. places is moved from here, so
    // everything in it has to be filled in above.
    kenteiWiring = new KenteiWiring(kentei, services, std::move(places));
    auto* fill = new QVBoxLayout(TabSheet4); // the page follows the zoom
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(kentei);
    kentei->show();
    kentei->placeInTabOrder(PageControl1->tabBar());
    // Last, when the page stands in its layout and in the tab order: opening also hands the page a
    // message that it may have to show.
    kenteiWiring->openRecord();
}

// The fourth page is built before the focus is looked at, because the search below needs its
// controls to exist.
void TForm1::PageChanged() {
    if (PageControl1->currentWidget() == TabSheet4 && !kentei)
        buildKentei();
    // Focus that was inside the old page goes to the first control of the new one.
    QWidget* page = PageControl1->currentWidget();
    QWidget* focus = QApplication::focusWidget();
    // Focus outside the shown page, on the tab bar for instance, stays where it is, so arrowing
    // along the tabs is not interrupted. There is no focus widget at all while another program is
    // active.
    if (!focus || !page->isAncestorOf(focus))
        return;
    // Tab is given as the reason so that controls react as if reached by keyboard; a QLineEdit,
    // for one, selects its text. A page with nothing to focus changes nothing.
    if (QWidget* first = firstFocusableIn(page))
        first->setFocus(Qt::TabFocusReason);
}

} // namespace ui
