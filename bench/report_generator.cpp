#include "report_generator.h"

#include <array>
#include <cstdint>

namespace lumeck::bench {

std::string generateReport(int pages, const std::string& options) {
    static const std::array<const char*, 3> fonts = {"Courier New", "Arial", "Times New Roman"};
    static const std::array<const char*, 4> colours = {"BLACK", "NAVY", "MAROON", "0,128,0"};
    std::string out;
    out.reserve(std::size_t(pages) * linesPerPage * 110);
    for (int page = 1; page <= pages; ++page) {
        for (int line = 1; line <= linesPerPage; ++line) {
            if (line == 1) out += page == 1 ? options + "<TOP=0.5I><LEFT=0.5I>" : "\f";
            const int k = page * linesPerPage + line;
            out += "<F";
            out += fonts[std::size_t(k % 3)];
            out += "><P";
            out += std::to_string(9 + k % 3);
            out += ">Page ";
            out += std::to_string(page);
            out += " line ";
            out += std::to_string(line);
            out += ": the quick <B>brown fox</B> jumps over <I>the lazy dog</I> <FGCOLOR=";
            out += colours[std::size_t(k % 4)];
            out += ">and runs on";
            out += "<FGCOLOR=BLACK> to the end of the line 0123456789.\r\n";
        }
    }
    return out;
}

std::string generateTextReport(int pages, const std::string& options) {
    static const std::array<const char*, 16> words = {"invoice", "total",  "amount", "customer", "order", "number",
                                                      "date",    "account", "balance", "payment", "due",   "item",
                                                      "quantity", "price",  "address", "summary"};
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    std::string out;
    out.reserve(std::size_t(pages) * linesPerPage * 84);
    for (int page = 1; page <= pages; ++page) {
        for (int line = 1; line <= linesPerPage; ++line) {
            if (line == 1) out += page == 1 ? options + "<TOP=0.5I><LEFT=0.5I><FCourier New><P10>" : "\f";
            std::string text = std::to_string(page) + ' ' + std::to_string(line);
            while (text.size() < 80) {
                text += ' ';
                std::uint32_t r = next();
                text += r % 10 < 7 ? words[r / 10 % words.size()] : std::to_string(r % 100000);
            }
            text.resize(80);
            out += text;
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace lumeck::bench
