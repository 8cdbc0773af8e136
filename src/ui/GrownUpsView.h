#pragma once
// おうちの　かた: each child's progress for a grown-up, in a window of its
// own. Charts over a chosen period, each 段, best times over the days, the
// にがて facts with their last answers and the map, large; renaming and
// removing a child; and the 九九カード, printed or saved as a PDF. The
// charts and the card come from the reports plugin, loaded when the view opens.

#include "drill/Drill.h"
#include "report/Report.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace services {
class ProgressStore;
}

namespace ui {

class FactMap;
class ReportsPlugin;

struct GrownUpsServices {
    services::ProgressStore* store = nullptr;
    QString pluginPath;
    const drill::Clock* clock = nullptr;
};

class GrownUpsView final : public QWidget {
    Q_OBJECT
public:
    explicit GrownUpsView(GrownUpsServices services, QWidget* parent = nullptr);

    void showChild(qint64 id);
    qint64 child() const { return child_; }
    report::Period period() const;
    ReportsPlugin* plugin() const { return plugin_; }

    QComboBox* childBox = nullptr;
    QComboBox* periodBox = nullptr;
    QComboBox* danBox = nullptr; // whose best times are drawn
    QTabWidget* tabs = nullptr;
    QTableWidget* danTable = nullptr;
    QListWidget* nigateList = nullptr;
    FactMap* map = nullptr;
    QLineEdit* nameEdit = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* pdfButton = nullptr;
    QLabel* message = nullptr;
    QWidget* dayChart = nullptr;
    QWidget* danChart = nullptr;
    QWidget* bestChart = nullptr;

signals:
    void childrenChanged(); // added, renamed or removed: the page follows

public slots:
    void reload(); // the child's rows read again, then drawn
    // A child added elsewhere: the list follows, the child shown stays.
    void refreshChildren();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitDanTable();
    void render(); // from the rows in hand
    void fillChildren();
    void rename();
    void remove();
    void print();
    void savePdf();
    report::Card card() const;
    QString childName() const;
    QDate today() const;
    void replaceChart(QWidget*& chart, QWidget* fresh, QVBoxLayout* into);
    void say(const QString& text);

    GrownUpsServices s_;
    ReportsPlugin* plugin_ = nullptr;
    qint64 child_ = 0;
    QList<drill::RecordedAnswer> rows_;
    QVBoxLayout* dayPage_ = nullptr;
    QVBoxLayout* danPage_ = nullptr;
    QVBoxLayout* bestPage_ = nullptr;
    bool built_ = false;
};

} // namespace ui
