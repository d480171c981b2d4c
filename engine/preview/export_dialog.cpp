// The export dialog: picture files, the saved report and the PDF of the
// recorded pages.
#include "export_dialog.h"

#include "tiff_document.h"
#include "toolbar_glyphs.h"

#include "pageprinter/page_background.h"
#include "pageprinter/page_document.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/qt_canvas.h"
#include "platform/text_codec.h"
#include "report/interpreter.h"
#include "report/output.h"
#include "report/pdf_export.h"
#include "util/strings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace lumeck {

namespace {

constexpr const char* productName = "Morvane";
constexpr int tifDpiX = 204;  // the fax resolution of the exported pictures
constexpr int tifDpiY = 196;
// The width of a TIF page's preview: 210 mm at 204 dots per inch.
constexpr double tifPreviewWidth = 1686.6141732;
// The largest side of an exported picture (a window system's coordinates
// are 16-bit); a larger export width is cut to it.
constexpr int maxPictureSide = 32767;
// The widest single picture: EXPORT=...,WIDTH= asks for more only by mistake
// (a page of it takes a gigabyte and more).
constexpr int maxExportWidth = 16384;

// A file name (the file system's bytes) and a text of the run (8-bit).
QString q(const std::string& name) { return QString::fromStdString(name); }
// Decodes with the codec's default character set, while q reads UTF-8. Mixing them up garbles
// everything beyond ASCII.
QString text(const std::string& eightBit) { return toQString(eightBit); }

// QImage stores dots per metre: 204 dpi becomes 8031 and 196 dpi becomes 7717.
void setResolution(QImage& image, int dpiX, int dpiY) {
    image.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
}

// Rounds and keeps the side between 1 and the limit, so a very flat page still gives a usable
// image: 0.2 becomes 1 and 40000 becomes 32767.
int clampedSide(double side) { return int(std::clamp(std::lround(side), 1L, long(maxPictureSide))); }

// Draws page n of the document over its background, stretched over the
// whole picture (filled white first).
void drawPage(QImage& picture, const TPageDocument& pages, int n) {
    // The fill comes before the checks, so a page number out of range gives a white picture and
    // not the previous page's content.
    picture.fill(Qt::white);
    if (n < 1 || n > pages.GetPageCount()) return;
    const TPrintPage* page = pages.GetPage(n);
    // Also protects the divisions by the page's size below.
    if (page->Width() <= 0 || page->Height() <= 0) return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The canvas gets the resolution the page has once it is stretched onto the picture. A page
    // 4960 dots wide at 600 dpi on a picture 1687 wide gives 600 * 1687 / 4960, about 204 dpi. The
    // axes are computed apart because the picture's dots need not be square.
    QtCanvas canvas(painter, std::max(1, int(std::lround(double(page->Picture.dpiX()) * picture.width() / page->Width()))),
                    std::max(1, int(std::lround(double(page->Picture.dpiY()) * picture.height() / page->Height()))));
    drawPageOnBackground(pages, n, canvas, Rect{0, 0, picture.width(), picture.height()});
}

// The filter "description|pattern|..." as the file dialog's name filters.
QStringList nameFilters(const std::string& filter) {
    QStringList filters;
    const int fields = fieldCount(filter, '|');
    // Fields count from 1 and come in pairs, so a description left without a pattern at the end is
    // ignored.
    for (int i = 1; i < fields; i += 2) {
        std::string description = getField(i, filter, '|');
        // Qt takes the patterns from the parentheses. A list already in the description is cut off
        // so that it does not appear twice: "Adobe PDF (*.pdf)|*.pdf" gives "Adobe PDF (*.pdf)".
        if (const auto open = description.find('('); open != std::string::npos) description.erase(open);
        while (!description.empty() && description.back() == ' ') description.pop_back();
        std::string patterns = getField(i + 1, filter, '|');
        // Qt separates patterns by spaces, the filter string by semicolons.
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        filters << q(description + " (" + patterns + ")");
    }
    return filters;
}

// The report's file name (folder removed) up to and including its first
// dot, followed by ext; a name without dot gives noDotPrefix + ext.
std::string suggestedName(const std::string& report, const std::string& ext, bool keepNameWithoutDot) {
    const std::string name = std::filesystem::path(report).filename().string();
    const auto dot = name.find('.');
    if (dot == std::string::npos) return (keepNameWithoutDot ? name : std::string()) + ext;
    // Everything after the first dot goes: "sales.q1.rpt" with "pdf" gives "sales.pdf".
    return name.substr(0, dot + 1) + ext;
}

bool hasFolder(const std::string& path) { return path.find('/') != std::string::npos; }

// Restores the arrow when the export ends, whichever way.
struct WaitCursor {
    // Override cursors form a stack, so the destructor must undo exactly what the constructor did;
    // this flag remembers whether it did anything. When an export throws, the arrow is back before
    // guarded shows its message.
    bool shown;
    explicit WaitCursor(bool show) : shown(show && QGuiApplication::instance()) {
        if (shown) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (shown) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// ---- the radio group -------------------------------------------------------------

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int itemIndex, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        layout->addWidget(button);
        // The button's id is its index, which is what itemIndex returns and what callers cast to
        // their enums. The order of the items must therefore match those enums.
        buttons_->addButton(button, i);
        items_.push_back(button);
    }
    // An index out of range leaves every button unchecked, and itemIndex then returns -1.
    if (itemIndex >= 0 && itemIndex < int(items_.size())) items_[std::size_t(itemIndex)]->setChecked(true);
    // idClicked comes only from the user's clicks, not from setChecked. That is why setItemIndex
    // calls onClick itself.
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int) {
        if (onClick) onClick();
    });
}

