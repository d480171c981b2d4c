/*
 * The print library as a C program uses it: libLumeck.so loaded with
 * dlopen, every export looked up with dlsym, and the exports run on virtual
 * printers in a scratch folder.
 *
 *   test_library_c [LIBRARY [SOURCE_DIR]]
 *
 * LUMECK_LIBRARY_GROUP=NAME runs one group alone; the group "cups" runs
 * only so, on the scheduler that library_cups.sh starts.
 * Each group of cases runs in a child process of its own (forked before
 * the library is loaded there), with its own printers, and with its
 * standard error in a file, so that the boxes the library shows (headless,
 * lines on standard error) can be read back. The last line counts the
 * checks: "N passed, N failed".
 */
#define _GNU_SOURCE
#include "lumeck.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#ifndef LUMECK_LIBRARY_PATH
#define LUMECK_LIBRARY_PATH "libLumeck.so"
#endif
#ifndef LUMECK_SOURCE_DIR
#define LUMECK_SOURCE_DIR "."
#endif

/* ---- checks ------------------------------------------------------------ */

static int passed, failed;
static const char* group = "";

#define CHECK(cond, ...) check((cond) != 0, __FILE__, __LINE__, __VA_ARGS__)

static void check(int ok, const char* file, int line, const char* fmt, ...) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    va_list args;
    va_start(args, fmt);
    printf("FAILED %s:%d [%s] ", file, line, group);
    vprintf(fmt, args);
    printf("\n");
    fflush(stdout);
    va_end(args);
}

/* Each evaluates its arguments once. */
#define CHECK_TEXT(actual, expected) checkText((actual), (expected), __FILE__, __LINE__)
#define CHECK_INT(actual, expected) checkInt((long long)(actual), (long long)(expected), #actual, __FILE__, __LINE__)

static void checkText(const char* actual, const char* expected, const char* file, int line) {
    check(strcmp(actual, expected) == 0, file, line, "text\n  got:      \"%s\"\n  expected: \"%s\"", actual, expected);
}

static void checkInt(long long actual, long long expected, const char* what, const char* file, int line) {
    check(actual == expected, file, line, "%s is %lld, expected %lld", what, actual, expected);
}

/* ---- files ------------------------------------------------------------- */

static char scratch[2048];
static char libraryPath[4096];
static char sourceDir[4096];

/* A file of the scratch folder (a new copy each time, kept to the end). */
static char* paths[4096];
static int pathCount;
static const char* path(const char* name) {
    char* p = malloc(strlen(scratch) + strlen(name) + 2);
    sprintf(p, "%s/%s", scratch, name);
    if (pathCount < 4096) paths[pathCount++] = p;
    return p;
}

static void writeFile(const char* file, const char* content, size_t size) {
    FILE* f = fopen(file, "wb");
    if (!f) {
        printf("cannot write %s: %s\n", file, strerror(errno));
        exit(2);
    }
    fwrite(content, 1, size, f);
    fclose(f);
}

static void writeText(const char* file, const char* content) { writeFile(file, content, strlen(content)); }

/* The whole file (zero-terminated, to be freed); NULL when it cannot be read. */
static char* readFile(const char* file, size_t* size) {
    FILE* f = fopen(file, "rb");
    if (!f) return NULL;
    size_t n = 0, room = 4096;
    char* data = malloc(room);
    for (;;) {
        if (n + 1024 + 1 > room) data = realloc(data, room *= 2);
        size_t got = fread(data + n, 1, 1024, f);
        n += got;
        if (got == 0) break;
    }
    fclose(f);
    data[n] = 0;
    if (size) *size = n;
    return data;
}

static int exists(const char* file) {
    struct stat st;
    return stat(file, &st) == 0;
}

/* The jobs a virtual printer has finished: its .ticket files. */
static int jobCount(const char* folder) {
    DIR* d = opendir(folder);
    if (!d) return 0;
    int n = 0;
    struct dirent* e;
    while ((e = readdir(d)))
        if (e->d_name[0] != '.' && strstr(e->d_name, ".ticket")) ++n;
    closedir(d);
    return n;
}

/* The ticket of job n ("0001.ticket"), to be freed. */
static char* ticket(const char* folder, int n) {
    char name[4200];
    snprintf(name, sizeof name, "%s/%04d.ticket", folder, n);
    return readFile(name, NULL);
}

