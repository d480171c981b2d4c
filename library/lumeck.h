/*
 * lumeck.h - the print library Lumeck (libLumeck.so) for C and C++ callers.
 *
 * Load the library with dlopen("libLumeck.so", ...) and look the exports up
 * by name with dlsym (the LUMECK_*_FN types below are their pointer types),
 * or link it (-lLumeck) and call the functions declared here.
 *
 * Every export:
 *   - returns a 32-bit result: LUMECK_OK (0) when it ran to its end,
 *     LUMECK_E_UNEXPECTED (0x8000FFFF) when an error was raised inside it
 *     (a null pointer given for an output included; a null text counts as
 *     an empty one). An error is swallowed there: nothing is shown for it,
 *     and the outputs are left as they were from the point of failure on;
 *   - gives what it finds through its last arguments, pointers to the
 *     caller's variables and buffers;
 *   - takes 8-bit, zero-terminated texts. Report texts, font and printer
 *     names are Windows-1252 (the report's own code page); file and folder
 *     paths are bytes as the file system has them, and "\" in a report
 *     path counts as "/". The library copies the texts and writes into none
 *     of them, except fontDialog's in/out text;
 *   - takes and gives signed 32-bit numbers; flags are one byte, 0 or 1.
 *
 * Buffers. getPrinterList, getPrinterFonts and getScreenFonts copy at most
 * maxLen - 1 characters and the terminating zero (nothing when maxLen is 0
 * or less); drawArray writes an empty text unless its whole result fits in
 * maxLen. Every other text result is copied whole, and the caller's buffer
 * must hold it; the sizes each needs are told below. Each of those exports
 * has a sized twin, named with "Ex", which takes the buffer, its size and a
 * pointer for the size needed (the text's length plus its terminating zero;
 * the pointer may be null): when the text fits it is copied, otherwise the
 * buffer gets an empty text (when its size is at least 1); the result is
 * LUMECK_OK either way. A buffer may be null when its size is 0.
 *
 * The library serves one caller thread and one report run at a time (all
 * its state is per process); call it from the thread of the program's Qt
 * application, or from any one thread when the program has none (the
 * library then makes the application object itself). Without a display the
 * library runs offscreen: its dialogs then answer by themselves (cancelled)
 * and its message boxes go to standard error.
 */
#ifndef LUMECK_H
#define LUMECK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define LUMECK_API __attribute__((visibility("default")))
#else
#define LUMECK_API
#endif

#define LUMECK_OK ((int32_t)0)
#define LUMECK_E_UNEXPECTED ((int32_t)0x8000FFFF)

/* ---- report runs ------------------------------------------------------
 * Each runs the report file (the preview, a print-out or the outputs the
 * report asks for) and returns when the run is over. A missing file shows
 * the box "File <path> is not found." and returns LUMECK_OK. */
LUMECK_API int32_t printFile(const char* path);
/* The same, with no preview window: the recorded pages are printed. */
LUMECK_API int32_t noPreview(const char* path);
/* The same as printFile; the two further values are not read. A PDF is
 * written only where the report's own tags ask for one. */
LUMECK_API int32_t printPDF(const char* path, int32_t unused1, int32_t unused2);
/* The same as printFile, then the run status: 100 when there is no such
 * file (no box); 1 when the run was abandoned (a PRINTER= naming no
 * printer, or MODAL=NO handing the report to the viewer); 4 when no printer
 * is installed; 0 when the pages were not meant for the preview window;
 * else the preview's print status (3 nothing printed, 0 every page printed,
 * 2 some pages printed, 1 printing cancelled); plus 1000 times the result
 * of the mail sent at the end of the run, plus 1000000 when the preview's
 * mail button closed the window. */
LUMECK_API int32_t printFileStat(const char* path, int32_t* status);

/* ---- printers ----------------------------------------------------------
 * A printer description is one line:
 *   name,paper,width,height,PORTRAIT|LANDSCAPE,BIN=bin,COPIES=n
 * with the paper name of the device mode's paper number (CUSTOM for a size
 * set by width and length, UNKNOWN for a number out of the list), its size
 * in tenths of a millimetre (empty where the number has none) and the paper
 * bin by name (UPPER, LOWER, MANUAL, ...) or by number. Buffer: the
 * printer's name plus 96 bytes. */
