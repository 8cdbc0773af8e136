/*
 * Draws the report's charts and puts the card on paper or into a PDF. Each chart method builds its
 * series and axes, adds them to a QChart and ends in viewOf, which gives the shared look and
 * returns the widget. The chart owns the series and axes added to it, the view owns the chart, and
 * the parent owns the view, so nothing here is deleted by hand. Fonts, line widths and the
 * smallest view size follow scale_. The two card methods differ in their device and both leave the
 * drawing to paintCard.
 */
#include "ReportsPluginImpl.h"

#include "CardPainter.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFile>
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
// Indexed by the same mode number as names and modes in bestTimeChart, so the three must keep one
// order.
const QColor ModeColours[3] = {QColor(0x20, 0x60, 0xC0), QColor(0xE0, 0x80, 0x10),
                               QColor(0x90, 0x30, 0xA0)};

// Days grouped so that no more than a month's bars are drawn: by the week
// for a long period.
QList<report::DayCount> readable(const QList<report::DayCount>& days) {
    // Up to 31 days pass unchanged. 32 days become five groups, the last with four days.
    if (days.size() <= 31)
        return days;
    QList<report::DayCount> out;
    for (qsizetype k = 0; k < days.size(); k += 7) {
        // A group is seven entries in a row from the start of the list, not a calendar week, and
        // carries the date of its first entry.
        report::DayCount week{days[k].day, 0, 0};
        for (qsizetype d = k; d < std::min(k + 7, days.size()); ++d) {
            week.right += days[d].right;
            week.wrong += days[d].wrong;
        }
        out.append(week);
    }
    return out;
}

} // namespace

QFont ReportsPluginImpl::font(double pixels, bool bold) const {
    return gothic(pixels * scale_, bold);
}

// Only the title and label fonts are set here. Ranges and label formats stay with each chart.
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
    // The view takes ownership of the chart.
    auto* view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(title);
    view->setMinimumSize(QSize(360, 240) * scale_);
    return view;
}

