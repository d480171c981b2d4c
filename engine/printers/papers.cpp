/*
 * Turns a device mode's paper code into a size, and that size into page geometry in device dots.
 * One fixed table serves lookups by code and by name. For geometry, paperOf picks the paper,
 * effectivePaper adds the fallbacks, and pageMetricsFor scales the result to the printer's
 * resolution and turns it for landscape. Nothing here changes state, so the functions can be
 * called in any order.
 */
#include "papers.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lumeck {

namespace {

// A row's position must stay its code minus 1, because standardPaper indexes the table without
// comparing codes. Rows 48 and 49 hold their places for that reason, though they have no size.
const std::array<PaperInfo, 68> kPapers = {{
    {1, "LETTER", 2159, 2794},
    {2, "LETTERSMALL", 2159, 2794},
    {3, "TABLOID", 2794, 4318},
    {4, "LEDGER", 4318, 2794},
    {5, "LEGAL", 2159, 3556},
    {6, "STATEMENT", 1397, 2159},
    {7, "EXECUTIVE", 1842, 2667},
    {8, "A3", 2970, 4200},
    {9, "A4", 2100, 2970},
    {10, "A4SMALL", 2100, 2970},
    {11, "A5", 1480, 2100},
    {12, "B4", 2500, 3540},
    {13, "B5", 1820, 2570},
    {14, "FOLIO", 2159, 3302},
    {15, "QUARTO", 2150, 2750},
    {16, "10X14", 2540, 3556},
    {17, "11X17", 2794, 4318},
    {18, "NOTE", 2159, 2794},
    {19, "ENV_9", 984, 2254},
    {20, "ENV_10", 1048, 2413},
    {21, "ENV_11", 1143, 2635},
    {22, "ENV_12", 1206, 2794},
    {23, "ENV_14", 1270, 2921},
    {24, "CSHEET", 4318, 5588},
    {25, "DSHEET", 5588, 8636},
    {26, "ESHEET", 8636, 11176},
    {27, "ENV_DL", 1100, 2200},
    {28, "ENV_C5", 1620, 2290},
    {29, "ENV_C3", 3240, 4580},
    {30, "ENV_C4", 2290, 3240},
    {31, "ENV_C6", 1140, 1620},
    {32, "ENV_C65", 1140, 2290},
    {33, "ENV_B4", 2500, 3530},
    {34, "ENV_B5", 1760, 2500},
    {35, "ENV_B6", 1760, 1250},
    {36, "ENV_ITALY", 1100, 2300},
    {37, "ENV_MONARCH", 984, 1905},
    {38, "ENV_PERSONAL", 921, 1651},
    {39, "FANFOLD_US", 3778, 2794},
    {40, "FANFOLD_STD_GERMAN", 2159, 3048},
    {41, "FANFOLD_LGL_GERMAN", 2159, 3302},
    {42, "ISO_B4", 2500, 3530},
    {43, "JAPANESE_POSTCARD", 1000, 1480},
    {44, "9X11", 2286, 2794},
    {45, "10X11", 2540, 2794},
    {46, "15X11", 3810, 2794},
    {47, "ENV_INVITE", 2200, 2200},
    {48, "RESERVED_48", 0, 0},
    {49, "RESERVED_49", 0, 0},
    {50, "LETTER_EXTRA", 2413, 3048},
    {51, "LEGAL_EXTRA", 2413, 3810},
    {52, "TABLOID_EXTRA", 2969, 4572},
    {53, "A4_EXTRA", 2355, 3223},
    {54, "LETTER_TRANSVERSE", 2159, 2794},
    {55, "A4_TRANSVERSE", 2100, 2970},
    {56, "LETTER_EXTRA_TRANSVERSE", 2413, 3048},
    {57, "A_PLUS", 2270, 3560},
    {58, "B_PLUS", 3050, 4870},
    {59, "LETTER_PLUS", 2159, 3223},
    {60, "A4_PLUS", 2100, 3300},
    {61, "A5_TRANSVERSE", 1480, 2100},
    {62, "B5_TRANSVERSE", 1820, 2570},
    {63, "A3_EXTRA", 3220, 4450},
    {64, "A5_EXTRA", 1740, 2350},
    {65, "B5_EXTRA", 2010, 2760},
    {66, "A2", 4200, 5940},
    {67, "A3_TRANSVERSE", 2970, 4200},
    {68, "A3_EXTRA_TRANSVERSE", 3220, 4450},
}};

// Folds only ASCII letters, so the result does not depend on the locale. The sizes are compared
// first because std::equal takes its length from a alone and would read past a shorter b.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
               return up(x) == up(y);
           });
}