LUMECK_API int32_t getPrinterList(int32_t maxLen, char* out);  /* names joined by "," */
LUMECK_API int32_t getPrinter(char* out);                      /* the library's printer */
LUMECK_API int32_t getPrinterEx(char* out, int32_t size, int32_t* needed);
/* Changes the library's printer: items "KEY=value" separated by ",":
 * PRINTER=name (an equal name, else the last that begins with it),
 * FORMAT=paper or CUSTOM;width;length, BIN=bin, COPIES=n,
 * ORIENTATION=L... or P.... The next report run starts from the system
 * default printer again. */
LUMECK_API int32_t setPrinter(const char* settings);
/* The printer setup dialog: the description when confirmed, an empty text
 * when cancelled. Buffer as getPrinter. */
LUMECK_API int32_t printerDialog(char* out);
LUMECK_API int32_t printerDialogEx(char* out, int32_t size, int32_t* needed);
LUMECK_API int32_t extPrinterDialog(int32_t unused1, int32_t unused2, int32_t unused3); /* does nothing */
/* The printer of the last run; empty before any. Buffer: the printer's
 * name plus 1 byte. */
LUMECK_API int32_t getLastPrinter(char* out);
LUMECK_API int32_t getLastPrinterEx(char* out, int32_t size, int32_t* needed);
/* The library's printer back to the default printer, and its name (empty
 * when that fails). Buffer: the printer's name plus 1 byte. */
LUMECK_API int32_t getPrinterDefault(char* out);
LUMECK_API int32_t getPrinterDefaultEx(char* out, int32_t size, int32_t* needed);
/* The default printer as "name,driver,port" (the port is the device's
 * address, without any user name or password); empty when none is set.
 * Buffer: the three plus 3 bytes; the port has no fixed bound, so prefer
 * getDefaultPrinterEx. */
LUMECK_API int32_t getDefaultPrinter(char* out);
LUMECK_API int32_t getDefaultPrinterEx(char* out, int32_t size, int32_t* needed);
/* Makes the first printer whose name equals the name or begins with it
 * (ignoring case) the default printer of the user. */
LUMECK_API int32_t setDefaultPrinter(const char* name);
LUMECK_API int32_t getPrinterRes(int32_t* dotsPerInch);

/* ---- fonts and text metrics ----------------------------------------------
 * A font specification is "name,size[,style...]": the size in points, a
 * whole number; styles by their first letter B bold, I italic, U underline,
 * K strike-out. Widths are the printer's dots, exactly as a report run
 * draws the text on that printer. */
LUMECK_API int32_t getPrinterFonts(int32_t maxLen, char* out);
LUMECK_API int32_t getScreenFonts(int32_t maxLen, char* out);
LUMECK_API int32_t getScreenRes(int32_t* pixelsPerInch);
LUMECK_API int32_t getTextWidth(const char* text, const char* fontSpec, int32_t* width);
/* The lines the text takes wrapped at the width (its lines are separated
 * by line feeds; at least 1 a line). */
LUMECK_API int32_t getTextHeight(const char* text, const char* fontSpec, int32_t width, int32_t* lines);
/* "%.2f" lines per inch of the font (always "." as the decimal point).
 * Buffer: 16 bytes. */
LUMECK_API int32_t getLPI(const char* fontSpec, char* out);
LUMECK_API int32_t getLPIEx(const char* fontSpec, char* out, int32_t size, int32_t* needed);
/* "<CPI=%.3f>" characters per inch of Courier New at the size. Buffer: 32
 * bytes. */
LUMECK_API int32_t getCPI(int32_t fontSize, char* out);
LUMECK_API int32_t getCPIEx(int32_t fontSize, char* out, int32_t size, int32_t* needed);
/* The font dialog (device 1 screen fonts, 2 printer fonts, else both),
 * preset from the text's second line of report tags when it has one.
 * Confirmed: the flag is 1 and the text becomes the font specification, a
 * line feed and the report tags of the font. Cancelled: the flag is 0 and
 * the text stays. Buffer: 2 times the font name's length plus 80 bytes, so
 * 256 bytes serve every name of up to 88 characters; fontDialogEx leaves
 * the text unchanged when the result does not fit in size bytes. */
LUMECK_API int32_t fontDialog(int32_t device, char* text, unsigned char* confirmed);
LUMECK_API int32_t fontDialogEx(int32_t device, char* text, int32_t size, int32_t* needed, unsigned char* confirmed);

/* ---- markup -------------------------------------------------------------
 * Rich text (RTF) as report markup, line by line: sizes, styles, font
 * names and colours as tags. The markup has no bound that can be told in
 * advance (every change of font writes its name): use convertRTFEx, or a
 * buffer of 24 times the rich text's length plus 64 bytes. */
