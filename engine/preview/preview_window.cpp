/*
 * Shows the report's pages in a main window with tool bars, thumbnails and a status bar. The page
 * printer belongs to the interpreter: the window borrows it, hooks its handlers and gives it back
 * in the destructor. Page buttons, zoom and thumbnail clicks share one path: suspend drawing,
 * change the page printer, start ZoomTimer; its tick brings labels, buttons and scroll bar in line
 * and lets the window draw again. The first showing sets page, size and place; the first
 * activation sets the paper text, the visible buttons and the saved tool-bar places. Closing
 * writes those places and the look back.
 */
#include "preview_window.h"

#include "about_box.h"
#include "thumbnail_list.h"
#include "toolbar_glyphs.h"

#include "pageprinter/page_background.h"
#include "pageprinter/page_printer.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/qt_canvas.h"
#include "platform/text_codec.h"
#include "report/interpreter.h"
#include "report/output.h"
#include "report/run_hooks.h"
#include "util/numbers.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lumeck {

namespace {

constexpr const char* productName = "Morvane";
// Starting a running timer begins its wait anew, so a quick run of actions, such as a held key,
// ends in one refresh 50 ms after the last of them.
constexpr int refreshIntervalMs = 50;
// The thumbnail list's designed colour (before a look gives it its own).
const QColor designedThumbnailColor(0, 128, 192);

// The run's strings are std::string; they pass through here on their way into Qt's widgets.
QString q(const std::string& text) { return toQString(text); }

// "%.4g" without regard to the locale.
std::string fourDigits(double value) {
    // 32 characters are ample: four digits with sign, point and exponent need about a dozen.
    // Trailing zeros are dropped, so 210.0157 gives "210" and 215.9 stays "215.9".
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 4);
    return std::string(buf, r.ptr);
}

}  // namespace

// ---- construction ------------------------------------------------------------------

