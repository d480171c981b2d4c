// The preview as a user sees it: the widget shown offscreen, its pictures
// grabbed and their pixels read; zoom, scroll, page changes, panning, clicks
// and the wheel driven through QTest.
#include "page_printer_fixture.h"

#include "pageprinter/hand_cursors.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <climits>
#include <stdexcept>

namespace lumeck::test {
namespace {

constexpr Color kBackground = rgb(48, 43, 74);
const char* const kText = "HHHHHHHH";

QColor qcolor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// Pixels of the rectangle (clipped to the image) darker than mid-grey.
int darkPixels(const QImage& img, const QRect& r) {
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
}

class Preview : public PagePrinterTest {
protected:
    std::unique_ptr<TPagePrinter> pp;
    Rect content;  // the content rectangle of the last paint
    int paints = 0;
    bool paintingDuringEvent = false;

    // A widget configured as the preview form configures it, at a zoom of
    // its own, in a window of the given size.
    void makeWidget(int width = 620, int height = 760, unsigned zoom = 50) {
        pp = std::make_unique<TPagePrinter>(ctx);
        pp->SetColor(kBackground);
        pp->SetGradientBackground(false);
        pp->SetShadowOffset(0);
        pp->SetShowMargins(false);
        pp->Loaded();
        pp->ZoomType = zZoomValue;
        pp->SetZoomPercent(zoom);
        pp->OnBeforePaint = [this](TPagePrinter& sender, Canvas&, const Rect& r) {
            content = r;
            paintingDuringEvent = sender.Painting && sender.Busy;
        };
        pp->OnAfterPaint = [this](TPagePrinter&) { ++paints; };
        pp->resize(width, height);
    }
    // The pages, each with a line of large text 600 dots in and 600 dots a
    // page further down than on the page before.
    void record(int pages) {
        Font f = pp->GetFont();
        f.size = 36;
        pp->SetFont(f);
        pp->BeginDoc();
        for (int p = 1; p <= pages; ++p) {
            if (p > 1) pp->NewPage();
            pp->GetPageCanvas()->textOut(600, 600 * p, kText);
        }
        pp->EndDoc();
    }
    void showWidget() { showExposed(*pp); }
    static void settle() { settleEvents(); }
    QImage grabSurface() { return pp->Surface()->grab().toImage(); }
    // Where the text of page p lies on the surface, by the last paint's
    // content rectangle.
    QRect textBox(int p) const {
        const TPrintPage& page = *pp->GetPage(1);
        const Size extent = pp->GetPageCanvas()->textExtent(kText);
        auto x = [&](int dots) { return content.left + dots * content.width() / page.Width(); };
        auto y = [&](int dots) { return content.top + dots * content.height() / page.Height(); };
        return QRect(QPoint(x(600), y(600 * p)), QPoint(x(600 + extent.cx) - 1, y(600 * p + extent.cy) - 1));
    }
};

TEST_F(Preview, ShowsTheShownPageOnAWhiteFrameOverTheBackground) {
    select("Laser");
    makeWidget();
    record(3);
    showWidget();
    const QImage img = grabSurface();
    ASSERT_GT(paints, 0);
    const Point origin = pp->GetPageOrigin();
    const QRect frame(origin.x, origin.y, 0, 0);
    // The frame begins at the page origin, with the background around it.
    EXPECT_EQ(img.pixelColor(origin.x, origin.y), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(origin.x - 1, origin.y), qcolor(kBackground));
    EXPECT_EQ(img.pixelColor(origin.x, origin.y - 1), qcolor(kBackground));
    EXPECT_EQ(img.pixelColor(2, 2), qcolor(kBackground));
    // The content rectangle lies in the frame, moved in by the unprintable
    // offsets (100 and 120 dots: 8 and 10 pixels at 50 % on 96 dpi).
    EXPECT_GT(content.left, origin.x);
    EXPECT_GT(content.top, origin.y);
    EXPECT_EQ(img.pixelColor(content.left + 5, content.top + 5), QColor(Qt::white));

    // Page 1's text is where it was drawn; page 2's place is blank.
    const QRect one = textBox(1), two = textBox(2);
    EXPECT_GT(darkPixels(img, one), one.width() * one.height() / 20);
    EXPECT_EQ(darkPixels(img, two), 0);

    pp->SetPageNumber(2);
    settle();
    const QImage second = grabSurface();
    EXPECT_EQ(darkPixels(second, one), 0);
    EXPECT_GT(darkPixels(second, two), two.width() * two.height() / 20);
}

TEST_F(Preview, TheDocumentsBackgroundLiesBeneathThePage) {
    select("Laser");
    makeWidget();
    record(1);
    // A grey band across the top of the page, under the page's text.
    const Metafile& page = pp->GetPage(1)->Picture;
    auto back = std::make_shared<Metafile>(page.width(), page.height(), page.dpiX(), page.dpiY());
    {
        MetafileCanvas canvas(*back);
        canvas.setBrush(Brush{rgb(200, 200, 200), BrushStyle::Solid});
        canvas.fillRect({0, 0, page.width(), 1500});
    }
    pp->Document().Background = back;
    showWidget();
    const QImage img = grabSurface();
    const QRect text = textBox(1);
    EXPECT_EQ(img.pixelColor(content.left + 3, content.top + 3), QColor(200, 200, 200));
    EXPECT_EQ(img.pixelColor(content.left + 3, content.top + content.height() / 2), QColor(Qt::white));
    EXPECT_GT(darkPixels(img, text), text.width() * text.height() / 20);
}

TEST_F(Preview, EventsComeAroundThePageAndABusyWidgetPaintsNothing) {
    select("Laser");
    makeWidget();
    record(1);
    std::vector<std::string> order;
    pp->OnBeforePaint = [&](TPagePrinter& sender, Canvas& canvas, const Rect& r) {
        order.push_back("before");
        paintingDuringEvent = sender.Painting && sender.Busy;
        // What the owner draws here lies under the page.
        canvas.setBrush(Brush{rgb(255, 0, 0), BrushStyle::Solid});
        canvas.fillRect(r);
        content = r;
    };
    pp->OnAfterPaint = [&](TPagePrinter& sender) {
        order.push_back(sender.Painting ? "after while painting" : "after");
    };
    showWidget();
    order.clear();
    const QImage img = grabSurface();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(paintingDuringEvent);
    EXPECT_FALSE(pp->Busy);
    EXPECT_FALSE(pp->Painting);
    // The page has no background of its own: the owner's red shows in
    // its blank parts, the text over it.
    EXPECT_EQ(img.pixelColor(content.left + 3, content.top + 3), QColor(255, 0, 0));
    EXPECT_GT(darkPixels(img, textBox(1)), 0);

    // While a print runs, a paint draws nothing: the background shows.
    order.clear();
    pp->Busy = true;
    const QImage busy = grabSurface();
    EXPECT_TRUE(order.empty());
    const Point origin = pp->GetPageOrigin();
    EXPECT_EQ(busy.pixelColor(origin.x + 20, origin.y + 20), qcolor(kBackground));
    pp->Busy = false;
}

TEST_F(Preview, AFailingPaintSaysSoOnceAndTheNextPaintStartsAfresh) {
    select("Laser");
    makeWidget();
    record(1);
    bool fail = true;
    pp->OnBeforePaint = [&](TPagePrinter&, Canvas&, const Rect& r) {
        content = r;
        if (fail) throw std::runtime_error("no background picture");
    };
    MessageRecorder recorder;
    showWidget();
    grabSurface();
    grabSurface();
    ASSERT_EQ(recorder.notices().size(), 1u);
    EXPECT_NE(recorder.notices()[0].text.find("no background picture"), std::string::npos);
    EXPECT_FALSE(pp->Busy);
    EXPECT_FALSE(pp->Painting);
    fail = false;
    EXPECT_GT(darkPixels(grabSurface(), textBox(1)), 0);
}

TEST_F(Preview, ShadowMarginsAndGradient) {
    select("Laser");
    makeWidget();
    record(1);
    pp->SetShadowColor(clBlack);
    pp->SetShadowOffset(5);
    pp->SetShowMargins(true);
    pp->SetMarginLeft(1);  // 1 in: 48 pixels at 50 %
    showWidget();
    const QImage img = grabSurface();
    const Point o = pp->GetPageOrigin();
    const int right = content.right - 1;  // the frame's right edge
    // The shadow band starts 5 pixels below the frame's top.
    EXPECT_EQ(img.pixelColor(right + 2, o.y + 10), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(right + 2, o.y + 2), qcolor(kBackground));
    // The left margin is a dotted silver line.
    const int marginX = o.x + pp->UnitsToZoomedScreen(Axis::Horizontal, pp->GetMarginLeft());
    int silver = 0;
    for (int y = content.top + 100; y < content.top + 200; ++y) silver += img.pixelColor(marginX, y) == QColor(192, 192, 192);
    EXPECT_GT(silver, 20);
    EXPECT_LT(silver, 100);

    // A ramp from black at row 0 to the colour at the last row: on a
    // surface 101 pixels high, row 100.
    pp->SetZoomPercent(1);
    pp->resize(300, 101 + pp->height() - pp->viewport()->height());
    settle();
    pp->SetGradientBackground(true);
    ASSERT_EQ(pp->Surface()->height(), 101);
    const QImage ramp = grabSurface();
    EXPECT_EQ(ramp.pixelColor(1, 0), QColor(Qt::black));
    EXPECT_EQ(ramp.pixelColor(1, 100), qcolor(kBackground));
    EXPECT_EQ(ramp.pixelColor(1, 50), qcolor(rampColor(clBlack, kBackground, 50, 100)));
}

TEST_F(Preview, FittingZoomsFitThePageBesideTheScrollBar) {
    select("Laser");
    makeWidget();
    record(1);
    showWidget();
    const int bar = pp->verticalScrollBar()->sizeHint().width();
    const QSize room = pp->contentsRect().size();  // the client area without scroll bars
    struct Case {
        void (TPagePrinter::*zoom)();
        TZoom type;
    } cases[] = {{&TPagePrinter::ZoomToWidth, zZoomToWidth}, {&TPagePrinter::ZoomToHeight, zZoomToHeight}};
    for (const Case& c : cases) {
        (pp.get()->*c.zoom)();
        EXPECT_EQ(pp->ZoomType, c.type);
        const bool width = c.type == zZoomToWidth;
        const int space = (width ? room.width() : room.height()) - bar;
        EXPECT_LE(width ? pp->HorzRange() : pp->VertRange(), space) << c.type;
        // One percent more would not fit.
        pp->SetZoomPercent(pp->GetZoomPercent() + 1);
        EXPECT_GE(width ? pp->HorzRange() : pp->VertRange(), space - 1) << c.type;
        (pp.get()->*c.zoom)();
        settle();
        EXPECT_FALSE((width ? pp->horizontalScrollBar() : pp->verticalScrollBar())->isVisible()) << c.type;
    }
    // Fitting the page takes the tighter of the two: the height of a
    // portrait page in this window, the width in a narrow one.
    for (QSize size : {QSize(620, 760), QSize(300, 900)}) {
        pp->resize(size);
        settle();
        pp->ZoomToWidth();
        const unsigned byWidth = pp->GetZoomPercent();
        pp->ZoomToHeight();
        const unsigned byHeight = pp->GetZoomPercent();
        pp->ZoomToFit();
        EXPECT_EQ(pp->ZoomType, zZoomToFit);
        EXPECT_EQ(pp->GetZoomPercent(), std::min(byWidth, byHeight)) << size.width() << "x" << size.height();
        EXPECT_NE(byWidth, byHeight);
    }
}

TEST_F(Preview, FitModesFitAgainAtEveryPaintTheOthersKeepTheirZoom) {
    select("Laser");
    makeWidget(620, 760);
    record(1);
    showWidget();
    pp->ZoomToFit();
    const unsigned fitted = pp->GetZoomPercent();
    pp->resize(620, 380);
    settle();
    EXPECT_LT(pp->GetZoomPercent(), fitted);

    pp->ZoomToWidth();
    const unsigned width = pp->GetZoomPercent();
    pp->resize(310, 380);
    settle();
    EXPECT_EQ(pp->GetZoomPercent(), width);
    EXPECT_EQ(pp->ZoomType, zZoomToWidth);
}

TEST_F(Preview, ATinyWindowGetsTheSmallestZoomAndPaints) {
    select("Laser");
    makeWidget();
    record(1);
    showWidget();
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(5, 3), QSize(1, 400)}) {
        pp->resize(size);
        settle();
        pp->ZoomToWidth();
        EXPECT_EQ(pp->GetZoomPercent(), MinZoomPercent) << size.width() << "x" << size.height();
        pp->ZoomToFit();
        EXPECT_EQ(pp->GetZoomPercent(), MinZoomPercent) << size.width() << "x" << size.height();
        EXPECT_GE(pp->HorzRange(), 2);
        EXPECT_FALSE(grabSurface().isNull());
        EXPECT_FALSE(pp->Busy);
    }
}

