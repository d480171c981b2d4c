/*
 * Puts a message through one of three routes, tried in order: an installed handler, a line on
 * standard error when no dialog can be shown, or a modal Qt message box. The handler lives in one
 * process-wide slot, which recorders take over while they live and hand back afterwards. Notices
 * bypass that slot: they are written out at once and then copied to the innermost recorder. The
 * slot and the recorder stacks have no lock, so callers on several threads must serialize their
 * use.
 */
#include "messages.h"

#include "text_codec.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace lumeck {

namespace {

// Built on first use, so a handler can be installed even during static initialization. The
// reference lets callers both read and replace it.
MessageHandler& messageHandler() {
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton boxButton(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Abort: return QMessageBox::Abort;
    case MsgAnswer::Retry: return QMessageBox::Retry;
    case MsgAnswer::Ignore: return QMessageBox::Ignore;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// Takes an int because that is what exec() returns; a value that is no known button gives nullopt,
// so the caller can choose a fallback.
std::optional<MsgAnswer> answerOf(int button) {
    switch (button) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return std::nullopt;
    }
}

// The answer of a box closed without a button (Escape, window close): the
// cancel-like button when there is one, else the default.
MsgAnswer closedAnswer(const MessageRequest& request) {
    switch (request.buttons) {
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
    // Ok, YesNo and AbortRetryIgnore have no Cancel button: a YesNo box with default No yields No.
    default: return request.defaultAnswer;
    }
}

MsgAnswer showDialog(const MessageRequest& request) {
    QMessageBox box(boxIcon(request.icon), toQString(request.caption), toQString(request.text),
                    boxButtons(request.buttons), QApplication::activeWindow());
    const QMessageBox::StandardButton def = boxButton(request.defaultAnswer);
    // The default is set only when the box has that button. A YesNo request that leaves
    // defaultAnswer at Ok fails this test, and Qt picks the default button.
    if (box.standardButtons() & def) box.setDefaultButton(def);
    const int clicked = box.exec();
    return answerOf(clicked).value_or(closedAnswer(request));
}

void writeToStandardError(const MessageRequest& request) {
    // Converted to UTF-8 here, unlike the text of a notice, which goes out byte for byte.
    const std::string line = toUtf8(request.caption) + ": " + toUtf8(request.text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

bool isHeadless() {
    // Unset, empty and "0" only leave the decision to the checks below; they do not force a
    // dialog. Any other value, even "false", forces headless mode.
    const char* forced = std::getenv("LUMECK_HEADLESS");
    if (forced && *forced && std::strcmp(forced, "0") != 0) return true;
    // The cast also gives null for a plain QCoreApplication or QGuiApplication, neither of which
    // can show widgets.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return true;
    // A dialog can only be shown from the GUI thread.
    if (QThread::currentThread() != app->thread()) return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
           platform == QLatin1String("minimalegl");
}

MsgAnswer showMessage(const MessageRequest& request) {
    if (MessageHandler handler = messageHandler()) {  // a copy: the handler may replace itself
        const MsgAnswer answer = handler(request);
        // Zero is no enumerator, since the answers start at 1, so it can stand for "no choice
        // made".
        return static_cast<int>(answer) == 0 ? request.defaultAnswer : answer;
    }
    if (isHeadless()) {
        writeToStandardError(request);
        return request.defaultAnswer;
    }
    return showDialog(request);
}

void showMessage(const std::string& caption, const std::string& text, MsgIcon icon) {
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    showMessage(request);
}

// A handler set while a recorder lives lasts only until that recorder is destroyed, which puts
// back the one it saved.
void setMessageHandler(MessageHandler handler) { messageHandler() = std::move(handler); }

// The recorder keeps the handler it replaced and puts it back when it goes;
// the live recorders, innermost last, are the ones notices reach.
namespace {
// Runs parallel to liveRecorders(): each entry is the handler that the recorder at the same depth
// found on construction.
std::vector<MessageHandler>& replacedHandlers() {
    static std::vector<MessageHandler> stack;
    return stack;
}
std::vector<MessageRecorder*>& liveRecorders() {
    static std::vector<MessageRecorder*> stack;
    return stack;
}
}  // namespace

void showNotice(const std::string& caption, const std::string& text) {
    const std::string line = caption + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (!liveRecorders().empty()) liveRecorders().back()->notices_.push_back({caption, text});
}

MessageRecorder::MessageRecorder() {
    liveRecorders().push_back(this);
    replacedHandlers().push_back(std::move(messageHandler()));
    // The handler holds this, so the recorder must stay at its address while installed. Queued
    // answers are used first in, first out: with Yes and No queued, three requests defaulting to
    // Ok get Yes, No, Ok.
    messageHandler() = [this](const MessageRequest& request) {
        messages_.push_back(request);
        if (answers_.empty()) return request.defaultAnswer;
        const MsgAnswer next = answers_.front();
        answers_.erase(answers_.begin());
        return next;
    };
}

MessageRecorder::~MessageRecorder() {
    // Takes the top of the stack without checking whose it is, so recorders must be destroyed in
    // reverse order of construction, as nested scopes do.
    messageHandler() = std::move(replacedHandlers().back());
    replacedHandlers().pop_back();
    std::erase(liveRecorders(), this);
}

// Case-sensitive, and captions are not searched. An empty part matches as soon as one message is
// recorded.
bool MessageRecorder::saw(const std::string& part) const {
    for (const MessageRequest& m : messages_)
        if (m.text.find(part) != std::string::npos) return true;
    return false;
}

bool MessageRecorder::sawNotice(const std::string& part) const {
    for (const Notice& n : notices_)
        if (n.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace lumeck
