// The links and buttons of the shown page: the page printer hands a click
// on one (that is no web address) to the window with its area, whose action
// moves between pages, copies the page, starts a program or opens a
// document.
#include "preview_window.h"

#include "pageprinter/page_background.h"
#include "pageprinter/page_printer.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/qt_canvas.h"
#include "platform/text_codec.h"
#include "report/interpreter.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace lumeck {

namespace {

constexpr const char* productName = "Morvane";

enum PageMove { MovePrevious = 0, MoveNext = 1, MoveFirst = 2, MoveLast = 3, MoveTo = 4 };

// The text after the first `mark` up to the next one.
std::string betweenMarks(const std::string& text, char mark) {
    const auto first = text.find(mark);
    if (first == std::string::npos) return {};
    const auto second = text.find(mark, first + 1);
    return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

void TForm2::PreviewLumeckEvent(TSensitive& area) {
    const std::string& action = area.Action;
    const std::string word = asciiUpper(action);
    const int current = int(Preview->GetPageNumber());
    const int count = Preview->GetPageCount();
    int& backPage = interp.previewOptions.backPage;
    auto move = [&](int kind) {
        pageMoveKind = kind;
        PageTimer->start();
    };
    if (word == "NEXT" || word == "PREV" || word == "FIRST" || word == "LAST") {
        backPage = current;
        move(word == "NEXT" ? MoveNext : word == "PREV" ? MovePrevious : word == "FIRST" ? MoveFirst : MoveLast);
    } else if (startsText(action, "PAGE#")) {
        const std::string number = betweenMarks(action, '#');
        const std::optional<long long> n = parseInteger(number);
        if (!n) {
            showNotice(productName, "the link \"" + action + "\" names no page number; the page stays.");
            return;
        }
        const long long page = *n < 1 ? 1 : *n;
        backPage = current;
        if (page != current) {
            pageMoveTarget = int(std::min<long long>(page, count));
            move(MoveTo);
        }
    } else if (startsText(action, "PAGE=BACK")) {
        if (backPage != 0) {
            pageMoveTarget = backPage;
            backPage = 0;
            move(MoveTo);
        }
    } else if (word == "CLIPBOARD") {
        copyPageToClipboard();
    } else if (startsText(action, "RUN=") || startsText(action, "LINK=")) {
        openAction(betweenMarks(action, '='), true);
    } else {
        openAction(action, false);
    }
}

void TForm2::PageTimerTimer() {
    PageTimer->stop();
    switch (pageMoveKind) {
    case MovePrevious: btnPrevPageClick(); break;
    case MoveNext: btnNextPageClick(); break;
    case MoveFirst: bFirstClick(); break;
    case MoveLast: bLastClick(); break;
    case MoveTo: {
        if (pageMoveTarget < 1 || pageMoveTarget > Preview->GetPageCount()) break;
        Preview->setUpdatesEnabled(false);
        hideMarker();
        Preview->SetPageNumber(unsigned(pageMoveTarget));
        Preview->setUpdatesEnabled(true);
        viewThumb();
        ZoomTimer->start();
        break;
    }
    default: break;
    }
}

void TForm2::copyPageToClipboard() {
    const int current = int(Preview->GetPageNumber());
    const TPrintPage* page = current >= 1 && current <= Preview->GetPageCount() ? Preview->GetPage(current) : nullptr;
    if (!page || page->Width() <= 0 || page->Height() <= 0) return;
    // The page as the screen shows it (on the report's background picture),
    // at its own size, or smaller when a side would be larger than the
    // bound (a page of 600 dots per inch would take a hundred megabytes).
    const double scale = std::min(1.0, double(clipboardPictureMaxSide) / std::max(page->Width(), page->Height()));
    const int width = std::max(1, int(std::lround(page->Width() * scale)));
    const int height = std::max(1, int(std::lround(page->Height() * scale)));
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QtCanvas canvas(painter, std::max(1, int(std::lround(page->Picture.dpiX() * scale))),
                        std::max(1, int(std::lround(page->Picture.dpiY() * scale))));
        drawPageOnBackground(Preview->Document(), current, canvas, Rect{0, 0, width, height});
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(picture);
}

void TForm2::openAction(const std::string& target, bool mayRunProgram) {
    if (target.empty()) return;
    // The report's names are 8-bit text; the file system's are UTF-8.
    const std::string name = toUtf8(target);
    std::string error;
    if (mayRunProgram) {
        // A program named by the link is started with the report's path as
        // its one argument, never through a shell.
        const QString given = QString::fromStdString(name);
        QString program = QStandardPaths::findExecutable(given);
        if (program.isEmpty() && given.contains(QLatin1Char('/'))) {
            const QFileInfo file(given);
            if (file.isFile() && file.isExecutable()) program = file.absoluteFilePath();
        }
        if (!program.isEmpty()) {
            if (!startDetached(program.toStdString(), {interp.reportFileName}, {}, &error))
                showNotice(productName, "the link's program " + name + " cannot be started: " + error);
            return;
        }
    }
    if (!openWithDesktop(name, &error)) showNotice(productName, "the link's " + name + " cannot be opened: " + error);
}

}  // namespace lumeck