TForm2::TForm2(Interpreter& interpreter, QWidget* parent) : QMainWindow(parent), interp(interpreter) {
    // The order of construction matters: the tool bars, the status bar and the style menu must
    // exist before setToolbarStyle and setMenuStyle colour them, and the list before
    // createThumbnail sizes it. The signals are connected after the scroll bar got its first range
    // and value, so that set-up turns no page.
    setObjectName(QStringLiteral("Form2"));
    const std::string& title = interp.output.windowTitle;
    setWindowTitle(q(title.empty() ? Interpreter::interpreterCaption() : title));
    setWindowIcon(toolbarGlyph(Glyph::Window));
    resize(842, 526);

    Preview = &ensurePagePrinter(interp);
    buildToolBars();

    ThumbnailList1 = new TThumbnailList;
    ThumbnailList1->setObjectName(QStringLiteral("ThumbnailList1"));
    // The list's model calls back here for its pictures, counting entries from 0, while the page
    // printer counts pages from 1.
    ThumbnailList1->model().setGetImage([this](int index, int width) { return ThumbnailList1GetImage(index, width); });
    AdvSplitter1 = new QSplitter(Qt::Horizontal);
    AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
    AdvSplitter1->setHandleWidth(6);
    AdvSplitter1->setOpaqueResize(false);  // a line follows the mouse; the list resizes at the end
    AdvSplitter1->setChildrenCollapsible(false);
    AdvSplitter1->addWidget(ThumbnailList1);
    // The splitter becomes the page printer's parent and would delete it with its other children;
    // the destructor takes it out again in time.
    AdvSplitter1->addWidget(Preview);
    AdvSplitter1->setStretchFactor(0, 0);
    AdvSplitter1->setStretchFactor(1, 1);
    // An explicit show is needed because the destructor hides the page printer when handing it
    // back, and the splitter does not show a child that was hidden on purpose.
    Preview->show();
    setCentralWidget(AdvSplitter1);

    buildStatusBar();

    // The marker is a child of the page printer's surface, not of the window, so it moves with the
    // page but also outlives the window unless the destructor deletes it.
    shape1 = new QLabel(Preview->Surface());
    shape1->setObjectName(QStringLiteral("shape1"));
    QFont markerFont(QStringLiteral("Courier New"));
    markerFont.setPixelSize(16);
    shape1->setFont(markerFont);
    shape1->setAutoFillBackground(true);
    QPalette markerColours = shape1->palette();
    markerColours.setColor(QPalette::Window, Qt::black);
    markerColours.setColor(QPalette::WindowText, Qt::white);
    shape1->setPalette(markerColours);
    shape1->hide();

    ZoomTimer = new QTimer(this);
    PageTimer = new QTimer(this);
    // Single shot: a tick comes only after an action has armed the timer, not at regular
    // intervals.
    for (QTimer* timer : {ZoomTimer, PageTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(refreshIntervalMs);
    }
    connect(ZoomTimer, &QTimer::timeout, this, &TForm2::ZoomTimerTimer);
    connect(PageTimer, &QTimer::timeout, this, &TForm2::PageTimerTimer);

    buildStyleMenu();
    setToolbarStyle(designedToolbarStyle);
    setMenuStyle(designedMenuStyle);
    // setToolbarStyle leaves the thumbnail list alone, so the list keeps this designed colour
    // until applyThumbnailColor runs at the first activation.
    QPalette listColours = ThumbnailList1->palette();
    listColours.setColor(QPalette::Base, designedThumbnailColor);
    listColours.setColor(QPalette::Text, Qt::white);
    ThumbnailList1->setPalette(listColours);

    // These handlers hold a bare pointer to the window, while the page printer lives longer. A
    // handler added here must also be cleared in the destructor.
    Preview->OnBeforePaint = [this](TPagePrinter&, Canvas& canvas, const Rect& r) { PreviewBeforePaint(canvas, r); };
    Preview->OnAfterPaint = [this](TPagePrinter&) { PreviewAfterPaint(); };
    Preview->LumeckEvent = [this](TPagePrinter&, TSensitive& area) { PreviewLumeckEvent(area); };
    Preview->OnClick = [this](TPagePrinter&) { PreviewClick(); };
    Preview->OnMouseWheelDown = [this](TPagePrinter&, Qt::KeyboardModifiers shift, Point, bool& handled) {
        PreviewMouseWheelDown(shift);
        handled = true;
    };
    Preview->OnMouseWheelUp = [this](TPagePrinter&, Qt::KeyboardModifiers shift, Point, bool& handled) {
        FormMouseWheelUp(shift);
        handled = true;
    };
    // An invalid index is passed on as -1, which ThumbnailList1Click turns away with its range
    // check.
    connect(ThumbnailList1, &QListView::clicked, this, [this](const QModelIndex& index) {
        ThumbnailList1Click(index.isValid() ? index.row() : -1);
    });
    connect(AdvSplitter1, &QSplitter::splitterMoved, this, [this] { AdvSplitter1Moved(); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm2::ScrollBar1Change);

    // The window sees every key first.
    qApp->installEventFilter(this);

    // Comes after the splitter holds both parts, since it shares out the width between them or
    // hides the list and the handle.
    createThumbnail();
}

// The application-wide filter goes first, so that no key event reaches a window that is half torn
// down; the find dialog's signals are cut for the same reason.
TForm2::~TForm2() {
    qApp->removeEventFilter(this);
    if (FindDialog1) FindDialog1->disconnect(this);
    // The page printer belongs to the run: it goes back, without the
    // window's handlers and marker.
    Preview->OnBeforePaint = nullptr;
    Preview->OnAfterPaint = nullptr;
    Preview->LumeckEvent = nullptr;
    Preview->OnClick = nullptr;
    Preview->OnMouseWheelDown = nullptr;
    Preview->OnMouseWheelUp = nullptr;
    // Deleted by hand, because its parent, the page printer's surface, stays alive.
    delete shape1;
    Preview->hide();
    // Without this the splitter, deleted with the window, would delete a page printer that the run
    // still owns. It is now a parentless, hidden widget.
    Preview->setParent(nullptr);
}

// Two helpers do the repeated work: makeBar creates a bar in the top dock, button adds an action
// wired to one of the window's methods. The built-in hint serves as both the action's text and its
// tool tip; FormPaint later replaces only the tool tip.
void TForm2::buildToolBars() {
    auto makeBar = [this](const char* name, const QString& caption, Qt::ToolBarAreas areas) {
        auto* bar = new QToolBar(caption, this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setAllowedAreas(areas);
        bar->setFloatable(true);
        bar->setIconSize(QSize(24, 24));
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    auto button = [this](QToolBar* bar, const char* name, Glyph glyph, const char* hint, void (TForm2::*handler)()) {
        QAction* action = bar->addAction(toolbarGlyph(glyph), QString::fromLatin1(hint));
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromLatin1(hint));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The left dock is left out on purpose of the set: the settings file knows only right and
    // bottom, and a bar it does not mention stays at the top.
    const Qt::ToolBarAreas docks = Qt::TopToolBarArea | Qt::RightToolBarArea | Qt::BottomToolBarArea;

    ViewTool = makeBar("ViewTool", QStringLiteral("Morvane view options"), docks);
    FullWidth = button(ViewTool, "FullWidth", Glyph::FullWidth, "Full width", &TForm2::FullWidthClick);
    Fullpage = button(ViewTool, "Fullpage", Glyph::FullPage, "Full page", &TForm2::FullPageClick);
    ViewTool->addSeparator();
    zPlus = button(ViewTool, "zPlus", Glyph::ZoomIn, "Zoom +", &TForm2::zPlusClick);
    zMinus = button(ViewTool, "zMinus", Glyph::ZoomOut, "Zoom -", &TForm2::zMinusClick);

    // The user docks the page bar at the top or the bottom only.
    PageTool = makeBar("PageTool", QStringLiteral("Morvane pages"), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    bFirst = button(PageTool, "bFirst", Glyph::First, "First page", &TForm2::bFirstClick);
    btnPrevPage = button(PageTool, "btnPrevPage", Glyph::Previous, "Previous page", &TForm2::btnPrevPageClick);
    PageTool->addSeparator();
    btnNextPage = button(PageTool, "btnNextPage", Glyph::Next, "Next page", &TForm2::btnNextPageClick);
    bLast = button(PageTool, "bLast", Glyph::Last, "Last page", &TForm2::bLastClick);
    // A placeholder text; the first run of ZoomTimerTimer replaces it with page and count, such as
    // "3 / 12".
    lblPage = new QLabel(QStringLiteral("Page"));
    lblPage->setObjectName(QStringLiteral("lblPage"));
    QFont pageFont(QStringLiteral("Arial Narrow"));
    pageFont.setPixelSize(13);
    pageFont.setBold(true);
    lblPage->setFont(pageFont);
    lblPage->setContentsMargins(6, 0, 6, 0);
    PageTool->addWidget(lblPage);

    ExportTool = makeBar("ExportTool", QStringLiteral("Morvane export engine."), docks);
    searchButton = button(ExportTool, "searchButton", Glyph::Search, "Search text", &TForm2::searchButtonClick);
    printButton = button(ExportTool, "printButton", Glyph::Print, "Print ", &TForm2::printButtonClick);
    printOnePage = button(ExportTool, "printOnePage", Glyph::PrintPage, "Print the current page", &TForm2::printOnePageClick);
    ExportTool->addSeparator();
    bExport = button(ExportTool, "bExport", Glyph::Export, "Export", &TForm2::bExportClick);
    bMail = button(ExportTool, "bMail", Glyph::Mail, "Mail", &TForm2::BitBtn2Click);
    bFax = button(ExportTool, "bFax", Glyph::Fax, "Fax", &TForm2::bFaxClick);

    CloseTool = makeBar("CloseTool", QStringLiteral("Morvane window"), docks);
    bStyle = button(CloseTool, "bStyle", Glyph::Style, "Style", &TForm2::bStyleClick);
    Info = button(CloseTool, "Info", Glyph::Info, "Info", &TForm2::infoBtnClick);
    bExit = button(CloseTool, "bExit", Glyph::Exit, "Exit", &TForm2::bExitClick);
}

// Builds five panels whose index is their meaning throughout the code: 0 zoom, 1 page, 2 paper, 3
// the page scroll bar, 4 the report's status text. Code that fills a panel relies on this order.
void TForm2::buildStatusBar() {
    ProStatusBar1 = new QStatusBar(this);
    ProStatusBar1->setObjectName(QStringLiteral("ProStatusBar1"));
    ProStatusBar1->setSizeGripEnabled(false);
    setStatusBar(ProStatusBar1);
    const int widths[] = {50, 80, 110, 220, 678};
    for (std::size_t i = 0; i < Panels.size(); ++i) {
        QLabel* panel = new QLabel;
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        // Panel 3 has no frame because it only holds the scroll bar, which fills it without
        // margins.
        panel->setFrameStyle(i == 3 ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
        // The last panel (678 wide as designed) takes what is left, so a
        // narrow window cuts it short rather than growing.
        if (i < 4) panel->setFixedWidth(widths[i]);
        if (i == 1) panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The panels show the report's texts as they are, never as markup.
        panel->setTextFormat(Qt::PlainText);
        Panels[i] = panel;
        ProStatusBar1->addWidget(panel, i == 4 ? 1 : 0);
    }
    Panels[0]->setText(QStringLiteral("Zoom"));
    // The report's STATUS= text.
    Panels[4]->setText(q(interp.previewOptions.statusText));
    ScrollBar1 = new QScrollBar(Qt::Horizontal);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // A range of one page until FormActivate sets the real count. Values are page numbers, hence
    // the start at 1 and not at 0.
    ScrollBar1->setRange(1, 1);
    ScrollBar1->setValue(1);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    auto* place = new QHBoxLayout(Panels[3]);
    place->setContentsMargins(0, 0, 0, 0);
    place->addWidget(ScrollBar1);
}

// Item numbers count the separators, looks do not, so two counters run side by side. If item 2
// were a separator, items 0, 1 and 3 would take looks 0, 1 and 2. toolbarLooks() must therefore
// hold an entry for each item that is no separator, in menu order.
void TForm2::buildStyleMenu() {
    mStyle = new QMenu(this);
    mStyle->setObjectName(QStringLiteral("mStyle"));
    auto* group = new QActionGroup(mStyle);
    group->setExclusive(true);
    int look = 0;
    for (int item = 0; item < styleMenuItems; ++item) {
        if (std::find(styleMenuSeparators.begin(), styleMenuSeparators.end(), item) != styleMenuSeparators.end()) {
            StyleItems[std::size_t(item)] = mStyle->addSeparator();
            continue;
        }
        const ToolbarLook& entry = toolbarLooks()[std::size_t(look++)];
        QAction* action = mStyle->addAction(QString::fromLatin1(entry.caption));
        action->setCheckable(true);
        group->addAction(action);
        // The lambda keeps the item number, separators included, which O1Click compares with each
        // look's own item.
        connect(action, &QAction::triggered, this, [this, item] { O1Click(item); });
        StyleItems[std::size_t(item)] = action;
    }
}

// ---- the window-update lock ---------------------------------------------------------

// Page and zoom actions suspend the window's drawing; the refresh tick that
// they arm lets it draw again, once.
void TForm2::lockWindowUpdate() {
    // A flag, not a count: a second lock before the tick changes nothing and one release undoes
    // them all. Code that locks must also start ZoomTimer, or the window stays frozen.
    if (updatesLocked_) return;
    updatesLocked_ = true;
    setUpdatesEnabled(false);
}

void TForm2::releaseWindowUpdate() {
    // ZoomTimerTimer calls this on every completed refresh, also when nothing was locked, as after
    // a move of the scroll bar; then it does nothing.
    if (!updatesLocked_) return;
    updatesLocked_ = false;
    setUpdatesEnabled(true);
}

void TForm2::repaintPreview() { Preview->Invalidate(); }

QString TForm2::message(int n) const { return q(interp.getMessage(n)); }

// ---- showing, activation, paint, resize and close -------------------------------------

void TForm2::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window
    // returns. They must not set page, size and place again.
    if (event->spontaneous()) return;
    FormShow();
    // Where the platform activates no window (a display without a window
    // manager), the set-up of the first activation comes all the same.
    QTimer::singleShot(0, this, [this] {
        // firstActivation is cleared by whichever call comes first, this one or changeEvent, so
        // the set-up runs once on either way.
        if (interp.previewOptions.firstActivation) FormActivate();
    });
}

void TForm2::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TForm2::FormShow() {
    PreviewOptions& options = interp.previewOptions;
    std::error_code ec;
    const std::string& index = interp.searchIndex.path();
    // The button appears only when search is on and the index file is really there. The error code
    // keeps a failing look at the disk from throwing; it then counts as no file.
    searchButton->setVisible(interp.text.searchEnabled && !index.empty() && std::filesystem::exists(index, ec));

    // The start page: LAST, or a number (the last page for one beyond the
    // count, page 1 below 1); a text that is no number shows page 1.
    const int count = Preview->GetPageCount();
    if (count > 0 && !options.startPage.empty()) {
        long long page = 1;
        if (options.startPage == "LAST") {
            page = count;
        } else if (const auto n = parseInteger(options.startPage)) {
            // Limited while still a signed number: with 12 pages, 99 gives 12 and -3 gives 1. Cast
            // to unsigned first, -3 would become a huge page number.
            page = std::clamp<long long>(*n, 1, count);
        } else if (!startPageRefused_) {
            // Remembered in the window, so that showing it again does not repeat the notice.
            startPageRefused_ = true;
            showNotice(productName, "VIEWPAGE=" + options.startPage + " is no page number; page 1 is shown.");
        }
        Preview->SetPageNumber(unsigned(page));
    }

    // Size, place and state.
    QSize size = this->size();
    // In the size and place options -1 means not given: width and height then stay as they are,
    // and the place is centred.
    if (options.windowWidth != -1) size.setWidth(options.windowWidth);
    if (options.windowHeight != -1) size.setHeight(options.windowHeight);
    resize(size);
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int left = options.windowLeft != -1 ? options.windowLeft : std::max(0, (work.width() - width()) / 2);
    const int top = options.windowTop != -1 ? options.windowTop : std::max(0, (work.height() - height()) / 2);
    move(left, top);
    // Only "N" gives a normal window; any other text, an empty one included, maximises it.
    // Changing the single bit keeps the other window states. Size and place are set before, so a
    // maximised window has them to go back to.
    if (options.windowState == "N")
        setWindowState(windowState() & ~Qt::WindowMaximized);
    else
        setWindowState(windowState() | Qt::WindowMaximized);

    viewThumb();
    // The zoom type again, for the size the window now has (a maximised
    // window gets it from the window system after this call).
    QTimer::singleShot(0, this, [this] {
        // Only the three fitted zooms depend on the window's size and are worked out again; a zoom
        // given as a value stays. The timer then brings the zoom panel up to the new percentage.
        switch (Preview->ZoomType) {
        case zZoomToFit: Preview->ZoomToFit(); break;
        case zZoomToHeight: Preview->ZoomToHeight(); break;
        case zZoomToWidth: Preview->ZoomToWidth(); break;
        case zZoomValue: break;
        }
        repaintPreview();
        ZoomTimer->start();
    });
}

void TForm2::FormActivate() {
    PreviewOptions& options = interp.previewOptions;
    if (!options.firstActivation) return;
    // Cleared before the work starts: a notice shown further down can take the activation away and
    // bring it back, and that second activation must return at once.
    options.firstActivation = false;

    const int count = Preview->GetPageCount();
    // While scrollSync is set, ScrollBar1Change ignores the scroll bar, so the values set here are
    // not taken for a page move by the user.
    options.scrollSync = true;
    ScrollBar1->setRange(1, std::max(count, 1));
    ScrollBar1->setValue(1);
    // A click beside the scroll bar's handle moves a tenth of the report, at least one page: 45
    // pages give a step of 4, and 7 pages give 1.
    ScrollBar1->setPageStep(std::max(count / 10, 1));
    options.scrollSync = false;
    applyThumbnailColor();

    // The paper: the FORMAT= name, then the printer's physical page size.
    std::string paper;
    if (!interp.device.paperFormat.empty()) paper = interp.device.paperFormat + ": ";
    try {
        Printer& printer = interp.printer();
        if (printer.available()) {
            // Pixels times 25.4 over dots per inch give millimetres. A page of 4961 by 7016 pixels
            // at 600 dpi, with the format name A4, shows as "A4: 210x297mm". The check on both
            // resolutions prevents a division by zero.
            const PageMetrics m = printer.metrics();
            if (m.dpiX > 0 && m.dpiY > 0)
                paper += fourDigits(m.physicalWidth * 25.4 / m.dpiX) + "x" + fourDigits(m.physicalHeight * 25.4 / m.dpiY) + "mm";
        }
    } catch (const std::exception&) {
        // A printer list that cannot be read: the panel shows the name alone.
    }
    Panels[2]->setText(q(paper));

    bFax->setVisible(interp.fax.mode == "P");
    for (QToolBar* bar : toolBars()) bar->setMovable(!options.lockToolbars);
    printButton->setVisible(options.showPrint);
    printOnePage->setVisible(options.showPrint && options.showPrintOnePage);
    bExport->setVisible(options.showExport);
    bMail->setVisible(options.showMail);
    // Differs from the lines above in that it only hides the button and does not show it
    // otherwise.
    if (!options.showInfo) Info->setVisible(false);

    readSettingsFile();
    // The + and - keys work only while the scroll bar has the focus (see eventFilter), so it gets
    // it from the start.
    ScrollBar1->setFocus();
    // Called directly instead of waiting for a tick: it fills the panels and moves the scroll bar
    // from 1 to the page that FormShow chose.
    ZoomTimerTimer();
}

void TForm2::paintEvent(QPaintEvent* event) {
    FormPaint();
    QMainWindow::paintEvent(event);
}

void TForm2::FormPaint() {
    // The hints the message file replaces.
    const std::pair<int, QAction*> hints[] = {
        {2, Fullpage},     {3, FullWidth}, {4, zMinus},        {5, zPlus},         {6, bFirst}, {7, btnPrevPage},
        {8, btnNextPage}, {9, bLast},     {22, printOnePage}, {23, printButton}, {24, Info},  {25, bExport},
    };
    // Runs at every paint, so a tool tip is set only where it differs. A message that is empty
    // leaves the built-in hint in place.
    for (const auto& [n, action] : hints) {
        const QString hint = message(n);
        if (!hint.isEmpty() && action->toolTip() != hint) action->setToolTip(hint);
    }
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm2::FormResize() {
    // Without a visible list there is nothing to share out; createThumbnail has given the preview
    // the whole width.
    if (ThumbnailList1->isHidden()) return;
    const int list = width() / 6;
    // The list takes a sixth of the window at every resize, which discards a split the user has
    // dragged. With window and splitter both 842 wide, the list gets 140 and the preview 842 - 140
    // - 6 = 696.
    AdvSplitter1->setSizes({list, std::max(1, AdvSplitter1->width() - list - AdvSplitter1->handleWidth())});
    // Setting the sizes from code does not emit splitterMoved, so the pictures must be fitted by
    // this direct call.
    AdvSplitter1Moved();
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Runs while the window is still up, since the settings are taken from the bars' present
    // positions.
    FormClose();
    event->accept();
}

void TForm2::FormClose() {
    // The name is cleared after the deletion, so a second close does not try to delete the file
    // again.
    if (!interp.ruler.sideFileName.empty()) deleteExcelSideFile(interp);
    interp.ruler.sideFileName.clear();
    writeSettingsFile();
}

// ---- the display refresh -------------------------------------------------------------

void TForm2::ZoomTimerTimer() {
    // FormActivate also calls this method directly; stopping the timer then drops a tick still
    // waiting, whose work is done here.
    ZoomTimer->stop();
    // A paint under way: the refresh comes at the next tick, so the lock of
    // the action that armed it is always released.
    if (Preview->Painting) {
        ZoomTimer->start();
        return;
    }
    const bool markerShown = !shape1->isHidden();
    const int page = int(Preview->GetPageNumber());
    const int count = Preview->GetPageCount();
    const QString pages = QStringLiteral("%1 / %2").arg(page).arg(count);
    lblPage->setText(pages);
    Panels[1]->setText(message(31) + QLatin1Char(' ') + pages + QLatin1Char(' '));
    // The panel shows the zoom rounded to tens, so 78 percent appears as 80%. Dividing by 10.0
    // keeps the fraction that an integer division would cut off before rounding. The page
    // printer's own percentage is not changed.
    const long long shown = roundHalfEven(Preview->GetZoomPercent() / 10.0) * 10;
    Panels[0]->setText(message(30) + QLatin1Char(' ') + QString::number(shown) + QLatin1Char('%'));
    PreviewOptions& options = interp.previewOptions;
    // The scroll bar follows the page here. Without scrollSync, setValue would come back through
    // ScrollBar1Change, which hides the marker and arms this timer again.
    if (ScrollBar1->value() != page) {
        options.scrollSync = true;
        ScrollBar1->setValue(page);
        options.scrollSync = false;
    }
    // On the first page the two backward buttons go grey, on the last page the two forward ones;
    // in a report of one page all four do.
    bLast->setEnabled(page != count);
    btnNextPage->setEnabled(page != count);
    bFirst->setEnabled(page != 1);
    btnPrevPage->setEnabled(page != 1);
    // A marker visible on entry is placed anew for the present page and zoom before drawing
    // resumes, so it does not appear at its old spot first.
    if (markerShown) {
        shape1->show();
        refreshShape();
    }
    releaseWindowUpdate();
}

// ---- page moves --------------------------------------------------------------------------

void TForm2::hideMarker() { shape1->hide(); }

// The lock comes first so that page, thumbnail and buttons change on the screen together. The
// marker belongs to the page being left and is hidden. viewThumb reads the page printer's page
// number and so must follow SetPageNumber. The range is the caller's to check; nothing here limits
// the page.
void TForm2::movePage(unsigned page) {
    lockWindowUpdate();
    hideMarker();
    Preview->SetPageNumber(page);
    viewThumb();
    ZoomTimer->start();
}

void TForm2::btnPrevPageClick() {
    const unsigned page = Preview->GetPageNumber();
    // Tested as 2 or more instead of subtracting first: the number is unsigned, and 0 - 1 would
    // wrap to a huge page.
    if (page >= 2) movePage(page - 1);
}

void TForm2::btnNextPageClick() {
    const unsigned page = Preview->GetPageNumber();
    if (int(page) < Preview->GetPageCount()) movePage(page + 1);
}

void TForm2::bFirstClick() {
    if (Preview->GetPageCount() > 0 && Preview->GetPageNumber() != 1) movePage(1);
}

void TForm2::bLastClick() {
    const int count = Preview->GetPageCount();
    if (int(Preview->GetPageNumber()) != count) movePage(unsigned(count));
}

void TForm2::ScrollBar1Change(int position) {
    // Leaves early for the code's own changes and for positions outside the report, such as
    // position 1 when there are no pages.
    if (interp.previewOptions.scrollSync || position > Preview->GetPageCount() || position < 1) return;
    // The same steps as movePage but without the lock, so the window goes on drawing while the
    // scroll bar is dragged.
    hideMarker();
    Preview->SetPageNumber(unsigned(position));
    viewThumb();
    ZoomTimer->start();
}

// ---- zoom --------------------------------------------------------------------------------

void TForm2::zoomButton(unsigned percent) {
    // The flag makes PreviewAfterPaint place a visible marker again once the page has been painted
    // at its new size.
    markerRefreshPending = true;
    lockWindowUpdate();
    // Marks the zoom as a chosen value, so that the delayed step of FormShow does not replace it
    // with a fit to the window.
    Preview->ZoomType = zZoomValue;
    Preview->SetZoomPercent(percent);
    repaintPreview();
    ZoomTimer->start();
}

void TForm2::zPlusClick() {
    const unsigned zoom = Preview->GetZoomPercent();
    // A quarter more, cut to a whole number and held at 500: 100 gives 125, then 156, then 195;
    // 450 would give 562 and becomes 500.
    if (zoom < 500) zoomButton(std::min(500u, unsigned(zoom * 1.25)));
}

void TForm2::zMinusClick() {
    const unsigned zoom = Preview->GetZoomPercent();
    // A quarter less, with a floor of 20: 100 gives 75, then 56; 25 would give 18 and becomes 20.
    // It does not undo zPlusClick, as 125 goes to 93 and not back to 100.
    if (zoom > 20) zoomButton(std::max(20u, unsigned(zoom * 0.75)));
}

// Takes the fitting method as a member pointer, so both fit buttons share the lock, the repaint
// and the refresh.
void TForm2::fitZoom(void (TPagePrinter::*fit)()) {
    markerRefreshPending = true;
    lockWindowUpdate();
    (Preview->*fit)();
    repaintPreview();
    ZoomTimer->start();
}

void TForm2::FullPageClick() { fitZoom(&TPagePrinter::ZoomToFit); }

void TForm2::FullWidthClick() { fitZoom(&TPagePrinter::ZoomToWidth); }

void TForm2::PreviewClick() {
    const unsigned zoom = Preview->GetZoomPercent();
    const unsigned zoomed = unsigned(zoom * 1.25);
    // No further than a page the window system can still size.
    const double largest = std::max(Preview->GetPageWidthPx(), Preview->GetPageHeightPx());
    // The limit here is the page's size in pixels, not the 500 percent of the zoom button. A
    // longer side of 1100 pixels at 100 percent would grow to 1100 * 125 / 100 = 1375. Zoom 0 is
    // tested first and so does not reach the division; the product is taken as double and does not
    // overflow.
    if (zoom == 0 || largest * zoomed / zoom > clickZoomMaxPagePixels) return;
    lockWindowUpdate();
    Preview->SetZoomPercent(zoomed);
    repaintPreview();
    ZoomTimer->start();
}

// ---- keys, wheel and clicks ---------------------------------------------------------------

bool TForm2::ScrollBar1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Returning true tells eventFilter to swallow the key; false lets it go on to the widget it
    // was meant for.
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // A hidden scroll bar means the page fits in that direction; the arrow key is then swallowed
    // without effect.
    auto scroll = [](QScrollBar* bar, int by) {
        if (bar->isVisible()) bar->setValue(bar->value() + by);
    };
    switch (key) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_PageUp:
        // Ctrl goes to the first page, no modifier one page back; Shift alone moves nothing, yet
        // the key is still taken from the focused widget.
        if (ctrl) bFirstClick();
        else if (!shift) btnPrevPageClick();
        return true;
    case Qt::Key_PageDown:
        if (ctrl) bLastClick();
        else if (!shift) btnNextPageClick();
        return true;
    case Qt::Key_Left: scroll(Preview->horizontalScrollBar(), -10); return true;
    case Qt::Key_Right: scroll(Preview->horizontalScrollBar(), 10); return true;
    case Qt::Key_Up: scroll(Preview->verticalScrollBar(), -10); return true;
    case Qt::Key_Down: scroll(Preview->verticalScrollBar(), 10); return true;
    case Qt::Key_F:
        if (ctrl) searchButtonClick();
        return false;
    default: return false;
    }
}

bool TForm2::ScrollBar1KeyPress(const QString& text) {
    // Compares the typed text and not the key code, so a plus sign counts wherever the keyboard
    // layout has it, the number pad included.
    if (text == QLatin1String("+")) {
        zPlusClick();
        return true;
    }
    if (text == QLatin1String("-")) {
        zMinusClick();
        return true;
    }
    return false;
}

void TForm2::PreviewMouseWheelDown(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        zMinusClick();
        return;
    }
    QScrollBar* bar = Preview->verticalScrollBar();
    // A positive step moves down the page, as the Down key does. Ctrl turns the notch into a zoom
    // step instead, with the limits of the zoom buttons.
    if (bar->isVisible()) bar->setValue(bar->value() + 10);
}

void TForm2::FormMouseWheelUp(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        zPlusClick();
        return;
    }
    QScrollBar* bar = Preview->verticalScrollBar();
    if (bar->isVisible()) bar->setValue(bar->value() - 10);
}

bool TForm2::belongsToWindow(QObject* object) const {
    // The filter sees the events of the whole application. For a widget in a dialog, window() is
    // that dialog, so its keys are left alone. The type test must come before the cast, since
    // windows and other objects that are no widgets pass through as well.
    return object && object->isWidgetType() && static_cast<QWidget*>(object)->window() == this;
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !belongsToWindow(watched)) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (ScrollBar1KeyDown(key->key(), key->modifiers())) return true;
    // The + and - keys count only when the scroll bar itself receives them; elsewhere they reach
    // the focused widget as ordinary text.
    return watched == ScrollBar1 && ScrollBar1KeyPress(key->text());
}

void TForm2::wheelEvent(QWheelEvent* event) {
    // The wheel over the window where none of its widgets takes it (the page
    // printer hands its own notches to the same handlers).
    wheelRemainder_ += event->angleDelta().y();
    // Fine wheels and touch pads send parts of a notch, which add up here until 120 are reached.
    // Three events of -50 make -150: one step down, with -30 kept for the next event. One event of
    // 240 gives two steps up.
    while (std::abs(wheelRemainder_) >= QWheelEvent::DefaultDeltasPerStep) {
        const bool down = wheelRemainder_ < 0;
        wheelRemainder_ += down ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep;
        if (down)
            PreviewMouseWheelDown(event->modifiers());
        else
            FormMouseWheelUp(event->modifiers());
    }
    event->accept();
}

void TForm2::mouseReleaseEvent(QMouseEvent* event) {
    QMainWindow::mouseReleaseEvent(event);
    // A click on the window itself, where no part of it lies.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) PreviewClick();
}

// ---- the page printer's paint events ----------------------------------------------------

void TForm2::PreviewBeforePaint(Canvas&, const Rect&) {
    // The page printer draws the report's background picture beneath the
    // page itself (page_background.h), as the thumbnails do; nothing more
    // goes under the page.
}

void TForm2::PreviewAfterPaint() {
    if (!shape1->isHidden() && markerRefreshPending) {
        // Cleared before the marker is placed, so a repaint caused by placing it does not start
        // the same work again. While the marker is hidden the flag stays set and takes effect at
        // the first paint after it is shown.
        markerRefreshPending = false;
        refreshShape();
    }
}

// ---- thumbnails ----------------------------------------------------------------------------

void TForm2::createThumbnail() {
    const int count = Preview->GetPageCount();
    // A report of one page, or none, gets no list even if thumbnails are on, as there is nothing
    // to choose between.
    if (interp.previewOptions.thumbnailsVisible && count > 1) {
        const int list = width() / 6;
        // The picture size is set before the entries exist, so the first pictures asked for
        // already have the right width.
        fitThumbnails(list);
        ThumbnailList1->model().setCount(count);
        ThumbnailList1->show();
        AdvSplitter1->setSizes({list, std::max(1, width() - list)});
    } else {
        ThumbnailList1->hide();
        // Handle 1 is the one between the list and the preview; hiding it as well leaves no bar to
        // drag at the window's edge.
        if (QSplitterHandle* handle = AdvSplitter1->handle(1)) handle->hide();
    }
}

QImage TForm2::ThumbnailList1GetImage(int index, int width) {
    // An index outside the report, a page without extent or a width of 0 gives an empty image,
    // which also keeps the divisions below from dividing by 0.
    const TPrintPage* page = index >= 0 && index < Preview->GetPageCount() ? Preview->GetPage(index + 1) : nullptr;
    if (!page || page->Width() <= 0 || page->Height() <= 0 || width <= 0) return {};
    // Keeps the page's proportions: for a width of 150, a page of 4961 by 7016 gives 150 * 7016 /
    // 4961 = 212.
    const int height = std::max(1, int(roundHalfEven(double(width) * page->Height() / page->Width())));
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The resolution shrinks with the page, so that sizes reckoned in real units stay in
    // proportion. A 600 dpi page 4961 wide drawn 150 wide gets 600 * 150 / 4961 = 18 dpi. The
    // lower bound of 1 keeps tiny pictures from a resolution of 0.
    const int dpiX = std::max(1, page->Picture.dpiX() * width / page->Width());
    const int dpiY = std::max(1, page->Picture.dpiY() * height / page->Height());
    QtCanvas canvas(painter, dpiX, dpiY);
    // The report's background picture beneath the page, as on the screen.
    drawPageOnBackground(Preview->Document(), index + 1, canvas, Rect{0, 0, width - 1, height - 1});
    return picture;
}

void TForm2::ThumbnailList1Click(int index) {
    // Also catches the -1 that stands for a click on no entry. viewThumb is not needed afterwards,
    // because the click has already selected the entry.
    if (index < 0 || index >= Preview->GetPageCount()) return;
    lockWindowUpdate();
    Preview->SetPageNumber(unsigned(index + 1));
    ZoomTimer->start();
}

void TForm2::viewThumb() {
    ThumbnailModel& entries = ThumbnailList1->model();
    if (entries.count() == 0) return;
    // Drawing is off while the selection and the scroll position change, so both appear in one
    // step.
    ThumbnailList1->setUpdatesEnabled(false);
    const QModelIndex index = entries.index(int(Preview->GetPageNumber()) - 1);
    if (index.isValid()) {
        // Moving the selection from code does not emit clicked, so this does not lead back into
        // ThumbnailList1Click.
        ThumbnailList1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        ThumbnailList1->scrollTo(index);
    } else {
        ThumbnailList1->clearSelection();
    }
    ThumbnailList1->setUpdatesEnabled(true);
}

void TForm2::AdvSplitter1Moved() {
    // The cap adds the allowance because fitThumbnails takes it off again. Were the allowance 30,
    // a list 400 wide would pass min(400, 285) and get pictures 255 wide, and a list 200 wide
    // would get 170.
    ThumbnailList1->setUpdatesEnabled(false);
    // The pictures as wide as the list allows, at most 255 pixels; a list
    // wider than two of them lays them out in columns.
    fitThumbnails(std::min(ThumbnailList1->width(), 255 + thumbnailAllowance()));
    ThumbnailList1->setUpdatesEnabled(true);
}

int TForm2::thumbnailAllowance() const {
    // The list's frame, its vertical scroll bar and the spacing on either
    // side of an entry.
    return 2 * ThumbnailList1->frameWidth() + ThumbnailList1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
           2 * ThumbnailList1->spacing() + 2;
}

void TForm2::fitThumbnails(int listWidth) {
    // Page 1 stands for the shape of all entries; a ratio of 0 is passed when there is no such
    // page. The picture width does not fall below 16, even if the allowance is larger than the
    // list.
    const TPrintPage* first = Preview->GetPageCount() > 0 ? Preview->GetPage(1) : nullptr;
    ThumbnailList1->setThumbnailSize(std::max(16, listWidth - thumbnailAllowance()),
                                     first && first->Width() > 0 ? double(first->Height()) / first->Width() : 0);
}

// ---- looks -------------------------------------------------------------------------------

QColor TForm2::thumbnailColor() const { return toolbarColors(toolbarStyle_).end; }

void TForm2::applyThumbnailColor() {
    // Follows the look last stored by setToolbarStyle, so it must be called after it. A background
    // darker than half lightness gets white text, a lighter one black.
    const QColor colour = thumbnailColor();
    QPalette palette = ThumbnailList1->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, colour.lightness() < 128 ? Qt::white : Qt::black);
    ThumbnailList1->setPalette(palette);
}

