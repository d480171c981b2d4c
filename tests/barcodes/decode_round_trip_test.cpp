// Every symbology that zxing-cpp or zbar reads, printed on a virtual
// printer at 300 and 600 dots per inch, rendered from the job's PDF and
// decoded back to its data.
#include "barcodes/barcode_fixture.h"

namespace lumeck::testing {
namespace {

// One row of a test table. The rows are filled by position, so a new member belongs at the end,
// with a default. byZbar picks the decoder and with it the format that counts: a zxing row leaves
// zbarFormat at its default, and a zbar row passes {} for format to get to the last member.
struct RoundTrip {
    const char* name;
    std::string fields;    // the tag after "BARCODE,"
    std::string expected;  // what the decoder reads
    bool byZbar = false;
    ZxingFormat format = ZxingFormat::Ean13;
    ZbarFormat zbarFormat = ZbarFormat::Ean2;
};

// The two separators that MaxiCode tags write as ~030 and ~029: in "~03001~02996" three digits
// belong to each tilde, which leaves RS, "01", GS, "96". They are std::string so that "[)>" + RS
// concatenates, and they stand above maxiCases because its initialisers read them.
const std::string RS(1, char(30)), GS(1, char(29));

// googletest finds this overload by argument-dependent lookup and then shows the case by its name
// in messages instead of dumping the struct.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

// Where tag and expected value differ, the difference is part of the test. EAN13 with 590123412345
// must gain its check digit: 5+0+2+4+2+4 plus 3*(9+1+3+1+3+5) is 83, and 7 fills it up to 90. The
// row with 13 digits must come back unchanged. Codabar loses its start and stop letters, and "\\,"
// stands for a comma inside a value, since a bare one separates fields. The Latin-1 literal is
// split before "e", which would otherwise count as a further hex digit of \xdf.
const RoundTrip linearCases[] = {
    {"Ean13", "TYPE=EAN13,VALUE=590123412345", "5901234123457", false, ZxingFormat::Ean13},
    {"Ean13WithCheckDigit", "TYPE=EAN13,VALUE=4006381333931", "4006381333931", false, ZxingFormat::Ean13},
    {"Ean8", "TYPE=EAN8,VALUE=9638507", "96385074", false, ZxingFormat::Ean8},
    {"UpcA", "TYPE=UPC_A,VALUE=03600029145", "036000291452", false, ZxingFormat::UpcA},
    {"UpcE0", "TYPE=UPC_E0,VALUE=123456", "01234565", false, ZxingFormat::UpcE},
    {"UpcE1", "TYPE=UPC_E1,VALUE=123456", "11234562", false, ZxingFormat::UpcE},
    {"Code39", "TYPE=39,VALUE=LUMECK-39.5 A", "LUMECK-39.5 A", false, ZxingFormat::Code39},
    {"Code39Extended", "TYPE=39EXTENDED,VALUE=Lumeck ext 39", "Lumeck ext 39", false, ZxingFormat::Code39},
    {"Code93", "TYPE=93,VALUE=CODE 93-X", "CODE 93-X", false, ZxingFormat::Code93},
    {"Code93Extended", "TYPE=93EXTENDED,VALUE=code 93 ext", "code 93 ext", false, ZxingFormat::Code93},
    {"Code128A", "TYPE=128A,VALUE=LUMECK 128A", "LUMECK 128A", false, ZxingFormat::Code128},
    {"Code128B", "TYPE=128B,VALUE=Lumeck\\, 128b", "Lumeck, 128b", false, ZxingFormat::Code128},
    {"Code128C", "TYPE=128C,VALUE=1234567890", "1234567890", false, ZxingFormat::Code128},
    {"Code128COddDigits", "TYPE=128C,VALUE=12345x", "12345x", false, ZxingFormat::Code128},
    {"Code128BLatin1",
     "TYPE=128B,VALUE=Gr\xfc\xdf"
     "e",
     "Gr\xfc\xdf"
     "e",
     false, ZxingFormat::Code128},
    {"Ean128A", "TYPE=EAN128A,VALUE=0112345678901231", "0112345678901231", false, ZxingFormat::Code128},
    {"Ean128B", "TYPE=EAN128B,VALUE=10ABC", "10ABC", false, ZxingFormat::Code128},
    {"Ean128C", "TYPE=EAN128C,VALUE=00123456789012345675", "00123456789012345675", false, ZxingFormat::Code128},
    {"Interleaved2of5", "TYPE=2_5_INTERLEAVED,VALUE=12345670", "12345670", false, ZxingFormat::Itf},
    {"Interleaved2of5Ratio3", "TYPE=2_5_INTERLEAVED,RATIO=3,CHECK=TRUE,VALUE=1234567", "12345670", false,
     ZxingFormat::Itf},
    {"Codabar", "TYPE=CODABAR,VALUE=A40156B", "40156", false, ZxingFormat::Codabar},
    {"Supplement2", "TYPE=UPC_SUPP2,VALUE=12", "12", true, {}, ZbarFormat::Ean2},
    {"Supplement5", "TYPE=UPC_SUPP5,VALUE=52495", "52495", true, {}, ZbarFormat::Ean5},
};

// Expected values are bytes: \xe9 is one Latin-1 byte, not a UTF-8 pair. QrCodeTab expects the TAB
// of the tag to come back as CR LF.
const RoundTrip matrixCases[] = {
    {"DataMatrix", "TYPE=DATAMATRIX,VALUE=Lumeck DataMatrix 0123456789", "Lumeck DataMatrix 0123456789", false,
     ZxingFormat::DataMatrix},
    {"DataMatrixRectangle", "TYPE=DATAMATRIX,G=16X48,VALUE=LABEL 16x48", "LABEL 16x48", false, ZxingFormat::DataMatrix},
    {"QrCode", "TYPE=QRCODE,VALUE=Lumeck QR \xe9t\xe9 2024", "Lumeck QR \xe9t\xe9 2024", false, ZxingFormat::QrCode},
    {"QrCodeTab", "TYPE=QRCODE,VALUE=line 1\tline 2", "line 1\r\nline 2", false, ZxingFormat::QrCode},
    {"Pdf417", "TYPE=PDF417,VALUE=PDF417 of Lumeck\\, 2024", "PDF417 of Lumeck, 2024", false, ZxingFormat::Pdf417},
    {"Pdf417ColumnsRows", "TYPE=PDF417,COL=4,ROW=12,EC=3,VALUE=PDF417 4x12", "PDF417 4x12", false, ZxingFormat::Pdf417},
};

// The parameter is a pair of table row and resolution, so the 23 linear rows make 46 tests and the
// 6 matrix rows make 12.
class BarcodeRoundTrip : public PrintedReportTest, public ::testing::WithParamInterface<std::tuple<RoundTrip, int>> {};

// The report: the FROM point half an inch from the corner, the tag's far
// corner 3.5 inches right and 2 inches down of it (Courier at 10
// characters and 6 lines per inch).
std::string tagReport(const std::string& tag) { return std::string(15, '\n') + std::string(40, ' ') + "<" + tag + ">"; }

TEST_P(BarcodeRoundTrip, DecodesToItsData) {
    const auto& [c, dpi] = GetParam();
    // Half an inch in dots, 150 at 300 dpi and 300 at 600, so the layout in inches is the same at
    // both resolutions.
    ctx.process.fromPoint = {dpi / 2, dpi / 2};
    const GrayImage page = printedPage(tagReport("BARCODE," + c.fields), dpi);
    // An ASSERT, because cropping and decoding make no sense without a page; the test ends here
    // instead.
    ASSERT_GT(page.width, 0);
    // Five by three inches from the page corner. The tag's box ends 4 inches across and 2.5 inches
    // down, so white paper remains on its right and below it as a quiet zone.
    const GrayImage area = page.crop(0, 0, 5 * dpi, 3 * dpi);
    const std::string read = c.byZbar ? zbarRead(area, c.zbarFormat) : zxingRead(area, c.format);
    EXPECT_EQ(read, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Linear, BarcodeRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(linearCases), ::testing::Values(300, 600)),
                         [](const auto& info) {
                             // googletest wants unique names of letters, digits and underscores.
                             // The resolution keeps the two runs of a row apart, as in Ean13_300
                             // and Ean13_600.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });
INSTANTIATE_TEST_SUITE_P(Matrix, BarcodeRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(matrixCases), ::testing::Values(300, 600)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// MaxiCode: zxing-cpp reads only an upright symbol alone in its image, so
// the decoder gets the symbol's square with its quiet zone.
// A ">" in a tag is written "\\>" in the report.
struct MaxiTrip {
    const char* name;
    std::string fields;
    std::string expected;
};

// The decoder puts postcode, country and service class in front of the message, or behind the
// "[)>" RS "01" GS "96" header if there is one. That is why Mode2 expects 152382802 directly after
// "96", though the tag gives it in ZIP. Mode2FromMessage has no such fields, so the three values
// must be taken out of the message itself. In Mode3 the postcode comes back padded to six
// characters, "B1050" and a blank.
const MaxiTrip maxiCases[] = {
    {"Mode2", "MODE=2,ZIP=152382802,COUNTRY=840,SERVICECLASS=001,VALUE=[)\\>~03001~02996UPS SHIPMENT",
     "[)>" + RS + "01" + GS + "96152382802" + GS + "840" + GS + "001" + GS + "UPS SHIPMENT"},
    {"Mode2FromMessage", "VALUE=[)\\>~03001~02996123456~029276~029066~0291Z999 Lumeck parcel",
     "[)>" + RS + "01" + GS + "96123456" + GS + "276" + GS + "066" + GS + "1Z999 Lumeck parcel"},
    {"Mode3", "MODE=3,ZIP=B1050,COUNTRY=056,SERVICECLASS=999,VALUE=Brussels depot",
     "B1050 " + GS + "056" + GS + "999" + GS + "Brussels depot"},
    {"Mode4", "MODE=4,VALUE=Lumeck MaxiCode mode 4: 0123456789 abc ABC", "Lumeck MaxiCode mode 4: 0123456789 abc ABC"},
    {"Mode4AllSets", "MODE=4,VALUE=\xc0\xc1\xc2\xc3 \xe0\xe1\xe2\xe3 ~001~002~003~004 a~028b",
     "\xc0\xc1\xc2\xc3 \xe0\xe1\xe2\xe3 \x01\x02\x03\x04 a\x1c"
     "b"},
    {"Mode5", "MODE=5,VALUE=Full error correction", "Full error correction"},
};

void PrintTo(const MaxiTrip& c, std::ostream* os) { *os << c.name; }

class MaxiCodeRoundTrip : public PrintedReportTest, public ::testing::WithParamInterface<std::tuple<MaxiTrip, int>> {};

TEST_P(MaxiCodeRoundTrip, DecodesToItsData) {
    const auto& [c, dpi] = GetParam();
    ctx.process.fromPoint = {dpi / 2, dpi / 2};
    const GrayImage page = printedPage(tagReport("BARCODE,TYPE=MAXICODE," + c.fields), dpi);
    ASSERT_GT(page.width, 0);
    // The symbol is about 1.1 inches square from the FROM point.
    const GrayImage symbol =
        page.crop(dpi / 2 - dpi / 8, dpi / 2 - dpi / 8, dpi / 2 + dpi * 5 / 4, dpi / 2 + dpi * 5 / 4);
    // The last argument turns on the pure mode, which the upright symbol, cut out with its margin,
    // allows.
    EXPECT_EQ(zxingRead(symbol, ZxingFormat::MaxiCode, true), c.expected);
}

INSTANTIATE_TEST_SUITE_P(MaxiCode, MaxiCodeRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(maxiCases), ::testing::Values(300, 600)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace lumeck::testing
