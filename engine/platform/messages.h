// Every message box of the system goes through this layer. With a display
// it is a real dialog; without one (or when headless mode is forced) the
// caption and text go to standard error and the default answer is returned
// at once, so no run ever waits for a person who is not there. Notices, the
// lines that are no box, go through it too. Tests install a recorder to see
// what was said and to choose answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lumeck {

enum class MsgIcon { None, Information, Warning, Error, Question };

// Buttons as the Windows MessageBox flags combine them.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    std::string caption;  // 8-bit text of the run's code page (Windows-1252)
    std::string text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
};

// Shows a message and returns the answer.
MsgAnswer showMessage(const MessageRequest& request);

// Convenience: an OK box.
void showMessage(const std::string& caption, const std::string& text,
                 MsgIcon icon = MsgIcon::Information);

// A notice: a line that tells and asks nothing, never a box. It is written
// to standard error as "caption: text", headless or not, with its bytes as
// given (the names it holds are file names, bytes as the file system has
// them), and a recorder keeps it among its notices.
void showNotice(const std::string& caption, const std::string& text);

struct Notice {
    std::string caption;
    std::string text;
};

// True when no person can answer: no display (offscreen or minimal Qt
// platform, no QApplication), or LUMECK_HEADLESS=1.
bool isHeadless();

// A handler that replaces the dialog (tests). It returns the answer; the
// default answer is used when it returns std::nullopt-like MsgAnswer{0}.
using MessageHandler = std::function<MsgAnswer(const MessageRequest&)>;
void setMessageHandler(MessageHandler handler);  // empty handler restores the default

// Records every message and answers with the default answer (or with the
// next queued answer), and records every notice (which still goes to
// standard error). Installs itself for its lifetime; of nested recorders
// the innermost records.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    const std::vector<MessageRequest>& messages() const { return messages_; }
    const std::vector<Notice>& notices() const { return notices_; }
    void clear() {
        messages_.clear();
        notices_.clear();
    }
    void queueAnswer(MsgAnswer a) { answers_.push_back(a); }
    // True when some message's text contains part.
    bool saw(const std::string& part) const;
    // True when some notice's text contains part.
    bool sawNotice(const std::string& part) const;

private:
    std::vector<MessageRequest> messages_;
    std::vector<Notice> notices_;
    std::vector<MsgAnswer> answers_;
    friend void showNotice(const std::string& caption, const std::string& text);
};

}  // namespace lumeck
