/* Runs a report through the print library and prints its run status.
 *
 *   print_status REPORT
 *
 * Status 0: printed (or not meant for the preview), 3: shown and closed
 * without printing, 1: abandoned, 4: no printer, 100: no such file. */
#include "lumeck.h"

#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s REPORT\n", argv[0]);
        return 2;
    }
    int32_t status = 0;
    if (printFileStat(argv[1], &status) != LUMECK_OK) {
        fprintf(stderr, "%s: the run failed\n", argv[1]);
        return 1;
    }
    char printer[512] = "";
    getLastPrinter(printer);
    printf("status %d (printer: %s)\n", (int)status, printer);
    return 0;
}
