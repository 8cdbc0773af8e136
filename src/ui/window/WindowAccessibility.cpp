/*
 * Gives Qt's accessibility layer its interfaces for the main window and the click labels. Qt
 * offers the factory a class name and an object; a match on the name picks the interface, and
 * nullptr leaves the object to other factories or to Qt's own.
 */
#include "ui/window/WindowAccessibility.h"

#include "ui/window/Unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ui {

namespace {

// A fact label of the table page: a button that speaks its fact.
class FactLabelAccessible final : public QAccessibleWidget {
public:
    explicit FactLabelAccessible(ClickLabel* label)
        : QAccessibleWidget(label, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override {
        // The press action is put in front of the inherited ones, and doAction turns it into
        // click(), so handlers connected to clicked() run as for a mouse.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            static_cast<ClickLabel*>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("ui::TForm1"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("ui::ClickLabel"))
        return new FactLabelAccessible(static_cast<ClickLabel*>(widget));
    return nullptr;
}

} // namespace

void installWindowAccessibility() {
    // The static is initialised on the first call only, so later calls add no second factory.
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed)
}

} // namespace ui
