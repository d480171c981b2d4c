// Text search of the preview window: the find dialog, and the reading of
// the run's search index (text_search_index.h), which holds every text run
// drawn into the pages with its page, position and size, so that a search
// reads no page. A search goes on from the last hit, through the runs that
// follow, and wraps once to the start of the index.
#pragma once

#include "platform/canvas.h"

#include <QDialog>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lumeck {

// The run being searched. After a hit, Text is the rest of the run from the
// hit on, Left the hit's left and Width the hit's width, in dots of the
// recording printer.
struct TSearch {
    int Page = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::string Text;
};

struct SearchHit {
    TSearch run;
    Font font;          // the index's font of the run
    std::string shown;  // the characters found, as they stand in the run
};

class IndexSearch {
public:
    // The width of a text in a font, in dots of the recording printer.
    using TextWidth = std::function<int(const Font& font, std::string_view text)>;

    IndexSearch(std::string path, TextWidth width);

    // The next hit of text, after the last hit when the text is the last
    // search text (lastSearchText, the run's, is then set to this one);
    // nothing after a whole pass through the index found none. Text is
    // compared upper-cased unless matchCase.
    std::optional<SearchHit> findNext(const std::string& text, bool matchCase, std::string& lastSearchText);

    const TSearch& current() const { return run_; }
    const Font& indexFont() const { return indexFont_; }

private:
    // The next line of the index; false at its end.
    bool nextLine(std::string& line);
    void restart();

    std::string path_;
    TextWidth width_;
    std::ifstream file_;
    bool open_ = false;
    TSearch run_;
    Font indexFont_;
};

// The find dialog: the text, the match-case box, Find Next and Cancel. It
// is not modal: the window goes on while it shows.
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);
    std::string text() const;  // the text typed, as 8-bit text
    bool matchCase() const;

    QLineEdit* findText;
    QCheckBox* matchCaseBox;
    QPushButton* findNextButton;
    QPushButton* cancelButton;

signals:
    void find();
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
};

}  // namespace lumeck
