#pragma once
// What the reports plugin draws: the grown-ups' charts with Qt Charts and
// the 九九カード on paper or in a PDF. It is a plugin so that the program
// starts without loading Qt Charts or the print support.

#include "progress/Report.h"

#include <QtPlugin>

#include <array>

class QWidget;

namespace ui {

class ReportsPlugin {
public:
    virtual ~ReportsPlugin() = default;
    // The charts drawn from now on, at the window's zoom (1 at 100 %).
    virtual void setScale(double factor) = 0;
    // Right and wrong answers per day, stacked.
    virtual QWidget* dayChart(const QList<progress::DayCount>& days, QWidget* parent) = 0;
    // Each 段's share of right answers.
    virtual QWidget* danChart(const std::array<progress::DanSummary, 10>& dans,
                              QWidget* parent) = 0;
    // One 段's best times over the days from `first` to `last`: a line per
    // mode (あがり, さがり, ばらばら).
    virtual QWidget* bestTimeChart(const std::array<QList<progress::BestPoint>, 3>& modes, int dan,
                                   QDate first, QDate last, QWidget* parent) = 0;
    // The card as one A4 page; false and `error` when it could not be written.
    virtual bool writeCardPdf(const progress::Card& card, const QString& path, QString* error) = 0;
    // A class's cards in one PDF, an A4 page each, titled `title`.
    virtual bool writeCardsPdf(const QList<progress::Card>& cards, const QString& title,
                               const QString& path, QString* error) = 0;
    // Through the desktop's print dialog; false when nothing was printed.
    virtual bool printCard(const progress::Card& card, QWidget* parent) = 0;
};

// The plugin beside the program, loaded on first use; nullptr and `error`
// when it cannot be loaded.
ReportsPlugin* reportsPlugin(const QString& path, QString* error = nullptr);
// Where the plugin is, beside the program at `programPath`.
QString reportsPluginPath(const QString& programPath);

} // namespace ui

#define KazukkoReportsPlugin_iid "kazukko.ReportsPlugin/4"
Q_DECLARE_INTERFACE(ui::ReportsPlugin, KazukkoReportsPlugin_iid)
