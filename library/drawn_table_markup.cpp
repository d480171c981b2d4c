// drawArray's markup: a table drawn with characters as named positions,
// column moves, lines and text runs.
#include "markup.h"

#include <vector>

namespace lumeck::library {

namespace {

// One character of a row's text. Escaped characters ("\-", "\|", "\+",
// "\=", "\ ", "\<", "\>") are kept as text and draw nothing.
struct Cell {
    char c = 0;
    bool escaped = false;
    bool inTag = false;  // "<" to ">" of a tag, brackets included: no column
    int column = 0;      // visible column (1-based); 0 in a tag
};

// One line of the drawing. For every visible column n, cells[atColumn[n - 1]].column is n; the
// rule and text functions rely on both directions.
struct Row {
    std::string prefix;
    long long id = 0;
    std::vector<Cell> cells;
    std::vector<std::size_t> atColumn;  // cell index of each visible column (index 0 = column 1)
};

bool isEscapable(char c) { return c == '-' || c == '|' || c == '+' || c == '=' || c == ' ' || c == '<' || c == '>'; }

// Works in three passes, since each needs the one before: escapes are resolved, then tags are
// marked, then the remaining cells are numbered. "a<B>|" gives five cells, with "a" in column 1
// and "|" in column 2.
Row makeRow(std::string_view line, long long id) {
    Row row;
    row.id = id;
    std::string_view text = line;
    // What stands before the first tab is not part of the drawing and takes no columns.
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
        row.prefix = std::string(line.substr(0, tab));
        text = line.substr(tab + 1);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escaped pair becomes one cell and so takes one column; a backslash before any other
        // character stays a cell of its own.
        if (text[i] == '\\' && i + 1 < text.size() && isEscapable(text[i + 1])) {
            row.cells.push_back({text[++i], true});
        } else {
            row.cells.push_back({text[i], false});
        }
    }
    // Tags: from an unescaped "<" to the next unescaped ">"; a "<" with no
    // ">" after it is an ordinary character.
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        if (row.cells[i].c != '<' || row.cells[i].escaped) continue;
        std::size_t close = i + 1;
        while (close < row.cells.size() && (row.cells[close].c != '>' || row.cells[close].escaped)) ++close;
        // With no closing bracket in the rest of the row, no later "<" can have one either.
        if (close == row.cells.size()) break;
        for (std::size_t k = i; k <= close; ++k) row.cells[k].inTag = true;
        i = close;
    }
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        if (row.cells[i].inTag) continue;
        row.atColumn.push_back(i);
        row.cells[i].column = int(row.atColumn.size());
    }
    return row;
}

bool drawsRule(const Cell& cell) { return !cell.inTag && !cell.escaped && (cell.c == '+' || cell.c == '-'); }

// Goes to the row's named position and from there right by column - 1: row 800, column 5 gives
// "<=#800><C+4>".
std::string moveTo(long long id, int column) {
    return "<=#" + std::to_string(id) + "><C+" + std::to_string(column - 1) + ">";
}

// Writes one line for each unbroken stretch of "+" and "-". For "+--+" in row 800 the result is
// "<FROM><=#800><C+3><LINE>".
void horizontalRules(const Row& row, std::string& out) {
    const int columns = int(row.atColumn.size());
    std::size_t i = 0;
    while (i < row.cells.size()) {
        if (!drawsRule(row.cells[i])) {
            ++i;
            continue;
        }
        // A rule in the first cell needs no move, because the caller has just written the row's
        // name there.
        if (i != 0) out += moveTo(row.id, row.cells[i].column);
        out += "<FROM>";
        int lastColumn = row.cells[i].column;
        std::size_t k = i + 1;
        // Tags inside the rule do not end it.
        while (k < row.cells.size() && (row.cells[k].inTag || drawsRule(row.cells[k]))) {
            if (!row.cells[k].inTag) lastColumn = row.cells[k].column;
            ++k;
        }
        // A rule ends one column further on, where the next character starts: in "a--b" it runs
        // from column 2 to 4. At the row's end there is no such column, so it stops at the last
        // one.
        const bool reachesEnd = lastColumn == columns;
        out += moveTo(row.id, reachesEnd ? columns : lastColumn + 1) + "<LINE>";
        i = k;
    }
}

