/*
 * Exercises message boxes, notices and modal dialogs in a process without a display, where nobody
 * can answer. A message goes to the innermost recorder or to an installed handler, and failing
 * both it is written to standard error and answered with the request's default. Notices differ:
 * they reach standard error even while a recorder listens. Recorders, handlers and captures act on
 * the whole process, so each test has to undo what it installs, by scope or by an explicit reset.
 */
#include "platform/dialogs.h"
#include "platform/messages.h"

#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace lumeck;

namespace {

TEST(Messages, TestsRunHeadless) { EXPECT_TRUE(isHeadless()); }

TEST(Messages, HeadlessAnswersWithTheDefaultAndWritesToStandardError) {
    MessageRequest request;
    request.caption = "Morvane";
    request.text = "Caf\xE9 closed";  // Windows-1252 text
    request.buttons = MsgButtons::YesNo;
    request.defaultAnswer = MsgAnswer::No;
    ::testing::internal::CaptureStderr();
    const MsgAnswer answer = showMessage(request);
    // The capture ends before the checks, so that a failure report is not swallowed by it.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, MsgAnswer::No);
    EXPECT_NE(err.find("Morvane"), std::string::npos) << err;
    // The single byte E9 becomes the pair C3 A9: message text is converted for the terminal,
    // unlike the text of a notice.
    EXPECT_NE(err.find("Caf\xC3\xA9 closed"), std::string::npos) << err;  // as UTF-8
}

TEST(Messages, RecorderSeesEveryMessageAndAnswersFromItsQueue) {
    // Constructing the recorder is enough to divert messages to it; there is no separate call to
    // install it.
    MessageRecorder recorder;
    MessageRequest request;
    request.caption = "Morvane";
    request.text = "Overwrite the file?";
    request.icon = MsgIcon::Question;
    request.buttons = MsgButtons::YesNoCancel;
    request.defaultAnswer = MsgAnswer::Yes;
    recorder.queueAnswer(MsgAnswer::Cancel);
    EXPECT_EQ(showMessage(request), MsgAnswer::Cancel);
    EXPECT_EQ(showMessage(request), MsgAnswer::Yes);  // queue empty: the default
    // The short form fills in the request itself, with a lone Ok button.
    showMessage("Caption", "Plain note", MsgIcon::Warning);
    ASSERT_EQ(recorder.messages().size(), 3u);
    EXPECT_EQ(recorder.messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(recorder.messages()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(recorder.messages()[2].caption, "Caption");
    EXPECT_EQ(recorder.messages()[2].icon, MsgIcon::Warning);
    EXPECT_EQ(recorder.messages()[2].buttons, MsgButtons::Ok);
    EXPECT_TRUE(recorder.saw("Plain"));
    // The search is for a substring and respects case.
    EXPECT_FALSE(recorder.saw("plain"));
    recorder.clear();
    EXPECT_TRUE(recorder.messages().empty());
}

TEST(Messages, NestedRecordersRestoreTheOuterOne) {
    MessageRecorder outer;
    {
        MessageRecorder inner;
        showMessage("c", "inner text");
        EXPECT_TRUE(inner.saw("inner"));
    }
    // With the inner recorder destroyed, messages reach the outer one again, which must hold this
    // text alone and not the inner one.
    showMessage("c", "outer text");
    ASSERT_EQ(outer.messages().size(), 1u);
    EXPECT_TRUE(outer.saw("outer"));
}

TEST(Messages, HandlerChoosesTheAnswerAndZeroMeansTheDefault) {
    int calls = 0;
    // The handler refers to a local counter, so it has to be removed before the test returns.
    setMessageHandler([&](const MessageRequest& r) {
        ++calls;
        // A value-initialised answer stands for "no choice", and showMessage replaces it with the
        // request's default, here Cancel.
        return r.text == "zero" ? MsgAnswer{} : MsgAnswer::Retry;
    });
    MessageRequest request;
    request.buttons = MsgButtons::RetryCancel;
    request.defaultAnswer = MsgAnswer::Cancel;
    request.text = "retry?";
    EXPECT_EQ(showMessage(request), MsgAnswer::Retry);
    request.text = "zero";
    EXPECT_EQ(showMessage(request), MsgAnswer::Cancel);
    // An empty function uninstalls the handler. The count stays at 2 because the later message no
    // longer gets there.
    setMessageHandler({});
    EXPECT_EQ(calls, 2);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(showMessage(request), MsgAnswer::Cancel);  // back to headless output
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("zero"), std::string::npos);
}

TEST(Messages, NoticesAlwaysGoToStandardErrorAsGivenAndReachTheInnermostRecorder) {
    const std::string text = "Caf\xE9 \"x.pdf\" is not written.";  // bytes of a file name, not converted
    ::testing::internal::CaptureStderr();
    // The capture spans the whole test, so the last check sees the notices from before, during and
    // after the nested recorders in order.
    showNotice("lumeck", "without a recorder");
    MessageRecorder outer;
    {
        MessageRecorder inner;
        showNotice("Morvane", text);
        ASSERT_EQ(inner.notices().size(), 1u);
        EXPECT_EQ(inner.notices()[0].caption, "Morvane");
        EXPECT_EQ(inner.notices()[0].text, text);
        EXPECT_TRUE(inner.sawNotice("is not written"));
        EXPECT_FALSE(inner.saw("is not written"));  // a notice is no box
        EXPECT_TRUE(inner.messages().empty());
    }
    EXPECT_TRUE(outer.notices().empty());
    showNotice("lumeck", "after");
    EXPECT_TRUE(outer.sawNotice("after"));
    outer.clear();
    EXPECT_TRUE(outer.notices().empty());
    // The exact comparison shows the form "caption: text" with a newline, and that the byte E9
    // passes through unconverted.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lumeck: without a recorder\nMorvane: " + text + "\nlumeck: after\n");
}

TEST(Dialogs, HeadlessModalWindowsAnswerAtOnceWithTheirHeadlessResult) {
    QDialog dialog;
    // Without a second argument the headless result is Rejected. The returned value is also stored
    // in the dialog, so code that reads result() later agrees with it.
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(runModal(dialog, QDialog::Accepted), QDialog::Accepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(Dialogs, AModalHandlerPlaysThePersonsPart) {
    QDialog dialog;
    // The dialog owns the edit field as its child, which is also how findChild reaches it from the
    // handler.
    auto* edit = new QLineEdit(&dialog);
    {
        // The handler runs in place of the event loop, and the number it returns becomes the
        // result of runModal. It lasts as long as this object.
        ScopedModalHandler person([](QDialog& d) {
            d.findChild<QLineEdit*>()->setText("typed");
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(runModal(dialog), QDialog::Accepted);
        EXPECT_EQ(edit->text(), "typed");
    }
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);  // handler gone: headless again
}

}  // namespace