TEST_F(Preview, ZoomValuesAreKeptInRangeAndChangeTheRangesWithoutARepaint) {
    select("Laser");
    makeWidget();
    record(1);
    showWidget();
    struct Case {
        unsigned value, stored;
    } cases[] = {{0, MinZoomPercent}, {37, 37}, {MaxZoomPercent + 1, MaxZoomPercent}, {UINT_MAX, MaxZoomPercent}};
    for (const Case& c : cases) {
        pp->SetZoomPercent(c.value);
        EXPECT_EQ(pp->GetZoomPercent(), c.stored) << c.value;
        EXPECT_EQ(pp->HorzRange(), pp->GetPageWidthPx() + 2) << c.value;
        EXPECT_GT(pp->GetPageWidthPx(), 0) << c.value;
    }
    // Between two zooms at which the page fits the window the surface
    // keeps its size: nothing is painted until a repaint is asked for.
    pp->SetZoomPercent(50);
    settle();
    const int before = paints;
    const int range = pp->HorzRange();
    pp->SetZoomPercent(40);
    EXPECT_LT(pp->HorzRange(), range);
    settle();
    EXPECT_EQ(paints, before);
    pp->Invalidate();
    settle();
    EXPECT_EQ(paints, before + 1);
}

TEST_F(Preview, PageChangesMoveTheViewAndAPageOutOfRangeChangesNothing) {
    select("Laser");
    makeWidget(400, 400, 100);
    record(3);
    pp->ZoomLocation = zlCenter;
    showWidget();
    pp->SetPageNumber(2);
    settle();
    QScrollBar* h = pp->horizontalScrollBar();
    QScrollBar* v = pp->verticalScrollBar();
    EXPECT_EQ(h->value(), (pp->HorzRange() - pp->viewport()->width()) / 2);
    EXPECT_EQ(v->value(), (pp->VertRange() - pp->viewport()->height()) / 2);

    h->setValue(0);
    const int paintsBefore = paints;
    for (unsigned bad : {0u, 4u, UINT_MAX}) {
        try {
            pp->SetPageNumber(bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const EPagePrinter& e) {
            EXPECT_STREQ(e.what(), "PageNumber must be between 1 and 3");
        }
        EXPECT_EQ(pp->GetPageNumber(), 2u);
        EXPECT_TRUE(pp->updatesEnabled()) << bad;
        EXPECT_EQ(h->value(), 0);
    }
    // The same page again moves the view and repaints.
    pp->SetPageNumber(2);
    settle();
    EXPECT_GT(h->value(), 0);
    EXPECT_GT(paints, paintsBefore);
}

TEST_F(Preview, APageChangeWhileTheWindowDrawsNothingPaintsOnceTheWindowDrawsAgain) {
    // The preview window suspends its drawing around a page move and lets
    // it draw again at its next refresh: the page printer then paints the
    // new page.
    select("Laser");
    QWidget window;
    makeWidget(400, 400, 50);
    pp->setParent(&window);
    record(3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    window.setUpdatesEnabled(false);
    pp->SetPageNumber(2);
    window.setUpdatesEnabled(true);
    const int paintsBefore = paints;
    settle();
    EXPECT_TRUE(pp->updatesEnabled());
    EXPECT_GT(paints, paintsBefore);
    pp->setParent(nullptr);
}

TEST_F(Preview, DraggingThePagePansItWithTheClosedHand) {
    select("Laser");
    makeWidget(400, 400, 100);
    record(1);
    showWidget();
    QWidget* surface = pp->Surface();
    QScrollBar* h = pp->horizontalScrollBar();
    QScrollBar* v = pp->verticalScrollBar();
    h->setValue(100);
    v->setValue(100);
    const auto shows = [&](HandCursor hand) {
        return surface->cursor().pixmap().toImage() == handCursor(hand).pixmap().toImage();
    };
    EXPECT_TRUE(shows(HandCursor::Open));

    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_TRUE(shows(HandCursor::Closed));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseMove(surface, QPoint(250, 220));
    EXPECT_EQ(h->value(), 150);
    EXPECT_EQ(v->value(), 180);
    // The surface moved with the view: the mouse is over the point it
    // pressed on again, so holding still moves nothing more.
    QTest::mouseMove(surface, QPoint(300, 300));
    EXPECT_EQ(h->value(), 150);
    EXPECT_EQ(v->value(), 180);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_TRUE(shows(HandCursor::Open));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(ctx.pagePrnt.Panning);
    QTest::mouseMove(surface, QPoint(100, 100));
    EXPECT_EQ(h->value(), 150);

    // When the whole page fits, a press does not pan.
    pp->ZoomToFit();
    settle();
    ASSERT_FALSE(h->isVisible());
    ASSERT_FALSE(v->isVisible());
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(ctx.pagePrnt.Panning);
    EXPECT_TRUE(shows(HandCursor::Open));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(100, 100));
}

TEST_F(Preview, AClickReachesTheOwnerAndADragDoesNot) {
    select("Laser");
    makeWidget(400, 400, 100);
    record(1);
    int clicks = 0;
    pp->OnClick = [&](TPagePrinter&) { ++clicks; };
    showWidget();
    QWidget* surface = pp->Surface();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(200, 200));
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(surface, QPoint(150, 150));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Preview, WheelNotchesReachTheOwnerWhoMayTakeThemFromTheScrollBar) {
    select("Laser");
    makeWidget(400, 400, 100);
    record(1);
    showWidget();
    std::vector<std::string> calls;
    bool take = true;
    auto handler = [&](const char* name) {
        return [&, name](TPagePrinter&, Qt::KeyboardModifiers shift, Point, bool& handled) {
            calls.push_back(std::string(name) + (shift & Qt::ControlModifier ? "+ctrl" : ""));
            handled = take;
        };
    };
    pp->OnMouseWheelDown = handler("down");
    pp->OnMouseWheelUp = handler("up");
    auto turn = [&](int delta, Qt::KeyboardModifiers keys) {
        const QPoint at(100, 100);
        QWheelEvent event(at, pp->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pp->viewport(), &event);
    };
    QScrollBar* v = pp->verticalScrollBar();
    ASSERT_TRUE(v->isVisible());
    turn(-120, Qt::ControlModifier);
    turn(240, Qt::NoModifier);
    turn(-60, Qt::NoModifier);  // half a notch: nothing yet
    turn(-60, Qt::NoModifier);
    EXPECT_EQ(calls, (std::vector<std::string>{"down+ctrl", "up", "up", "down"}));
    EXPECT_EQ(v->value(), 0);
    // A notch the owner leaves scrolls the page.
    take = false;
    turn(-120, Qt::NoModifier);
    EXPECT_GT(v->value(), 0);
}

