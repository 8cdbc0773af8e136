#pragma once
// Whether a screen reader is running: the ScreenReaderEnabled property of
// org.a11y.Status on the session bus, which the screen reader itself sets.
// Not whether accessibility is on, which any AT-SPI client (a test, a
// magnifier) turns on.

#include <QObject>

namespace services {

class ScreenReader final : public QObject {
    Q_OBJECT
public:
    explicit ScreenReader(QObject* parent = nullptr);
    bool running() const { return running_; }

signals:
    void runningChanged(bool running);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);

private:
    void set(bool running);
    bool running_ = false;
};

} // namespace services