static void sleepMs(int ms) {
    struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

/* ---- what the library said: its standard error ----------------------------- */

static char stderrLog[4096];

static long mark(void) {
    fflush(stderr);
    struct stat st;
    return stat(stderrLog, &st) == 0 ? (long)st.st_size : 0;
}

/* True when the library wrote part to standard error since the mark. */
static int saidSince(long from, const char* part) {
    fflush(stderr);
    char* all = readFile(stderrLog, NULL);
    int found = all && (long)strlen(all) >= from && strstr(all + from, part) != NULL;
    free(all);
    return found;
}

/* ---- the library ---------------------------------------------------------- */

static void* library;

static void* lookup(const char* name) {
    void* f = dlsym(library, name);
    CHECK(f != NULL, "the export %s is missing", name);
    if (!f) exit(1);
    return f;
}

#define EXPORT(type, name) static type name##_
EXPORT(LUMECK_PATH_FN, printFile);
EXPORT(LUMECK_PATH_FN, noPreview);
EXPORT(LUMECK_PRINTPDF_FN, printPDF);
EXPORT(LUMECK_PRINTFILESTAT_FN, printFileStat);
EXPORT(LUMECK_LIST_FN, getPrinterList);
EXPORT(LUMECK_TEXT_FN, getPrinter);
EXPORT(LUMECK_TEXTEX_FN, getPrinterEx);
EXPORT(LUMECK_PATH_FN, setPrinter);
EXPORT(LUMECK_TEXT_FN, printerDialog);
EXPORT(LUMECK_TEXTEX_FN, printerDialogEx);
EXPORT(LUMECK_EXTPRINTERDIALOG_FN, extPrinterDialog);
EXPORT(LUMECK_TEXT_FN, getLastPrinter);
EXPORT(LUMECK_TEXTEX_FN, getLastPrinterEx);
EXPORT(LUMECK_TEXT_FN, getPrinterDefault);
EXPORT(LUMECK_TEXTEX_FN, getPrinterDefaultEx);
EXPORT(LUMECK_TEXT_FN, getDefaultPrinter);
EXPORT(LUMECK_TEXTEX_FN, getDefaultPrinterEx);
EXPORT(LUMECK_PATH_FN, setDefaultPrinter);
EXPORT(LUMECK_NUMBER_FN, getPrinterRes);
EXPORT(LUMECK_LIST_FN, getPrinterFonts);
EXPORT(LUMECK_LIST_FN, getScreenFonts);
EXPORT(LUMECK_NUMBER_FN, getScreenRes);
EXPORT(LUMECK_GETTEXTWIDTH_FN, getTextWidth);
EXPORT(LUMECK_GETTEXTHEIGHT_FN, getTextHeight);
EXPORT(LUMECK_GETLPI_FN, getLPI);
EXPORT(LUMECK_GETLPIEX_FN, getLPIEx);
EXPORT(LUMECK_GETCPI_FN, getCPI);
EXPORT(LUMECK_GETCPIEX_FN, getCPIEx);
EXPORT(LUMECK_FONTDIALOG_FN, fontDialog);
EXPORT(LUMECK_FONTDIALOGEX_FN, fontDialogEx);
EXPORT(LUMECK_CONVERTRTF_FN, convertRTF);
EXPORT(LUMECK_CONVERTRTFEX_FN, convertRTFEx);
EXPORT(LUMECK_DRAWARRAY_FN, drawArray);
EXPORT(LUMECK_PAGECOUNT_FN, pageCount);
EXPORT(LUMECK_GETIMAGEDIM_FN, getImageDim);
EXPORT(LUMECK_SAVEFROMCLIPBOARD_FN, saveFromClipBoard);
EXPORT(LUMECK_EXECUTEANDWAIT_FN, ExecuteAndWait);
EXPORT(LUMECK_TEXT_FN, LumeckVersion);
EXPORT(LUMECK_TEXTEX_FN, LumeckVersionEx);

#define LOOK_UP(name) name##_ = (__typeof__(name##_))lookup(#name)

static void loadLibrary(void) {
    library = dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    CHECK(library != NULL, "dlopen %s: %s", libraryPath, dlerror());
    if (!library) exit(1);
    LOOK_UP(printFile);
    LOOK_UP(noPreview);
    LOOK_UP(printPDF);
    LOOK_UP(printFileStat);
    LOOK_UP(getPrinterList);
    LOOK_UP(getPrinter);
    LOOK_UP(getPrinterEx);
    LOOK_UP(setPrinter);
    LOOK_UP(printerDialog);
    LOOK_UP(printerDialogEx);
    LOOK_UP(extPrinterDialog);
    LOOK_UP(getLastPrinter);
    LOOK_UP(getLastPrinterEx);
    LOOK_UP(getPrinterDefault);
    LOOK_UP(getPrinterDefaultEx);
    LOOK_UP(getDefaultPrinter);
    LOOK_UP(getDefaultPrinterEx);
    LOOK_UP(setDefaultPrinter);
    LOOK_UP(getPrinterRes);
    LOOK_UP(getPrinterFonts);
    LOOK_UP(getScreenFonts);
    LOOK_UP(getScreenRes);
    LOOK_UP(getTextWidth);
    LOOK_UP(getTextHeight);
    LOOK_UP(getLPI);
    LOOK_UP(getLPIEx);
    LOOK_UP(getCPI);
    LOOK_UP(getCPIEx);
    LOOK_UP(fontDialog);
    LOOK_UP(fontDialogEx);
    LOOK_UP(convertRTF);
    LOOK_UP(convertRTFEx);
    LOOK_UP(drawArray);
    LOOK_UP(pageCount);
    LOOK_UP(getImageDim);
    LOOK_UP(saveFromClipBoard);
    LOOK_UP(ExecuteAndWait);
    LOOK_UP(LumeckVersion);
    LOOK_UP(LumeckVersionEx);
}

/* ---- groups ----------------------------------------------------------------- */

/* The library's own routines are not exported, only the exports by name. */
static void exportsOnly(void) {
    CHECK(dlsym(library, "_ZN6lumeck18readDefaultPrinterB5cxx11Ev") == NULL,
          "an engine routine is visible outside the library");
    CHECK(dlsym(library, "LUMECK_API") == NULL, "a header macro is a symbol");
    char version[16];
    CHECK_INT(LumeckVersion_(version), LUMECK_OK);
    CHECK_TEXT(version, "9.39g");
    int32_t needed = 0;
    memset(version, 'x', sizeof version);
    CHECK_INT(LumeckVersionEx_(version, 3, &needed), LUMECK_OK);
    CHECK_TEXT(version, "");
    CHECK_INT(needed, 6);
    CHECK_INT(LumeckVersionEx_(NULL, 0, &needed), LUMECK_OK);
    CHECK_INT(needed, 6);
    CHECK_INT(LumeckVersionEx_(version, 6, &needed), LUMECK_OK);
    CHECK_TEXT(version, "9.39g");
    /* A null output is an error inside the export, and nothing crosses. */
    CHECK_INT(LumeckVersion_(NULL), LUMECK_E_UNEXPECTED);
    CHECK_INT(extPrinterDialog_(1, 2, 3), LUMECK_OK);
}

/* The printers of a group: one INI file of virtual printers. */
static void usePrinters(const char* ini) {
    writeText(path("printers.ini"), ini);
    setenv("LUMECK_PRINTERS", path("printers.ini"), 1);
}

static const char* runPrinters =
    "[Lumeck Test A4]\ndpi = 600\npaper = A4\nbins = Upper=1,Lower=2\ncopies = yes\ndefault = yes\n"
    "output = out\n";

static void runStatus(void) {
    usePrinters(runPrinters);
    const char* out = path("out");
    mkdir(path("a folder"), 0755);
    writeText(path("plain.txt"), "Hello\fPage 2");
    writeText(path("preview.txt"), "<PREVIEW>Hello");
    writeText(path("direct.txt"), "<PRINT=DIRECT>Hello");
    writeText(path("unknown-printer.txt"), "<PRINTER=Nobody>Hello");
    int32_t status = -7;
    long m = mark();

    /* No file, or a folder: 100 and no box. */
    CHECK_INT(printFileStat_(path("missing.txt"), &status), LUMECK_OK);
    CHECK_INT(status, 100);
    status = -7;
    CHECK_INT(printFileStat_(path("a folder"), &status), LUMECK_OK);
    CHECK_INT(status, 100);
    CHECK(!saidSince(m, "is not found"), "printFileStat showed a box for a missing file");
    CHECK_INT(jobCount(out), 0);

    /* The same file by a path written with "\". */
    char* backslashed = strdup(path("plain.txt"));
    for (char* p = backslashed; *p; ++p)
        if (*p == '/') *p = '\\';
    struct {
        const char* report;
        int32_t status;
        int jobs; /* the printer's jobs after the run */
    } runs[] = {
        {path("plain.txt"), 0, 1},           /* printed at the end of the run */
        {backslashed, 0, 2},                 /* the same report */
        {path("preview.txt"), 3, 2},         /* meant for the preview, closed without printing */
        {path("direct.txt"), 0, 3},          /* printed straight to the printer */
        {path("unknown-printer.txt"), 1, 3}, /* a PRINTER= naming no printer abandons the run */
    };
    for (int i = 0; i < (int)(sizeof runs / sizeof runs[0]); ++i) {
        status = -7;
        CHECK_INT(printFileStat_(runs[i].report, &status), LUMECK_OK);
        CHECK(status == runs[i].status, "%s: status %d, expected %d", runs[i].report, status, runs[i].status);
        CHECK(jobCount(out) == runs[i].jobs, "%s: %d jobs, expected %d", runs[i].report, jobCount(out),
              runs[i].jobs);
    }
    free(backslashed);
    char* t = ticket(out, 1);
    CHECK(t && strstr(t, "printer=Lumeck Test A4\n") && strstr(t, "pages=2\n"), "ticket of the plain report: %s",
          t ? t : "(none)");
    free(t);

    /* An error inside the export: E_UNEXPECTED, the status unwritten. */
    CHECK_INT(printFileStat_(path("plain.txt"), NULL), LUMECK_E_UNEXPECTED);

    /* printFile and noPreview on no file show the box and return 0. */
    m = mark();
    CHECK_INT(noPreview_(path("missing.txt")), LUMECK_OK);
    char box[4300];
    snprintf(box, sizeof box, "File %s is not found.", path("missing.txt"));
    CHECK(saidSince(m, box), "noPreview showed no \"%s\"", box);
    m = mark();
    CHECK_INT(printFile_(path("missing.txt")), LUMECK_OK);
    CHECK(saidSince(m, box), "printFile showed no \"%s\"", box);

    /* After noPreview the next run asks for its preview again (none is
     * shown here: the run ends as if it was closed, nothing printed);
     * noPreview itself prints what the preview would have shown. */
    const int before = jobCount(out);
    CHECK_INT(printFile_(path("preview.txt")), LUMECK_OK);
    CHECK_INT(jobCount(out), before);
    CHECK_INT(noPreview_(path("preview.txt")), LUMECK_OK);
    CHECK_INT(jobCount(out), before + 1);

    /* printPDF without PDF tags is printFile. */
    CHECK_INT(printPDF_(path("plain.txt"), 11, 22), LUMECK_OK);
    CHECK_INT(jobCount(out), before + 2);

    char last[256] = "x";
    CHECK_INT(getLastPrinter_(last), LUMECK_OK);
    CHECK_TEXT(last, "Lumeck Test A4");
}

/* MODAL=NO hands the report to the viewer program beside the library,
 * which prints it; the library's run is abandoned: 1. */
static void modelessPreview(void) {
    usePrinters(runPrinters);
    const char* out = path("out");
    writeText(path("modeless.txt"), "<MODAL=NO>Handed to the viewer");
    int32_t status = -7;
    CHECK_INT(printFileStat_(path("modeless.txt"), &status), LUMECK_OK);
    CHECK_INT(status, 1);
    for (int waited = 0; waited < 30000 && jobCount(out) == 0; waited += 100) sleepMs(100);
    CHECK_INT(jobCount(out), 1);
}

static const char* hpPrinters =
    "[HP 1]\ndpi = 300\npaper = LETTER\nbins = Upper=1,Lower=2\ncopies = yes\noutput = hp1\n"
    "[HP 2]\ndpi = 600\npaper = A4\ndefault = yes\noutput = hp2\n"
    "[Fax]\ndpi = 200\npaper = A5\noutput = fax\n";

static void describedAs(const char* expected) {
    char text[512] = "x";
    CHECK_INT(getPrinter_(text), LUMECK_OK);
    CHECK_TEXT(text, expected);
}

/* A description fed back to setPrinter as its settings describes the same. */
static void roundTrip(const char* description) {
    char f[7][128];
    memset(f, 0, sizeof f);
    int n = 0;
    const char* p = description;
    while (n < 7) {
        const char* comma = strchr(p, ',');
        size_t len = comma ? (size_t)(comma - p) : strlen(p);
        snprintf(f[n++], sizeof f[0], "%.*s", (int)len, p);
        if (!comma) break;
        p = comma + 1;
    }
    char settings[1024];
    if (strcmp(f[1], "CUSTOM") == 0)
        snprintf(settings, sizeof settings, "PRINTER=%s,FORMAT=CUSTOM;%s;%s,ORIENTATION=%s,%s,%s", f[0], f[2], f[3],
                 f[4], f[5], f[6]);
    else
        snprintf(settings, sizeof settings, "PRINTER=%s,FORMAT=%s,ORIENTATION=%s,%s,%s", f[0], f[1], f[4], f[5], f[6]);
    char name[256];
    CHECK_INT(getPrinterDefault_(name), LUMECK_OK); /* back to the default first */
    CHECK_INT(setPrinter_(settings), LUMECK_OK);
    describedAs(description);
}

static void printerExports(void) {
    usePrinters(hpPrinters);
    char text[512];

    /* The list, cut to maxLen - 1 characters. */
    CHECK_INT(getPrinterList_(sizeof text, text), LUMECK_OK);
    CHECK_TEXT(text, "HP 1,HP 2,Fax");
    CHECK_INT(getPrinterList_(5, text), LUMECK_OK);
    CHECK_TEXT(text, "HP 1");
    CHECK_INT(getPrinterList_(1, text), LUMECK_OK);
    CHECK_TEXT(text, "");
    strcpy(text, "kept");
    CHECK_INT(getPrinterList_(0, text), LUMECK_OK);
    CHECK_TEXT(text, "kept");

    describedAs("HP 2,A4,2100,2970,PORTRAIT,BIN=0,COPIES=1");

    /* PRINTER=: an equal name wins, else the last that begins with it. */
    CHECK_INT(setPrinter_("PRINTER=hp"), LUMECK_OK);
    describedAs("HP 2,A4,2100,2970,PORTRAIT,BIN=0,COPIES=1");
    CHECK_INT(setPrinter_("PRINTER=hp 1"), LUMECK_OK);
    describedAs("HP 1,LETTER,2159,2794,PORTRAIT,BIN=0,COPIES=1");
    CHECK_INT(setPrinter_("PRINTER=nobody"), LUMECK_OK);
    describedAs("HP 1,LETTER,2159,2794,PORTRAIT,BIN=0,COPIES=1");

    /* Keys and values trimmed and upper-cased; FORMAT's ";" stand for ",". */
    CHECK_INT(setPrinter_(" orientation = landscape , bin=lower,copies=3,format=CUSTOM;2100;1480,no item,A=B=C"),
              LUMECK_OK);
    describedAs("HP 1,CUSTOM,2100,1480,LANDSCAPE,BIN=LOWER,COPIES=3");
    CHECK_INT(setPrinter_("FORMAT=a5,BIN=manual,ORIENTATION="), LUMECK_OK);
    describedAs("HP 1,A5,1480,2100,LANDSCAPE,BIN=MANUAL,COPIES=3");
    CHECK_INT(setPrinter_("BIN=7,BIN=TOP"), LUMECK_OK);
    describedAs("HP 1,A5,1480,2100,LANDSCAPE,BIN=7,COPIES=3");

    /* A rejected paper shows its box and the next items still apply. */
    long m = mark();
    CHECK_INT(setPrinter_("FORMAT=NOPAPER,COPIES=2"), LUMECK_OK);
    CHECK(saidSince(m, "Format 'NOPAPER' is incorrect."), "no box for the rejected paper");
    describedAs("HP 1,A5,1480,2100,LANDSCAPE,BIN=7,COPIES=2");

    /* COPIES that is a number but no whole one fails; what came before stays. */
    CHECK_INT(setPrinter_("ORIENTATION=PORTRAIT,COPIES=2.5,BIN=UPPER"), LUMECK_E_UNEXPECTED);
    describedAs("HP 1,A5,1480,2100,PORTRAIT,BIN=7,COPIES=2");
    CHECK_INT(setPrinter_("COPIES=,BIN=UPPER"), LUMECK_E_UNEXPECTED);
    CHECK_INT(setPrinter_("COPIES=many"), LUMECK_OK);

    /* Round trips of descriptions through setPrinter. */
    roundTrip("HP 1,LETTER,2159,2794,LANDSCAPE,BIN=UPPER,COPIES=2");
    roundTrip("HP 2,CUSTOM,1000,2000,PORTRAIT,BIN=LOWER,COPIES=4");
    roundTrip("Fax,A5,1480,2100,LANDSCAPE,BIN=12,COPIES=1");

    /* The sized twin. */
    int32_t needed = 0;
    const char* fax = "Fax,A5,1480,2100,LANDSCAPE,BIN=12,COPIES=1";
    CHECK_INT(getPrinterEx_(text, 5, &needed), LUMECK_OK);
    CHECK_TEXT(text, "");
    CHECK_INT(needed, strlen(fax) + 1);
    CHECK_INT(getPrinterEx_(text, needed, &needed), LUMECK_OK);
    CHECK_TEXT(text, fax);

    /* The dialog, cancelled here (no one answers it): empty, nothing changed. */
    strcpy(text, "x");
    CHECK_INT(printerDialog_(text), LUMECK_OK);
    CHECK_TEXT(text, "");
    describedAs(fax);

    /* Back to the default printer. */
    CHECK_INT(getPrinterDefault_(text), LUMECK_OK);
    CHECK_TEXT(text, "HP 2");
    describedAs("HP 2,A4,2100,2970,PORTRAIT,BIN=0,COPIES=1");
    int32_t dpi = 0;
    CHECK_INT(getPrinterRes_(&dpi), LUMECK_OK);
    CHECK_INT(dpi, 600);

    /* The default printer of the user. */
    CHECK_INT(getDefaultPrinter_(text), LUMECK_OK);
    CHECK(strncmp(text, "HP 2,lumeck-virtual,", 20) == 0, "default printer entry %s", text);
    CHECK_INT(setDefaultPrinter_("fa"), LUMECK_OK);
    CHECK_INT(getDefaultPrinter_(text), LUMECK_OK);
    CHECK(strncmp(text, "Fax,lumeck-virtual,", 19) == 0, "default printer entry %s", text);
    CHECK_INT(getPrinterRes_(&dpi), LUMECK_OK);
    CHECK_INT(dpi, 200);
    m = mark();
    CHECK_INT(setDefaultPrinter_(""), LUMECK_OK);
    CHECK(saidSince(m, "No printer name"), "no box for an empty printer name");
    m = mark();
    CHECK_INT(setDefaultPrinter_("zzz"), LUMECK_OK);
    CHECK(saidSince(m, "Printer 'zzz' not found."), "no box for an unknown printer");
    CHECK_INT(getDefaultPrinterEx_(text, sizeof text, &needed), LUMECK_OK);
    CHECK(strncmp(text, "Fax,", 4) == 0 && needed == (int32_t)strlen(text) + 1, "default printer entry %s", text);

    char last[64] = "x";
    CHECK_INT(getLastPrinter_(last), LUMECK_OK);
    CHECK_TEXT(last, "");
}

static void noPrinters(void) {
    usePrinters("; no printer at all\n");
    writeText(path("plain.txt"), "Hello");
    int32_t status = -7;
    long m = mark();
    CHECK_INT(printFileStat_(path("plain.txt"), &status), LUMECK_OK);
    CHECK_INT(status, 4);
    CHECK(saidSince(m, "You don't have any printer, abort."), "no box about the missing printer");
    char text[256] = "x";
    CHECK_INT(getPrinter_(text), LUMECK_OK);
    CHECK_TEXT(text, "");
    CHECK_INT(getPrinterList_(sizeof text, text), LUMECK_OK);
    CHECK_TEXT(text, "");
    strcpy(text, "x");
    CHECK_INT(getDefaultPrinter_(text), LUMECK_OK);
    CHECK_TEXT(text, "");
    int32_t dpi = -1;
    m = mark();
    CHECK_INT(getPrinterRes_(&dpi), LUMECK_OK);
    CHECK_INT(dpi, 0);
    CHECK(saidSince(m, "No default printer !"), "no box about the default printer");
    int32_t width = -7;
    CHECK_INT(getTextWidth_("abc", "Arial,10", &width), LUMECK_E_UNEXPECTED);
    CHECK_INT(width, -7);
}

/* ---- text metrics against the drawing ------------------------------------------ */

/* The width in dots at 600 dpi from the left of the first word to the right
 * of the last word that pdftotext -bbox finds in the job's PDF. */
static int drawnWidth(const char* pdf, const char* first, const char* lastWord) {
    const char* html = path("words.html");
    char params[9000];
    snprintf(params, sizeof params, "-bbox \"%s\" \"%s\"", pdf, html);
    remove(html);
    CHECK_INT(ExecuteAndWait_("pdftotext", params, scratch, -1, 0), LUMECK_OK);
    char* words = readFile(html, NULL);
    CHECK(words != NULL, "pdftotext wrote no %s (is poppler-utils installed?)", html);
    if (!words) return -1;
    double left = -1, right = -1;
    for (char* w = strstr(words, "<word "); w; w = strstr(w + 1, "<word ")) {
        double xMin, yMin, xMax, yMax;
        char word[256];
        if (sscanf(w, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]", &xMin, &yMin, &xMax, &yMax,
                   word) != 5)
            continue;
        if (left < 0 && strcmp(word, first) == 0) left = xMin;
        if (strcmp(word, lastWord) == 0) right = xMax;
    }
    free(words);
    CHECK(left >= 0 && right >= 0, "the words %s and %s are not in the drawing", first, lastWord);
    return (int)((right - left) * 600.0 / 72.0 + 0.5);
}