TEST_F(Preview, WithoutPrinterThePageHasItsSizeFitsTheWindowAndSettles) {
    installNoPrinter();
    makeWidget(620, 760, 50);
    pp->BeginDoc();
    pp->GetPageCanvas()->textOut(300, 300, kText);
    pp->SetOrientation(poLandscape);  // the page only: there is no printer to turn
    pp->EndDoc();
    ASSERT_EQ(pp->GetPage(1)->Orientation, poLandscape);
    showWidget();
    // The page, recorded at 300 dots per inch, is the 8.25 x 10.75 in of its
    // recording: it lies inside the scroll range of the 8.5 x 11 in paper.
    const QImage img = grabSurface();
    const Point o = pp->GetPageOrigin();
    EXPECT_GE(o.x, 0);
    EXPECT_GE(o.y, 0);
    const int width = content.right - 1 - o.x;
    EXPECT_LE(width, pp->GetPageWidthPx());
    EXPECT_GT(width, pp->GetPageWidthPx() * 9 / 10);
    EXPECT_EQ(img.pixelColor(o.x - 1, o.y + 5), qcolor(kBackground));
    // Fitting the width fills the width (the paper at the screen's
    // resolution, as its extent is measured).
    pp->ZoomToWidth();
    const int space = pp->contentsRect().width() - pp->verticalScrollBar()->sizeHint().width();
    EXPECT_LE(pp->HorzRange(), space);
    EXPECT_GT(pp->HorzRange(), space - 10);
    pp->ZoomType = zZoomValue;
    settle();
    // No paint asks for another.
    const int before = paints;
    settle();
    settle();
    EXPECT_EQ(paints, before);
}

