// The interpreter's state, in named groups. Each group is a plain struct
// whose member initialisers are the defaults every run starts from: the
// run's reset assigns a fresh value of each group (Interpreter::
// resetInterpreter), so a default lives in exactly one place, here.
//
// Groups whose features are not built yet already carry the members the
// reset gives defaults to; the files that build those features add what
// else they need.
#pragma once

#include "barcode_linear.h"
#include "barcode_matrix.h"
#include "pageprinter/page_printer_state.h"
#include "pageprinter/pages.h"
#include "platform/canvas.h"
#include "platform/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumeck {

class LineReader;
class Metafile;
namespace pdf {
class PdfWriter;
}

// ---- page geometry and position (text runs and fonts) --------------------

// The unit of lengths a report gives without a unit of their own (UNITS=).
enum class LengthUnit : std::uint8_t { Inches, Millimetres };

// Where the y of a text line lies (ALIGN=TOP, ALIGN=BASE).
enum class TextAlign : std::uint8_t { Top, Baseline };

// The pending horizontal alignment of the next drawing (the justify,
// centre, right and decimal tags).
enum class AlignMode : std::uint8_t { None, Justify, Center, Right, Decimal };

// The colour depth of exported page pictures (EXPORT=...,BW and the rest).
enum class ExportFormat : std::uint8_t { BlackWhite, Gray16, Gray256, Color16, Color256, TrueColor };

// Printer resolution, line height, character width and offsets in dots.
// Filled from the printer by getPrinterMetrics whenever the printer, paper
// or orientation changes, and by the CPI, LPI and ADJUST= tags.
struct PageGeometry {
    int dpiX = 300;
    int dpiY = 300;
    double dotsPerMmX = 300 / 25.4;
    double dotsPerMmY = 300 / 25.4;
    double cpi = 10.0;
    double lpi = 6.0;
    double charWidth = 30.0;   // dpiX / cpi
    double lineHeight = 50.0;  // dpiY / lpi
    int physOffsetX = 0;       // paper edge to printable area, dots
    int physOffsetY = 0;
    Rect printableRect;        // (0, 0, printable width, printable height)
    int leftOffset = 0;        // LEFT=: a new line starts here
    int topOffset = 0;         // TOP=
    Size cornerSize{100, 100}; // rounded rectangles: MulDiv(100, dpi, 300)
    LengthUnit unitsMode = LengthUnit::Inches;  // UNITS=
};

// The current position and the pending alignment.
struct DrawPosition {
    int currentX = 0;
    int currentY = 0;     // top of the current text line
    Point lastPoint;      // last point given to moveTo
    TextAlign textAlign = TextAlign::Top;  // ALIGN=
    AlignMode alignMode = AlignMode::None;
    int columnTarget = 0;
    int alignStart = 0;
};

// Further text state (the search index itself is Interpreter::searchIndex,
// which keeps its file and the font last indexed).
struct TextState {
    bool searchEnabled = true;  // SEARCH=
    std::string lastSearchText;
    bool rotationActive = false;  // ANGLE= in force
    Font fontBeforeRotation;
    // Dots the next drawing spreads over the blanks of its text (a piece of
    // a justified line); 0 draws the text as it is.
    long long blankSpread = 0;
};

// One run of text collected for justified, centred or right-aligned
// output (laid out by printJLines).
struct TPartLine {
    lumeck::Font Font;
    std::string Text;
    int FitLength = 0;
    int FitWidth = 0;
};

// ---- frames and named positions ------------------------------------------

struct Tframe {
    int Top = 0;
    int Left = 0;
    int Right = 0;
    int Bottom = 0;
    std::string Next;
};

struct FrameState {
    bool inFrame = false;
    Tframe currentFrame;
    int indent = 0;
    int keptIndent = 0;
    std::string restartFrame;
    bool autoBreak = false;
    // A full frame started a new page on which no text could be placed yet:
    // a further full frame drops its text instead of starting another.
    bool pageWithoutText = false;
};

