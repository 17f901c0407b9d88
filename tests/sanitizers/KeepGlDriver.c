// Preloaded into the sanitizer test runs (CMakePresets.json, the asan test preset): the OpenGL driver's
// libraries stay mapped when SDL closes them. The leak checker runs at exit; by then a closed driver's
// memory is gone, so the blocks it still pointed to look leaked and the report cannot even name the
// library they came from. Kept mapped, the driver's memory is read like any other, and whatever it really
// leaks is named and matched by lsan.supp. Every other library is closed as usual.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

static int IsGlDriver(const char* path) {
    static const char* const PARTS[] = {"_dri.so", "libgallium", "libglapi.so", "libEGL_mesa.so", "libGLX_mesa.so"};
    for (unsigned i = 0; i < sizeof PARTS / sizeof PARTS[0]; ++i)
        if (strstr(path, PARTS[i])) return 1;
    return 0;
}

int dlclose(void* handle) {
    static int (*next)(void*) = 0;
    if (!next) next = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
    struct link_map* map = 0;
    if (handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && IsGlDriver(map->l_name))
        return 0;
    return next(handle);
}