// Gives each "#" outside a tag the next number. cellId is a reference, so the numbering continues
// in the next row.
void namedCells(const Row& row, long long& cellId, long long step, std::string& out) {
    for (const Cell& cell : row.cells) {
        if (cell.inTag || cell.c != '#') continue;
        out += moveTo(row.id, cell.column) + "<R-0.5><#" + std::to_string(cellId) + ">";
        cellId += step;
    }
}

// Writes text in runs, each with its own move to the column where it was drawn: "ab cd" gives one
// run at column 1 and one at column 4. An escaped blank belongs to its run and does not split it.
void textRuns(const Row& row, std::string& out) {
    bool inRun = false;
    for (const Cell& cell : row.cells) {
        const char c = cell.c;
        if (!cell.escaped && (c == ' ' || c == '+' || c == '-' || c == '|' || (c == '#' && !cell.inTag))) {
            inRun = false;  // never written, also inside a tag
            continue;
        }
        if (cell.inTag) {
            out += c;
            // Text after a tag starts a new run, so it is placed by its drawn column again.
            if (c == '>' && !cell.escaped) inRun = false;
            continue;
        }
        if (!inRun) {
            out += moveTo(row.id, cell.column) + "<R-0.5>";
            inRun = true;
        }
        // An escaped bracket stays text in the report.
        if (cell.escaped && (c == '<' || c == '>')) out += '\\';
        out += c;
    }
}

// Rows can differ in length, and a row too short for the column ends the rule. "-" and "=" carry a
// rule on but never begin one.
bool continuesRule(const Row& row, int column) {
    if (column > int(row.atColumn.size())) return false;
    const Cell& cell = row.cells[row.atColumn[std::size_t(column - 1)]];
    return !cell.escaped && (cell.c == '+' || cell.c == '-' || cell.c == '=' || cell.c == '|');
}

// Follows each "+" or "|" downwards as far as the rule continues. Three rows of "+", "|", "+" give
// one line with "<R+2>"; with nothing below, the move is "<R+0>".
void verticalRules(std::vector<Row>& rows, std::string& out) {
    std::vector<std::vector<bool>> used(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) used[r].assign(rows[r].atColumn.size(), false);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t col = 1; col <= rows[r].atColumn.size(); ++col) {
            const Cell& cell = rows[r].cells[rows[r].atColumn[col - 1]];
            if (cell.escaped || (cell.c != '+' && cell.c != '|') || used[r][col - 1]) continue;
            out += moveTo(rows[r].id, int(col)) + "<FROM>";
            std::size_t k = r + 1;
            while (k < rows.size() && continuesRule(rows[k], int(col))) {
                // Marks the cell as covered, so that it does not start a second line over the same
                // stretch.
                used[k][col - 1] = true;
                ++k;
            }
            out += "<R+" + std::to_string(k - r - 1) + "><LINE>";
        }
    }
}

}  // namespace

std::string drawnTableMarkup(std::string_view drawing, std::int64_t firstCellId, std::int64_t cellIdStep) {
    std::vector<Row> rows;
    std::size_t start = 0;
    while (start < drawing.size()) {
        std::size_t end = drawing.find('\n', start);
        if (end == std::string_view::npos) end = drawing.size();
        std::string_view line = drawing.substr(start, end - start);
        // A carriage return left in place would count as a visible column.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Rows are named 800, 801 and so on by position; an empty line is a row too and interrupts
        // vertical rules.
        rows.push_back(makeRow(line, 800 + (long long)rows.size()));
        start = end + 1;
    }
    std::string out;
    long long cellId = firstCellId;
    for (const Row& row : rows) {
        out += row.prefix + "<#" + std::to_string(row.id) + ">";
        horizontalRules(row, out);
        namedCells(row, cellId, cellIdStep, out);
        textRuns(row, out);
        // Returns to the row's start before the line break, whatever position the rules and texts
        // have left.
        out += "<=#" + std::to_string(row.id) + ">\n";
    }
    // Vertical rules span several rows and go back to their names, so they come after all rows are
    // written.
    verticalRules(rows, out);
    return out;
}

}  // namespace lumeck::library
