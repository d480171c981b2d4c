// Test support for reports that place text: every text the recorded pages
// hold as a piece with its coordinates, and the frames the frame and
// alignment tests share. The test printer has 600 dots per inch and no
// offsets; Courier New 12 is 60 dots a character and 100 dots a line.
#pragma once

#include "core_run_fixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace lumeck::testing {

struct Piece {
    std::string text;
    int x = 0;
    int y = 0;
    friend bool operator==(const Piece&, const Piece&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Piece& p) {
        return os << "{\"" << p.text << "\", " << p.x << ", " << p.y << "}";
    }
};
using Pieces = std::vector<Piece>;

// The frame BOX, twenty characters wide and five lines high: from (600, 600)
// to (1800, 1200); NEXT, as large, from (2400, 600) to (3600, 1200).
inline constexpr const char* Box = "<AT=1,1><#BOX><AT=2,3><FRAME#BOX>";
inline constexpr const char* Next = "<AT=1,4><#NEXT><AT=2,6><FRAME#NEXT>";

class PiecesRunTest : public ReportRunTest {
protected:
    // The texts drawn on page n (1-based), in drawing order.
    Pieces drawn(int page = 1) const {
        Pieces out;
        for (const auto& i : pages->pages.at(std::size_t(page - 1))->textItems())
            out.push_back({i.bytes, int(i.x), int(i.y)});
        return out;
    }
};

}  // namespace lumeck::testing
