/*
 * Builds the print and printer-setup dialogs from the installed printers and the device mode of a
 * Printer object, and writes a confirmed setup choice back to that object. A row of the printer
 * box is also the printer's index, so a change of row leads straight to that printer's
 * capabilities and refills the boxes that depend on it. Paper, bin, duplex and colour items carry
 * their device-mode value as item data, and the accessors read that value back, not the text. The
 * dialogs themselves only read the printer; applyPrinterSetupChoice does the writing.
 */
#include "printer_settings_dialogs.h"

#include "printers/papers.h"
#include "printers/printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace lumeck {

namespace {

// Rows follow the order of printers(), since capsAt and printerIndex use the row number as an
// index into that list; sorting the box would select the wrong printer. Without an available
// printer the row is -1, so nothing is preselected.
QComboBox* printerChoice(const Printer& printer, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const auto& device : printerSystem().printers())
        box->addItem(QString::fromStdString(device->caps().name));
    box->setCurrentIndex(printer.available() ? printer.printerIndex() : -1);
    return box;
}

// The papers of a printer into the box, the one of the device mode chosen,
// also when the printer does not list it.
void fillPapers(QComboBox* box, const PrinterCaps& caps, const DeviceMode& mode) {
    box->clear();
    for (const PaperInfo& paper : caps.papers) box->addItem(QString::fromStdString(paper.name), paper.code);
    int current = box->findData(int(mode.paperSize));
    // A paper code the driver does not list gets a row of its own at the top. Otherwise confirming
    // the untouched dialog would report another paper than the one in the device mode.
    if (current < 0) {
        box->insertItem(0, QString::fromStdString(paperNameOf(mode.paperSize)), int(mode.paperSize));
        current = 0;
    }
    box->setCurrentIndex(current);
}

// The installed printer of a list index; nullptr for none.
const PrinterCaps* capsAt(int index) {
    const auto& list = printerSystem().printers();
    // A combo box without a selection gives -1, which ends here as nullptr.
    if (index < 0 || index >= int(list.size())) return nullptr;
    return &list[std::size_t(index)]->caps();
}

// The printer's current settings when it is the selected one, else its
// driver's defaults.
const DeviceMode& modeFor(const Printer& printer, int index, const PrinterCaps& caps) {
    // Going to another printer and back shows the selected printer's device mode again, not what
    // was chosen in the boxes before.
    return index == printer.printerIndex() ? printer.deviceMode() : caps.defaults;
}

QDialogButtonBox* okCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