void TForm2::setToolbarStyle(TToolBarStyle style) {
    // Stored as well as applied: thumbnailColor derives the list's colour from it and
    // currentSettings writes it to the file. The thumbnail list is not recoloured here; callers
    // that want that call applyThumbnailColor.
    toolbarStyle_ = style;
    const QString sheet = toolbarStyleSheet(style);
    for (QToolBar* bar : toolBars()) bar->setStyleSheet(sheet);
    // The dock panels around the bars, and the status bar.
    const LookColors colours = toolbarColors(style);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colours.start);
    setPalette(palette);
    QPalette status = ProStatusBar1->palette();
    status.setColor(QPalette::Window, colours.start);
    status.setColor(QPalette::WindowText, colours.start.lightness() < 128 ? Qt::white : Qt::black);
    ProStatusBar1->setPalette(status);
}

void TForm2::setMenuStyle(TMenuStyle style) {
    menuStyle_ = style;
    mStyle->setStyleSheet(menuStyleSheet(style));
}

void TForm2::bStyleClick() { mStyle->popup(QCursor::pos()); }

void TForm2::O1Click(int item) {
    // Clears the marks of all items first, so the menu shows one chosen look even when
    // applySettings had only set the default item.
    for (QAction* action : StyleItems) {
        if (action->isSeparator()) continue;
        action->setChecked(false);
    }
    mStyle->setDefaultAction(nullptr);
    // A number outside the menu, or that of a separator, leaves no item marked and the look
    // unchanged.
    QAction* chosen = item >= 0 && item < styleMenuItems ? StyleItems[std::size_t(item)] : nullptr;
    if (chosen && !chosen->isSeparator()) {
        mStyle->setDefaultAction(chosen);
        chosen->setChecked(true);
        for (const ToolbarLook& look : toolbarLooks()) {
            if (look.item != item) continue;
            setToolbarStyle(look.toolbar);
            setMenuStyle(look.menu);
        }
    }
    applyThumbnailColor();
}

