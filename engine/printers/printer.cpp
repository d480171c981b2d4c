// The process's printer system and its current printer object.
#include "printers.h"

#include "papers.h"
#include "virtual_printers.h"

#include <algorithm>

namespace lumeck {

PrintJobSink::~PrintJobSink() = default;
PrinterDevice::~PrinterDevice() = default;
PrinterSystem::~PrinterSystem() = default;

namespace {

std::unique_ptr<PrinterSystem>& systemSlot() {
    static std::unique_ptr<PrinterSystem> system;
    return system;
}

// Draws nothing: the canvas of a printer that is not printing, good for
// measuring text at the printer's resolution.
class MeasuringCanvas : public NullCanvas {
public:
    explicit MeasuringCanvas(const Printer& printer) : printer_(printer) {}
    int dpiX() const override { return printer_.available() ? printer_.dpiX() : 96; }
    int dpiY() const override { return printer_.available() ? printer_.dpiY() : 96; }

private:
    const Printer& printer_;
};

// The index of the printer that the default entry names, the first
// printer when it names none of them, -1 without printers.
int defaultIndex(PrinterSystem& system) {
    const auto& list = system.printers();
    if (list.empty()) return -1;
    const std::string entry = system.defaultPrinterEntry();
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& name = list[i]->caps().name;
        if (entry == name || (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
                              entry[name.size()] == ',')) {
            if (best < 0 || name.size() > bestLength) {
                best = int(i);
                bestLength = name.size();
            }
        }
    }
    return best < 0 ? 0 : best;
}

}  // namespace

std::string printerEntryOf(const std::vector<std::shared_ptr<PrinterDevice>>& printers,
                           const std::string& name) {
    for (const auto& p : printers)
        if (p->caps().name == name) return name + "," + p->caps().driver + "," + p->caps().port;
    return {};
}

PrinterSystem& printerSystem() {
    auto& slot = systemSlot();
    if (!slot) slot = makePrinterSystemFromEnvironment();
    return *slot;
}

namespace {
// Counts the printer systems installed, so that a printer object chosen on
// an earlier one chooses again.
std::uint64_t g_systemGeneration = 0;
}  // namespace

void setPrinterSystem(std::unique_ptr<PrinterSystem> system) {
    systemSlot() = std::move(system);
    ++g_systemGeneration;
}

Printer::~Printer() { reset(); }

bool Printer::printing() const {
    ensureChosen();  // a job on a printer system replaced since has been given up
    return job_ != nullptr;
}

void Printer::reset() {
    if (job_) {
        try {
            job_->abort();
        } catch (...) {
            // The object goes, or the printer system the job ran on was
            // replaced: the job is dropped in any case, and neither a
            // destructor nor a question about the printer can report it.
        }
    }
    job_.reset();
    device_.reset();
    canvas_ = nullptr;
    pageNumber_ = 0;
    pageOpen_ = false;
    aborted_ = false;
    index_ = -2;
    mode_ = DeviceMode{};
}

void Printer::choose(int index) const {
    auto& list = printerSystem().printers();
    if (index < 0 || index >= int(list.size())) index = defaultIndex(printerSystem());
    index_ = index;
    mode_ = index >= 0 ? list[std::size_t(index)]->caps().defaults : DeviceMode{};
}

void Printer::ensureChosen() const {
    // A printer system installed since the choice starts the object afresh.
    if (generation_ != g_systemGeneration) {
        const_cast<Printer*>(this)->reset();
        generation_ = g_systemGeneration;
    }
    // The list may have been read again since the choice was made.
    if (index_ == -2 || index_ >= int(printerSystem().printers().size()) ||
        (index_ == -1 && !printerSystem().printers().empty()))
        choose(-1);
}

DeviceMode& Printer::deviceMode() {
    ensureChosen();  // so that a change made now is not replaced by the choice
    return mode_;
}

const DeviceMode& Printer::deviceMode() const {
    ensureChosen();
    return mode_;
}

int Printer::printerIndex() const {
    ensureChosen();
    return index_;
}

bool Printer::available() const {
    ensureChosen();
    return index_ >= 0;
}

void Printer::setPrinterIndex(int index) {
    if (printing()) throw PrinterError("Printing in progress");
    choose(index);
}

bool Printer::selectPrinter(const std::string& name) {
    const auto& list = printerSystem().printers();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->caps().name == name) {
            setPrinterIndex(int(i));
            return true;
        }
    }
    return false;
}

const PrinterCaps* Printer::caps() const {
    if (!available()) return nullptr;
    return &printerSystem().printers()[std::size_t(index_)]->caps();
}

