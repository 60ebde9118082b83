#include "platform/audio/AlsaErrorSilencer.h"

#include <dlfcn.h>

namespace {

// ALSA's error hook, as its C interface declares it.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void DropMessage(const char*, int, const char*, int, const char*, ...) {}

// The library SDL will load: the same instance, so the hook set here is the one it uses. It stays
// loaded for the process, as SDL keeps it too.
SetErrorHandler FindSetter() {
  static SetErrorHandler setter = [] () -> SetErrorHandler {
#if defined(__EMSCRIPTEN__)
    return nullptr;  // the browser's audio has no ALSA to quieten, and a page loads no libraries
#endif
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    return reinterpret_cast<SetErrorHandler>(dlsym(lib, "snd_lib_error_set_handler"));
  }();
  return setter;
}

}  // namespace

AlsaErrorSilencer::AlsaErrorSilencer() {
  if (SetErrorHandler set = FindSetter()) m_Installed = set(&DropMessage) == 0;
}

AlsaErrorSilencer::~AlsaErrorSilencer() {
  if (m_Installed && m_Restore) FindSetter()(nullptr);  // null: ALSA's own printing
}