// ---- the settings file ---------------------------------------------------------------------

PreviewSettings TForm2::currentSettings() const {
    PreviewSettings settings;
    const std::array<QToolBar*, 4> bars = toolBars();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        QToolBar* bar = bars[i];
        // A floating bar, or one at the top, leaves its entry empty. The file then has no line for
        // it, and the next window starts it in the top dock.
        if (bar->isFloating()) continue;
        switch (toolBarArea(bar)) {
        case Qt::RightToolBarArea:
            // The bar's top is measured from the central widget's, so the height of bars docked
            // above does not count: a bar at 120 over a centre at 40 is stored as 80.
            settings.bars[i] = BarPlace{BarDock::Right, bar->y() - centralWidget()->y()};
            break;
        case Qt::BottomToolBarArea: settings.bars[i] = BarPlace{BarDock::Bottom, bar->x()}; break;
        default: break;
        }
    }
    settings.style = toolbarStyle_;
    return settings;
}

void TForm2::applySettings(const PreviewSettings& settings) {
    // The bars of each dock in the order of their numbers (their top in the
    // right dock, their left in the bottom dock).
    for (const BarDock dock : {BarDock::Right, BarDock::Bottom}) {
        std::vector<std::pair<int, QToolBar*>> docked;
        for (std::size_t i = 0; i < settings.bars.size(); ++i)
            if (settings.bars[i] && settings.bars[i]->dock == dock) docked.emplace_back(settings.bars[i]->number, toolBars()[i]);
        // addToolBar appends to the dock, so adding in rising order rebuilds the sequence; the
        // numbers serve for nothing else, and exact distances are not restored. With view at 90
        // and close at 10, close comes first. Equal numbers keep the file's order of bars because
        // the sort is stable.
        std::stable_sort(docked.begin(), docked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [number, bar] : docked) {
            addToolBar(dock == BarDock::Right ? Qt::RightToolBarArea : Qt::BottomToolBarArea, bar);
            bar->show();
        }
    }
    // Without a style line the bars keep the present look; their places have been applied already.
    if (!settings.style) return;
    if (const ToolbarLook* look = lookOfOrdinal(*settings.style)) {
        // Only the bars take the look; the menu keeps its own until a look
        // is chosen from it.
        setToolbarStyle(look->toolbar);
        // The item is marked as the menu's default only, not checked, and the index is the look's
        // menu position, separators included.
        mStyle->setDefaultAction(StyleItems[std::size_t(look->item)]);
    } else {
        showNotice(productName, std::string(previewSettingsFileName) + ": style=" + std::to_string(*settings.style) +
                                    " is no tool-bar look; the look stays.");
    }
}

