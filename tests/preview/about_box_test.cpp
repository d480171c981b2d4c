// The about box of the preview window's info button.
#include "preview_window_fixture.h"

#include "preview/about_box.h"

#include <QDate>
#include <QLabel>
#include <QToolButton>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

using AboutBox = PreviewWindowTest;

TEST_F(AboutBox, TheInfoButtonShowsTheVersionAndThisYearsNotice) {
    // Each round runs a report of its own. The second hides the help button by a tag, and with it
    // the two link labels of the box must disappear.
    for (const bool help : {true, false}) {
        SCOPED_TRACE(help ? "with help" : "TOOLBAR=!HELP");
        EXPECT_TRUE(preview(pages(1, help ? "" : "<TOOLBAR=!HELP>"), [&](TForm2& w) {
            EXPECT_EQ(w.Info->isVisible(), help);
            int shown = 0;
            // The handler answers in place of a person and must exist before the button is
            // triggered. The cast to a reference throws if a dialog of another type opens.
            ScopedModalHandler handler([&](QDialog& dialog) {
                auto& box = dynamic_cast<TlkScreen&>(dialog);
                ++shown;
                EXPECT_EQ(box.windowTitle(), "Morvane INFO.");
                EXPECT_EQ(box.size(), QSize(641, 428));
                box.show();
                box.grab();  // painted once
                // The year is taken from the clock, so the test holds in any year.
                const QString year = QString::number(QDate::currentDate().year());
                EXPECT_EQ(box.versionInfo->text(), "Version 9.39g");
                EXPECT_TRUE(box.noticeLabel->text().contains(year)) << box.noticeLabel->text().toStdString();
                EXPECT_FALSE(box.noticeLabel->text().contains('%'));
                EXPECT_EQ(box.ProUrlLabel1->isVisible(), help);
                EXPECT_EQ(box.ProUrlLabel2->isVisible(), help);
                // The click has to close the box by itself, before the handler returns its result.
                QTest::mouseClick(box.SpeedButton1, Qt::LeftButton);
                EXPECT_FALSE(box.isVisible());
                return int(QDialog::Rejected);
            });
            w.infoBtnClick();  // the button itself is hidden with !HELP
            // Without this count, the checks inside the handler could be skipped unnoticed.
            EXPECT_EQ(shown, 1);
        }));
    }
}

}  // namespace
