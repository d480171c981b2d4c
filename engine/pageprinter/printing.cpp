// Printing the recorded pages: the job plan of print_plan.h carried out on
// the printer object, with the progress dialog.
#include "page_printer.h"

#include "mul_div.h"
#include "print_progress.h"
#include "platform/text_codec.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace lumeck {

namespace {

// The pass-through escape carries at most this many data bytes (its length
// is a 16-bit count); longer raw data goes out in several escapes.
constexpr std::size_t MaxPassThroughBytes = 65535;

}  // namespace

// ---- printer settings ----------------------------------------------------------

void TPagePrinter::sendPageEscape(int page) {
    const std::string& data = PagePrnt::PageEscapes[page];
    Printer& p = printer();
    if (data.empty() || !p.printing()) return;
    for (std::size_t at = 0; at < data.size(); at += MaxPassThroughBytes)
        p.passThrough(std::string_view(data).substr(at, MaxPassThroughBytes));
}

void TPagePrinter::setPaperBin(int bin) {
    if (!hasPrinter()) return;
    Printer& p = printer();
    p.deviceMode().defaultSource = std::int16_t(std::uint16_t(bin));
    p.deviceMode().fields |= dm::DefaultSource;
    p.applyDeviceMode();
}

void TPagePrinter::ApplyDuplex(const std::string& value) {
    if (value.empty()) {
        Duplex.clear();
        return;
    }
    if (!hasPrinter()) return;
    Printer& p = printer();
    DeviceMode& mode = p.deviceMode();
    mode.fields |= dm::Duplex;
    if (value == "NO") {
        mode.duplex = dm::DuplexSimplex;
        Duplex = "NO";
    } else if (value.front() == 'V') {
        mode.duplex = dm::DuplexVertical;
        Duplex = "V";
    } else if (value.front() == 'H') {
        mode.duplex = dm::DuplexHorizontal;
        Duplex = "H";
    }
    p.applyDeviceMode();
}

bool TPagePrinter::isDuplexOn() const {
    return hasPrinter() && printer().deviceMode().duplex != dm::DuplexSimplex;
}

// ---- progress dialog -------------------------------------------------------------

