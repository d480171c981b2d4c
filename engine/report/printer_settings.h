// Printer selection and device settings: the routines that carry out the
// printer tags (PRINTER=, FORMAT=, BIN=/TRAY=, DUPLEX, FONTS=, BW/COLOR,
// orientation, ESCAPE=, X<n>) on the printer object and the page printer,
// the two printer dialogs, and the reading of the printer's metrics into
// PageGeometry. Device-mode fields are 16-bit: a value that such a field
// cannot hold is refused, never wrapped.
//
// Written by the printer-settings code (printer_settings*.cpp); the option
// keywords of the dispatcher call what is declared here.
#pragma once

#include "dispatcher.h"
#include "printer_settings_tables.h"

#include <cstdint>
#include <string>

namespace lumeck {

class Interpreter;
class PrintDialogBox;

// PRINTER= value (case as written): "?" the print dialog, SETUP the
// printer-setup dialog, otherwise the printer whose name equals the value,
// else the last that begins with it, else the first that contains it
// (ignoring case). False when a dialog was cancelled or no printer matches
// (the keyword then abandons the run; the current printer stays). An empty
// value keeps the current printer (true).
bool selectPrinter(Interpreter& interp, const std::string& value);
// The dialogs (through the dialog layer: headless they answer OK at once
// and change nothing). True when dialogs are not allowed (PRINTDIALOG=NO).
bool printerSetupDialog(Interpreter& interp);
bool printDialog(Interpreter& interp);
// What an accepted print dialog chose of the printer: the printer (which
// starts from its driver's defaults when it is another one) and, where the
// choice differs from the printer's device mode, paper, colour and two-sided
// printing (the run's document takes the latter as its duplex request).
void applyPrintDialogPrinter(Interpreter& interp, const PrintDialogBox& box);
// FORMAT= value (upper case): a name of the paper list, or
// CUSTOM,width,length in tenths of a millimetre. An unknown name (or a
// custom size a device mode cannot hold) gives the box "Format '...' is
// incorrect." and clears the run's paper format.
void setPaperFormat(Interpreter& interp, const std::string& format);
// BIN=/TRAY=: the bin of the page being drawn; in direct printing the job
// ends and a new one begins on that bin.
void setBin(Interpreter& interp, std::uint16_t bin);
// DUPLEX value: NO, V... or H...
void setDuplex(Interpreter& interp, const std::string& value);
// FONTS= value: BITMAP, DOWNLOAD or SUBDEV (stored only: fonts are always
// embedded or drawn as outlines here).
void setTrueTypeOption(Interpreter& interp, const std::string& value);
// PORTRAIT or LANDSCAPE.
void setPageOrientation(Interpreter& interp, const std::string& name);
// 0 portrait, 1 landscape: the printer's device mode (the form's
// published setOrientation).
void setOrientation(Interpreter& interp, int orientation);
// 1 monochrome, 2 colour.
void setColorMode(Interpreter& interp, int mode);
// ESCAPE= value (case as written): raw printer data for the page being
// drawn (page 1 in direct printing and direct PDF output; direct printing
// sends it at once).
void setEscape(Interpreter& interp, const std::string& value);
// Fills PageGeometry from the current printer.
void getPrinterMetrics(Interpreter& interp);
// The copy count of the selected printer (PRINTER=, while copies are
// taken from the printer).
int selectedPrinterCopies(Interpreter& interp);

// ---- tag handlers (rows of handler_table.cpp) ------------------------------
// X<n>: copies; refused when the rest is no number or no copy count.
TagResult doTagX(Interpreter& interp, const std::string& tagText);
// O followed by PORTRAIT or LANDSCAPE.
TagResult doTagO(Interpreter& interp, const std::string& tagText);
// ESCAPE=<data>.
TagResult doTagEscape(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
