#pragma once
// The main window: toolbar, the three pages (table, practice, quiz) and the
// bottom bar, with every handler of the program.

#include "services/SoundPlayer.h"
#include "ui/child/QuizGrid.h"

#include <QLabel>
#include <QWidget>

#include <array>

class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ui {

class Announcer;
class DanListener;
class FactKeyboard;
class KenteiPage;
class KenteiWiring;
class PageKeys;
class TAboutBox;
class ZoomControl;

// The web folder with the news page: the site the build names, or else the
// help that ships (see helpPage), as a file URL ending in "/".
QString webFolder(const QString& programFolder);
QString newsPage(const QString& programFolder);
// The help that ships with the program, as a file URL: beside the program
// (a build folder) or under share/doc of the prefix it is installed in;
// empty when neither is there.
QString helpPage(const QString& programFolder);

// A label that reports a click: press and release inside it.
class ClickLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // What a mouse click does, for the keyboard and assistive technology.
    void click() { emit clicked(); }
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

class TForm1 final : public QWidget {
    Q_OBJECT
public:
    // The fallback folder for sounds is the executable's; the option file is
    // beside it, or under configHome (empty: the user's) when that folder is
    // not writable.
    explicit TForm1(const QString& executablePath, const QString& configHome = {},
                    QWidget* parent = nullptr);

    // The client area at 100 %.
    static constexpr QSize NormalSize{664, 405};

    QString optionPath() const { return optionPath_; }
    ~TForm1() override;

    void ReadOption();
    void WriteOption();
    void PlayWav(const QString& fileName);
    void MakeProblem();

    // Where the けんてい record is kept (default: the user's data folder).
    void setProgressPath(const QString& path) { progressPath_ = path; }
    // Where the reports plugin is, if not beside the program (tests).
    void setReportsPluginPath(const QString& path) { reportsPluginPath_ = path; }

    // The About box made at start-up, shown by the toolbar's info button.
    void setAboutBox(TAboutBox* box) { aboutBox_ = box; }

    const services::SoundPlayer& player() const { return MediaPlayer1; }

    // Run-time controls, indexed [i][j] with i and j from 1 to 9.
    std::array<std::array<QPushButton*, 10>, 10> Btn{};
    std::array<std::array<ClickLabel*, 10>, 10> Lbl{};

    QFrame* ToolBar1 = nullptr;
    QToolButton* ToolBtnExit = nullptr;
    QToolButton* ToolBtnEffectOn = nullptr;
    QToolButton* ToolBtnEffectOff = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr; // けんてい, filled when first shown
    KenteiPage* kentei = nullptr;
    KenteiWiring* kenteiWiring = nullptr;     // its record and the grown-ups' door
    std::array<ClickLabel*, 10> DanHeaders{}; // the table page's column headers [1..9]
    DanListener* danListener = nullptr;
    ClickLabel* Lbl00 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Btn00 = nullptr;
    QuizGrid* StringGrid1 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* BtnKotae = nullptr;
    QPushButton* Button2 = nullptr;
    Announcer* LabelResult = nullptr; // what the last check found, seen and spoken
    QLabel* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;

    // Keyboard use of the table and practice pages; spoken notices.
    FactKeyboard* tableKeys = nullptr;
    FactKeyboard* practiceKeys = nullptr;
    FactKeyboard* toolbarKeys = nullptr;
    Announcer* announcer = nullptr;
    ZoomControl* zoomControl = nullptr;
    PageKeys* pageKeys = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFrame();
    void buildTablePage();
    void buildPracticePage();
    void buildQuizPage();
    void buildBottomBar();
    void buildKeyboardAccess();
    void buildKentei();

    void FormCreate();
    void FormShow();
    void FormClose();
    void ToolBtnExitClick();
    void ToolBtnEffectOnClick();
    void Lbl00Click(QObject* sender);
    void Btn00Click(QObject* sender);
    void BtnKotaeClick();
    void Button2Click();
    void ToolButton3Click();
    void ToolButton2Click();
    void Button1Click();
    void PageChanged();

    QString programFolder_;
    QString progressPath_;
    QString reportsPluginPath_;
    QString optionPath_;
    bool optionInUserFolder_ = false;
    services::SoundPlayer MediaPlayer1;
    TAboutBox* aboutBox_ = nullptr;
};

} // namespace ui