// a * b / c rounded half away from zero, with a 64-bit intermediate.
int scaleRounded(int a, int b, int c) {
    if (c == 0) return 0;
    std::int64_t n = std::int64_t(a) * b;
    std::int64_t d = c;
    // Moving the sign to the numerator keeps the divisor positive, which the half-divisor rounding
    // below relies on.
    if (d < 0) { n = -n; d = -d; }
    // Division truncates toward zero, so half the divisor is added to the magnitude first: 2100 *
    // 600 / 254 is (1260000 + 127) / 254 = 4961.
    std::int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    return int(q);
}

}  // namespace

std::span<const PaperInfo> standardPapers() { return kPapers; }

// A result that is not null can still have no size (codes 48 and 49), so callers needing
// dimensions must check them.
const PaperInfo* standardPaper(int code) {
    if (code < kFirstPaperCode || code > kLastPaperCode) return nullptr;
    return &kPapers[std::size_t(code - 1)];
}

int paperCodeByName(std::string_view name) {
    if (equalsNoCase(name, kCustomPaperName)) return dm::PaperUser;
    for (const PaperInfo& p : kPapers)
        if (equalsNoCase(name, p.name)) return p.code;
    return 0;
}

// The decimal text for other codes does not convert back: paperCodeByName gives 0 for it.
std::string paperNameOf(int code) {
    if (const PaperInfo* p = standardPaper(code)) return p->name;
    if (code == dm::PaperUser) return kCustomPaperName;
    return std::to_string(code);
}

std::optional<PaperInfo> paperOf(const PrinterCaps& caps, const DeviceMode& mode) {
    if (mode.paperSize == dm::PaperUser) {
        // Both dimensions must be positive. A user size lacking either ends here, without trying
        // the printer's list.
        if (mode.paperWidth > 0 && mode.paperLength > 0)
            return PaperInfo{dm::PaperUser, kCustomPaperName, mode.paperWidth, mode.paperLength};
        return std::nullopt;
    }
    // An entry without a size is passed over, so a printer listing code 9 as 0 x 0 still gets the
    // standard 2100 x 2970.
    for (const PaperInfo& p : caps.papers)
        if (p.code == mode.paperSize && p.width > 0 && p.height > 0) return p;
    if (const PaperInfo* p = standardPaper(mode.paperSize); p && p->width > 0 && p->height > 0)
        return *p;
    return std::nullopt;
}

PaperInfo effectivePaper(const PrinterCaps& caps, const DeviceMode& mode) {
    if (auto p = paperOf(caps, mode)) return *p;
    // Only the paper comes from the defaults; the orientation stays that of the caller's mode.
    if (auto p = paperOf(caps, caps.defaults)) return *p;
    return *standardPaper(9);
}

PageMetrics pageMetricsFor(const PrinterCaps& caps, const DeviceMode& mode) {
    // A device mode without a usable paper falls back to the driver's
    // default paper, and that to A4, so that metrics are never empty.
    const PaperInfo paper = effectivePaper(caps, mode);

    PageMetrics m;
    m.dpiX = caps.dpiX;
    m.dpiY = caps.dpiY;
    // Sizes are in tenths of a millimetre, 254 to the inch.
    m.physicalWidth = scaleRounded(paper.width, caps.dpiX, 254);
    m.physicalHeight = scaleRounded(paper.height, caps.dpiY, 254);
    // Limiting the offset to half the paper keeps the printable size from going negative, as it is
    // taken off both sides: 4961 dots with an offset of 120 leave 4721.
    m.offsetX = std::clamp(caps.offsetX, 0, m.physicalWidth / 2);
    m.offsetY = std::clamp(caps.offsetY, 0, m.physicalHeight / 2);
    m.printableWidth = m.physicalWidth - 2 * m.offsetX;
    m.printableHeight = m.physicalHeight - 2 * m.offsetY;
    // Swapping comes last because paper sizes and offsets are portrait values. A4 at 600 x 1200
    // dpi is 4961 x 14031 dots, and becomes 14031 x 4961 at 1200 x 600.
    if (mode.orientation == dm::OrientLandscape) {
        // The device turns the page: the axes, their resolutions and the
        // offsets change places.
        std::swap(m.dpiX, m.dpiY);
        std::swap(m.physicalWidth, m.physicalHeight);
        std::swap(m.offsetX, m.offsetY);
        std::swap(m.printableWidth, m.printableHeight);
    }
    return m;
}

}  // namespace lumeck