LUMECK_API int32_t convertRTF(const char* richText, char* out);
LUMECK_API int32_t convertRTFEx(const char* richText, char* out, int32_t size, int32_t* needed);
/* A table drawn with characters ("+" corners, "-" and "|" rules, "#" named
 * cells) as report markup with positions and lines; an empty text when the
 * markup and its zero do not fit in maxLen. */
LUMECK_API int32_t drawArray(int32_t maxLen, const char* text, char* out, int32_t firstCellId, int32_t cellIdStep);

/* ---- files and programs ----------------------------------------------- */
/* The pages of a report file; -1 when there is no such file. */
LUMECK_API int32_t pageCount(const char* path, int32_t* pages);
/* The size in pixels of a picture file. */
LUMECK_API int32_t getImageDim(const char* path, int32_t* width, int32_t* height);
/* Saves the picture on the clipboard to the file (a bitmap as a BMP file);
 * the flag is 1 when a picture was saved. */
LUMECK_API int32_t saveFromClipBoard(const char* path, unsigned char* saved);
/* Starts the file with the parameters in the folder and waits until it has
 * ended. A program is started directly, the parameters being its argument
 * vector (split at blanks; double quotes group blanks, "" inside them is
 * one quote): no shell reads them. Another file is opened with the
 * desktop's opener. The show mode and the fifth value are not read; the
 * result is LUMECK_OK whether or not the file could be started. */
LUMECK_API int32_t ExecuteAndWait(const char* file, const char* parameters, const char* folder, int32_t showMode,
                                  int32_t unused);
/* The version text, "9.39g". Buffer: 16 bytes. */
LUMECK_API int32_t LumeckVersion(char* out);
LUMECK_API int32_t LumeckVersionEx(char* out, int32_t size, int32_t* needed);

/* ---- pointer types for dlsym ------------------------------------------- */
typedef int32_t (*LUMECK_PATH_FN)(const char*);
typedef int32_t (*LUMECK_PRINTPDF_FN)(const char*, int32_t, int32_t);
typedef int32_t (*LUMECK_PRINTFILESTAT_FN)(const char*, int32_t*);
typedef int32_t (*LUMECK_LIST_FN)(int32_t, char*);
typedef int32_t (*LUMECK_TEXT_FN)(char*);
typedef int32_t (*LUMECK_TEXTEX_FN)(char*, int32_t, int32_t*);
typedef int32_t (*LUMECK_NUMBER_FN)(int32_t*);
typedef int32_t (*LUMECK_EXTPRINTERDIALOG_FN)(int32_t, int32_t, int32_t);
typedef int32_t (*LUMECK_GETTEXTWIDTH_FN)(const char*, const char*, int32_t*);
typedef int32_t (*LUMECK_GETTEXTHEIGHT_FN)(const char*, const char*, int32_t, int32_t*);
typedef int32_t (*LUMECK_GETLPI_FN)(const char*, char*);
typedef int32_t (*LUMECK_GETLPIEX_FN)(const char*, char*, int32_t, int32_t*);
typedef int32_t (*LUMECK_GETCPI_FN)(int32_t, char*);
typedef int32_t (*LUMECK_GETCPIEX_FN)(int32_t, char*, int32_t, int32_t*);
typedef int32_t (*LUMECK_FONTDIALOG_FN)(int32_t, char*, unsigned char*);
typedef int32_t (*LUMECK_FONTDIALOGEX_FN)(int32_t, char*, int32_t, int32_t*, unsigned char*);
typedef int32_t (*LUMECK_CONVERTRTF_FN)(const char*, char*);
typedef int32_t (*LUMECK_CONVERTRTFEX_FN)(const char*, char*, int32_t, int32_t*);
typedef int32_t (*LUMECK_DRAWARRAY_FN)(int32_t, const char*, char*, int32_t, int32_t);
typedef int32_t (*LUMECK_PAGECOUNT_FN)(const char*, int32_t*);
typedef int32_t (*LUMECK_GETIMAGEDIM_FN)(const char*, int32_t*, int32_t*);
typedef int32_t (*LUMECK_SAVEFROMCLIPBOARD_FN)(const char*, unsigned char*);
typedef int32_t (*LUMECK_EXECUTEANDWAIT_FN)(const char*, const char*, const char*, int32_t, int32_t);

#ifdef __cplusplus
}
#endif

#endif /* LUMECK_H */