QWidget* ReportsPluginImpl::dayChart(const QList<report::DayCount>& days, QWidget* parent) {
    const QList<report::DayCount> shown = readable(days);
    // Grouping always shortens a list of more than 31 days, so a differing size is enough to tell
    // that the bars are weeks.
    const bool weekly = shown.size() != days.size();
    auto* right = new QBarSet(QStringLiteral("せいかい"));
    auto* wrong = new QBarSet(QStringLiteral("まちがい"));
    right->setColor(Right);
    wrong->setColor(Wrong);
    QStringList labels;
    int most = 0;
    for (const report::DayCount& d : shown) {
        *right << d.right;
        *wrong << d.wrong;
        labels << d.day.toString(QStringLiteral("M/d"));
        // The bars are stacked, so the height to fit is right and wrong together.
        most = std::max(most, d.right + d.wrong);
    }
    auto* series = new QStackedBarSeries;
    series->append(right);
    series->append(wrong);
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    titled(x, weekly ? QStringLiteral("しゅう（はじまりの　ひ）") : QStringLiteral("ひにち"));
    // Beyond 14 bars the dates are turned upright to fit side by side.
    if (shown.size() > 14)
        x->setLabelsAngle(-90);
    auto* y = new QValueAxis;
    // Whole numbers on every line: the top a multiple of five, five steps.
    const int top = std::max(10, (most + most / 10 + 4) / 5 * 5);
    y->setRange(0, top);
    // Six ticks, counting both ends, make five steps.
    y->setTickCount(6);
    y->setLabelFormat(QStringLiteral("%d"));
    titled(y, QStringLiteral("こたえた　かず"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // An axis can be attached only after both it and the series were added to the chart.
    series->attachAxis(x);
    series->attachAxis(y);
    return viewOf(chart, QStringLiteral("ひごとの　こたえ"), QStringLiteral("DayChart"), parent);
}

QWidget* ReportsPluginImpl::danChart(const std::array<report::DanSummary, 10>& dans,
                                     QWidget* parent) {
    auto* share = new QBarSet(QStringLiteral("せいかいの　わりあい"));
    share->setColor(Right);
    QStringList labels;
    // The array is indexed by the 段 itself, so entry 0 is passed over.
    for (int dan = 1; dan <= 9; ++dan) {
        *share << qRound(100.0 * dans[std::size_t(dan)].shareRight());
        labels << QStringLiteral("%1のだん").arg(dan);
    }
    auto* series = new QBarSeries;
    series->append(share);
    series->setLabelsVisible(true);
    // @value is replaced by the bar's number, which was rounded above so that the label shows a
    // whole percentage: a share of 0.666 reads 67%.
    series->setLabelsFormat(QStringLiteral("@value%"));
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    titled(x, QStringLiteral("だん"));
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    y->setLabelFormat(QStringLiteral("%d%"));
    titled(y, QStringLiteral("せいかい（％）"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // With a single set of bars the legend would only repeat the title.
    chart->legend()->hide();
    return viewOf(chart, QStringLiteral("だんごとの　せいかい"), QStringLiteral("DanChart"),
                  parent);
}

QWidget* ReportsPluginImpl::bestTimeChart(const std::array<QList<report::BestPoint>, 3>& modes,
                                          int dan, QWidget* parent) {
    const QString names[3] = {QStringLiteral("あがり"), QStringLiteral("さがり"),
                              QStringLiteral("ばらばら")};
    auto* chart = new QChart;
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("M/d"));
    titled(x, QStringLiteral("ひにち"));
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    titled(y, QStringLiteral("いちばん　はやい　じかん（びょう）"));
    // The axes go into the chart before the loop, because each line is attached to them there.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Both stay invalid until a point is seen, which is also how an empty chart is recognised
    // after the loop.
    QDate first, last;
    double slowest = 0;
    for (int m = 0; m < 3; ++m) {
        // A mode without points still gets its line, so its name stays in the legend.
        auto* line = new QLineSeries;
        line->setName(names[m]);
        line->setColor(ModeColours[m]);
        line->setPointsVisible(true);
        line->setMarkerSize(9 * scale_);
        QPen pen(ModeColours[m]);
        pen.setWidthF(3 * scale_);
        line->setPen(pen);
        for (const report::BestPoint& p : modes[std::size_t(m)]) {
            // The date axis counts in milliseconds since the epoch. Each point sits at the local
            // start of its day, as do the ends of the range below.
            line->append(double(p.day.startOfDay().toMSecsSinceEpoch()), p.seconds);
            first = first.isValid() ? std::min(first, p.day) : p.day;
            last = last.isValid() ? std::max(last, p.day) : p.day;
            slowest = std::max(slowest, p.seconds);
        }
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    if (!first.isValid())
        first = last = QDate::currentDate();
    // A day's margin on each side, so a single point is not on the edge.
    x->setRange(first.addDays(-1).startOfDay(), last.addDays(1).startOfDay());
    // One tick a day while that fits. Points from 1 to 4 May give 3 + 3 = 6 ticks, from 30 April
    // to 5 May. Once first and last are more than five days apart the count stays at 8, and ticks
    // need not fall on the start of a day.
    x->setTickCount(std::clamp(int(first.daysTo(last)) + 3, 3, 8));
    // Leaves 15 percent above the slowest time, so 40 seconds gives a top of 46. The floor of 10
    // serves empty charts and very short times.
    y->setRange(0, std::max(10.0, slowest * 1.15));
    return viewOf(chart, QStringLiteral("%1のだん　いちばん　はやい　じかん").arg(dan),
                  QStringLiteral("BestTimeChart"), parent);
}

// Returns false with a reason in error, which may be null.
bool ReportsPluginImpl::writeCardPdf(const report::Card& card, const QString& path,
                                     QString* error) {
    {
        QFile probe(path); // QPdfWriter does not say why it could not write
        // Opening for writing creates or empties the file. The enclosing block closes it again
        // before QPdfWriter opens the same path.
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = probe.errorString();
            return false;
        }
    }
    QPdfWriter pdf(path);
    // Size, margins and resolution are set before begin(), because the viewport handed to
    // paintCard is measured from them.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("九九カード　%1").arg(card.name));
    pdf.setCreator(QStringLiteral("かずっこ"));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    paintCard(painter, QRectF(painter.viewport()), card);
    // The end of painting can fail too, so success is reported only after it.
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// False means a cancelled dialog as well as a failed print; the caller cannot tell them apart.
bool ReportsPluginImpl::printCard(const report::Card& card, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("九九カード　%1").arg(card.name));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("九九カードを　いんさつ"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Painting begins after the dialog, so the card is laid out for the printer and paper chosen
    // there.
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    paintCard(painter, QRectF(painter.viewport()), card);
    return painter.end();
}

} // namespace reports
