// zbar as the tests read barcodes with it.
#include "barcodes/barcode_fixture.h"

#include <zbar.h>

namespace lumeck::testing {

std::string zbarRead(const GrayImage& image, ZbarFormat format) {
    const zbar::zbar_symbol_type_t type = format == ZbarFormat::Ean2 ? zbar::ZBAR_EAN2 : zbar::ZBAR_EAN5;
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // ZBAR_NONE addresses all symbologies, so this must come before the next call, or it would
    // switch the wanted one off again.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, type, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* img = zbar::zbar_image_create();
    zbar::zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(img, unsigned(image.width), unsigned(image.height));
    // The null handler leaves the pixels with the caller's image; zbar reads them in place and
    // must not free them.
    zbar::zbar_image_set_data(img, image.pixels.data(), image.pixels.size(), nullptr);
    std::string out = "<none>";
    if (zbar::zbar_scan_image(scanner, img) > 0)
        if (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(img))
            out.assign(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
    zbar::zbar_image_destroy(img);
    zbar::zbar_image_scanner_destroy(scanner);
    return out;
}

}  // namespace lumeck::testing
