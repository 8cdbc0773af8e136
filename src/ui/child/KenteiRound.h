#pragma once
// One round of facts: each question shown, said and voiced, answered with
// the answer out of view, told right or wrong in words and voice, and at the
// end the time (and a stamp when the round earns one). What the answers mean
// for the child, and where they are kept, is for whoever runs the round.

#include "ui/child/KenteiServices.h"

#include "drill/Drill.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {

class Announcer;

class KenteiRound final : public QWidget {
    Q_OBJECT
public:
    // `announcer` says what the round shows, for a screen reader.
    KenteiRound(KenteiServices services, Announcer* announcer, QWidget* parent);
    ~KenteiRound() override;

    // `dan` is 0 for a round that is no 段's (a review).
    void start(std::vector<drill::Fact> facts, drill::Mode mode, int dan);
    // Leaves the round where it is; its 段 and mode are kept.
    void stop();

    bool running() const { return round_ != nullptr; }
    int dan() const { return dan_; }
    drill::Mode mode() const { return mode_; }

    // The best time of a 段 and mode so far, this round's answers included.
    std::function<qint64(int dan, drill::Mode mode)> bestTime;

    QLabel* title = nullptr;
    QLabel* question = nullptr;
    QLineEdit* input = nullptr;
    QLabel* feedback = nullptr;
    QLabel* hint = nullptr;
    QPushButton* backButton = nullptr;

signals:
    // Each answer, before it is told right or wrong: to be kept.
    void answered(const drill::RecordedAnswer& answer);
    // The last answer is in; said once this has been handled.
    void finished(bool passed);
    // もどる
    void leaveAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Step { Ask, Feedback, Done };
    void askNext();
    void submit();
    void showFeedback(const QString& text);
    void afterFeedback();
    void finish();

    KenteiServices s_;
    Announcer* announcer_;
    QTimer* voiceDone_ = nullptr;
    QTimer* questionVoice_ = nullptr;
    std::unique_ptr<drill::Round> round_;
    drill::Mode mode_ = drill::Mode::Agari;
    int dan_ = 0;
    QString id_;
    Step step_ = Step::Ask;
};

} // namespace ui
