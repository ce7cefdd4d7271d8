#include "platform/soundkit/QuietAlsa.h"

#include <dlfcn.h>

namespace soundkit {
namespace {

// ALSA's error report: printf-like, with where it came from.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void IgnoreError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

QuietAlsa::QuietAlsa() {
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        return;  // no ALSA on this system: nothing to quieten
    }
    setHandler_ = dlsym(library_, "snd_lib_error_set_handler");
    if (setHandler_ != nullptr) {
        reinterpret_cast<SetErrorHandler>(setHandler_)(&IgnoreError);
    }
}

QuietAlsa::~QuietAlsa() {
    if (setHandler_ != nullptr) {
        reinterpret_cast<SetErrorHandler>(setHandler_)(nullptr);  // ALSA's own report again
    }
    if (library_ != nullptr) {
        dlclose(library_);  // SDL keeps its own reference while it uses ALSA
    }
}

}  // namespace soundkit
