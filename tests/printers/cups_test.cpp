// The CUPS backend's option texts. Its jobs on a scheduler are the cases of
// scheduler/cups_backend_test.cpp.
#include "printers/cups_printers.h"
#include "printers/papers.h"

#include <gtest/gtest.h>

using namespace lumeck;

TEST(CupsOptions, LpoptionsGetTheNewDefaultAndKeepTheRest) {
    EXPECT_EQ(withLpoptionsDefault("", "laser"), "Default laser\n");
    EXPECT_EQ(withLpoptionsDefault("Default old sides=two-sided-long-edge\nDest laser media=A4\n", "laser"),
              "Dest old sides=two-sided-long-edge\nDefault laser media=A4\n");
    // An instance is another destination; unknown lines stay.
    EXPECT_EQ(withLpoptionsDefault("Dest laser/draft\n# note\nDefault laserjet", "laser"),
              "Dest laser/draft\n# note\nDest laserjet\nDefault laser\n");
}

TEST(CupsOptions, DeviceUrisLoseTheirCredentials) {
    EXPECT_EQ(uriWithoutCredentials("smb://user:secret@server/queue"), "smb://server/queue");
    EXPECT_EQ(uriWithoutCredentials("ipp://host:631/printers/a"), "ipp://host:631/printers/a");
    EXPECT_EQ(uriWithoutCredentials("socket://u@10.0.0.2"), "socket://10.0.0.2");
    EXPECT_EQ(uriWithoutCredentials("file:///tmp/out.pdf"), "file:///tmp/out.pdf");
    EXPECT_EQ(uriWithoutCredentials("lpd://host/q?a=1,b=2"), "lpd://host/q?a=1%2Cb=2");
    EXPECT_EQ(uriWithoutCredentials("ipp://host/p/x@y"), "ipp://host/p/x@y");
}

TEST(CupsOptions, MediaSourcesGetWindowsBinNumbers) {
    EXPECT_EQ(binNumberOfMediaSource("auto"), 7);
    EXPECT_EQ(binNumberOfMediaSource("manual"), 4);
    EXPECT_EQ(binNumberOfMediaSource("top"), 1);
    EXPECT_EQ(binNumberOfMediaSource("bottom"), 2);
    EXPECT_EQ(binNumberOfMediaSource("tray-7"), 0);
}

TEST(CupsOptions, MediaSourcesBecomePpdInputSlots) {
    EXPECT_EQ(inputSlotOfMediaSource("bottom"), "Lower");
    EXPECT_EQ(inputSlotOfMediaSource("top"), "Upper");
    EXPECT_EQ(inputSlotOfMediaSource("auto"), "Auto");
    EXPECT_EQ(inputSlotOfMediaSource("tray-1"), "Tray1");
    EXPECT_EQ(inputSlotOfMediaSource("manual-envelope"), "ManualEnvelope");
}
