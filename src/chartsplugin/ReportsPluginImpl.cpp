/*
 * Builds the report charts as Qt Charts widgets and puts the 九九カード into a PDF or on a printer.
 * Each chart method turns its data into series and axes, then hands the chart to viewOf, which
 * gives it the common fonts, legend position and accessible name. Sizes on screen are multiplied
 * by scale_, so it has to be set before a chart is built. The card methods do not use it: they
 * open a painter on an A4 page with 15 mm margins and leave the drawing to paintCard.
 */
#include "ReportsPluginImpl.h"

#include "speech/Readings.h"

#include "CardPainter.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFile>
#include <QFileInfo>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace reports {

namespace {

const QColor Right(0x30, 0x90, 0x40);
const QColor Wrong(0xC0, 0x30, 0x30);
const QColor ModeColours[3] = {QColor(0x20, 0x60, 0xC0), QColor(0xE0, 0x80, 0x10),
                               QColor(0x90, 0x30, 0xA0)};

// Days grouped so that no more than a month's bars are drawn: by the week
// for a long period.
QList<progress::DayCount> readable(const QList<progress::DayCount>& days) {
    if (days.size() <= 31)
        return days;
    QList<progress::DayCount> out;
    // Weeks count from the first entry, not from a fixed weekday, and the last may be short: 32
    // days give four bars of seven days and one of four. Seven entries are a week only if the list
    // has one for each day, even a day without answers.
    for (qsizetype k = 0; k < days.size(); k += 7) {
        progress::DayCount week{days[k].day, 0, 0};
        for (qsizetype d = k; d < std::min(k + 7, days.size()); ++d) {
            week.right += days[d].right;
            week.wrong += days[d].wrong;
        }
        out.append(week);
    }
    return out;
}

// A value axis from 0 whose every line falls on a round value and is
// labelled with exactly that value.
void roundLines(QValueAxis* axis, const progress::Scale& scale, const QString& format) {
    axis->setRange(0, scale.top);
    // Dynamic ticks fall on the anchor plus multiples of the step, where a fixed tick count would
    // just divide the range evenly. A top of 100 and a step of 20 give lines at 0, 20, 40, 60, 80
    // and 100.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(scale.step);
    axis->setMinorTickCount(0);
    axis->setLabelFormat(format);
}

// No year and no leading zeros: 3 April is 4/3.
QString dayLabel(QDate day) {
    return day.toString(QStringLiteral("M/d"));
}

} // namespace

QFont ReportsPluginImpl::font(double pixels, bool bold) const {
    return gothic(pixels * scale_, bold);
}

void ReportsPluginImpl::titled(QAbstractAxis* axis, const QString& title) const {
    axis->setTitleText(title);
    axis->setTitleFont(font(13, true));
    axis->setLabelsFont(font(12));
}

QChartView* ReportsPluginImpl::viewOf(QChart* chart, const QString& title,
                                      const QString& objectName, QWidget* parent) const {
    chart->setTitle(title);
    chart->setTitleFont(font(16, true));
    chart->legend()->setFont(font(13));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The view takes ownership of the chart, and parent of the view, so nothing is deleted by
    // hand.
    auto* view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(speech::readAloud(title)); // heard in kana
    // Nothing to do there by keyboard: the table beside it says it in words.
    view->setFocusPolicy(Qt::NoFocus);
    view->setMinimumSize(QSize(360, 200) * scale_);
    return view;
}