int TRadioGroup::itemIndex() const { return buttons_->checkedId(); }

void TRadioGroup::setItemIndex(int index) {
    // Choosing the current item again does nothing, so the callback runs only on a real change.
    if (index == itemIndex() || index < 0 || index >= int(items_.size())) return;
    items_[std::size_t(index)]->setChecked(true);
    if (onClick) onClick();
}

QStringList TRadioGroup::items() const {
    QStringList texts;
    for (const QRadioButton* b : items_) texts << b->text();
    return texts;
}

void TRadioGroup::setItems(const QStringList& items) {
    // Only the captions change. The number of buttons, their ids and the choice stay; surplus
    // texts are ignored and buttons without a new text keep the old one.
    for (std::size_t i = 0; i < items_.size() && i < std::size_t(items.size()); ++i)
        items_[i]->setText(items[qsizetype(i)]);
}

// Throws std::out_of_range for a bad index; a negative one turns into a huge unsigned value and
// fails the same way.
QRadioButton* TRadioGroup::item(int index) const { return items_.at(std::size_t(index)); }

// ---- the dialog ------------------------------------------------------------------

TExport::TExport(Interpreter& interpreter, TPageDocument& document, QWidget* parent)
    : QDialog(parent),
      interp(interpreter),
      pages(document),
      writePdf([this](const RecordedPdfRequest& request) { writeRecordedPdf(pages, interp.pdf, request); }) {
    // The constructor builds the widgets, lays them out and ends with FormCreate, which draws the
    // preview and puts the message texts into them. A dialog that is never shown is therefore
    // already complete enough to export, as runBatchImageExport needs.
    setObjectName(QStringLiteral("TExport"));
    setWindowTitle(QStringLiteral("Morvane Export Engine"));
    setFixedSize(573, 494);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(12);
    setFont(verdana);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xe3, 0xe3, 0xe3));  // the light 3D colour
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);

    // Widgets made without a parent, here and below, are adopted when the layouts holding them are
    // installed on the dialog.
    Image1 = new QLabel;
    Image1->setFixedSize(36, 36);
    Image1->setPixmap(toolbarGlyph(Glyph::Export).pixmap(36, 36));
    Label1 = new QLabel(QStringLiteral("Export"));
    QFont title(QStringLiteral("Verdana"));
    title.setPixelSize(20);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setStyleSheet(QStringLiteral("color: blue;"));

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setFixedSize(233, 322);
    panel->setStyleSheet(QStringLiteral("#Panel1 { background: silver; }"));
    ImageScrollBox1 = new QLabel(panel);
    ImageScrollBox1->setAlignment(Qt::AlignCenter);
    // The panel's size less the 4-pixel margin on each side, 225 by 314. showPreview fits the
    // picture to this size.
    ImageScrollBox1->setFixedSize(panel->width() - 8, panel->height() - 8);
    auto* framed = new QVBoxLayout(panel);
    framed->setContentsMargins(4, 4, 4, 4);
    framed->addWidget(ImageScrollBox1);

    RadioGroup1 = new TRadioGroup(QString(), {QStringLiteral("All pages"), QStringLiteral("Current page")}, 0);
    rFormat = new TRadioGroup(QStringLiteral(" Image format "),
                              {QStringLiteral("Black and White"), QStringLiteral("Gray 16 colors"),
                               QStringLiteral("Gray 256 colors"), QStringLiteral("16 colors"),
                               QStringLiteral("256 colors"), QStringLiteral("True color")},
                              int(PictureDepth::TrueColor));
    // Set after the group exists, so the initial choice does not trigger a drawing. The
    // compression group gets no callback, as the preview does not depend on it.
    rFormat->onClick = [this] { rFormatClick(); };
    rCompression = new TRadioGroup(QStringLiteral(" Compression method for TIF "),
                                   {QStringLiteral("None"), QStringLiteral("PackBits"),
                                    QStringLiteral("CCITT Group 3 1d"), QStringLiteral("CCITT Group 3 2d"),
                                    QStringLiteral("CCITT Group 4"), QStringLiteral("ZLib"), QStringLiteral("JPEG")},
                                   int(TifCompression::ZLib));

    auto button = [this](const char* name, const QString& text, Glyph glyph) {
        auto* b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setIcon(toolbarGlyph(glyph));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    exportReport = button("exportReport", QStringLiteral("&Save report"), Glyph::Export);
    pdfButton = button("pdfButton", QStringLiteral("Adobe\u00ae &PDF"), Glyph::Print);
    btnOK = button("btnOK", QStringLiteral("&Export images"), Glyph::FullPage);
    btnOK->setCursor(Qt::PointingHandCursor);
    bExcel = button("bExcel", QStringLiteral("Excel"), Glyph::Search);
    // Work that can throw runs inside guarded, since an exception must not travel through Qt's
    // event loop.
    connect(exportReport, &QToolButton::clicked, this, [this] { guarded([this] { exportReportClick(false); }); });
    connect(pdfButton, &QToolButton::clicked, this, [this] { guarded([this] { exportReportClick(true); }); });
    connect(btnOK, &QToolButton::clicked, this, [this] { guarded([this] { btnOKClick(); }); });
    connect(bExcel, &QToolButton::clicked, this, [this] { bExcelClick(); });

    StatusBar1 = new QStatusBar;
    StatusBar1->setSizeGripEnabled(false);
    statusPanel0 = new QLabel;
    statusPanel0->setFixedWidth(150);
    statusPanel0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusPanel1 = new QLabel;
    statusPanel1->setMinimumWidth(50);
    StatusBar1->addWidget(statusPanel0);
    StatusBar1->addWidget(statusPanel1, 1);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setTextVisible(false);

    auto* heading = new QHBoxLayout;
    heading->addWidget(Image1);
    heading->addWidget(Label1);
    heading->addStretch();
    auto* choices = new QVBoxLayout;
    choices->addWidget(RadioGroup1);
    choices->addWidget(rFormat);
    choices->addWidget(rCompression);
    choices->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QToolButton* b : {btnOK, exportReport, pdfButton, bExcel}) buttons->addWidget(b);
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(panel, 0, Qt::AlignTop);
    body->addLayout(choices);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);
    layout->addWidget(ProgressBar1);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Comes last because it writes to nearly all the widgets created above.
    FormCreate();
}