TEST_F(Preview, APaintTurnsThePrinterToTheShownPage) {
    for (bool control : {false, true}) {
        SCOPED_TRACE(control ? "control" : "viewer");
        EngineContext context(control ? HostCapabilities::control() : HostCapabilities::viewer());
        ASSERT_TRUE(context.printer.selectPrinter("Laser"));
        TPagePrinter widget(context);
        widget.ZoomType = zZoomValue;
        widget.SetZoomPercent(25);
        widget.resize(400, 400);
        widget.BeginDoc();
        widget.NewPage();
        widget.SetOrientation(poLandscape);  // page 2
        widget.EndDoc();
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        settle();
        // Showing page 1 turns the printer back to portrait.
        EXPECT_EQ(context.printer.orientation(), 0);
        EXPECT_EQ(widget.LastOrientation, poPortrait);
        EXPECT_LT(widget.HorzRange(), widget.VertRange());
        widget.SetPageNumber(2);
        settle();
        EXPECT_EQ(context.printer.orientation(), 1);
        EXPECT_EQ(widget.LastOrientation, poLandscape);
        EXPECT_GT(widget.HorzRange(), widget.VertRange());

        // Something else turns the printer to portrait while page 1 is
        // about to be shown: the viewer finds page and printer alike; the
        // control measures at the orientation it applied last and turns
        // the printer for the page.
        widget.SetPageNumber(1);
        settle();
        widget.LastOrientation = poLandscape;
        context.printer.setOrientation(0);
        context.printer.applyDeviceMode();
        widget.Surface()->grab();
        EXPECT_EQ(widget.LastOrientation, control ? poPortrait : poLandscape);
        EXPECT_EQ(context.printer.orientation(), 0);

        // An orientation byte that is neither value shows the page upright,
        // and the paint that turns the printer is the last to do so.
        widget.GetPage(1)->Orientation = 2;
        int paints = 0;
        widget.OnAfterPaint = [&](TPagePrinter&) { ++paints; };
        widget.Invalidate();
        settle();
        settle();
        EXPECT_LE(paints, 2);
        EXPECT_EQ(context.printer.orientation(), 0);
    }
}

