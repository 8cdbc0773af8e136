/*
 * Follows a flag on the session bus: the constructor subscribes to changes and asks once for the
 * present value, and later changes pass through set(). Without a session bus the answer stays
 * false.
 */
#include "ScreenReader.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>

namespace services {

namespace {
const QString Service = QStringLiteral("org.a11y.Bus");
const QString Path = QStringLiteral("/org/a11y/bus");
const QString Status = QStringLiteral("org.a11y.Status");
const QString Property = QStringLiteral("ScreenReaderEnabled");
} // namespace

ScreenReader::ScreenReader(QObject* parent)
    : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before asking, so a change between the two steps is not missed.
    bus.connect(Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    QDBusInterface properties(Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                              bus);
    const QDBusReply<QDBusVariant> reply = properties.call(QStringLiteral("Get"), Status, Property);
    // An error reply leaves running_ false. No signal is needed, as nobody can be connected during
    // construction.
    if (reply.isValid())
        running_ = reply.value().variant().toBool();
}

void ScreenReader::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                     const QStringList&) {
    if (interface == Status && changed.contains(Property))
        set(changed.value(Property).toBool());
}

void ScreenReader::set(bool running) {
    if (running == running_)
        return;
    // Stored before the signal, so a slot that calls running() sees the new value.
    running_ = running;
    emit runningChanged(running);
}

} // namespace services