std::string Printer::name() const {
    const PrinterCaps* c = caps();
    return c ? c->name : std::string();
}

void Printer::applyDeviceMode() {
    // Handing the device mode back lets the driver put right what it cannot
    // use, as a Windows driver merges a device mode with its own.
    const PrinterCaps* c = caps();
    DeviceMode& m = mode_;
    if (m.orientation != dm::OrientPortrait && m.orientation != dm::OrientLandscape)
        m.orientation = dm::OrientPortrait;
    if (m.copies < 1) m.copies = 1;
    // A printer without duplex prints one side: asking it for two would
    // leave blank backs between the pages and tickets that say otherwise.
    if (m.duplex < 0 || m.duplex > dm::DuplexHorizontal || (c && !c->duplex)) m.duplex = dm::DuplexSimplex;
    if (m.collate != 0) m.collate = 1;
    if (c && !paperOf(*c, m)) {
        // A paper the printer does not know: keep the driver's default one.
        m.paperSize = c->defaults.paperSize;
        m.paperWidth = c->defaults.paperWidth;
        m.paperLength = c->defaults.paperLength;
    }
}

void Printer::resetDeviceMode() {
    const PrinterCaps* c = caps();
    mode_ = c ? c->defaults : DeviceMode{};
}

PageMetrics Printer::metrics() const {
    const PrinterCaps* c = caps();
    return c ? pageMetricsFor(*c, mode_) : PageMetrics{};
}

// The resolution needs no paper: the device's dots, swapped on a turned page.
int Printer::dpiX() const {
    const PrinterCaps* c = caps();
    if (!c) return 0;
    return mode_.orientation == dm::OrientLandscape ? c->dpiY : c->dpiX;
}

int Printer::dpiY() const {
    const PrinterCaps* c = caps();
    if (!c) return 0;
    return mode_.orientation == dm::OrientLandscape ? c->dpiX : c->dpiY;
}

int Printer::orientation() const {
    ensureChosen();
    return mode_.orientation == dm::OrientLandscape ? 1 : 0;
}

void Printer::setOrientation(int value) {
    ensureChosen();
    mode_.orientation = std::int16_t(value == 1 ? dm::OrientLandscape : dm::OrientPortrait);
    mode_.fields |= dm::Orientation;
}

int Printer::copies() const {
    ensureChosen();
    return mode_.copies;
}

void Printer::setCopies(int value) {
    ensureChosen();
    mode_.copies = std::int16_t(std::clamp(value, 1, 32767));
    mode_.fields |= dm::Copies;
}

void Printer::openPage() {
    canvas_ = &job_->beginPage(mode_);
    pageOpen_ = true;
    ++pageNumber_;
}

void Printer::beginDoc() {
    if (printing()) throw PrinterError("Printing in progress");
    if (!available()) throw PrinterError("No printer is installed.");
    device_ = printerSystem().printers()[std::size_t(index_)];
    aborted_ = false;
    pageNumber_ = 0;
    pageOpen_ = false;
    job_ = device_->startJob(title, mode_);
    try {
        openPage();
    } catch (...) {
        abort();
        aborted_ = false;
        throw;
    }
}

void Printer::newPage() {
    if (!printing()) throw PrinterError("Printer is not printing");
    if (pageOpen_) {
        pageOpen_ = false;
        canvas_ = nullptr;
        job_->endPage();
    }
    openPage();
}

void Printer::endDoc() {
    if (!printing()) throw PrinterError("Printer is not printing");
    // The job is over whatever the backend says about its end.
    std::unique_ptr<PrintJobSink> job = std::move(job_);
    std::shared_ptr<PrinterDevice> device = std::move(device_);
    canvas_ = nullptr;
    const bool open = pageOpen_;
    pageOpen_ = false;
    if (open) job->endPage();
    job->end();
}

void Printer::abort() {
    if (!printing()) return;
    std::unique_ptr<PrintJobSink> job = std::move(job_);
    std::shared_ptr<PrinterDevice> device = std::move(device_);
    canvas_ = nullptr;
    pageOpen_ = false;
    aborted_ = true;
    job->abort();
}

Canvas& Printer::canvas() {
    if (printing() && canvas_) return *canvas_;
    if (!measureCanvas_) measureCanvas_ = std::make_unique<MeasuringCanvas>(*this);
    return *measureCanvas_;
}

void Printer::passThrough(std::string_view bytes) {
    if (printing()) job_->rawData(bytes);
}

}  // namespace lumeck