TEST_F(Preview, OnlyTheShownPageIsKeptAsAPicture) {
    select("Laser");
    makeWidget();
    record(3);
    showWidget();
    const QImage first = grabSurface();
    const std::size_t onePage = pp->PaintCacheBytes();
    ASSERT_GT(onePage, 0u);
    const std::size_t expected = std::size_t(content.width()) * content.height() * 4;
    EXPECT_EQ(onePage, expected);
    // Painting again from the kept picture gives the same picture.
    EXPECT_EQ(grabSurface(), first);
    for (unsigned p : {2u, 3u, 1u}) {
        pp->SetPageNumber(p);
        settle();
        grabSurface();
        EXPECT_EQ(pp->PaintCacheBytes(), onePage) << p;
    }
    EXPECT_EQ(grabSurface(), first);
    // At a high zoom the page is drawn from its recording at each paint.
    pp->SetZoomPercent(400);
    settle();
    EXPECT_EQ(pp->PaintCacheBytes(), 0u);
    const QRect box = textBox(1);
    const QImage big = pp->Surface()->grab(box).toImage();
    EXPECT_GT(darkPixels(big, big.rect()), box.width() * box.height() / 20);
    // Clearing the pages lets the picture go.
    pp->SetZoomPercent(50);
    grabSurface();
    EXPECT_GT(pp->PaintCacheBytes(), 0u);
    pp->ClearPages(false);
    EXPECT_EQ(pp->PaintCacheBytes(), 0u);
}

}  // namespace
}  // namespace lumeck::test
