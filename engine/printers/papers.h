// The standard device-mode papers: codes 1 to 68 with the upper-case names
// of the paper name list and their sizes in tenths of a millimetre
// (portrait), as Windows' drivers give them, plus CUSTOM (code 256, the
// user-defined size of paperWidth/paperLength).
#pragma once

#include "printers.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumeck {

constexpr int kFirstPaperCode = 1;
constexpr int kLastPaperCode = 68;
constexpr const char* kCustomPaperName = "CUSTOM";

// The 68 standard papers in code order (index 0 is code 1). RESERVED_48
// and RESERVED_49 have no size (0 x 0).
std::span<const PaperInfo> standardPapers();

// The paper of a standard code (1..68); nullptr for any other code.
const PaperInfo* standardPaper(int code);
// The code of a name of the list, compared without regard to case;
// CUSTOM gives dm::PaperUser; 0 for an unknown name.
int paperCodeByName(std::string_view name);
// The list name of a code: the standard name, CUSTOM for dm::PaperUser,
// else the code as decimal text.
std::string paperNameOf(int code);

// The paper size (tenths of a millimetre, portrait) that a device mode
// selects on a printer: the user size for dm::PaperUser, else the printer's
// own paper of that code, else the standard one. Empty when the device
// mode names no paper with a size.
std::optional<PaperInfo> paperOf(const PrinterCaps& caps, const DeviceMode& mode);
// The paper a printer uses for a device mode: paperOf, else the driver's
// default paper, else A4.
PaperInfo effectivePaper(const PrinterCaps& caps, const DeviceMode& mode);

}  // namespace lumeck
