// The export dialog: the recorded pages of a run as picture files (one
// file a page, or one multi-page TIF file), the report saved under another
// name, or a PDF of the recorded pages. The preview window's export button
// shows it modally; the run uses it without showing it for the batch
// picture export of EXPORT= segments (runBatchImageExport). Every user
// makes a new dialog, calls the handler it needs and drops it; the dialog
// keeps nothing beyond that.
//
// Picture files take the dialog's colour depth and, for other formats
// than TIF, the run's export width (EXPORT=...,WIDTH=); TIF pages are
// 204 x 196 dots per inch pictures of the whole page in the chosen depth
// and compression. Every file name comes from a save dialog run through
// the dialog layer (wDialog), so a test or a headless run answers it.
#pragma once

#include "export_pictures.h"

#include "platform/geometry.h"

#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QRadioButton;
class QStatusBar;
class QToolButton;

namespace lumeck {

class Interpreter;
class TPageDocument;
struct RecordedPdfRequest;

// A group of radio buttons with one chosen item; setting the item (from
// code or by a click) runs onClick when it changes.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& caption, const QStringList& items, int itemIndex, QWidget* parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);
    QStringList items() const;
    void setItems(const QStringList& items);  // keeps the chosen index
    QRadioButton* item(int index) const;
    std::function<void()> onClick;

private:
    QButtonGroup* buttons_;
    std::vector<QRadioButton*> items_;
};

class TExport : public QDialog {
public:
    // The dialog on the run's recorded pages: the current page is the
    // document's (the one the preview shows, or the one being recorded).
    TExport(Interpreter& interp, TPageDocument& pages, QWidget* parent = nullptr);
    ~TExport() override;

    Interpreter& interp;
    TPageDocument& pages;

    // ---- the dialog's widgets ------------------------------------------------
    QLabel* Label1;
    QLabel* Image1;
    QLabel* ImageScrollBox1;  // the preview picture, fitted to its frame
    TRadioGroup* RadioGroup1;  // 0 all pages, 1 the current page
    TRadioGroup* rFormat;      // the colour depth (PictureDepth)
    TRadioGroup* rCompression; // the TIF compression (TifCompression)
    QToolButton* exportReport;
    QToolButton* pdfButton;
    QToolButton* btnOK;
    QToolButton* bExcel;
    QStatusBar* StatusBar1;
    QLabel* statusPanel0;      // the page
    QLabel* statusPanel1;      // the file being written
    QProgressBar* ProgressBar1;

    // ---- the export's state ----------------------------------------------------
    Rect drawRect;             // where a page is drawn in the preview picture
    bool silent = false;       // the batch export: targetPath, TIF= compression
    std::string targetPath;    // the path of the batch export
    std::string exportFile;    // the path of the picture export under way
    // The preview picture (true colour; the chosen depth is applied to what
    // is shown and written).
    QImage previewImage;

    // ---- handlers ---------------------------------------------------------------
    // The save dialog: the chosen path, or empty when the person cancels.
    // filter is "description|pattern|description|pattern..."; a file that
    // exists is overwritten only after the dialog has asked.
    std::string wDialog(const std::string& suggestedName, const std::string& filter);
    void rFormatClick();
    // The picture export (the batch sets rFormat, silent and targetPath
    // first). Errors of writing are passed on after the files written
    // before have been kept and the one in progress removed.
    void btnOKClick();
    // The report saved under another name, or a PDF when pdf is set or the
    // name chosen ends in ".pdf".
    void exportReportClick(bool pdf);
    void bExcelClick();

    // Writes the PDF of the recorded pages with the run's PDF settings
    // (writeRecordedPdf); its errors are exceptions. The one way the
    // dialog reaches the PDF output.
    std::function<void(const RecordedPdfRequest&)> writePdf;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void drawPreview();
    void showPreview();
    // A handler of a button run from the dialog's own event loop: an
    // error is shown in a box and leaves the dialog as it is.
    void guarded(const std::function<void()>& work);
    std::string messageText(int n, const char* builtIn) const;
    void pump();
};

// The batch picture export of the run's pending EXPORT= segment: the
// dialog, never shown, on the run's recorded pages, with the segment's
// format and path. Installed as the interpreter's imageExport by the
// programs that export EXPORT= segments.
void runBatchImageExport(Interpreter& interp);

}  // namespace lumeck
