// Passwords and permissions, PDF/A and the fonts each way of writing a PDF
// embeds.
#include "pdf_output_fixture.h"

namespace lumeck::testing {
namespace {

TEST_F(PdfOutputTest, PasswordsEncryptWithThePermissionsOfTheEnableList) {
    struct Case {
        const char* tags;
        std::string password;  // opens the file for the check
        bool encrypted, print, modify, extract, ownerMatched;
    };
    const Case cases[] = {
        {"<PDF-USERPASSWORD=u><PDF-ENABLE=print,copy>", "u", true, true, false, true, false},
        // The blank before COPY keeps the word from matching.
        {"<PDF-USERPASSWORD=u><PDF-ENABLE=PRINT, COPY>", "u", true, true, false, false, false},
        {"<PDF-OWNERPASSWORD=o><PDF-ENABLE=CHANGE>", "", true, false, true, false, false},
        {"<PDF-OWNERPASSWORD=o><PDF-ENABLE=CHANGE>", "o", true, false, true, false, true},
        // A user password alone: the owner password is another (random) one.
        {"<PDF-USERPASSWORD=u>", "u", true, false, false, false, false},
        {"<PDF-ENABLE=PRINT>", "", false, true, true, true, false},
        {"<PDF=DIRECT><PDF-USERPASSWORD=u><PDF-ENABLE=PRINT>", "u", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        const std::string out = file("secret.pdf");
        std::filesystem::remove(out);
        run(std::string(c.tags) + "<PDF-OUTPUT=" + out + ">Secret\r\n");
        const QJsonObject encrypt = qpdfJson(out, c.password)["encrypt"].toObject();
        const QJsonObject can = encrypt["capabilities"].toObject();
        EXPECT_EQ(encrypt["encrypted"].toBool(), c.encrypted);
        EXPECT_EQ(can["printhigh"].toBool(), c.print);
        EXPECT_EQ(can["modify"].toBool(), c.modify);
        EXPECT_EQ(can["extract"].toBool(), c.extract);
        EXPECT_EQ(encrypt["ownerpasswordmatched"].toBool(), c.ownerMatched);
        if (c.encrypted) {
            EXPECT_EQ(encrypt["parameters"].toObject()["method"].toString(), "AESv3");
        }
        EXPECT_EQ(pdftest::runTool("qpdf", {"--check", QString::fromStdString("--password=" + c.password),
                                            QString::fromStdString(out)})
                      .exitCode,
                  0);
    }
}

TEST_F(PdfOutputTest, EachWayOfWritingEmbedsTheFontsItsWordAsks) {
    struct Case {
        const char* tags;
        // pdffonts' "emb" column for Arial, Times New Roman and Courier New
        // (looked up by the names a viewer sees).
        const char* arial;
        const char* times;
        const char* courier;
    };
    const Case cases[] = {
        // From the recorded pages: Arial and Courier New stay unembedded
        // unless PDF-EXCLUDE= names other fonts; EMBED is the subset too.
        {"", "Arial no", "LiberationSerif yes", "CourierNew no"},
        {"<PDF-FONTS=embed>", "Arial no", "LiberationSerif yes", "CourierNew no"},
        {"<PDF-EXCLUDE=Times New Roman>", "LiberationSans yes", "TimesNewRoman no", "LiberationMono yes"},
        {"<PDF-FONTS=BASE14>", "Helvetica no", "Times-Roman no", "Courier no"},
        {"<PDF-FONTS=SYMBOL>", "Arial no", "TimesNewRoman no", "CourierNew no"},
        // PDF/A embeds every font.
        {"<PDF-A>", "LiberationSans yes", "LiberationSerif yes", "LiberationMono yes"},
        // Direct output: subsets by default, whole fonts for EMBED,
        // TrueType not embedded for TRUETYPE.
        {"<PDF=DIRECT>", "LiberationSans yes", "LiberationSerif yes", "LiberationMono yes"},
        {"<PDF=DIRECT><PDF-FONTS=EMBED>", "LiberationSans yes", "LiberationSerif yes", "LiberationMono yes"},
        {"<PDF=DIRECT><PDF-FONTS=TRUETYPE>", "Arial no", "TimesNewRoman no", "CourierNew no"},
        {"<PDF=DIRECT><PDF-EXCLUDE=Arial>", "Arial no", "LiberationSerif yes", "LiberationMono yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        const std::string out = file("fonts.pdf");
        run(std::string(c.tags) + "<PDF-OUTPUT=" + out +
            "><FArial>Arial text\r\n<FTimes New Roman>Times text\r\n<FCourier New>Courier text\r\n");
        const auto fonts = pdfFonts(out);
        EXPECT_EQ(fonts.size(), 3u);
        for (const char* expected : {c.arial, c.times, c.courier}) {
            std::istringstream in(expected);
            std::string name, emb;
            in >> name >> emb;
            EXPECT_EQ(embedded(fonts, name), emb) << name;
        }
    }
    // A whole font carries no subset prefix.
    run("<PDF=DIRECT><PDF-FONTS=EMBED><PDF-OUTPUT=" + file("whole.pdf") + "><FArial>Whole\r\n");
    const auto whole = pdfFonts(file("whole.pdf"));
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].rfind("LiberationSans ", 0), 0u) << whole[0];
}

TEST_F(PdfOutputTest, PdfAIsLevelBAndNeverEncrypted) {
    const std::string out = file("archive.pdf");
    run("<PDF-A=A><PDF-OUTPUT=" + out + ">Archived\r\n");
    EXPECT_EQ(pdftest::infoField(pdfInfo(out), "Metadata Stream"), "yes");
    const std::string xmp = runProgram("pdfinfo", {"-meta", QString::fromStdString(out)});
    EXPECT_NE(xmp.find("<pdfaid:part>2</pdfaid:part>"), std::string::npos) << xmp;
    EXPECT_NE(xmp.find("<pdfaid:conformance>B</pdfaid:conformance>"), std::string::npos);

    // Passwords win: the file is encrypted and claims no PDF/A.
    MessageRecorder recorder;
    run("<PDF-A><PDF-USERPASSWORD=u><PDF-OUTPUT=" + out + ">Archived\r\n");
    EXPECT_TRUE(recorder.sawNotice("cannot be encrypted"));
    EXPECT_TRUE(qpdfJson(out, "u")["encrypt"].toObject()["encrypted"].toBool());
    EXPECT_EQ(runProgram("pdfinfo", {"-upw", "u", "-meta", QString::fromStdString(out)}).find("pdfaid"),
              std::string::npos);
}

}  // namespace
}  // namespace lumeck::testing
