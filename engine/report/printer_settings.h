// Printer selection and device settings: the routines that carry out the
// printer tags (PRINTER=, FORMAT=, BIN=/TRAY=, DUPLEX, FONTS=, BW/COLOR,
// orientation, ESCAPE=, X<n>) on the printer object and the page printer,
// and the reading of the printer's metrics into PageGeometry.
//
// Written by the printer-settings code (printer_settings*.cpp); the option
// keywords of the dispatcher call what is declared here.
#pragma once

#include <cstdint>
#include <string>

namespace lumeck {

class Interpreter;

// PRINTER= value (case as written): false only when a dialog was cancelled
// or no printer matches (the keyword then abandons the run).
bool selectPrinter(Interpreter& interp, const std::string& value);
// FORMAT= value (upper case).
void setPaperFormat(Interpreter& interp, const std::string& format);
// BIN=/TRAY=.
void setBin(Interpreter& interp, std::uint16_t bin);
// DUPLEX value: NO, V... or H...
void setDuplex(Interpreter& interp, const std::string& value);
// FONTS= value: BITMAP, DOWNLOAD or SUBDEV (stored only).
void setTrueTypeOption(Interpreter& interp, const std::string& value);
// PORTRAIT or LANDSCAPE.
void setPageOrientation(Interpreter& interp, const std::string& name);
// 1 monochrome, 2 colour.
void setColorMode(Interpreter& interp, int mode);
// Fills PageGeometry from the current printer.
void getPrinterMetrics(Interpreter& interp);
// The copy count of the selected printer (PRINTER=, while copies are
// taken from the printer).
int selectedPrinterCopies(Interpreter& interp);

}  // namespace lumeck
