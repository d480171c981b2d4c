/*
 * Walks a tab-separated index of text runs to find where a text occurs next, and builds the dialog
 * that asks for that text. Between calls IndexSearch keeps its place in the file position, the
 * font of the last F line and the unsearched rest of the current run, which must stay in step.
 * findNext uses up that rest before it reads further lines. The dialog does no searching; it emits
 * signals and hands out what was typed.
 */
#include "preview_search.h"

#include "platform/text_codec.h"
#include "report/text_search_index.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace lumeck {

namespace {

// The fields of an index line, split at TAB characters; the sixth, the
// text, runs to the end of the line.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    // Stops after five fields, so a TAB inside the run's text stays in the sixth.
    while (fields.size() < 5) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) break;
        fields.push_back(line.substr(0, tab));
        line = line.substr(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

std::optional<int> integerOf(std::string_view text) {
    const auto n = parseInteger(text);
    if (!n || *n < -2147483647 || *n > 2147483647) return std::nullopt;
    return int(*n);
}

}  // namespace

IndexSearch::IndexSearch(std::string path, TextWidth width)
    : path_(std::move(path)), width_(std::move(width)), indexFont_(SearchIndex::startFont()) {}

bool IndexSearch::nextLine(std::string& line) {
    if (!file_.is_open() || !std::getline(file_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void IndexSearch::restart() {
    // The flags are cleared first, since seekg does nothing while the failed read's bit is set.
    // The font goes back as well, because an F line holds only for the runs after it.
    file_.clear();
    if (file_.is_open()) file_.seekg(0);
    indexFont_ = SearchIndex::startFont();
    run_.Text.clear();
}

std::optional<SearchHit> IndexSearch::findNext(const std::string& text, bool matchCase, std::string& lastSearchText) {
    if (text.empty()) return std::nullopt;
    // The same text again: the search goes on after the hit shown.
    if (ansiUpper(text) == ansiUpper(lastSearchText) && !run_.Text.empty()) {
        // Drops just the characters found, so hits do not overlap: "aa" in "aaaa" is found at 0
        // and then at 2. Left moves before the erase, while the characters it measures are still
        // there.
        const std::size_t n = std::min(lastSearchText.size(), run_.Text.size());
        run_.Left += width_(indexFont_, std::string_view(run_.Text).substr(0, n));
        run_.Text.erase(0, n);
        run_.Width = width_(indexFont_, std::string_view(run_.Text).substr(0, n));
    }
    lastSearchText = matchCase ? text : ansiUpper(text);
    if (!open_) {
        file_.open(path_, std::ios::binary);
        open_ = true;
        restart();
    }
    int wraps = 0;
    std::size_t at = std::string::npos;
    while (at == std::string::npos) {
        if (run_.Text.empty()) {
            std::string line;
            if (!nextLine(line)) {
                // The end of the index: once more from its start, then no hit.
                restart();
                // The first end may close a pass begun in the middle of the index, so a second,
                // whole pass follows before giving up. An index that cannot be opened ends here
                // too.
                if (++wraps == 2) return std::nullopt;
                continue;
            }
            const std::vector<std::string_view> fields = fieldsOf(line);
            if (fields.size() < 3) continue;
            if (fields[0] == "F") {
                indexFont_ = SearchIndex::startFont();
                indexFont_.name = std::string(fields[1]);
                indexFont_.size = integerOf(fields[2]).value_or(12);
                indexFont_.bold = fields.size() > 3 && fields[3] == "B";
                continue;
            }
            // A line whose numbers are no integers (the index is the run's
            // own file, so only a damaged one has such) is passed over.
            std::array<std::optional<int>, 5> numbers;
            for (std::size_t i = 0; i < numbers.size(); ++i)
                if (i < fields.size() - 1) numbers[i] = integerOf(fields[i]);
            if (fields.size() < 6 || !numbers[0] || !numbers[1] || !numbers[2] || !numbers[3] || !numbers[4]) continue;
            run_ = TSearch{*numbers[0], *numbers[1], *numbers[2], *numbers[3], *numbers[4], std::string(fields[5])};
        }
        // The offset found in the upper-cased copy is applied to run_.Text, so ansiUpper must keep
        // the length.
        at = (matchCase ? run_.Text : ansiUpper(run_.Text)).find(lastSearchText);
        if (at == std::string::npos) run_.Text.clear();
    }
    const std::size_t n = lastSearchText.size();
    // For "sum" in "Total sum", at is 6: Left grows by the width of "Total " and Text becomes
    // "sum", from which the next call goes on.
    run_.Left += width_(indexFont_, std::string_view(run_.Text).substr(0, at));
    run_.Text.erase(0, at);
    run_.Width = width_(indexFont_, std::string_view(run_.Text).substr(0, n));
    return SearchHit{run_, indexFont_, run_.Text.substr(0, n)};
}

// ---- the dialog -----------------------------------------------------------------

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Find"));
    setModal(false);
    findText = new QLineEdit(this);
    matchCaseBox = new QCheckBox(tr("Match case"), this);
    findNextButton = new QPushButton(tr("Find Next"), this);
    findNextButton->setDefault(true);
    cancelButton = new QPushButton(tr("Cancel"), this);
    auto* what = new QHBoxLayout;
    what->addWidget(new QLabel(tr("Find what:"), this));
    what->addWidget(findText);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNextButton);
    buttons->addWidget(cancelButton);
    auto* left = new QVBoxLayout;
    left->addLayout(what);
    left->addWidget(matchCaseBox);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);
    connect(findNextButton, &QPushButton::clicked, this, &TFindDialog::find);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

std::string TFindDialog::text() const { return fromQString(findText->text()); }
bool TFindDialog::matchCase() const { return matchCaseBox->isChecked(); }

// Cancel, the window's close box and a search without a hit all hide the dialog, so one signal
// covers them.
void TFindDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit closed();
}

}  // namespace lumeck