static void textMetrics(void) {
    usePrinters("[Metric 600]\ndpi = 600\npaper = A4\ndefault = yes\noutput = out\n");
    const char* out = path("out");
    int32_t width = -7, lines = -7;

    struct {
        const char* spec;
        const char* tags;
    } fonts[] = {
        {"Arial,10", "<FArial><P10>"},
        {"Arial,10,B", "<FArial><P10><B>"},
        {"Times New Roman,14,italic", "<FTimes New Roman><P14><I>"},
        {"Courier New,9", "<FCourier New><P9>"},
    };
    for (int i = 0; i < (int)(sizeof fonts / sizeof fonts[0]); ++i) {
        char report[256];
        snprintf(report, sizeof report, "%sHello wide World", fonts[i].tags);
        writeText(path("metric.txt"), report);
        CHECK_INT(printFile_(path("metric.txt")), LUMECK_OK);
        char pdf[4200];
        snprintf(pdf, sizeof pdf, "%s/%04d.pdf", out, jobCount(out));
        CHECK_INT(getTextWidth_("Hello wide World", fonts[i].spec, &width), LUMECK_OK);
        const int drawn = drawnWidth(pdf, "Hello", "World");
        CHECK(width >= drawn - 1 && width <= drawn + 1, "%s: getTextWidth %d, drawn %d dots", fonts[i].spec, width,
              drawn);
    }

    int32_t plain = 0, bold = 0, current = 0;
    CHECK_INT(getTextWidth_("", "Arial,10", &width), LUMECK_OK);
    CHECK_INT(width, 0);
    CHECK_INT(getTextWidth_("Hello", "Arial,10", &plain), LUMECK_OK);
    CHECK_INT(getTextWidth_("Hello", "arial,10,bold", &bold), LUMECK_OK);
    CHECK(bold > plain && plain > 0, "bold %d, plain %d", bold, plain);
    /* The name alone keeps the canvas's size; a size that is a word too. */
    CHECK_INT(getTextWidth_("Hello", "Arial,20", &width), LUMECK_OK);
    CHECK_INT(getTextWidth_("Hello", "Arial", &current), LUMECK_OK);
    CHECK_INT(current, width);
    CHECK_INT(getTextWidth_("Hello", "Arial,big,,x", &current), LUMECK_OK);
    CHECK_INT(current, width);
    /* A size that is a number but no whole one fails, nothing written. */
    current = -7;
    CHECK_INT(getTextWidth_("Hello", "Arial,10.5", &current), LUMECK_E_UNEXPECTED);
    CHECK_INT(getTextWidth_("Hello", "Arial,", &current), LUMECK_E_UNEXPECTED);
    CHECK_INT(current, -7);

    /* Lines: each line that fits is one; a longer one wraps at its blanks,
     * a word wider than the width is cut inside. */
    int32_t w3 = 0, helloW = 0;
    CHECK_INT(getTextWidth_("WWW", "Arial,10", &w3), LUMECK_OK);
    CHECK_INT(getTextWidth_("Hello W", "Arial,10", &helloW), LUMECK_OK);
    struct {
        const char* text;
        int32_t width;
        int32_t lines;
    } heights[] = {
        {"", 100, 1},
        {"a\nb", 100000, 2},
        {"Hello World", 100000, 1},
        {"Hello World", helloW, 2},
        {"WWWWWWWWWW", w3, 4},
        {"WWWWWWWWWW", w3 - 1, 5},
        {"Hello   World\n\nWWW", helloW, 4},
        {"abc", 0, 3},
        {"abc", -5, 3},
    };
    for (int i = 0; i < (int)(sizeof heights / sizeof heights[0]); ++i) {
        lines = -7;
        CHECK_INT(getTextHeight_(heights[i].text, "Arial,10", heights[i].width, &lines), LUMECK_OK);
        CHECK(lines == heights[i].lines, "getTextHeight(\"%s\", %d) is %d, expected %d", heights[i].text,
              heights[i].width, lines, heights[i].lines);
    }
    lines = -7;
    CHECK_INT(getTextHeight_("abc", "Arial,1,5", 10, &lines), LUMECK_OK); /* "1" then a style "5" */
    CHECK_INT(getTextHeight_("abc", "Arial,1.5", 10, &lines), LUMECK_E_UNEXPECTED);

    /* Lines and characters per inch, always with ".". */
    char text[64];
    CHECK_INT(getCPI_(10, text), LUMECK_OK);
    CHECK_TEXT(text, "<CPI=12.000>");
    int32_t needed = 0;
    CHECK_INT(getCPIEx_(10, text, 4, &needed), LUMECK_OK);
    CHECK_INT(needed, 13);
    CHECK_INT(getLPI_("Courier New,10", text), LUMECK_OK);
    double lpi = atof(text);
    CHECK(strlen(text) == 4 && text[1] == '.' && lpi > 5.5 && lpi < 7.5, "getLPI gave %s", text);
    strcpy(text, "kept");
    CHECK_INT(getLPI_("Courier New", text), LUMECK_E_UNEXPECTED);
    CHECK_INT(getLPI_("Courier New,ten", text), LUMECK_E_UNEXPECTED);
    CHECK_TEXT(text, "kept");

    /* Font lists (fontconfig) and the screen. */
    static char fontsList[1 << 16];
    CHECK_INT(getPrinterFonts_(sizeof fontsList, fontsList), LUMECK_OK);
    CHECK(strstr(fontsList, "Liberation Sans") != NULL, "no Liberation Sans among the fonts: %.200s", fontsList);
    CHECK_INT(getScreenFonts_(5, text), LUMECK_OK);
    CHECK_INT(strlen(text), 4);
    int32_t ppi = 0;
    CHECK_INT(getScreenRes_(&ppi), LUMECK_OK);
    CHECK(ppi > 0, "screen resolution %d", ppi);

    /* The font dialog, cancelled (no one answers it): the text stays. A
     * malformed tag of the second line fails before the dialog. */
    char spec[256] = "Arial,10\n<FArial><P10><FGCOLOR=255,0,0>";
    unsigned char confirmed = 7;
    CHECK_INT(fontDialog_(0, spec, &confirmed), LUMECK_OK);
    CHECK_INT(confirmed, 0);
    CHECK_TEXT(spec, "Arial,10\n<FArial><P10><FGCOLOR=255,0,0>");
    strcpy(spec, "Arial,10\n<FArial><P1x>");
    confirmed = 7;
    CHECK_INT(fontDialog_(1, spec, &confirmed), LUMECK_E_UNEXPECTED);
    CHECK_INT(confirmed, 7);
    strcpy(spec, "x\n<FGCOLOR=1,a,3>");
    CHECK_INT(fontDialogEx_(2, spec, sizeof spec, &needed, &confirmed), LUMECK_E_UNEXPECTED);
    CHECK_TEXT(spec, "x\n<FGCOLOR=1,a,3>");
}

