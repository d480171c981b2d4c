/*
 * Builds the additions that make a document PDF/A-2B: an XMP packet, an ICC profile put together
 * byte by byte, and the output intent that points to it. writeArchiveParts drives the rest,
 * writing each as an object of its own and returning the catalog text that links them. The small
 * put helpers append big-endian numbers to a string, as the ICC format wants them. Both date forms
 * go through the same UTC conversion, so metadata and document information agree when given the
 * same time.
 */
#include "pdf_archive.h"

#include "pdf_output.h"

#include "platform/canvas.h"
#include "platform/text_codec.h"

#include <cmath>
#include <cstdint>

namespace lumeck::pdf {

namespace {

// UTC, because both date formats end in Z. gmtime_r fills a local struct and not a shared static
// one.
std::tm utc(std::time_t when) {
    std::tm tm{};
    gmtime_r(&when, &tm);
    return tm;
}

// Escapes after the conversion to UTF-8, byte by byte. The bytes of multi-byte characters are 128
// or more and pass unchanged; without the unsigned cast they could be negative and be taken for
// control characters.
std::string xmlText(const std::string& bytes) {
    std::string out;
    for (char c : toUtf8(bytes, charset::Ansi)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // XML 1.0 holds no control characters but tab and line breaks.
            if (static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\n' && c != '\r') out += ' ';
            else out += c;
        }
    }
    return out;
}

std::string xmpMetadata(const DocumentInfo& info, std::time_t when) {
    char date[32];
    const std::tm tm = utc(when);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &tm);
    // XMP defines title and description as lists of language alternatives, even with a single
    // text, so both go through this helper. The author is an ordered list instead.
    auto alt = [](const char* key, const std::string& value) {
        return std::string("<") + key + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xmlText(value) +
               "</rdf:li></rdf:Alt></" + key + ">\n";
    };
    std::string x = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                    "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
                    "<pdfaid:part>2</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n"
                    "</rdf:Description>\n"
                    "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                    "<dc:format>application/pdf</dc:format>\n";
    // Empty entries are left out here and below, so that no blank property is written.
    if (!info.title.empty()) x += alt("dc:title", info.title);
    if (!info.author.empty()) x += "<dc:creator><rdf:Seq><rdf:li>" + xmlText(info.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    if (!info.subject.empty()) x += alt("dc:description", info.subject);
    x += "</rdf:Description>\n"
         "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n";
    if (!info.producer.empty()) x += "<pdf:Producer>" + xmlText(info.producer) + "</pdf:Producer>\n";
    if (!info.keywords.empty()) x += "<pdf:Keywords>" + xmlText(info.keywords) + "</pdf:Keywords>\n";
    x += "</rdf:Description>\n"
         "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    if (!info.creator.empty()) x += "<xmp:CreatorTool>" + xmlText(info.creator) + "</xmp:CreatorTool>\n";
    x += std::string("<xmp:CreateDate>") + date + "</xmp:CreateDate>\n<xmp:ModifyDate>" + date +
         "</xmp:ModifyDate>\n</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n";
    // Room to change the packet in place, as XMP writers leave it.
    for (int i = 0; i < 20; ++i) x += std::string(99, ' ') + '\n';
    // The "w" marks the packet as writable, which goes with the padding above.
    x += "<?xpacket end=\"w\"?>";
    return x;
}

// Highest byte first: 0x02100000 is written as 02 10 00 00.
void put32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
}
void put16(std::string& s, unsigned v) {
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
}
// The signed 16.16 fixed-point form of ICC: 0.9642 * 65536 rounds to 63190, written as 00 00 F6
// D6. The step through int32 gives negative values their two's complement form.
void putFixed(std::string& s, double v) { put32(s, std::uint32_t(std::int32_t(std::lround(v * 65536.0)))); }
void pad4(std::string& s) {
    while (s.size() % 4) s += '\0';
}

}  // namespace

std::string pdfDate(std::time_t when) {
    char date[32];
    const std::tm tm = utc(when);
    std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &tm);
    return date;
}

