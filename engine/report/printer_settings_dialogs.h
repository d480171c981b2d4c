// The print dialog and the printer-setup dialog of the run, as the preview
// form offers them: a choice among the installed printers with copies,
// collation, the page range, paper, two-sided printing and colour, or with
// paper, bin and orientation. They list the printers of the printer system
// (CUPS destinations and virtual printers), which the platform's own print
// dialog does not know. They are run through the dialog layer
// (platform/dialogs.h), so headless they answer OK at once and change
// nothing.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace lumeck {

class Printer;
struct DeviceMode;
struct PrinterCaps;

// Print dialog: printer, copies, collate, all pages / the current page /
// a page range, and the chosen printer's paper, two-sided printing and
// colour.
class PrintDialogBox : public QDialog {
    Q_OBJECT
public:
    enum Range { AllPages, Selection, PageNumbers };

    // The choices start from the program's printer object; the page range
    // from page 1 to the last page.
    PrintDialogBox(const Printer& printer, int copies, bool collate, int totalPages, QWidget* parent = nullptr);
    // Which ranges are offered besides all pages (both by default).
    void offerRanges(bool pageNumbers, bool selection);
    // The page range's first and last page (kept within 1..totalPages).
    void setPageRange(int from, int to);
    int printerIndex() const;
    int copies() const;
    bool collate() const;
    Range range() const;
    int fromPage() const;
    int toPage() const;
    // The device-mode paper code, the dm:: duplex value and the dm:: colour
    // value of the choice.
    int paperCode() const;
    int duplex() const;
    int colorMode() const;

    QComboBox* printerBox;
    QSpinBox* copiesBox;
    QCheckBox* collateBox;
    QRadioButton* allPages;
    QRadioButton* selection;
    QRadioButton* pageNumbers;
    QSpinBox* fromBox;
    QSpinBox* toBox;
    QComboBox* paperBox;
    QComboBox* duplexBox;
    QComboBox* colorBox;

private:
    const Printer& printer_;
    void fillForPrinter(int index);
};

// Printer-setup dialog: printer, paper, bin, orientation.
class PrinterSetupBox : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSetupBox(const Printer& printer, QWidget* parent = nullptr);
    int printerIndex() const;
    // Device-mode paper code, bin number (0 = leave it), orientation
    // (0 portrait, 1 landscape) of the choice.
    int paperCode() const;
    int bin() const;
    int orientation() const;

    QComboBox* printerBox;
    QComboBox* paperBox;
    QComboBox* binBox;
    QRadioButton* portrait;
    QRadioButton* landscape;

private:
    const Printer& printer_;
    void fillForPrinter(int index);
};

// Carries a confirmed printer-setup choice out on the printer object: the
// printer (from its driver's defaults when it is another one), then the
// orientation, and the paper and bin where the box names them. What the box
// leaves unchanged stays as it was.
void applyPrinterSetupChoice(Printer& printer, const PrinterSetupBox& box);

}  // namespace lumeck