/* ---- markup ----------------------------------------------------------------------- */

static char markup[1 << 16];

static void rtfCase(const char* rtf, const char* expected) {
    memset(markup, 'x', 64);
    CHECK_INT(convertRTF_(rtf, markup), LUMECK_OK);
    CHECK_TEXT(markup, expected);
}

/* A word processor's RTF (tests/library/fixtures, written by LibreOffice
 * from the .fodt beside it) against the markup expected of it. */
static void rtfFixture(const char* name) {
    char file[4300];
    snprintf(file, sizeof file, "%s/tests/library/fixtures/%s.rtf", sourceDir, name);
    char* rtf = readFile(file, NULL);
    snprintf(file, sizeof file, "%s/tests/library/fixtures/%s.markup", sourceDir, name);
    char* expected = readFile(file, NULL);
    CHECK(rtf && expected, "fixture %s is missing", name);
    if (rtf && expected) {
        size_t n = strlen(expected);
        if (n > 0 && expected[n - 1] == '\n') expected[n - 1] = 0; /* the file's own line end */
        int32_t needed = 0;
        CHECK_INT(convertRTFEx_(rtf, NULL, 0, &needed), LUMECK_OK);
        char* out = malloc((size_t)needed);
        CHECK_INT(convertRTFEx_(rtf, out, needed, &needed), LUMECK_OK);
        CHECK_TEXT(out, expected);
        free(out);
    }
    free(rtf);
    free(expected);
}