void TPagePrinter::UpdateProgress(const std::string& status, unsigned pageNo, unsigned fromPage,
                                  unsigned toPage) {
    if (!ShowProgress || status == PagePrnt::FinishMarker) {
        if (ProgressDialog) {
            if (ProgressDialog->isVisible()) ProgressDialog->close();
            ProgressDialog.reset();
        }
        return;
    }
    if (!ProgressDialog) {
        ProgressDialog = std::make_unique<TPPPrnPrgDlg>();
        TPPPrnPrgDlg* dlg = ProgressDialog.get();
        connect(dlg->btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
        dlg->btnCancel->setText(toQString(PagePrnt::CancelText));
        if (!ShowCancel) {
            dlg->btnCancel->setEnabled(false);
            dlg->btnCancel->hide();
            dlg->setFixedHeight(98 * dlg->logicalDpiY() / 96);
        }
    }
    TPPPrnPrgDlg* dlg = ProgressDialog.get();
    dlg->show();
    dlg->setWindowTitle(toQString(GetTitle()));
    dlg->lblStatus->setText(toQString(status.empty() ? PagePrnt::SendingPagesText : status));
    const int maximum = int(copies_) * (int(toPage) - int(fromPage) + 1);
    dlg->ProgBar->setMaximum(std::max(maximum, 0));
    dlg->ProgBar->setValue(std::min(dlg->ProgBar->value() + 1, dlg->ProgBar->maximum()));
    dlg->lblPageNumber->setText(
        toQString(progressPageLabel(PagePrnt::PageText, PagePrnt::OfText, pageNo, fromPage, toPage, copies_)));
    dlg->repaint();
}

// ---- the job ---------------------------------------------------------------------

std::vector<PlanPage> TPagePrinter::planPages() const {
    std::vector<PlanPage> pages;
    pages.reserve(std::size_t(PageList.Count()));
    for (int i = 0; i < PageList.Count(); ++i)
        pages.push_back({PageList.Items(i)->Orientation, PagePrnt::PageBins[i + 1],
                         !PagePrnt::PageEscapes[i + 1].empty()});
    return pages;
}

void TPagePrinter::readOutputOffset() {
    const PageMetrics m = printer().metrics();
    PagePrnt::OutputOffset = {m.offsetX, m.offsetY};
}

bool TPagePrinter::Print() {
    // Paints are skipped while printing; on every way out, also an error,
    // the component is free again and repaints.
    struct Done {
        TPagePrinter& self;
        ~Done() {
            self.Busy = false;
            self.surface_->update();
        }
    } done{*this};
    Busy = true;
    bool result = true;
    if (!Duplex.empty()) ApplyDuplex(Duplex);
    if (Recording) EndDoc();
    if (hasPrinter()) readOutputOffset();
    const bool jobDuplex = isDuplexOn();
    if (PageList.Count() > 0) {
        Printer& p = printer();
        PlanSettings settings;
        settings.fromPage = fromPage_;
        settings.toPage = toPage_;
        settings.copies = copies_;
        settings.collate = collate_;
        settings.duplex = jobDuplex;
        settings.usePrinterCopies = PagePrnt::UsePrinterCopies;
        settings.driverCanCopy = hasPrinter() && p.caps() && p.caps()->copies;
        settings.printerCopies = PagePrnt::PrinterCopies;
        const PrintPlan plan = planPrintJob(planPages(), settings);
        if (plan.clearUsePrinterCopies) PagePrnt::UsePrinterCopies = false;

        const int savedCopies = p.copies();
        p.setCopies(plan.driverCopies);
        CancelRequested = false;
        try {
            runPlan(plan);
        } catch (const ECancelPrinting&) {
            result = false;
        } catch (...) {
            // Nothing is left half-sent: the job is given up, the dialog
            // closed and the copy count restored before the error goes on.
            UpdateProgress(PagePrnt::FinishMarker, 0, 0, 0);
            if (p.printing()) p.abort();
            p.setCopies(savedCopies);
            throw;
        }
        UpdateProgress(PagePrnt::FinishMarker, 0, 0, 0);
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

void TPagePrinter::runPlan(const PrintPlan& plan) {
    Printer& p = printer();
    using K = PrintStep::Kind;
    for (const PrintStep& step : plan.steps) {
        switch (step.kind) {
        case K::BeginJob: beginJob(step.bin, step.orientation); break;
        case K::EndJob: p.endDoc(); break;
        case K::Check: checkStep(step.page, plan.from, plan.to); break;
        case K::SwitchOrientation: switchOrientation(step.orientation); break;
        case K::NewPage:
        case K::BlankPage: p.newPage(); break;
        case K::Raw: sendPageEscape(step.page); break;
        case K::Page: drawPage(step.page); break;
        }
    }
}

void TPagePrinter::beginJob(int bin, std::uint8_t orientation) {
    if (bin != 0) setPaperBin(bin);
    printer().setOrientation(orientation);
    printer().beginDoc();
}

void TPagePrinter::checkStep(int page, int from, int to) {
    if (ShowProgress && ShowCancel) QCoreApplication::processEvents();
    if (CancelRequested) throw ECancelPrinting(PagePrnt::PrintingCancelledText);
    UpdateProgress(ProgressMessage, unsigned(page), unsigned(from), unsigned(to));
}

void TPagePrinter::switchOrientation(std::uint8_t orientation) {
    Printer& p = printer();
    p.deviceMode().orientation = orientation == poLandscape ? dm::OrientLandscape : dm::OrientPortrait;
    p.deviceMode().fields |= dm::Orientation;
    p.applyDeviceMode();
    p.newPage();
    readOutputOffset();
}

void TPagePrinter::drawPage(int pageNo) {
    TPrintPage& page = *GetPage(pageNo);
    Canvas& canvas = printer().canvas();
    const AxisPair rec = PagePrnt::RecordResolution;
    const AxisPair out = PagePrnt::OutputResolution;
    // Pages recorded for the output resolution (or without a known one) are
    // drawn as they are; otherwise every coordinate is scaled.
    const bool asRecorded = rec == out || rec.h <= 0 || rec.v <= 0 || out.h <= 0 || out.v <= 0;
    auto drawValue = [&](const TSensitive& area, const Rect& r) {
        Font f = area.Font;
        f.height = fontHeightFor(f.size, canvas.dpiY());
        canvas.setFont(f);
        canvas.drawTextInRect(r, area.Value, dt::WordBreak | dt::NoPrefix | dt::EditControl);
    };
    if (asRecorded) {
        if (OnBeforePaint) OnBeforePaint(*this, canvas, Rect{0, 0, page.Width() - 1, page.Height() - 1});
        page.Picture.replay(canvas);
        for (const auto& area : page.Areas)
            if (area->Kind == TSensitive::FillIn && !area->Value.empty()) drawValue(*area, area->Rect);
        return;
    }
    const AxisPair recOffset = PagePrnt::RecordOffset;
    const AxisPair outOffset = PagePrnt::OutputOffset;
    const int left = mulDiv(recOffset.h, out.h, rec.h) - outOffset.h;
    const int top = mulDiv(recOffset.v, out.v, rec.v) - outOffset.v;
    const Rect target{left, top, left + mulDiv(page.Width(), out.h, rec.h),
                      top + mulDiv(page.Height(), out.v, rec.v)};
    page.Picture.replay(canvas, target);
    for (const auto& area : page.Areas) {
        if (area->Kind != TSensitive::FillIn || area->Value.empty()) continue;
        const Rect& a = area->Rect;
        const int l = mulDiv(a.left, out.h, rec.h) + left;
        const int t = mulDiv(a.top, out.v, rec.v) + top;
        drawValue(*area, Rect{l, t, l + mulDiv(a.width(), out.h, rec.h), t + mulDiv(a.height(), out.v, rec.v)});
    }
}

}  // namespace lumeck