void TForm2::readSettingsFile() {
    std::error_code ec;
    // No file is the normal case before the first close and passes without a notice.
    if (!std::filesystem::exists(previewSettingsFileName, ec)) return;
    // Binary mode hands the parser the line ends as they are in the file on every platform.
    std::ifstream in(previewSettingsFileName, std::ios::binary);
    std::string text;
    // On some systems a folder can be opened like a file, so the text is read only from a regular
    // file; the test after it reports such a folder as unreadable.
    if (in && std::filesystem::is_regular_file(previewSettingsFileName, ec))
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad() || !std::filesystem::is_regular_file(previewSettingsFileName, ec)) {
        showNotice(productName, std::string(previewSettingsFileName) +
                                    " cannot be read; the tool bars keep their places and look.");
        return;
    }
    std::vector<std::string> problems;
    // What could be understood is applied first and the problems are told afterwards, so one bad
    // line does not cost the others.
    applySettings(parsePreviewSettings(text, &problems));
    for (const std::string& problem : problems)
        showNotice(productName, std::string(previewSettingsFileName) + ", " + problem + ".");
    // Runs even when the file names no style; the list then takes the colour of the look already
    // in force.
    applyThumbnailColor();
}

void TForm2::writeSettingsFile() const {
    // Written whole under another name and then put in place, so that a
    // failed write leaves the file as it was.
    QSaveFile file(QString::fromLatin1(previewSettingsFileName));
    const std::string text = previewSettingsText(currentSettings());
    // The conditions are tried in order: open, write the whole text, commit. Only the commit
    // replaces the old file; if an earlier step fails, the file object drops its temporary copy. A
    // short write counts as a failure too.
    if (file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size()) &&
        file.commit())
        return;
    showNotice(productName, std::string(previewSettingsFileName) + " cannot be written (" +
                                file.errorString().toStdString() + "); the window closes without it.");
}

// ---- buttons that lead elsewhere -----------------------------------------------------------

void TForm2::bExitClick() { close(); }

void TForm2::infoBtnClick() {
    // The flag is handed to the box as well, though the Info button is hidden when it is off.
    TlkScreen box(interp.previewOptions.showInfo, this);
    runModal(box);
}

void TForm2::BitBtn2Click() { showNotice(productName, "mail is not available yet."); }

void TForm2::bFaxClick() { showNotice(productName, "fax is not available yet."); }

// ---- the run's window ---------------------------------------------------------------------

void showPreviewWindow(Interpreter& interp) {
    // The window lives on the stack for the length of its modal run. Leaving this function runs
    // the destructor, which gives the page printer back to the interpreter, also when the window
    // could not be shown.
    TForm2 window(interp);
    if (!runModalWindow(window))
        showNotice(Interpreter::interpreterCaption(),
                   "the preview window needs a display; the run goes on as if it had been closed.");
}

}  // namespace lumeck
