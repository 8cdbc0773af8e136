#pragma once
// The program's one error type. Raised where something fails and shown by the
// application's error handler; nothing in between catches it.

#include <QByteArray>
#include <QString>

#include <exception>

namespace services {

class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

} // namespace services