// The dialog keeps a reference to the printer, not a copy, so the printer must outlive it. The
// three range buttons share this dialog as parent, which makes them exclusive without a button
// group, although they sit in different layouts.
PrintDialogBox::PrintDialogBox(const Printer& printer, int copies, bool collate, int totalPages, QWidget* parent)
    : QDialog(parent), printer_(printer) {
    setWindowTitle(tr("Print"));
    // A document of no pages still gives the valid range 1 to 1.
    const int last = totalPages < 1 ? 1 : totalPages;
    printerBox = printerChoice(printer, this);
    copiesBox = new QSpinBox(this);
    // The spin box limits what it is given: 40000 copies become 32767.
    copiesBox->setRange(1, 32767);
    copiesBox->setValue(copies < 1 ? 1 : copies);
    collateBox = new QCheckBox(tr("Collate"), this);
    collateBox->setChecked(collate);
    allPages = new QRadioButton(tr("All pages"), this);
    selection = new QRadioButton(tr("Current page"), this);
    pageNumbers = new QRadioButton(tr("Pages"), this);
    allPages->setChecked(true);
    fromBox = new QSpinBox(this);
    toBox = new QSpinBox(this);
    // The range has to be set before the values: a spin box starts with 0 to 99 and would cut a
    // last page of 250 to 99.
    for (QSpinBox* box : {fromBox, toBox}) box->setRange(1, last);
    fromBox->setValue(1);
    toBox->setValue(last);
    paperBox = new QComboBox(this);
    duplexBox = new QComboBox(this);
    duplexBox->addItem(tr("One side"), dm::DuplexSimplex);
    duplexBox->addItem(tr("Both sides, long edge"), dm::DuplexVertical);
    duplexBox->addItem(tr("Both sides, short edge"), dm::DuplexHorizontal);
    colorBox = new QComboBox(this);
    colorBox->addItem(tr("Black and white"), dm::ColorMonochrome);
    colorBox->addItem(tr("Colour"), dm::ColorColor);
    // The first fill is a direct call because the row was set before the signal was connected. It
    // needs the paper, duplex and colour boxes, so it comes after their creation.
    fillForPrinter(printerBox->currentIndex());
    connect(printerBox, &QComboBox::currentIndexChanged, this, &PrintDialogBox::fillForPrinter);

    auto* form = new QFormLayout;
    form->addRow(tr("Printer:"), printerBox);
    form->addRow(tr("Paper:"), paperBox);
    form->addRow(tr("Two-sided:"), duplexBox);
    form->addRow(tr("Colour:"), colorBox);
    form->addRow(tr("Copies:"), copiesBox);
    form->addRow(QString(), collateBox);
    auto* pages = new QHBoxLayout;
    pages->addWidget(pageNumbers);
    pages->addWidget(fromBox);
    pages->addWidget(toBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(allPages);
    layout->addWidget(selection);
    layout->addLayout(pages);
    layout->addWidget(okCancel(this));
}

void PrintDialogBox::fillForPrinter(int index) {
    const PrinterCaps* caps = capsAt(index);
    // With the paper box empty, paperCode() gives 0, the value of missing item data.
    if (!caps) {
        paperBox->clear();
        return;
    }
    const DeviceMode& mode = modeFor(printer_, index, *caps);
    fillPapers(paperBox, *caps, mode);
    // Disabling only keeps the user from changing the box; it still shows the mode's value, and
    // duplex() still returns it. The colour box works the same way.
    duplexBox->setEnabled(caps->duplex);
    // findData gives -1 for a value that is not among the items; the first row, one side, is taken
    // then.
    duplexBox->setCurrentIndex(std::max(0, duplexBox->findData(int(mode.duplex))));
    colorBox->setEnabled(caps->color);
    colorBox->setCurrentIndex(std::max(0, colorBox->findData(int(mode.color))));
}

void PrintDialogBox::offerRanges(bool pages, bool current) {
    pageNumbers->setEnabled(pages);
    fromBox->setEnabled(pages);
    toBox->setEnabled(pages);
    selection->setEnabled(current);
    // A disabled radio button stays checked, so a range no longer offered must be given up here,
    // or range() would go on reporting it.
    if ((pageNumbers->isChecked() && !pages) || (selection->isChecked() && !current)) allPages->setChecked(true);
}

// Each spin box limits its own value: in a document of 10 pages, 0 and 99 become 1 and 10.
void PrintDialogBox::setPageRange(int from, int to) {
    fromBox->setValue(from);
    toBox->setValue(to);
}

int PrintDialogBox::printerIndex() const { return printerBox->currentIndex(); }
int PrintDialogBox::copies() const { return copiesBox->value(); }
bool PrintDialogBox::collate() const { return collateBox->isChecked(); }
PrintDialogBox::Range PrintDialogBox::range() const {
    return selection->isChecked() ? Selection : pageNumbers->isChecked() ? PageNumbers : AllPages;
}
int PrintDialogBox::fromPage() const { return fromBox->value(); }
int PrintDialogBox::toPage() const { return toBox->value(); }
int PrintDialogBox::paperCode() const { return paperBox->currentData().toInt(); }
int PrintDialogBox::duplex() const { return duplexBox->currentData().toInt(); }
int PrintDialogBox::colorMode() const { return colorBox->currentData().toInt(); }

// As in the print dialog, the printer must outlive the box, and the first fill runs before the
// signal is connected. The orientation is read once from the printer and does not change when
// another printer is chosen.
PrinterSetupBox::PrinterSetupBox(const Printer& printer, QWidget* parent) : QDialog(parent), printer_(printer) {
    setWindowTitle(tr("Printer setup"));
    printerBox = printerChoice(printer, this);
    paperBox = new QComboBox(this);
    binBox = new QComboBox(this);
    portrait = new QRadioButton(tr("Portrait"), this);
    landscape = new QRadioButton(tr("Landscape"), this);
    (printer.orientation() == 1 ? landscape : portrait)->setChecked(true);
    fillForPrinter(printerBox->currentIndex());
    connect(printerBox, &QComboBox::currentIndexChanged, this, &PrinterSetupBox::fillForPrinter);

    auto* form = new QFormLayout;
    form->addRow(tr("Printer:"), printerBox);
    form->addRow(tr("Paper:"), paperBox);
    form->addRow(tr("Source:"), binBox);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    form->addRow(tr("Orientation:"), orientation);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

void PrinterSetupBox::fillForPrinter(int index) {
    // Both boxes are emptied before the lookup, so without a printer paperCode() and bin() give 0
    // and applyPrinterSetupChoice leaves both settings alone.
    paperBox->clear();
    binBox->clear();
    const PrinterCaps* found = capsAt(index);
    if (!found) return;
    const PrinterCaps& caps = *found;
    const DeviceMode& mode = modeFor(printer_, index, caps);
    fillPapers(paperBox, caps, mode);
    // As the first item of an empty box this row becomes the current one, and it stays so when no
    // listed bin matches the mode's source. Its value 0 means that no bin is named.
    binBox->addItem(tr("(as the printer chooses)"), 0);
    for (const BinInfo& bin : caps.bins) {
        binBox->addItem(QString::fromStdString(bin.name), bin.number);
        if (bin.number == mode.defaultSource) binBox->setCurrentIndex(binBox->count() - 1);
    }
}

int PrinterSetupBox::printerIndex() const { return printerBox->currentIndex(); }
int PrinterSetupBox::paperCode() const { return paperBox->currentData().toInt(); }
int PrinterSetupBox::bin() const { return binBox->currentData().toInt(); }
int PrinterSetupBox::orientation() const { return landscape->isChecked() ? 1 : 0; }

void applyPrinterSetupChoice(Printer& printer, const PrinterSetupBox& box) {
    const int index = box.printerIndex();
    // The printer is switched before the device mode is fetched, so that the changes below land on
    // the new printer's settings. An index of -1 keeps the present printer.
    if (index >= 0 && index != printer.printerIndex()) printer.setPrinterIndex(index);
    const int paper = box.paperCode(), bin = box.bin();
    DeviceMode& m = printer.deviceMode();
    // Each bit in fields marks a member as set, so value and bit are written together. The
    // orientation is always written, as one of its two buttons is always checked.
    m.fields |= dm::Orientation;
    m.orientation = std::int16_t(box.orientation() == 1 ? dm::OrientLandscape : dm::OrientPortrait);
    // An unchanged paper leaves its bit as it was, so a paper not marked as set does not become so
    // by a mere confirmation.
    if (paper > 0 && paper != m.paperSize) {
        m.paperSize = std::int16_t(paper);
        m.fields |= dm::PaperSize;
    }
    if (bin > 0) {
        m.defaultSource = std::int16_t(bin);
        m.fields |= dm::DefaultSource;
    }
    // Applied once, after all members are written, so the printer takes the choice as a whole.
    printer.applyDeviceMode();
}

}  // namespace lumeck
