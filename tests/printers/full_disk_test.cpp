// Jobs of a virtual printer on a full disk: a tmpfs of a few hundred
// kilobytes of its own, mounted for the test in a mount namespace that only
// this test process sees (the tests run as root).
#include "printer_fixture.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

using namespace lumeck;
using lumeck::testing::readText;

namespace {

namespace fs = std::filesystem;

// The names in a folder.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class FullDisk : public lumeck::testing::VirtualPrintersTest {
protected:
    std::string disk;  // the tmpfs; the printer's output folder

    void SetUp() override {
        // Mounts made here stay in this process and go with it.
        static const int privateMounts = [] {
            if (::unshare(CLONE_NEWNS) != 0) return errno;
            return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
        }();
        ASSERT_EQ(privateMounts, 0) << "no mount namespace of its own: " << std::strerror(privateMounts);
        disk = folder() + "/disk";
        fs::create_directory(disk);
        ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k"), 0)
            << "cannot mount a tmpfs: " << std::strerror(errno);
        mounted_ = true;
        install("[Office]\nduplex = yes\noutput = " + disk + "\n");
    }

    void TearDown() override {
        VirtualPrintersTest::TearDown();
        if (mounted_) ::umount2(disk.c_str(), MNT_DETACH);
    }

    // Fills the disk with a file until `room` bytes are left.
    void leaveRoom(std::uint64_t room) {
        struct statvfs st {};
        ASSERT_EQ(::statvfs(disk.c_str(), &st), 0);
        const std::uint64_t free = std::uint64_t(st.f_bavail) * st.f_frsize;
        ASSERT_GE(free, room);
        std::ofstream filler(disk + "/filler", std::ios::binary | std::ios::app);
        const std::string block(4096, 'x');
        for (std::uint64_t left = free - room; left > 0;) {
            const std::uint64_t n = std::min<std::uint64_t>(left, block.size());
            filler.write(block.data(), std::streamsize(n));
            left -= n;
        }
        filler.close();
        ASSERT_FALSE(filler.fail());
        ASSERT_EQ(::statvfs(disk.c_str(), &st), 0);
        ASSERT_EQ(std::uint64_t(st.f_bavail) * st.f_frsize, room);
    }

    // A job of `pages` pages of text.
    void printJob(int pages) {
        Printer& p = printer();
        p.title = "Full disk";
        p.beginDoc();
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) p.newPage();
            for (int line = 0; line < 60; ++line)
                p.canvas().textOut(100, 100 + line * 80,
                                   "Page " + std::to_string(page) + " line " + std::to_string(line * 7919 % 1000));
        }
        p.endDoc();
    }

    // The job fails with the system's reason as a PrinterError; afterwards
    // the printer is not printing.
    std::string failingJob(int pages) {
        std::string message;
        try {
            printJob(pages);
        } catch (const PrinterError& e) {
            message = e.what();
        }
        if (printer().printing()) printer().abort();
        return message;
    }

    bool mounted_ = false;
};

}  // namespace

TEST_F(FullDisk, AJobThatDoesNotFitLeavesNothingAndSaysWhy) {
    // Some room for the printed pages, none at all, and room for the
    // pages of the PDF but not for the ticket.
    printJob(3);
    const std::uint64_t pdfBytes = fs::file_size(disk + "/0001.pdf");
    const std::uint64_t pdfRoom = (pdfBytes + 4095) / 4096 * 4096;
    struct Case {
        const char* name;
        std::uint64_t room;
        int pages;
    } cases[] = {
        {"room for a few pages", 8 * 4096, 200},
        {"no room", 0, 1},
        {"room for the PDF only", pdfRoom, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveRoom(c.room);
        const std::string message = failingJob(c.pages);
        EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
        EXPECT_NE(message.find("0002"), std::string::npos) << message;
        EXPECT_EQ(namesIn(disk), (std::set<std::string>{"0001.pdf", "0001.ticket", "filler"}));
        EXPECT_FALSE(printer().printing());
        fs::remove(disk + "/filler");
    }
    // The number is still free: with room again the next job takes it.
    printJob(3);
    EXPECT_EQ(namesIn(disk), (std::set<std::string>{"0001.pdf", "0001.ticket", "0002.pdf", "0002.ticket"}));
    EXPECT_EQ(fs::file_size(disk + "/0002.pdf"), pdfBytes);
    EXPECT_NE(readText(disk + "/0002.ticket").find("pages=3\n"), std::string::npos);
}
