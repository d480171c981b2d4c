/* Runs a report through the print library and prints its run status.
 *
 *   print_status REPORT
 *
 * The library is loaded by name at run time ("libLumeck.so", found on
 * LD_LIBRARY_PATH, or the path in LUMECK_LIBRARY) and its exports are
 * looked up by name, as any program that only has the library would.
 *
 * Status 0: printed (or not meant for the preview), 3: shown and closed
 * without printing, 1: abandoned, 4: no printer, 100: no such file. */
#include "lumeck.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s REPORT\n", argv[0]);
        return 2;
    }
    const char* name = getenv("LUMECK_LIBRARY") ? getenv("LUMECK_LIBRARY") : "libLumeck.so";
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    LUMECK_PRINTFILESTAT_FN printFileStat_ = (LUMECK_PRINTFILESTAT_FN)dlsym(library, "printFileStat");
    LUMECK_TEXTEX_FN getLastPrinterEx_ = (LUMECK_TEXTEX_FN)dlsym(library, "getLastPrinterEx");
    LUMECK_TEXT_FN LumeckVersion_ = (LUMECK_TEXT_FN)dlsym(library, "LumeckVersion");
    if (!printFileStat_ || !getLastPrinterEx_ || !LumeckVersion_) {
        fprintf(stderr, "%s: an export is missing\n", name);
        return 1;
    }

    char version[16]; /* the size lumeck.h gives */
    LumeckVersion_(version);
    int32_t status = 0;
    if (printFileStat_(argv[1], &status) != LUMECK_OK) {
        fprintf(stderr, "%s: the run failed\n", argv[1]);
        return 1;
    }
    /* The sized twin: the printer's name in a buffer of any size. */
    char printer[256];
    int32_t needed = 0;
    getLastPrinterEx_(printer, sizeof printer, &needed);
    printf("Lumeck %s: status %d (printer: %s)\n", version, (int)status, printer);
    return 0;
}
