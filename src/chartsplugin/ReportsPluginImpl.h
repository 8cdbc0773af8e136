/*
 * Declares the Qt plugin object behind the ui::ReportsPlugin interface, which makes the charts and
 * writes or prints the 九九カード.
 */
#pragma once
#include "ui/grownups/ReportsPlugin.h"

#include <QFont>
#include <QObject>

class QAbstractAxis;
class QChart;
class QChartView;

namespace reports {

// QObject has to stay the first base: moc requires it.
class ReportsPluginImpl final : public QObject, public ui::ReportsPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KazukkoReportsPlugin_iid)
    Q_INTERFACES(ui::ReportsPlugin)
public:
    void setScale(double factor) override { scale_ = factor; }
    // The chart widgets become children of parent, which deletes them; with a null parent that
    // falls to the caller.
    QWidget* dayChart(const QList<progress::DayCount>& days, QWidget* parent) override;
    QWidget* danChart(const std::array<progress::DanSummary, 10>& dans, QWidget* parent) override;
    QWidget* bestTimeChart(const std::array<QList<progress::BestPoint>, 3>& modes, int dan,
                           QDate first, QDate last, QWidget* parent) override;
    bool writeCardPdf(const progress::Card& card, const QString& path, QString* error) override;
    bool writeCardsPdf(const QList<progress::Card>& cards, const QString& title,
                       const QString& path, QString* error) override;
    bool printCard(const progress::Card& card, QWidget* parent) override;

private:
    QFont font(double pixels, bool bold = false) const;
    void titled(QAbstractAxis* axis, const QString& title) const;
    QChartView* viewOf(QChart* chart, const QString& title, const QString& objectName,
                       QWidget* parent) const;
    // Multiplies chart fonts, line widths, markers and minimum sizes. It is read while a chart is
    // built, so a later change leaves existing charts as they are.
    double scale_ = 1.0;
};

} // namespace reports
