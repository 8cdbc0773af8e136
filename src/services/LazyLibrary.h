#pragma once
// Libraries the program needs only on the first sound, beep or web link are
// loaded then, not at start-up: they bring dozens of others with them.

#include <QString>

namespace services {

class LazyLibrary {
public:
    explicit LazyLibrary(const char* soname)
        : soname_(soname) {}

    // The function of that name, loading the library on first use; nullptr
    // when the library or the function is not there (see error()).
    template <typename Function> Function* get(const char* name) {
        return reinterpret_cast<Function*>(symbol(name));
    }
    QString error() const { return error_; }

private:
    void* symbol(const char* name);

    const char* soname_;
    void* handle_ = nullptr;
    QString error_;
};

} // namespace services
