// The preview window: the page printer of a run (TPagePrinter) in a main
// window with four tool bars (view, page, export and close; each may be
// docked at the top, the right or the bottom, or float), the page
// thumbnails beside it, and a status bar with the zoom, the page, the
// paper, a page scroll bar and the report's status text. It moves between
// pages and zooms from its buttons, keys, mouse wheel, thumbnails and the
// links of the shown page, searches the run's text, prints, keeps its tool
// bars' places and look in the settings file "mrv.ini" of the current
// folder, and opens the about box.
//
// The window is built on the run's document and widget when the run shows
// it (showPreviewWindow, installed as the interpreter's showPreview by the
// programs that show it) and gives the widget back when it goes. Page and
// zoom actions never refresh the window inline: they arm a one-shot timer
// of 50 ms whose tick refreshes the labels, the status bar, the scroll bar
// and the buttons once for any number of actions (ZoomTimer); page moves
// asked for by a link of the page wait for a second one (PageTimer), so
// that the link's click is over before its page goes.
#pragma once

#include "preview_settings.h"
#include "preview_search.h"
#include "toolbar_looks.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <exception>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;

namespace lumeck {

class Canvas;
class Interpreter;
class TFindDialog;
class TPagePrinter;
class TThumbnailList;
struct Rect;
struct TSensitive;

class TForm2 : public QMainWindow {
    Q_OBJECT
public:
    // The window of the run that interp is ending: its page printer is the
    // run's (ensurePagePrinter), its options the run's.
    explicit TForm2(Interpreter& interp, QWidget* parent = nullptr);
    ~TForm2() override;

    Interpreter& interp;

    // ---- the window's widgets ----------------------------------------------
    QToolBar* ViewTool;
    QAction* FullWidth;
    QAction* Fullpage;
    QAction* zPlus;
    QAction* zMinus;
    QToolBar* PageTool;
    QAction* bFirst;
    QAction* btnPrevPage;
    QAction* btnNextPage;
    QAction* bLast;
    QLabel* lblPage;
    QToolBar* ExportTool;
    QAction* searchButton;
    QAction* printButton;
    QAction* printOnePage;
    QAction* bExport;
    QAction* bMail;
    QAction* bFax;
    QToolBar* CloseTool;
    QAction* bStyle;
    QAction* Info;
    QAction* bExit;
    TThumbnailList* ThumbnailList1;
    QSplitter* AdvSplitter1;
    TPagePrinter* Preview;
    QStatusBar* ProStatusBar1;
    std::array<QLabel*, 5> Panels;  // the status bar's panels 0 to 4
    QScrollBar* ScrollBar1;         // over panel 3
    QLabel* shape1;                 // the search hit marker, on the page
    QTimer* ZoomTimer;
    QTimer* PageTimer;
    QMenu* mStyle;
    std::array<QAction*, styleMenuItems> StyleItems;  // separators included
    TFindDialog* FindDialog1 = nullptr;               // made on first use

    // The tool bars in the order of the settings file.
    std::array<QToolBar*, 4> toolBars() const { return {ViewTool, PageTool, ExportTool, CloseTool}; }
    TToolBarStyle toolbarStyle() const { return toolbarStyle_; }
    TMenuStyle menuStyle() const { return menuStyle_; }
    // The end colour of the tool bars' gradient, which the thumbnail list takes.
    QColor thumbnailColor() const;

    // ---- called by the run and by the window itself -----------------------------
    // The thumbnails' entries, one per page (only when the run left the
    // list visible).
    void createThumbnail();
    // Selects the thumbnail of the current page.
    void viewThumb();
    // Places the search hit marker for the zoom and scroll position.
    void refreshShape();
    // One tick of the display refresh (also run at once by the first activation).
    void ZoomTimerTimer();
    void PageTimerTimer();