TExport::~TExport() = default;

std::string TExport::messageText(int n, const char* builtIn) const {
    // Carriage returns as the message file writes them ("#13").
    std::string message = replaceAll(interp.getMessage(n), "#13", "\r");
    // Passing null for builtIn lets the caller see that there is no message and keep the caption
    // already set.
    return message.empty() && builtIn ? builtIn : message;
}

// Prepares the preview image from the first page and the wanted width, then replaces the captions
// for which the run has messages. With no pages, or a first page without size, the image stays
// null; drawing, showing and exporting pictures all test for that.
void TExport::FormCreate() {
    const int count = pages.GetPageCount();
    const TPrintPage* first = count > 0 ? pages.GetPage(1) : nullptr;
    if (first && first->Width() > 0 && first->Height() > 0) {
        const int wanted = interp.ctx.process.exportWidth;
        // A width of 0 or less becomes 1 and one of 20000 becomes 16384. The notice below tells
        // the user of either change.
        const int w = std::clamp(wanted, 1, maxExportWidth);
        if (w != wanted)
            showNotice(productName, "the export width " + std::to_string(wanted) + " is taken as " +
                                        std::to_string(w) + " pixels.");
        // Keeps the first page's proportions: a width of 800 for a page of 4960 by 7016 dots gives
        // a height of 1132.
        const int h = clampedSide(double(w) * first->Height() / first->Width());
        previewImage = QImage(w, h, QImage::Format_RGB32);
        if (!previewImage.isNull()) setResolution(previewImage, tifDpiX, tifDpiY);
    }
    drawRect = Rect{0, 0, previewImage.width(), previewImage.height()};
    drawPreview();
    showPreview();
    // The batch export sets this to true after construction; set earlier, it would be lost here.
    silent = false;
    // At least 1, because a range from 0 to 0 makes Qt show a busy indicator.
    ProgressBar1->setMaximum(std::max(1, count));
    statusPanel0->setText(text(messageText(31, "Page") + " " + std::to_string(pages.GetPageNumber()) + " / " +
                               std::to_string(count)));

    if (std::string m = messageText(25, nullptr); !m.empty()) {
        Label1->setText(text(m));
        btnOK->setText(Label1->text());
    }
    if (std::string m = messageText(35, nullptr); !m.empty())
        RadioGroup1->setItems({text(m), text(messageText(36, nullptr))});
    // Message 40 stands for the whole set. If it exists, 40 to 45 replace the captions in item
    // order, and an empty one among them leaves its button without text.
    if (std::string m = messageText(40, nullptr); !m.empty()) {
        QStringList texts;
        for (int n = 40; n <= 45; ++n) texts << text(messageText(n, nullptr));
        rFormat->setItems(texts);
    }
    if (std::string m = messageText(37, nullptr); !m.empty()) rFormat->setTitle(text(m));
    if (std::string m = messageText(38, nullptr); !m.empty()) exportReport->setText(text(m));
    // Has to follow message 25, which also sets this button's caption; where both exist, 39 wins.
    if (std::string m = messageText(39, nullptr); !m.empty()) btnOK->setText(text(m));
    pdfButton->setVisible(interp.ctx.host.exportsPdf);
}