/* The rich-text fuzzer's corpus, once each: converted, within the buffer
 * size the header promises. */
static void rtfCorpus(void) {
    char folder[4300];
    snprintf(folder, sizeof folder, "%s/tests/fuzz/rtf-corpus", sourceDir);
    DIR* d = opendir(folder);
    CHECK(d != NULL, "no corpus %s", folder);
    if (!d) return;
    int files = 0;
    struct dirent* e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.') continue;
        char file[8400];
        snprintf(file, sizeof file, "%s/%s", folder, e->d_name);
        char* rtf = readFile(file, NULL);
        if (!rtf) continue;
        ++files;
        int32_t needed = 0;
        CHECK_INT(convertRTFEx_(rtf, NULL, 0, &needed), LUMECK_OK);
        CHECK(needed <= 24 * (long long)strlen(rtf) + 64, "%s: %d bytes of markup", e->d_name, needed);
        char* out = malloc((size_t)needed);
        CHECK_INT(convertRTFEx_(rtf, out, needed, NULL), LUMECK_OK);
        CHECK_INT(strlen(out) + 1, needed);
        free(out);
        free(rtf);
    }
    closedir(d);
    CHECK(files > 0, "the corpus %s is empty", folder);
}

static void drawCase(const char* drawing, int32_t first, int32_t step, const char* expected) {
    memset(markup, 'x', 64);
    CHECK_INT(drawArray_(sizeof markup, drawing, markup, first, step), LUMECK_OK);
    CHECK_TEXT(markup, expected);
}

