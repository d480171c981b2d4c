// The user's default printer.
#pragma once

#include <string>

namespace lumeck {

class Printer;

// When no default printer is set, makes the first installed printer the
// default (a message box says so when there is no printer at all); the
// program's printer object then follows it.
void ensureDefaultPrinter(Printer& programPrinter);

// Makes the first installed printer whose name equals name or begins with
// it (ignoring case) the default, and returns the program's printer object
// to the default printer. An empty name takes the first printer. When none
// is found nothing changes and a message box says so; false then.
bool selectDefaultPrinter(const std::string& name, Printer& programPrinter);

// The default printer as "name,driver,port"; empty when there is none.
std::string readDefaultPrinter();

}  // namespace lumeck
