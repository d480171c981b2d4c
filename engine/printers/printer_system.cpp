// The printer system the environment asks for.
#include "cups_printers.h"
#include "virtual_printers.h"

#include <cstdlib>
#include <filesystem>

namespace lumeck {

namespace {

// The CUPS destinations followed by the user's virtual printers. The
// user's INI file names the default when it has one (it is the user's own
// choice; choosing a CUPS printer as the default removes it there).
class CombinedPrinterSystem : public PrinterSystem {
public:
    explicit CombinedPrinterSystem(std::string iniPath) : iniPath_(std::move(iniPath)) {}

    const std::vector<std::shared_ptr<PrinterDevice>>& printers() override {
        if (!loaded_) load();
        return all_;
    }

    std::string defaultPrinterEntry() override {
        if (!loaded_) load();
        if (virtual_ && virtual_->hasDefault()) return virtual_->defaultPrinterEntry();
        return cups_.defaultPrinterEntry();
    }

    bool setDefaultPrinter(const std::string& name) override {
        if (!loaded_) load();
        bool onCups = false;
        for (const auto& p : cups_.printers()) onCups = onCups || p->caps().name == name;
        bool done = false;
        if (onCups) {
            done = cups_.setDefaultPrinter(name);
            if (done && virtual_) virtual_->clearDefault();
        } else if (virtual_) {
            done = virtual_->setDefaultPrinter(name);
        }
        if (done) load();
        return done;
    }

    void reload() override {
        cups_.reload();
        load();
    }

private:
    std::string iniPath_;
    CupsPrinterSystem cups_;
    std::unique_ptr<VirtualPrinterSystem> virtual_;
    std::vector<std::shared_ptr<PrinterDevice>> all_;
    bool loaded_ = false;

    void load() {
        loaded_ = true;
        std::error_code ec;
        if (std::filesystem::exists(iniPath_, ec)) {
            if (!virtual_) virtual_ = std::make_unique<VirtualPrinterSystem>(iniPath_);
            else virtual_->reload();
        } else {
            virtual_.reset();
        }
        all_ = cups_.printers();
        if (virtual_)
            for (const auto& p : virtual_->printers()) all_.push_back(p);
    }
};

}  // namespace

std::unique_ptr<PrinterSystem> makePrinterSystemFromEnvironment() {
    if (const char* file = std::getenv("LUMECK_PRINTERS"); file && *file)
        return std::make_unique<VirtualPrinterSystem>(file);
    return std::make_unique<CombinedPrinterSystem>(userPrintersIniPath());
}

}  // namespace lumeck
