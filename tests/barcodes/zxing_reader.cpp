// zxing-cpp as the tests read barcodes with it.
#define ZX_USE_UTF8 1

#include "barcodes/barcode_fixture.h"

#include <ZXing/ReadBarcode.h>

namespace lumeck::testing {

std::string zxingRead(const GrayImage& image, ZxingFormat format, bool pure) {
    // Indexed by the value of ZxingFormat, so the order here must follow the enumerators; a new
    // format needs its entry at the same position.
    static const ZXing::BarcodeFormat formats[] = {
        ZXing::BarcodeFormat::EAN13,      ZXing::BarcodeFormat::EAN8,   ZXing::BarcodeFormat::UPCA,
        ZXing::BarcodeFormat::UPCE,       ZXing::BarcodeFormat::Code39, ZXing::BarcodeFormat::Code93,
        ZXing::BarcodeFormat::Code128,    ZXing::BarcodeFormat::ITF,    ZXing::BarcodeFormat::Codabar,
        ZXing::BarcodeFormat::DataMatrix, ZXing::BarcodeFormat::QRCode, ZXing::BarcodeFormat::PDF417,
        ZXing::BarcodeFormat::MaxiCode};
    ZXing::DecodeHints hints;
    hints.setFormats(formats[int(format)]);
    hints.setTryHarder(true);
    hints.setIsPure(pure);
    // Extended Code 39 writes a lower-case letter as a pair, "+U" for "u". Without this the pairs
    // would come back undecoded.
    hints.setTryCode39ExtendedMode(true);
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return "<none>";
    // The raw bytes, not the text, which would turn the Latin-1 byte \xe9 into two bytes of UTF-8.
    const auto& bytes = result.bytes();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace lumeck::testing