    // ---- event handlers ------------------------------------------------------------
    void FormShow();
    void FormActivate();
    void FormPaint();
    void FormResize();
    void FormClose();
    // A key the window sees first; true when it is consumed.
    bool ScrollBar1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A character typed in the page scroll bar; true when it is consumed.
    bool ScrollBar1KeyPress(const QString& text);
    // The mouse wheel over the window or the page printer, one notch.
    void PreviewMouseWheelDown(Qt::KeyboardModifiers modifiers);
    void FormMouseWheelUp(Qt::KeyboardModifiers modifiers);
    void PreviewClick();
    void PreviewBeforePaint(Canvas& canvas, const Rect& r);
    void PreviewAfterPaint();
    void PreviewLumeckEvent(TSensitive& area);
    void ScrollBar1Change(int position);
    void ThumbnailList1Click(int index);
    QImage ThumbnailList1GetImage(int index, int width);
    void AdvSplitter1Moved();
    void O1Click(int item);

    void FullWidthClick();
    void FullPageClick();
    void zPlusClick();
    void zMinusClick();
    void bFirstClick();
    void btnPrevPageClick();
    void btnNextPageClick();
    void bLastClick();
    void searchButtonClick();
    void printButtonClick();
    void printOnePageClick();
    void bExportClick();
    void BitBtn2Click();  // mail
    void bFaxClick();
    void bStyleClick();
    void infoBtnClick();
    void bExitClick();

    void FindDialog1Find();
    void FindDialog1Close();

    // ---- settings file ----------------------------------------------------------
    // The settings as the bars now stand, and applying settings read.
    PreviewSettings currentSettings() const;
    void applySettings(const PreviewSettings& settings);
    void readSettingsFile();
    void writeSettingsFile() const;
    // Gives the tool bars and the menu a look (an item of the style menu).
    void setToolbarStyle(TToolBarStyle style);
    void setMenuStyle(TMenuStyle style);

    // The link page move waiting for the page timer.
    int pageMoveKind = 0;
    int pageMoveTarget = 0;
    // Set by the zoom buttons: the next paint while the marker shows places it.
    bool markerRefreshPending = false;

    // The largest side of the picture a CLIPBOARD link puts on the clipboard.
    static constexpr int clipboardPictureMaxSide = 4096;
    // The largest side of the page in pixels that the click zoom goes to: a
    // window system's coordinates are 16-bit.
    static constexpr int clickZoomMaxPagePixels = 32767;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBars();
    void buildStatusBar();
    void buildStyleMenu();
    void lockWindowUpdate();
    void releaseWindowUpdate();
    // A page move of the buttons: the lock, the marker hidden, the page
    // shown, its thumbnail selected and the refresh armed.
    void movePage(unsigned page);
    void zoomButton(unsigned percent);
    // A zoom button that fits the page, its width or its height.
    void fitZoom(void (TPagePrinter::*fit)());
    void repaintPreview();
    void hideMarker();
    void applyThumbnailColor();
    // The thumbnails as wide as a list of that width shows them.
    void fitThumbnails(int listWidth);
    int thumbnailAllowance() const;
    bool belongsToWindow(QObject* object) const;
    QString message(int n) const;
    // The CLIPBOARD link: the shown page as a picture on the clipboard.
    void copyPageToClipboard();
    // RUN=, LINK= and other actions of a link: a program started with the
    // report's path, or a document opened with the desktop's opener.
    void openAction(const std::string& target, bool mayRunProgram);
    void showPrintFailure(const std::exception& error);

    bool updatesLocked_ = false;
    bool startPageRefused_ = false;  // the notice of a VIEWPAGE= that is no number was given
    int wheelRemainder_ = 0;  // of a wheel finer than notches
    TToolBarStyle toolbarStyle_ = designedToolbarStyle;
    TMenuStyle menuStyle_ = designedMenuStyle;
    std::unique_ptr<IndexSearch> search_;
    SearchHit hit_;  // the hit the marker shows
};

// Shows the preview window of the run modally (the interpreter's
// showPreview): the run goes on when it has been closed. Without a display,
// a notice says that the preview needs one and the run goes on as if the
// window had been closed.
void showPreviewWindow(Interpreter& interp);

}  // namespace lumeck