// Built from the inside out: the tag data first, then the table with its offsets, and last the
// header, which needs the total size. The file order is header, table, data.
std::string srgbIccProfile() {
    // The tag data, each element on a four-byte boundary.
    struct Tag {
        const char* sig;
        std::string data;
    };
    auto xyz = [](double x, double y, double z) {
        std::string d = "XYZ ";
        put32(d, 0);
        putFixed(d, x);
        putFixed(d, y);
        putFixed(d, z);
        return d;
    };
    std::string desc = "desc";
    const std::string name = "sRGB IEC61966-2.1";
    put32(desc, 0);
    // The count includes the closing zero byte: 17 characters give 18.
    put32(desc, std::uint32_t(name.size() + 1));
    desc += name;
    desc += '\0';
    put32(desc, 0);  // no Unicode description
    put32(desc, 0);
    put16(desc, 0);  // no ScriptCode description
    desc += '\0';
    // The ScriptCode text has a fixed field of 67 bytes, which is filled even when its count is 0.
    desc += std::string(67, '\0');
    std::string text = "text";
    put32(text, 0);
    text += "No copyright, use freely";
    text += '\0';
    // The sRGB transfer curve, 256 points.
    std::string curve = "curv";
    put32(curve, 0);
    put32(curve, 256);
    for (int i = 0; i < 256; ++i) {
        // The linear part covers i = 0 to 10, since 10 / 255 is about 0.039 and 11 / 255 about
        // 0.043. The curve runs from 0 at i = 0 to 65535 at i = 255.
        const double v = i / 255.0;
        const double lin = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        put16(curve, unsigned(std::lround(lin * 65535.0)));
    }
    const Tag tags[] = {
        {"desc", desc},
        {"cprt", text},
        {"wtpt", xyz(0.9505, 1.0, 1.089)},
        // The primaries adapted to the D50 connection space.
        {"rXYZ", xyz(0.436066, 0.222488, 0.013916)},
        {"gXYZ", xyz(0.385147, 0.716873, 0.097076)},
        {"bXYZ", xyz(0.143066, 0.060608, 0.714096)},
        {"rTRC", curve},
    };
    // Green and blue use the same curve as red. Their table entries point to its data, so it is
    // stored only once.
    const char* sharedCurve[] = {"gTRC", "bTRC"};
    const std::size_t count = std::size(tags) + std::size(sharedCurve);
    std::string table;
    put32(table, std::uint32_t(count));
    std::string data;
    // Offsets count from the start of the profile: 128 header bytes, 4 for the tag count and 12
    // per entry. With 7 + 2 = 9 entries the data starts at 128 + 4 + 108 = 240.
    std::size_t offset = 128 + 4 + 12 * count;
    std::uint32_t curveOffset = 0, curveSize = 0;
    for (const Tag& t : tags) {
        table += t.sig;
        put32(table, std::uint32_t(offset + data.size()));
        put32(table, std::uint32_t(t.data.size()));
        // Has to run before the data is appended, as the offset comes from its current size. The
        // shared entries below rely on these two values.
        if (std::string(t.sig) == "rTRC") curveOffset = std::uint32_t(offset + data.size()), curveSize = std::uint32_t(t.data.size());
        data += t.data;
        pad4(data);
    }
    for (const char* sig : sharedCurve) {
        table += sig;
        put32(table, curveOffset);
        put32(table, curveSize);
    }
    std::string header;
    put32(header, std::uint32_t(128 + table.size() + data.size()));
    put32(header, 0);           // preferred CMM
    put32(header, 0x02100000);  // version 2.1
    // Three signatures of four characters each: display class, RGB data and XYZ connection space.
    // The trailing spaces are part of them.
    header += "mntrRGB XYZ ";
    // The date is fixed, so the profile comes out the same on each run.
    for (unsigned v : {1998u, 2u, 9u, 6u, 49u, 0u}) put16(header, v);
    header += "acsp";
    put32(header, 0);  // platform
    put32(header, 0);  // flags
    put32(header, 0);  // manufacturer
    put32(header, 0);  // model
    put32(header, 0);  // attributes
    put32(header, 0);
    put32(header, 0);  // rendering intent: perceptual
    // The D50 white point of the connection space, to which the primaries above are adapted.
    putFixed(header, 0.9642);
    putFixed(header, 1.0);
    putFixed(header, 0.8249);
    put32(header, 0);  // creator
    // 84 bytes are written up to here; the rest of the 128 is filled with zeros. The offsets in
    // the table depend on this exact length.
    header.resize(128, '\0');
    return header + table + data;
}

// The profile is written before the intent, whose dictionary needs its object number. The caller
// has to put the returned text into the catalog, as nothing else refers to the metadata and the
// intent here.
std::string writeArchiveParts(ObjectFile& out, const DocumentInfo& info, std::time_t when) {
    const int metadata = out.allocate();
    // Metadata stays unfiltered, so that tools can read it without PDF.
    out.writeStream(metadata, "/Type /Metadata /Subtype /XML", xmpMetadata(info, when), false);
    const int profile = out.allocate();
    // /N 3 is the number of colour components and has to agree with the RGB in the profile's
    // header.
    out.writeStream(profile, "/N 3", srgbIccProfile(), true);
    const int intent = out.allocate();
    out.writeObject(intent, "<</Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1) "
                            "/RegistryName (http://www.color.org) /Info (sRGB IEC61966-2.1) /DestOutputProfile " +
                                std::to_string(profile) + " 0 R>>");
    return " /Metadata " + std::to_string(metadata) + " 0 R /OutputIntents [" + std::to_string(intent) + " 0 R]";
}

}  // namespace lumeck::pdf