// The run's list of name=value lines: "#NAME" points (x,y) and "+NAME"
// frames (left,top,right,bottom[,next]); names compared ignoring case. The
// entries keep the order their names were first set in; a name set again
// keeps its place. Looking a name up costs the same however long the list.
class NamedPositions {
public:
    const std::string* find(std::string_view name) const;
    void set(std::string_view name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string, std::size_t> index_;  // upper-cased name to its entry
};

// ---- output ----------------------------------------------------------------

struct OutputMode {
    bool previewWanted = false;     // the ActiveX control turns it on at the reset
    bool printWanted = true;        // without preview: print the recorded pages
    bool directPrinting = false;
    bool pdfDirect = false;
    bool windowWanted = true;       // the end of the run shows the window or prints
    bool outputOpen = false;
    bool modalPreview = true;
    bool silentMode = false;        // SILENT=
    bool printDialogAllowed = true; // PRINTDIALOG=
    bool reducedPrintDialog = false;  // PRINT=FULL
    bool collateOn = true;          // COLLATE=
    bool copiesFromDialog = true;   // COPIES=ALWAYS turns it off
    bool closeOnPrint = false;      // CLOSEONPRINT
    bool monochromeWanted = false;  // BW
    bool colorWanted = false;       // COLOR
    int pageCounter = 1;
    int totalPages = 0;
    std::string pageList;           // PAGES=; empty = every page
    std::string windowTitle;        // TITLE=
    // Copies of the drawing state taken at every page change.
    Font carriedFont;
    Brush carriedBrush;
    Pen carriedPen;
};

// Printer device settings chosen by the report.
struct DeviceSettings {
    std::string paperFormat;  // value of the first accepted FORMAT=
    int orientation = 0;      // 0 portrait, 1 landscape
    DuplexMode duplex = DuplexMode::None;  // the page document's Duplex
};

// ---- pens and shapes -------------------------------------------------------

// The pen every page starts with, the fill colour of shapes, and the
// rectangles of the line and shape tags.
struct PenState {
    Color lineColor = clBlack;   // LINECOLOR=
    int penWidth = 1;            // "|n", "||n"
    PenStyle penStyle = PenStyle::Solid;  // PEN=
    Color fillColor = clWhite;   // BGCOLOR=
    bool transparent = false;    // TRANSPARENT=
    int rotateAngle = 0;         // ROTATE
    // The pending rectangle of the line and shape tags: from the FROM
    // point (the process's fromPoint) to the current point as last recorded.
    Rect tagRect;
    // The rectangle the last RECT, ELLIPSE or FILLRECT drew in.
    Rect shapeRect;
};

// ---- pictures --------------------------------------------------------------

// A picture of the IMAGE tag as the run prepared it (read, turned, cut to
// its source rectangle when that is drawn); the image is shared by every
// page that draws it.
struct StoredPicture {
    Picture picture;
    int width = 0;       // the whole turned picture, before any cut
    int height = 0;
    Color key = clNone;  // the colour of its bottom-left pixel
};

// The pictures the run has read, by file and form: a picture drawn many
// times is read once and drawn as the same picture everywhere.
struct PictureStore {
    std::unordered_map<std::string, StoredPicture> entries;
    long long bytes = 0;  // what the images of the entries hold
};

// ---- barcodes --------------------------------------------------------------

// The barcode components of the run's form: what a BARCODE tag does not
// give stays as the last one left it. The form is made for every run, or
// lives with the control (HostCapabilities::formOutlivesRuns).
struct BarcodeComponents {
    LinearBarcodeSettings linear;
    MatrixBarcodeSettings matrix;
};

// BACK: the run's background picture, drawn beneath every page on the
// screen and in the exports, and whether drawing goes to it now.
struct BackgroundRecorder;  // its recording canvas (background.cpp)
struct BackgroundState {
    bool recording = false;                     // the background layer is active
    std::shared_ptr<Metafile> picture;          // none until the first BACK
    std::shared_ptr<BackgroundRecorder> recorder;  // open from BACK to /BACK
    // What BACK put aside and /BACK brings back.
    Font keptFont;
    int keptX = 0;
    int keptY = 0;
};

// Copies kept by SAVE= for RESTORE=.
struct SavedState {
    double lpi = 6.0;
    double cpi = 10.0;
    LengthUnit unitsMode = LengthUnit::Inches;
    Font font;
};

// ---- PDF -------------------------------------------------------------------

struct TPdf {
    int StartPage = 0;
    std::string FileName;
};

struct TOutline {
    int Page = 0;
    int Handle = 0;
    std::string Title;
    std::string Name;
    int Level = 0;
    std::string Parent;
    std::string Previous;
};

// An input of the merge (PDF-SEGMENT=): a file, or "%SELF%" for the PDF
// the run writes, and its page selection as written ("All" without one).
struct TMergeSegment {
    std::string File;
    std::string Selection;
};

// A form field (PDF-INPUT) waiting for its page: given before the first
// page was opened, or in direct PDF output, where the page being drawn
// carries it when it reaches the writer.
struct TPendingPdfInput {
    int Page = 1;
    TPDFInput Field;
};

struct PdfSettings {
    std::string pdfOutputName;
    bool outputNameFromReport = false;  // PDF-OUTPUT gave the name
    std::vector<TPdf> pdfSegments;
    std::vector<TOutline> pdfOutlines;
    std::string pdfTitle, pdfAuthor, pdfSubject, pdfKeywords;
    std::string pdfUserPassword, pdfOwnerPassword;
    std::string pdfFontMode = "TT";
    std::string pdfExcludedFonts;
    std::string pdfPermissions;
    int pdfLeftOffset = 0;
    int pdfTopOffset = 0;
    bool pdfView = false;          // PREVIEW=PDF
    std::string mergeTarget;
    std::string mergeInputs;       // " -f " + file, for each PDF-SEGMENT=
    std::string mergeSelections;   // ":" + selection, for each PDF-SEGMENT=
    std::vector<TMergeSegment> mergeSegments;  // the same, as the merge reads them
    std::string mergeCommand;
    bool mergeWanted = false;
    bool mergeDialog = false;
    std::string pdfImageFile;      // temporary picture of PDF-IMAGE
    std::vector<TPendingPdfInput> pendingInputs;
    // The PDF handed to the desktop's opener: kept at the end of the run,
    // temporary or not, since the program showing it may not have read it yet.
    std::string shownFile;
    // The PDF component.
    std::string inputFile;
    int inputMode = 0;             // 0 ignore the input; 1 append the pages to it (PDF-BEFORE); 2 beneath the pages (PDF-BACK)
    int pageMode = 0;              // 0 none; 1 thumbnails; 2 outlines; 3 full screen
    bool outlines = false;
    bool pdfA = false;             // PDF-A
    bool pdfALevelA = false;       // PDF-A alone or PDF-A=A; level B otherwise
    std::string fileName;          // the file of direct PDF output, once chosen
    // The writer of direct PDF output between two documents of the run (a
    // printer change closes one): the next goes on in the same file.
    std::shared_ptr<pdf::PdfWriter> directWriter;
};

// ---- HTML ------------------------------------------------------------------

struct HtmlSettings {
    bool on = false;
    bool stopped = false;
    std::string folder = "/";     // a folder separator, as the Windows "\"
    std::string baseName = "html";
    std::string title = "Morvane";
    std::string backgroundPicture;
    std::string backgroundColor;
    std::string bodyAttributes;
    bool lzwCompression = false;  // GIF pictures run-length coded
    int pageCounter = 0;
    int imageCounter = 0;
};

// ---- exports ---------------------------------------------------------------

// Image export segments (EXPORT=, /EXPORT).
struct ExportBatch {
    std::string pendingPath;     // none while empty
    int exportStartPage = 0;
    ExportFormat exportFormat = ExportFormat::TrueColor;
    bool runFinished = false;
    std::string tifCompression;
    bool pdfInteractive = true;
};

// Table ruler, Excel side file and the spreadsheet texts.
struct TableRuler {
    bool progressOn = true;
    bool rulerOpen = false;
    bool excelOn = false;
    std::string sideFileName;
    double rulerFactor = 1.0;    // PROLABELS=
    std::string previousLine;
    std::string currentLine;
    int lineNumber = 0;
    int lastCopiedLine = 0;
    std::string lastExcelHeader;
    std::string xlsLeftHeader, xlsRightHeader, xlsCenterHeader;
    std::string xlsLeftFooter, xlsCenterFooter, xlsRightFooter;
    std::string xlsColumns, xlsDecimal;
};

// ---- preview window --------------------------------------------------------

struct PreviewOptions {
    std::string windowState = "F";
    int windowLeft = -1;
    int windowTop = -1;
    int windowWidth = -1;
    int windowHeight = -1;
    std::string startPage;       // VIEWPAGE: "LAST" or a number
    bool showPrint = true;
    bool showPrintOnePage = true;
    bool showExport = true;
    bool showMail = true;
    bool showInfo = true;
    bool lockToolbars = false;
    bool showThumbnails = true;
    bool firstActivation = true;
    std::string zoomText;        // items of PREVIEW= that are no other option
    bool thumbnailsVisible = true;  // thumbnail list and splitter
    int backPage = 0;
    bool scrollSync = false;
    std::string statusText;      // STATUS=: the text of the status bar's panel 4
};

// ---- mail and fax ----------------------------------------------------------

enum class AttachKind { NotGiven, Pdf, Report };

struct MailRequest {
    std::string recipients, subject, body, attachments, profile;
    bool showDialog = false;
    bool receipt = false;
    bool noFile = false;
    bool selfClient = false;
    bool mailNone = false;
    bool sendAfterRun = false;
    AttachKind attachKind = AttachKind::NotGiven;
    bool outlookChannel = true;  // OUTLOOK
    bool mailLibraryLoaded = false;
};

struct FaxRequest {
    std::string mode;  // "I": send at the end of the run
    std::string printer, number, subject, recipName, recipCompany;
};

// ---- merge data --------------------------------------------------------------

// The merge data file of MERGE-INPUT=: a tab-separated header line, then
// one record per line.
struct MergeInput {
    std::shared_ptr<LineReader> file;  // open while merging
    bool on = false;
    std::string header;  // upper-cased
    std::string record;
};

}  // namespace lumeck