static void markupExports(void) {
    usePrinters(runPrinters);
    rtfCase("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
            "\\f0\\fs20\\cf1\\b Hi\\par}",
            "</B></U></I></K><P10><B><FArial><FGCOLOR=0,0,0>Hi</B>");
    rtfCase("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\fs20 a<b\\\\c>d\\'e9\\u8364?\\u1046?}",
            "</B></U></I></K><P10><FArial><FGCOLOR=0,0,0>a\\<b\\\\c>d\xe9\x80?");
    rtfCase("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\fs20 one\\par\\fs28 two\\par}",
            "</B></U></I></K><P10><FArial><FGCOLOR=0,0,0>one<P14><ADJUST=LPI>\r\n<P14>two<ADJUST=LPI>");
    rtfCase("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
            "{\\*\\generator x;}{\\info{\\title no}}\\fs20{\\pict\\pngblip 89504e47}{\\b\\i A}\\ul\\strike B"
            "\\f1\\cf1\\ulnone C\\par\\par D}",
            "</B></U></I></K><P10><B><I><FArial><FGCOLOR=0,0,0>A</B><U></I><K>B</U><FCourier New>"
            "<FGCOLOR=255,0,0>C\r\n\r\n<P10>D</K>");
    rtfCase("plain <text>\nline", "</B></U></I></K><P8><FMS Sans Serif><FGCOLOR=0,0,0>plain \\<text>\r\n<P8>line");
    /* The sized twin tells the size; a null text is an empty one. */
    int32_t needed = 0;
    CHECK_INT(convertRTFEx_("{\\rtf1 Hi}", markup, 3, &needed), LUMECK_OK);
    CHECK_TEXT(markup, "");
    CHECK_INT(needed, strlen("</B></U></I></K><P12><FGCOLOR=0,0,0>Hi") + 1);
    CHECK_INT(convertRTF_(NULL, markup), LUMECK_OK);
    CHECK_TEXT(markup, "");
    CHECK_INT(convertRTF_("{\\rtf1 x}", NULL), LUMECK_E_UNEXPECTED);

    rtfFixture("styles");
    rtfFixture("paragraphs");
    rtfFixture("characters");
    rtfCorpus();

    /* drawArray's worked example, and the cases around it. */
    drawCase("+--+\n|ab|\n+--+", 1, 1,
             "<#800><FROM><=#800><C+3><LINE><=#800>\n"
             "<#801><=#801><C+1><R-0.5>ab<=#801>\n"
             "<#802><FROM><=#802><C+3><LINE><=#802>\n"
             "<=#800><C+0><FROM><R+2><LINE><=#800><C+3><FROM><R+2><LINE>");
    drawCase("Name   Total\n", 1, 1, "<#800><=#800><C+0><R-0.5>Name<=#800><C+7><R-0.5>Total<=#800>\n");
    drawCase("# #\n #", 1000, 10,
             "<#800><=#800><C+0><R-0.5><#1000><=#800><C+2><R-0.5><#1010><=#800>\n"
             "<#801><=#801><C+1><R-0.5><#1020><=#801>\n");
    /* A tag takes no column: the rule and the text after it keep theirs. */
    drawCase("<B>a -- b", 1, 1,
             "<#800><=#800><C+2><FROM><=#800><C+4><LINE><B><=#800><C+0><R-0.5>a<=#800><C+5><R-0.5>b<=#800>\n");
    /* A prefix before the tab, and escapes that draw nothing. */
    drawCase("<F1>\t\\-\\|x\\ y\\<", 1, 1, "<F1><#800><=#800><C+0><R-0.5>-|x y\\<<=#800>\n");
    /* Output that does not fit: an empty text. */
    strcpy(markup, "kept");
    CHECK_INT(drawArray_(10, "+--+", markup, 1, 1), LUMECK_OK);
    CHECK_TEXT(markup, "");
}

