/*
 * Keeps a UTF-8 copy because what() returns a bare pointer into it.
 */
#include "Error.h"

namespace services {

Error::Error(QString message)
    : message_(std::move(message))
    , utf8_(message_.toUtf8()) {}

} // namespace services
