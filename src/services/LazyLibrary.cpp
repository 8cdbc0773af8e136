/*
 * Loads the library at the first lookup and keeps its handle for later ones.
 */
#include "LazyLibrary.h"

#include <dlfcn.h>

namespace services {

void* LazyLibrary::symbol(const char* name) {
    if (!handle_) {
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        // The handle stays null, so the next call tries again.
        if (!handle_) {
            error_ = QString::fromLocal8Bit(dlerror());
            return nullptr;
        }
    }
    void* found = dlsym(handle_, name);
    if (!found)
        error_ = QString::fromLocal8Bit(dlerror());
    return found;
}

} // namespace services