/* ---- files and programs --------------------------------------------------------------- */

static void fileExports(void) {
    usePrinters(runPrinters);
    int32_t pages = -7;
    struct {
        const char* content;
        int32_t pages;
    } reports[] = {
        {"no form feed", 1},
        {"one\ftwo\fthree", 3},
        {"one\ftwo\f\n  \n", 2},
        {"", 1},
    };
    for (int i = 0; i < (int)(sizeof reports / sizeof reports[0]); ++i) {
        writeText(path("pages.txt"), reports[i].content);
        CHECK_INT(pageCount_(path("pages.txt"), &pages), LUMECK_OK);
        CHECK_INT(pages, reports[i].pages);
    }
    char backslashed[4200];
    snprintf(backslashed, sizeof backslashed, "%s", path("pages.txt"));
    for (char* p = backslashed; *p; ++p)
        if (*p == '/') *p = '\\';
    CHECK_INT(pageCount_(backslashed, &pages), LUMECK_OK);
    CHECK_INT(pages, 1);
    long m = mark();
    CHECK_INT(pageCount_(path("missing.txt"), &pages), LUMECK_OK);
    CHECK_INT(pages, -1);
    CHECK(mark() == m, "pageCount said something about a missing file");

    /* A 3 x 2 picture as a BMP file. */
    static const unsigned char bmp[] = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
        0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0,
        0,   0,   255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
    writeFile(path("picture.bmp"), (const char*)bmp, sizeof bmp);
    int32_t w = -7, h = -7;
    CHECK_INT(getImageDim_(path("picture.bmp"), &w, &h), LUMECK_OK);
    CHECK(w == 3 && h == 2, "picture %d x %d", w, h);
    w = h = -7;
    CHECK_INT(getImageDim_(path("missing.png"), &w, &h), LUMECK_E_UNEXPECTED);
    writeText(path("not-a-picture.png"), "no picture");
    CHECK_INT(getImageDim_(path("not-a-picture.png"), &w, &h), LUMECK_E_UNEXPECTED);
    CHECK(w == -7 && h == -7, "sizes written after a failure");

    /* Nothing but text on the clipboard (here: nothing at all). */
    unsigned char saved = 7;
    m = mark();
    CHECK_INT(saveFromClipBoard_(path("clip.bmp"), &saved), LUMECK_OK);
    CHECK_INT(saved, 0);
    CHECK(saidSince(m, "Invalid clipboard format"), "no box about the clipboard");
    CHECK(!exists(path("clip.bmp")), "a file was written from an empty clipboard");

    /* A program with arguments holding blanks and quotes: its argument
     * vector, no shell; the export returns when the program has ended. */
    const char* program = path("show-args");
    char script[8400];
    snprintf(script, sizeof script, "#!/bin/sh\nsleep 0.3\nprintf '[%%s]' \"$@\" > '%s'\n", path("args.txt"));
    writeText(program, script);
    chmod(program, 0755);
    CHECK_INT(ExecuteAndWait_(program, "plain \"two words\" \"say \"\"hi\"\"\" $(touch made) ;touch also",
                              scratch, -1, 0),
              LUMECK_OK);
    char* args = readFile(path("args.txt"), NULL);
    CHECK(args != NULL, "the program did not run to its end before ExecuteAndWait returned");
    if (args) CHECK_TEXT(args, "[plain][two words][say \"hi\"][$(touch][made)][;touch][also]");
    free(args);
    CHECK(!exists(path("made")) && !exists(path("also")), "a shell read the parameters");
    /* Relative to the folder, a null text is empty. */
    remove(path("args.txt"));
    CHECK_INT(ExecuteAndWait_("show-args", NULL, scratch, 1, 0), LUMECK_OK);
    args = readFile(path("args.txt"), NULL);
    CHECK(args && strcmp(args, "[]") == 0, "the program ran with %s", args ? args : "(nothing)");
    free(args);
    m = mark();
    CHECK_INT(ExecuteAndWait_(path("no-such-program"), "x", scratch, -1, 0), LUMECK_OK);
    CHECK(saidSince(m, "No such file or directory"), "no box about the program that cannot start");
}