QWidget* ReportsPluginImpl::dayChart(const QList<progress::DayCount>& days, QWidget* parent) {
    const QList<progress::DayCount> shown = readable(days);
    // Grouping shortens the list whenever it happens, so a different length is enough to tell that
    // the bars are weeks.
    const bool weekly = shown.size() != days.size();
    auto* right = new QBarSet(QStringLiteral("正解"));
    auto* wrong = new QBarSet(QStringLiteral("間違い"));
    right->setColor(Right);
    wrong->setColor(Wrong);
    QStringList labels;
    int most = 0;
    for (const progress::DayCount& d : shown) {
        *right << d.right;
        *wrong << d.wrong;
        // One label per bar, in the same order: the axis pairs them by position.
        labels << dayLabel(d.day);
        // The two parts are stacked, so the axis must hold their sum: 12 right and 5 wrong need
        // 17.
        most = std::max(most, d.right + d.wrong);
    }
    auto* series = new QStackedBarSeries;
    series->append(right);
    series->append(wrong);
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    titled(x, weekly ? QStringLiteral("週（始まりの日）") : QStringLiteral("日付"));
    if (shown.size() > 14)
        x->setLabelsAngle(-90);
    auto* y = new QValueAxis;
    roundLines(y, progress::niceScale(most), QStringLiteral("%d"));
    titled(y, QStringLiteral("答えの数"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // An axis can be attached only when it and the series are already in the same chart, hence
    // addSeries and addAxis first.
    series->attachAxis(x);
    series->attachAxis(y);
    return viewOf(chart, QStringLiteral("日ごとの答えの数"), QStringLiteral("DayChart"), parent);
}

QWidget* ReportsPluginImpl::danChart(const std::array<progress::DanSummary, 10>& dans,
                                     QWidget* parent) {
    auto* share = new QBarSet(QStringLiteral("正答率"));
    share->setColor(Right);
    QStringList labels;
    // Slot 0 of dans is skipped. The share is rounded to a whole percentage for the label on the
    // bar: 0.875 becomes 88.
    for (int dan = 1; dan <= 9; ++dan) {
        *share << qRound(100.0 * dans[std::size_t(dan)].shareRight());
        labels << QString::number(dan); // the axis says 段
    }
    auto* series = new QBarSeries;
    series->append(share);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value%"));
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    titled(x, QStringLiteral("段"));
    auto* y = new QValueAxis;
    roundLines(y, progress::Scale{100, 20}, QStringLiteral("%d%"));
    titled(y, QStringLiteral("正答率（％）"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
    return viewOf(chart, QStringLiteral("段ごとの正答率"), QStringLiteral("DanChart"), parent);
}

QWidget* ReportsPluginImpl::bestTimeChart(const std::array<QList<progress::BestPoint>, 3>& modes,
                                          int dan, QDate first, QDate last, QWidget* parent) {
    const QString names[3] = {QStringLiteral("あがり"), QStringLiteral("さがり"),
                              QStringLiteral("ばらばら")};
    auto* chart = new QChart;
    // Days counted from the period's first; a line and its date on each
    // labelled day, today always among them.
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The first day has the value 0 and its label sits on that value, so the axis has to start
    // before it.
    x->setStartValue(-0.5);
    // An end value not beyond the previous one is ignored by append, so the ticks must come in
    // ascending order.
    for (const QDate& day : progress::dayTicks(first, last))
        x->append(dayLabel(day), double(first.daysTo(day)));
    // Half a day of margin keeps the outer points off the edges and gives a period of one day a
    // width, from -0.5 to 0.5. For 1 to 30 April the range is -0.5 to 29.5, with 8 April at 7.
    x->setRange(-0.5, double(first.daysTo(last)) + 0.5);
    titled(x, QStringLiteral("日付"));
    auto* y = new QValueAxis;
    titled(y, QStringLiteral("時間（秒）"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double slowest = 0;
    for (int m = 0; m < 3; ++m) {
        auto* line = new QLineSeries;
        line->setName(names[m]);
        line->setColor(ModeColours[m]);
        // A mode with a single best time has no segment to draw; only its point shows it.
        line->setPointsVisible(true);
        line->setMarkerSize(9 * scale_);
        // setPen replaces the whole pen, so the new one has to carry the colour again.
        QPen pen(ModeColours[m]);
        pen.setWidthF(3 * scale_);
        line->setPen(pen);
        for (const progress::BestPoint& p : modes[std::size_t(m)]) {
            line->append(double(first.daysTo(p.day)), p.seconds);
            slowest = std::max(slowest, p.seconds);
        }
        // Added even without points, so that the legend names all three modes.
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    // The three lines share this axis, so its scale has to wait until the slowest time of all is
    // known.
    roundLines(y, progress::niceScale(slowest), QStringLiteral("%d"));
    return viewOf(chart, QStringLiteral("%1の段の最速タイム").arg(dan),
                  QStringLiteral("BestTimeChart"), parent);
}

bool ReportsPluginImpl::writeCardPdf(const progress::Card& card, const QString& path,
                                     QString* error) {
    // A list of one, titled with the card's file name without its extension.
    return writeCardsPdf({card}, QFileInfo(progress::cardFileName(card.name)).completeBaseName(),
                         path, error);
}

bool ReportsPluginImpl::writeCardsPdf(const QList<progress::Card>& cards, const QString& title,
                                      const QString& path, QString* error) {
    // Returns false so that each failure is a single return statement. error may be null; an empty
    // reason becomes a general message with the path.
    const auto fail = [error, &path](const QString& why) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("cannot write %1").arg(path) : why;
        return false;
    };
    // Checked before the file is touched, so an empty list leaves an existing file as it was.
    if (cards.isEmpty())
        return fail(QStringLiteral("no card to write"));
    {
        QFile probe(path); // QPdfWriter does not say why it could not write
        // Opening for writing creates the file or empties the one there. The enclosing braces
        // close it again before QPdfWriter opens the same path.
        if (!probe.open(QIODevice::WriteOnly))
            return fail(probe.errorString());
    }
    QPdfWriter pdf(path);
    // Layout and resolution come before the painter begins, since that starts the first page.
    // These margins leave the 180 mm that paintCard divides the width by, so the two must change
    // together.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("かずっこ"));
    // Declared after pdf and so destroyed before it, on an early return too: an active painter
    // must not outlive its device.
    QPainter painter;
    if (!painter.begin(&pdf))
        return fail({});
    for (qsizetype k = 0; k < cards.size(); ++k) {
        // begin has already opened the first page, so only later cards ask for a new one.
        if (k > 0 && !pdf.newPage())
            return fail({});
        paintCard(painter, QRectF(painter.viewport()), cards[k]);
    }
    // Ended here and not left to the destructor, so that a failure still reaches the caller.
    if (!painter.end())
        return fail({});
    return true;
}

// Returns false both when the user cancels and when painting cannot start or end; the caller
// cannot tell these apart.
bool ReportsPluginImpl::printCard(const progress::Card& card, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // Printed to a file, it is offered the name a saved PDF gets.
    printer.setDocName(QFileInfo(progress::cardFileName(card.name)).completeBaseName());
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("九九カードを印刷"));
    dialog.setAccessibleName(speech::readAloud(dialog.windowTitle()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The viewport is read after the dialog, so the card is scaled to the width of the paper
    // chosen there.
    paintCard(painter, QRectF(painter.viewport()), card);
    return painter.end();
}

} // namespace reports
