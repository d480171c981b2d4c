// The settings file "mrv.ini": its text, the window reading it at its first
// activation and writing it when it closes, the tool-bar looks, and files
// that are not what the window writes.
#include "preview_window_fixture.h"

#include <QMenu>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

TEST(PreviewSettingsText, LinesAreReadAsTheWindowWritesThem) {
    struct Case {
        const char* text;
        std::array<std::optional<BarPlace>, 4> bars;
        std::optional<int> style;
        int problems;
    };
    const BarPlace right3{BarDock::Right, 3}, bottom40{BarDock::Bottom, 40}, bottom0{BarDock::Bottom, 0};
    const Case cases[] = {
        {"Morvane\r\npage=bottom,40\r\nstyle=5\r\n", {{{}, bottom40, {}, {}}}, 5, 0},
        {"anything\nview=right,3\nclose=bottom,40,9\n", {{right3, {}, {}, bottom40}}, {}, 0},
        {"Morvane\r\nexport=bottom\r\n", {{{}, {}, bottom0, {}}}, {}, 0},  // no number: 0
        // The first line is skipped whatever it holds.
        {"view=right,3\r\n", {}, {}, 0},
        // A number that is no integer counts as 0; the value ends at "=" or ",".
        {"Morvane\r\npage=bottom,x4\r\nstyle=\r\n", {{{}, bottom0, {}, {}}}, 0, 2},
        {"Morvane\r\npage=bottom=right,7\r\n", {{{}, BarPlace{BarDock::Bottom, 7}, {}, {}}}, {}, 0},
        // Lines of no known form, and docks that are neither right nor bottom.
        {"Morvane\r\nzoom=200\r\nview=left,3\r\nView=right,3\r\n\r\n", {}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const PreviewSettings s = parsePreviewSettings(c.text, &problems);
        EXPECT_EQ(s.bars, c.bars);
        EXPECT_EQ(s.style, c.style);
        EXPECT_EQ(int(problems.size()), c.problems);
    }
    PreviewSettings s;
    s.bars[1] = bottom40;
    s.bars[2] = right3;
    s.style = 11;
    EXPECT_EQ(previewSettingsText(s), "Morvane\r\npage=bottom,40\r\nexport=right,3\r\nstyle=11\r\n");
    EXPECT_EQ(parsePreviewSettings(previewSettingsText(s)).bars, s.bars);
}

TEST(ToolbarLooksTable, ElevenItemsBetweenThreeSeparatorsWithTheirOrdinals) {
    int ordinals = 0;
    for (const ToolbarLook& look : toolbarLooks()) {
        EXPECT_EQ(lookOfOrdinal(look.toolbar), &look);
        ordinals += look.toolbar;
    }
    EXPECT_EQ(ordinals, 0 + 3 + 2 + 1 + 4 + 5 + 9 + 10 + 6 + 11 + 12);
    EXPECT_EQ(lookOfOrdinal(7), nullptr);
    EXPECT_EQ(lookOfOrdinal(8), nullptr);
    EXPECT_EQ(lookOfOrdinal(5)->item, 6);
    EXPECT_STREQ(lookOfOrdinal(5)->caption, "Office 2007 Obsidian");
}

using PreviewSettingsFile = PreviewWindowTest;

TEST_F(PreviewSettingsFile, WhatTheWindowWritesTheNextWindowRestores) {
    EXPECT_TRUE(preview(pages(2), [](TForm2& w) {
        EXPECT_EQ(w.toolBarArea(w.PageTool), Qt::TopToolBarArea);
        w.addToolBar(Qt::BottomToolBarArea, w.PageTool);
        w.addToolBar(Qt::RightToolBarArea, w.ExportTool);
        w.addToolBar(Qt::RightToolBarArea, w.CloseTool);
        w.O1Click(2);  // "Office 2003 Olive"
        EXPECT_EQ(w.toolbarStyle(), bsOffice2003Olive);
        EXPECT_EQ(w.menuStyle(), osOffice2003Olive);
        EXPECT_EQ(w.mStyle->defaultAction(), w.StyleItems[2]);
        EXPECT_TRUE(w.StyleItems[2]->isChecked());
        EXPECT_EQ(w.ThumbnailList1->palette().color(QPalette::Base), toolbarColors(bsOffice2003Olive).end);
        QTest::qWait(20);
    }));
    const std::string text = read("mrv.ini");
    EXPECT_EQ(text.rfind("Morvane\r\npage=bottom,0\r\nexport=right,0\r\nclose=right,", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nstyle=2\r\n"), std::string::npos) << text;

    EXPECT_TRUE(preview(pages(2), [](TForm2& w) {
        EXPECT_EQ(w.toolBarArea(w.ViewTool), Qt::TopToolBarArea);
        EXPECT_EQ(w.toolBarArea(w.PageTool), Qt::BottomToolBarArea);
        EXPECT_EQ(w.toolBarArea(w.ExportTool), Qt::RightToolBarArea);
        EXPECT_EQ(w.toolBarArea(w.CloseTool), Qt::RightToolBarArea);
        EXPECT_LT(w.ExportTool->y(), w.CloseTool->y());  // in the order of their tops
        EXPECT_EQ(w.toolbarStyle(), bsOffice2003Olive);
        EXPECT_EQ(w.menuStyle(), designedMenuStyle);  // restored: the bars' look only
        EXPECT_EQ(w.mStyle->defaultAction(), w.StyleItems[2]);
        EXPECT_EQ(w.ThumbnailList1->palette().color(QPalette::Base), toolbarColors(bsOffice2003Olive).end);
        // Back at the top, or floating: no line, and the next window has it at the top.
        w.addToolBar(Qt::TopToolBarArea, w.PageTool);
        w.addToolBar(Qt::TopToolBarArea, w.ExportTool);
        w.CloseTool->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        w.CloseTool->show();
        EXPECT_TRUE(w.CloseTool->isFloating());
    }));
    EXPECT_EQ(read("mrv.ini"), "Morvane\r\nstyle=2\r\n");
}

TEST_F(PreviewSettingsFile, ADockedBarAndALookFromTheFile) {
    write("mrv.ini", "Morvane\r\npage=bottom,40\r\nstyle=5\r\n");
    EXPECT_TRUE(preview(pages(2), [](TForm2& w) {
        EXPECT_EQ(w.toolBarArea(w.PageTool), Qt::BottomToolBarArea);
        EXPECT_EQ(w.toolbarStyle(), bsOffice2007Obsidian);
        EXPECT_EQ(w.mStyle->defaultAction(), w.StyleItems[6]);
        EXPECT_EQ(w.StyleItems[6]->text(), "Office 2007 Obsidian");
    }));
}

TEST_F(PreviewSettingsFile, WhatTheFileCannotSayIsToldAndTheRestIsTaken) {
    struct Case {
        const char* text;
        const char* notice;  // empty: none
        TToolBarStyle style;
        Qt::ToolBarArea pageBar;
    };
    const Case cases[] = {
        {"Morvane\r\nstyle=7\r\n", "style=7 is no tool-bar look", designedToolbarStyle, Qt::TopToolBarArea},
        {"Morvane\r\nstyle=blue\r\npage=bottom,1\r\n", "\"blue\" is no whole number", bsOffice2003Blue,
         Qt::BottomToolBarArea},
        {"Morvane\r\npage=left,4\r\n", "neither right nor bottom", designedToolbarStyle, Qt::TopToolBarArea},
        {"Morvane\r\n\x01\x02\xff\xfe garbage\r\nstyle=12\r\n", "is no tool bar and no style", bsWindows7,
         Qt::TopToolBarArea},
        {"", "", designedToolbarStyle, Qt::TopToolBarArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("mrv.ini", c.text);
        MessageRecorder recorder;
        EXPECT_TRUE(preview(pages(1), [&](TForm2& w) {
            EXPECT_EQ(w.toolbarStyle(), c.style);
            EXPECT_EQ(w.toolBarArea(w.PageTool), c.pageBar);
        }));
        if (*c.notice) {
            EXPECT_TRUE(recorder.sawNotice(c.notice));
        } else {
            EXPECT_TRUE(recorder.notices().empty());
        }
        // The window wrote the file anew, in its own form.
        EXPECT_EQ(read("mrv.ini").rfind("Morvane\r\n", 0), 0u);
    }
}

TEST_F(PreviewSettingsFile, AFileThatCannotBeReadOrWrittenLeavesTheDesignedLayout) {
    std::filesystem::create_directory(folder + "/mrv.ini");
    MessageRecorder recorder;
    bool closed = false;
    EXPECT_TRUE(preview(pages(1), [&](TForm2& w) {
        EXPECT_EQ(w.toolbarStyle(), designedToolbarStyle);
        w.close();
        closed = !w.isVisible();
    }));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(recorder.sawNotice("mrv.ini cannot be read"));
    EXPECT_TRUE(recorder.sawNotice("mrv.ini cannot be written"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/mrv.ini"));
}

}  // namespace