/* A CUPS queue "lumeck-library" whose device address holds a user name and
 * a password, the default of a private scheduler (library_cups.sh). */
static void cupsPrinter(void) {
    unsetenv("LUMECK_PRINTERS");
    char text[4096];
    CHECK_INT(getPrinterList_(sizeof text, text), LUMECK_OK);
    CHECK(strstr(text, "lumeck-library") != NULL, "no queue lumeck-library among %s", text);
    CHECK_INT(getDefaultPrinter_(text), LUMECK_OK);
    CHECK(strncmp(text, "lumeck-library,", 15) == 0, "the default printer is %s", text);
    CHECK(strstr(text, "socket://127.0.0.1:9") != NULL, "no device address in %s", text);
    CHECK(strstr(text, "secret") == NULL && strstr(text, "someone") == NULL, "credentials in %s", text);
    CHECK_INT(getPrinter_(text), LUMECK_OK);
    CHECK(strncmp(text, "lumeck-library,", 15) == 0 && strstr(text, ",PORTRAIT,BIN=") && strstr(text, ",COPIES=1"),
          "description %s", text);
    CHECK(strstr(text, "secret") == NULL, "credentials in %s", text);
}

/* ---- the groups, each in a process of its own ------------------------------------------------ */

struct Group {
    const char* name;
    void (*run)(void);
    int onRequest; /* run only when LUMECK_LIBRARY_GROUP names it */
};

static const struct Group groups[] = {
    {"exports", exportsOnly, 0},   {"runs", runStatus, 0},          {"modeless", modelessPreview, 0},
    {"printers", printerExports, 0}, {"no-printers", noPrinters, 0}, {"metrics", textMetrics, 0},
    {"markup", markupExports, 0},  {"files", fileExports, 0},       {"cups", cupsPrinter, 1},
};

static void makeScratch(const char* name) {
    const char* tmp = getenv("TMPDIR");
    snprintf(scratch, sizeof scratch, "%s/lumeck-library-%s-XXXXXX", tmp && *tmp ? tmp : "/tmp", name);
    if (!mkdtemp(scratch)) {
        printf("cannot make a scratch folder: %s\n", strerror(errno));
        exit(2);
    }
}

static void removeTree(const char* folder) {
    char* argv[] = {"rm", "-rf", (char*)folder, NULL};
    pid_t pid = fork();
    if (pid == 0) {
        execvp("rm", argv);
        _exit(127);
    }
    int status;
    if (pid > 0) waitpid(pid, &status, 0);
}

/* Runs one group in a child; adds its counts. */
static void runGroup(const struct Group* g, int* totalPassed, int* totalFailed) {
    makeScratch(g->name);
    char counts[4200];
    snprintf(counts, sizeof counts, "%s/counts", scratch);
    snprintf(stderrLog, sizeof stderrLog, "%s/stderr.log", scratch);
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        group = g->name;
        int log = open(stderrLog, O_CREAT | O_TRUNC | O_WRONLY | O_APPEND, 0644);
        dup2(log, 2);
        close(log);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LUMECK_HEADLESS", "1", 1);
        setenv("XDG_CONFIG_HOME", scratch, 1);
        if (chdir(scratch) != 0) _exit(2);
        loadLibrary();
        g->run();
        FILE* f = fopen(counts, "w");
        if (f) {
            fprintf(f, "%d %d\n", passed, failed);
            fclose(f);
        }
        fflush(stdout);
        /* The library stays loaded to the end; the process ends without
         * running the host's clean-up twice. */
        exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    int p = 0, f = 0;
    FILE* in = fopen(counts, "r");
    if (in) {
        if (fscanf(in, "%d %d", &p, &f) != 2) p = f = 0;
        fclose(in);
    }
    if (!in || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ++f;
        printf("FAILED [%s] the group's process ended with status %d%s\n", g->name, status,
               WIFSIGNALED(status) ? " (a signal)" : "");
        char* log = readFile(stderrLog, NULL);
        if (log) printf("its standard error:\n%s\n", log);
        free(log);
    }
    printf("%-12s %d passed, %d failed\n", g->name, p, f);
    if (f == 0) removeTree(scratch);
    else printf("  kept: %s\n", scratch);
    *totalPassed += p;
    *totalFailed += f;
}

int main(int argc, char** argv) {
    snprintf(libraryPath, sizeof libraryPath, "%s", argc > 1 ? argv[1] : LUMECK_LIBRARY_PATH);
    snprintf(sourceDir, sizeof sourceDir, "%s", argc > 2 ? argv[2] : LUMECK_SOURCE_DIR);
    setvbuf(stdout, NULL, _IOLBF, 0);
    int totalPassed = 0, totalFailed = 0;
    const char* only = getenv("LUMECK_LIBRARY_GROUP");
    for (size_t i = 0; i < sizeof groups / sizeof groups[0]; ++i)
        if (only ? strcmp(only, groups[i].name) == 0 : !groups[i].onRequest)
            runGroup(&groups[i], &totalPassed, &totalFailed);
    printf("%d passed, %d failed\n", totalPassed, totalFailed);
    return totalFailed == 0 ? 0 : 1;
}
