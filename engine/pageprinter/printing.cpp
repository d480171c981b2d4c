// Printing the recorded pages: the job plan of print_plan.h walked step by
// step on the printer object, with the print progress.
#include "page_document.h"

#include "fill_in_values.h"
#include "mul_div.h"

#include <QCoreApplication>

#include <algorithm>

namespace lumeck {

namespace {

// The pass-through escape carries at most this many data bytes (its length
// is a 16-bit count); longer raw data goes out in several escapes.
constexpr std::size_t MaxPassThroughBytes = 65535;

}  // namespace

// ---- printer settings ----------------------------------------------------------

void TPageDocument::sendPageEscape(int page) {
    // Pages count from 1 here, as in planPages. A page without escape data, or a call while no job
    // is open, sends nothing.
    const std::string& data = ctx_.pagePrnt.PageEscapes[page];
    Printer& p = printer();
    if (data.empty() || !p.printing()) return;
    // substr cuts its count to what is left, so the last piece may be short: 150000 bytes go out
    // as 65535, 65535 and 18930.
    for (std::size_t at = 0; at < data.size(); at += MaxPassThroughBytes)
        p.passThrough(std::string_view(data).substr(at, MaxPassThroughBytes));
}

void TPageDocument::setPaperBin(int bin) {
    if (!hasPrinter()) return;
    Printer& p = printer();
    // The casts keep the low 16 bits, so a bin number above 32767 is stored as a negative one:
    // 40000 becomes -25536.
    p.deviceMode().defaultSource = std::int16_t(std::uint16_t(bin));
    p.deviceMode().fields |= dm::DefaultSource;
    p.applyDeviceMode();
}

// None only drops the remembered choice and leaves the device mode as it is. AsDriver applies the
// mode with the duplex value it already has and keeps Duplex unchanged. The other requests are
// stored in both, so that Print can apply them again for the next job.
void TPageDocument::ApplyDuplex(DuplexMode request) {
    if (request == DuplexMode::None) {
        Duplex = DuplexMode::None;
        return;
    }
    // Without a printer the request is dropped before Duplex is set.
    if (!hasPrinter()) return;
    Printer& p = printer();
    DeviceMode& mode = p.deviceMode();
    mode.fields |= dm::Duplex;
    switch (request) {
    case DuplexMode::Simplex: mode.duplex = dm::DuplexSimplex; break;
    case DuplexMode::Vertical: mode.duplex = dm::DuplexVertical; break;
    case DuplexMode::Horizontal: mode.duplex = dm::DuplexHorizontal; break;
    case DuplexMode::None:
    case DuplexMode::AsDriver: break;
    }
    if (request != DuplexMode::AsDriver) Duplex = request;
    p.applyDeviceMode();
}

bool TPageDocument::isDuplexOn() const {
    return hasPrinter() && printer().deviceMode().duplex != dm::DuplexSimplex;
}

// ---- progress dialog -------------------------------------------------------------

void TPageDocument::SetPrintProgress(std::unique_ptr<TPrintProgress> progress) {
    // The old progress is finished before it is replaced, so that it does not stay open. A null
    // progress is allowed and turns reporting off, since UpdateProgress returns at once without
    // one.
    if (progress_) progress_->finish();
    progress_ = std::move(progress);
}

void TPageDocument::UpdateProgress(const std::string& status, unsigned pageNo, unsigned fromPage,
                                   unsigned toPage) {
    if (!progress_) return;
    // The finish marker comes in as a status text and closes the progress instead of advancing it.
    // Turning ShowProgress off during a job closes it at the next step in the same way.
    if (!ShowProgress || status == ctx_.pagePrnt.FinishMarker) {
        progress_->finish();
        return;
    }
    PrintProgressStep step;
    step.title = GetTitle();
    step.status = status.empty() ? ctx_.pagePrnt.SendingPagesText : status;
    // Each copy counts its pages again: 3 copies of pages 2 to 5 give 3 * (5 - 2 + 1) = 12 steps.
    step.maximum = int(copies_) * (int(toPage) - int(fromPage) + 1);
    step.pageLabel = progressPageLabel(ctx_.pagePrnt.PageText, ctx_.pagePrnt.OfText, pageNo, fromPage, toPage, copies_);
    step.showCancel = ShowCancel;
    step.cancelText = ctx_.pagePrnt.CancelText;
    progress_->step(step);
}

// ---- the job ---------------------------------------------------------------------

std::vector<PlanPage> TPageDocument::planPages() const {
    std::vector<PlanPage> pages;
    pages.reserve(std::size_t(PageList.Count()));
    // PageList counts from 0, but PageBins and PageEscapes go by page number from 1, hence i + 1.
    for (int i = 0; i < PageList.Count(); ++i)
        pages.push_back({PageList.Items(i)->Orientation, ctx_.pagePrnt.PageBins[i + 1],
                         !ctx_.pagePrnt.PageEscapes[i + 1].empty()});
    return pages;
}

// Keeps the printer's offsets for drawPage, which subtracts them when it places a scaled page.
// They belong to one orientation, so they have to be read again after each turn of the paper.
void TPageDocument::readOutputOffset() {
    const PageMetrics m = printer().metrics();
    ctx_.pagePrnt.OutputOffset = {m.offsetX, m.offsetY};
}

// Returns false only when the job was cancelled through ECancelPrinting; other errors are passed
// on after the cleanup. A document without pages starts no job and returns true.
bool TPageDocument::Print() {
    // Views skip their paints while printing; on every way out, also an
    // error, they are told that the print is over.
    struct Done {
        TPageDocument& self;
        ~Done() {
            self.notify([](TPageDocumentObserver& o) { o.printFinished(); });
        }
    } done{*this};
    // Sent after the guard above exists, so that printFinished still goes out if an observer
    // throws here.
    notify([](TPageDocumentObserver& o) { o.printStarted(); });
    bool result = true;
    if (Duplex != DuplexMode::None) ApplyDuplex(Duplex);
    if (Recording) EndDoc();
    if (hasPrinter()) readOutputOffset();
    // Read after ApplyDuplex, so the plan follows the mode the printer really has, including one
    // set in the driver and not through Duplex.
    const bool jobDuplex = isDuplexOn();
    if (PageList.Count() > 0) {
        Printer& p = printer();
        PlanSettings settings;
        settings.fromPage = fromPage_;
        settings.toPage = toPage_;
        settings.copies = copies_;
        settings.collate = collate_;
        settings.duplex = jobDuplex;
        settings.usePrinterCopies = ctx_.pagePrnt.UsePrinterCopies;
        settings.driverCanCopy = hasPrinter() && p.caps() && p.caps()->copies;
        settings.printerCopies = ctx_.pagePrnt.PrinterCopies;
        const std::vector<PlanPage> pages = planPages();
        const PrintJob job = resolvePrintJob(pages, settings);
        if (job.clearUsePrinterCopies) ctx_.pagePrnt.UsePrinterCopies = false;

        // The copy count belongs to the printer object and outlives the job, so it is saved here
        // and put back on each way out once no job is open.
        const int savedCopies = p.copies();
        p.setCopies(job.driverCopies);
        // Cleared before the first step, so that a cancel left from an earlier print cannot stop
        // this one.
        CancelRequested = false;
        try {
            walkPrintJob(pages, job, [&](const PrintStep& step) { runStep(step, job); });
        } catch (const ECancelPrinting&) {
            result = false;
        } catch (...) {
            // Nothing is left half-sent: the job is given up, the progress
            // closed and the copy count restored before the error goes on.
            UpdateProgress(ctx_.pagePrnt.FinishMarker, 0, 0, 0);
            if (p.printing()) p.abort();
            p.setCopies(savedCopies);
            throw;
        }
        UpdateProgress(ctx_.pagePrnt.FinishMarker, 0, 0, 0);
        // A cancel leaves walkPrintJob before its EndJob step, so the job is still open here. It
        // is either thrown away or closed with the pages sent so far.
        if (!result && p.printing()) {
            if (AbortOnCancel)
                p.abort();
            else
                p.endDoc();
        }
        if (!p.printing()) p.setCopies(savedCopies);
    }
    return result;
}

// Carries out one step of the plan. A Check step may throw ECancelPrinting, which passes through
// walkPrintJob to the handler in Print. A blank page is a new page on which nothing is drawn.
void TPageDocument::runStep(const PrintStep& step, const PrintJob& job) {
    Printer& p = printer();
    using K = PrintStep::Kind;
    switch (step.kind) {
    case K::BeginJob: beginJob(step.bin, step.orientation); break;
    case K::EndJob: p.endDoc(); break;
    case K::Check: checkStep(step.page, job.from, job.to); break;
    case K::SwitchOrientation: switchOrientation(step.orientation); break;
    case K::NewPage:
    case K::BlankPage: p.newPage(); break;
    case K::Raw: sendPageEscape(step.page); break;
    case K::Page: drawPage(step.page); break;
    }
}

void TPageDocument::beginJob(int bin, std::uint8_t orientation) {
    // Bin 0 keeps the paper source as it is. Bin and orientation are both set before beginDoc, so
    // that the first page already has them.
    if (bin != 0) setPaperBin(bin);
    Printer& p = printer();
    // Compared before the orientation is set, since afterwards the two would be equal.
    const bool turned = p.orientation() != orientation;
    p.setOrientation(orientation);
    // The unprintable offsets change places with the orientation; scaled
    // pages are placed by those of the orientation the job prints in.
    if (turned) readOutputOffset();
    p.beginDoc();
}

void TPageDocument::checkStep(int page, int from, int to) {
    // Events run first, so that a Cancel click waiting in the queue can take effect at the test
    // below and not one page later. The progress moves on only when the print does.
    if (ShowProgress && ShowCancel) QCoreApplication::processEvents();
    if (CancelRequested) throw ECancelPrinting(ctx_.pagePrnt.PrintingCancelledText);
    UpdateProgress(ProgressMessage, unsigned(page), unsigned(from), unsigned(to));
}

// The mode is changed between two pages: the new orientation is applied first, then the page that
// uses it is started, and the offsets are read last because they change with the orientation.
void TPageDocument::switchOrientation(std::uint8_t orientation) {
    Printer& p = printer();
    p.deviceMode().orientation = orientation == poLandscape ? dm::OrientLandscape : dm::OrientPortrait;
    p.deviceMode().fields |= dm::Orientation;
    p.applyDeviceMode();
    p.newPage();
    readOutputOffset();
}

void TPageDocument::drawPage(int pageNo) {
    TPrintPage& page = *GetPage(pageNo);
    Canvas& canvas = printer().canvas();
    const AxisPair rec = ctx_.pagePrnt.RecordResolution;
    const AxisPair out = ctx_.pagePrnt.OutputResolution;
    // Pages recorded for the output resolution (or without a known one) are
    // drawn as they are; otherwise every coordinate is scaled.
    const bool asRecorded = rec == out || rec.h <= 0 || rec.v <= 0 || out.h <= 0 || out.v <= 0;
    if (asRecorded) {
        const Rect r{0, 0, page.Width() - 1, page.Height() - 1};
        notify([&](TPageDocumentObserver& o) { o.beforePrintPage(canvas, r); });
        page.Picture.replay(canvas);
        drawFillInValues(page, canvas);
        return;
    }
    const AxisPair recOffset = ctx_.pagePrnt.RecordOffset;
    const AxisPair outOffset = ctx_.pagePrnt.OutputOffset;
    // The recorded offset is scaled to output dots and the printer's own offset taken off, since
    // its canvas starts at the printable area. Recorded at 600 dpi with offset 100 and printed at
    // 300 dpi with offset 40, a page starts at 100 * 300 / 600 - 40 = 10.
    const int left = mulDiv(recOffset.h, out.h, rec.h) - outOffset.h;
    const int top = mulDiv(recOffset.v, out.v, rec.v) - outOffset.v;
    const Rect target{left, top, left + mulDiv(page.Width(), out.h, rec.h),
                      top + mulDiv(page.Height(), out.v, rec.v)};
    page.Picture.replay(canvas, target);
    // The fill-in values are drawn apart from the picture and need the same mapping. Width and
    // height are scaled by themselves, not taken from scaled edges, so that areas of equal size
    // stay equal wherever rounding puts them.
    drawFillInValues(page, canvas, [&](const Rect& a) {
        const int l = mulDiv(a.left, out.h, rec.h) + left;
        const int t = mulDiv(a.top, out.v, rec.v) + top;
        return Rect{l, t, l + mulDiv(a.width(), out.h, rec.h), t + mulDiv(a.height(), out.v, rec.v)};
    });
}

}  // namespace lumeck