void TExport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Asked when the dialog is shown and not at construction, so it follows the side file's name as it
// stands at that moment.
void TExport::FormShow() { bExcel->setVisible(!interp.ruler.sideFileName.empty()); }

void TExport::drawPreview() {
    if (!previewImage.isNull()) drawPage(previewImage, pages, int(pages.GetPageNumber()));
}

void TExport::showPreview() {
    if (previewImage.isNull()) {
        ImageScrollBox1->clear();
        return;
    }
    // The page is reduced to the chosen depth before it is scaled, so the user sees what the
    // export will do to the colours. Smooth scaling can blend them again on screen.
    const QImage shown = exportPicture(previewImage, PictureDepth(rFormat->itemIndex()));
    ImageScrollBox1->setPixmap(
        QPixmap::fromImage(shown.scaled(ImageScrollBox1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TExport::rFormatClick() {
    drawPreview();
    showPreview();
}

void TExport::pump() {
    // Lets the windows react during a long export. A host that renders quietly gets no message
    // processing.
    if (!interp.ctx.host.rendersQuietly) processPendingMessages(interp);
}

// Serves the dialog's buttons. The batch export calls btnOKClick directly, so there an exception
// reaches the caller of runBatchImageExport.
void TExport::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        // The export ends here; what it wrote before stays, and the dialog
        // stays open for another try.
        showMessage(productName, e.what(), MsgIcon::Error);
    }
}

// Returns an empty string when the user cancels; the callers then leave the dialog open and write
// nothing.
std::string TExport::wDialog(const std::string& suggested, const std::string& filter) {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(filter));
    if (!suggested.empty()) dialog.selectFile(q(suggested));
    if (runModal(dialog, QDialog::Rejected) != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? std::string() : chosen.front().toStdString();
}

// ---- pictures ----------------------------------------------------------------------

void TExport::btnOKClick() {
    // One routine serves the dialog and the batch. A silent run takes its path from targetPath and
    // leaves the progress bar and the page preview alone; otherwise the user is asked. The
    // extension of the path decides the format: TIF collects all pages in one file, any other
    // format writes one file per page.
    const std::string path = silent ? targetPath : wDialog({}, pictureFilter());
    if (path.empty()) return;
    exportFile = path;
    const std::string ext = upperExtension(path);
    // Without an extension no format can be chosen, so nothing is written and the dialog stays
    // open.
    if (ext.empty()) {
        showMessage({productName, messageText(46, "Extension must be specifed to set\rthe file format."),
                     MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok});
        return;
    }
    // A null preview also means that there is no first page with a size, so past this point page 1
    // exists and its width can be divided by.
    if (previewImage.isNull()) return;
    const bool jpeg = ext == ".JPG" || ext == ".JPEG";
    const bool tif = ext == ".TIF" || ext == ".TIFF";
    // Must come before the depth is read below. It moves the radio button to the depth chosen for
    // JPEG, which also redraws the preview, and the export then uses what the button shows.
    if (jpeg) rFormat->setItemIndex(int(jpegDepth(PictureDepth(rFormat->itemIndex()))));
    const PictureDepth depth = PictureDepth(rFormat->itemIndex());

    const int count = pages.GetPageCount();
    const int current = int(pages.GetPageNumber());
    if (tif) {
        // The preview becomes a blank page of A4's width at the fax resolution.
        const TPrintPage* page1 = pages.GetPage(1);
        previewImage = QImage(clampedSide(tifPreviewWidth + 0.5), clampedSide(page1->Height() * tifPreviewWidth / page1->Width()),
                              QImage::Format_RGB32);
        if (!previewImage.isNull()) {
            setResolution(previewImage, tifDpiX, tifDpiY);
            previewImage.fill(Qt::white);
        }
        drawRect = Rect{0, 0, previewImage.width(), previewImage.height()};
    }
    int firstPage = 1, lastPage = count;
    const ExportBatch& batch = interp.exportBatch;
    if (tif && batch.exportStartPage > 0) {
        // The EXPORT= tag that ends a segment stands on the page being
        // drawn, which begins the next segment.
        firstPage = batch.exportStartPage;
        // The page being drawn belongs to the next segment: a segment begun on page 3 whose tag
        // stands on page 7 covers 3 to 6. Once the run is finished, the last segment reaches to
        // the last page.
        lastPage = batch.runFinished ? count : current - 1;
    } else if (RadioGroup1->itemIndex() == 1) {
        firstPage = lastPage = current;
    }
    // Keeps the range inside the document. A segment without pages ends with the last page before
    // the first, and the loop below does not run.
    firstPage = std::max(firstPage, 1);
    lastPage = std::min(lastPage, count);

    const WaitCursor cursor(!silent);
    if (!silent) {
        ProgressBar1->setMaximum(std::max(lastPage, 1));
        // The minimum must not exceed the maximum, which an empty range would cause: for pages 7
        // to 6 both become 6.
        ProgressBar1->setMinimum(std::min(firstPage, std::max(lastPage, 1)));
    }
    const std::string pageWord = interp.ctx.pagePrnt.PageText;

    std::unique_ptr<TiffDocument> document;
    TifCompression compression = TifCompression::ZLib;
    if (tif) {
        document = std::make_unique<TiffDocument>(path);
        // The wanted method comes from the batch's word or from the radio group and is then fitted
        // to the depth. The dialog shows the method actually used.
        compression = fitTifCompression(
            silent ? tifCompressionFromWord(batch.tifCompression) : TifCompression(rCompression->itemIndex()), depth);
        if (!silent) rCompression->setItemIndex(int(compression));
    }

    for (int p = firstPage; p <= lastPage; ++p) {
        if (!silent) {
            ProgressBar1->setValue(p);
            statusPanel0->setText(text(pageWord + " " + std::to_string(p) + " / " + std::to_string(count)));
        }
        if (!tif) {
            // The preview image is reused as the drawing surface for every page. Its shape comes
            // from the first page, so a page of other proportions is stretched to it.
            drawPage(previewImage, pages, p);
            pump();
            if (!silent) {
                showPreview();
                ProgressBar1->setValue(p);
            }
            pump();
            const std::string name = numberedPictureName(path, p);
            statusPanel1->setText(q(name));
            // The format is named explicitly from the path's extension, without its dot and in
            // lower case: ".PNG" gives "png".
            QImageWriter writer(q(name), QByteArray::fromStdString(ext.substr(1)).toLower());
            if (!writer.canWrite())
                throw std::runtime_error("The picture " + name + " cannot be written: " +
                                         writer.errorString().toStdString() + ".");
            if (!writer.write(exportPicture(previewImage, depth))) {
                // The reason is read before the cleanup. The half-written file is then removed
                // with the error-code overload, so a failing removal cannot replace the real
                // error.
                const std::string reason = writer.errorString().toStdString();
                std::error_code ec;
                std::filesystem::remove(name, ec);
                throw std::runtime_error("The picture " + name + " cannot be written: " + reason + ".");
            }
        } else {
            const TPrintPage* page = pages.GetPage(p);
            // A page that records no resolution is measured at the printer's.
            const int dpiX = page->Picture.dpiX() > 0 ? page->Picture.dpiX() : pages.printerDpiX();
            const int dpiY = page->Picture.dpiY() > 0 ? page->Picture.dpiY() : pages.printerDpiY();
            // Unlike the other formats, each TIF page gets a picture of its own size. A page of
            // 4960 by 7016 dots at 600 dpi becomes 1686 by 2292, as the two resolutions differ.
            QImage picture(clampedSide(double(page->Width()) * tifDpiX / dpiX),
                           clampedSide(double(page->Height()) * tifDpiY / dpiY), QImage::Format_RGB32);
            if (picture.isNull())
                throw TiffError("The TIF file " + path + " cannot take page " + std::to_string(p) + ": no memory.");
            drawPage(picture, pages, p);
            statusPanel1->setText(q(path));
            document->addPage(picture, depth, compression, tifDpiX, tifDpiY);
        }
    }
    // Reached only when every page went in. An exception above skips this and accept, so the
    // dialog stays open with the message from guarded.
    if (document) document->close();
    accept();
}

// ---- the saved report and the PDF ------------------------------------------------------

void TExport::exportReportClick(bool pdf) {
    // The argument only chooses what is suggested. What is written follows from the extension of
    // the final path: ".pdf" makes a PDF, anything else copies the report file, whichever button
    // was pressed.
    PdfSettings& settings = interp.pdf;
    const bool pdfExport = interp.ctx.host.exportsPdf;
    // A host without PDF export must not take the branch that uses the run's PDF name, so the name
    // is dropped first.
    if (!pdfExport) settings.pdfOutputName.clear();
    const std::string defaultExt = pdf ? "pdf" : "";
    const std::string& report = interp.ctx.pagePrnt.ReportFileName;
    const bool interactive = interp.exportBatch.pdfInteractive;

    std::string path;
    bool view = false;
    // Ask or suggest when the run is interactive or has no PDF name; otherwise its name and its
    // wish to view the result apply without a dialog. Without a question, a PDF gets its suggested
    // name in the temporary folder.
    if (interactive || settings.pdfOutputName.empty()) {
        std::string suggested, filter;
        if (pdf) {
            filter = "Adobe PDF (*.pdf)|*.pdf";
            suggested = suggestedName(report, "pdf", false);
        } else {
            filter = pdfExport ? "Morvane file (*.lkr)|*.lkr|Adobe PDF (*.pdf)|*.pdf|Other (*.*)|*.*"
                               : "Morvane file (*.lkr)|*.lkr|Other (*.*)|*.*";
            suggested = suggestedName(report, "lkr", true);
        }
        if (interactive || !pdf)
            path = wDialog(suggested, filter);
        else
            path = hasFolder(suggested) ? suggested : (std::filesystem::path(interp.tempFolder) / suggested).string();
        if (path.empty()) return;
    } else {
        view = settings.pdfView;
        path = settings.pdfOutputName;
    }
    // The default extension goes onto a file name without one; a dot in a
    // folder's name is no extension.
    if (defaultExt == "pdf" && upperExtension(path).empty() &&
        std::filesystem::path(path).filename().string().find('.') == std::string::npos)
        path += ".pdf";

    if (upperExtension(path) != ".PDF") {
        // The saved report: a copy of the report file. Saving it onto
        // itself leaves it as it is.
        std::error_code ec;
        // A target that does not exist yet gives false here, with or without an error, so the copy
        // goes ahead.
        if (!std::filesystem::equivalent(report, path, ec)) {
            // An error from the comparison must not be taken for one of the copy.
            ec.clear();
            std::filesystem::copy_file(report, path, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) {
                showMessage(productName, "The report cannot be saved as " + path + ": " + ec.message() + ".",
                            MsgIcon::Warning);
                // Returns without accept, so the user can try another path.
                return;
            }
        }
        accept();
        return;
    }
    // Still reachable with the PDF button hidden, since a user can type a name ending in ".pdf".
    // The dialog then closes without writing anything.
    if (!pdfExport) {
        showMessage(Interpreter::interpreterCaption(), "PDF export is not supported by the Morvane ActiveX",
                    MsgIcon::None);
        accept();
        return;
    }

    // The PDF of the recorded pages: the current page alone or every page,
    // to the path, or to the run's segments when the report made any.
    RecordedPdfRequest request;
    request.path = path;
    request.show = view;
    // For all pages the request keeps its own default range.
    if (RadioGroup1->itemIndex() == 1) request.firstPage = request.lastPage = int(pages.GetPageNumber());
    // At least 1, so that a document without pages does not turn the bar into a busy indicator.
    ProgressBar1->setRange(0, std::max(1, pages.GetPageCount()));
    // Tested because calling an empty std::function throws.
    if (writePdf) writePdf(request);
    ProgressBar1->setValue(ProgressBar1->maximum());
    accept();
}

void TExport::bExcelClick() { showNotice(productName, "the Excel export is not available yet."); }

// ---- the batch export --------------------------------------------------------------------

void runBatchImageExport(Interpreter& interp) {
    // Runs the picture export through a dialog that is built but not shown, so batch and
    // interactive exports share one code path. The format goes in through the radio group, because
    // btnOKClick reads it there.
    if (!interp.pageDocument) return;  // the pages went to the printer or a PDF
    TExport dialog(interp, *interp.pageDocument);
    dialog.rFormat->setItemIndex(int(interp.exportBatch.exportFormat));
    // Both values must be set before the click: without silent, btnOKClick would open the save
    // dialog, and targetPath is then the only source of the name.
    dialog.silent = true;
    dialog.targetPath = interp.exportBatch.pendingPath;
    dialog.btnOKClick();
}

}  // namespace lumeck
