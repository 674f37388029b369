// The built cataloguer in tmux with drive A: mapped to a diskette image and a CD image:
// Catalog A Disk on the first, Ctrl-F4, Catalog A Disk on the second, and the catalog file
// holds the records of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/catalog_record.h"
#include "support/disk_images.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FatKind;
using testing_support::IsoNames;
using testing_support::TmuxSession;

// Each whole record becomes one line of its fields joined by "|". Bytes left over after the last
// whole record are ignored. A set makes the record order irrelevant and merges identical records.
std::set<std::string> CatalogLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::set<std::string> lines;
    for (std::size_t at = 0; at + voltary::kCatalogRecordSize <= bytes.size();
         at += voltary::kCatalogRecordSize) {
        const voltary::CatalogRecord r =
            voltary::DecodeCatalogRecord(std::span<const std::uint8_t, voltary::kCatalogRecordSize>(
                reinterpret_cast<const std::uint8_t*>(bytes.data() + at),
                voltary::kCatalogRecordSize));
        lines.insert(r.volumeId.str() + "|" + r.fileName.str() + "|" + r.subdirectory.str() + "|" +
                     std::to_string(r.fileSize) + "|" + std::to_string(r.attr));
    }
    return lines;
}

// The same staged tree goes into a 1.44 MB FAT image labelled FLOPPY and a Joliet CD image
// labelled COMPACTDISC. Drive A: lists both images, the first quoted because its path holds a
// space, and Ctrl-F4 moves A: to the second.
TEST(VoltaryImages, CataloguesADisketteImageAndACdImageSwappedWithCtrlF4) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const char* binDir = std::getenv("BIN_DIR");
    const fs::path program = fs::path(binDir ? binDir : ".") / "voltary";
    ASSERT_TRUE(fs::exists(program)) << program;
    TmuxSession session;
    const fs::path dir = session.Dir();
    fs::create_directories(dir / "stage" / "DOCS");
    fs::create_directories(dir / "config" / "voltary");
    fs::create_directories(dir / "cat");
    std::ofstream(dir / "stage" / "README.TXT") << "hello\r\n";
    std::ofstream(dir / "stage" / "Long File Name.text") << "long";
    std::ofstream(dir / "stage" / "DOCS" / "MANUAL.DOC") << std::string(5000, 'm');
    ASSERT_TRUE(testing_support::MakeFatImage(
        (dir / "stage").string(), (dir / "disk 1.img").string(), FatKind::kFloppy1440, "FLOPPY"));
    ASSERT_TRUE(testing_support::MakeIsoImage((dir / "stage").string(), (dir / "cd.iso").string(),
                                              IsoNames::kJoliet, "COMPACTDISC"));
    std::ofstream(dir / "config" / "voltary" / "dos.conf")
        << "delays = off\nsound = off\n[drives]\nA = \"" << (dir / "disk 1.img").string() << "\" "
        << (dir / "cd.iso").string() << "\nC = " << (dir / "cat").string() << "\n";
    std::ofstream(dir / "config" / "voltary" / "voltary.conf") << "colourDisplay = 1\n";

    session.Start("export XDG_CONFIG_HOME=" + TmuxSession::Quote((dir / "config").string()) +
                  "\ncd " + TmuxSession::Quote((dir / "cat").string()) + "\nTERM=xterm-256color " +
                  TmuxSession::Quote(program.string()) + "\necho \"exit status $?\"");
    ASSERT_TRUE(session.WaitFor("Exit To DOS")) << session.Screen();
    session.Send("4");
    ASSERT_TRUE(session.WaitFor("Hit Any Key To Return To Menu")) << session.Screen();
    EXPECT_NE(session.Screen().find("Cataloging >>> FLOPPY"), std::string::npos);
    session.Send("Enter");
    // Waiting for the count of 1 ensures the first disk is stored before the image is swapped.
    ASSERT_TRUE(session.WaitFor("Disks Cataloged:     1")) << session.Screen();
    session.Send("C-F4");
    session.Send("4");
    ASSERT_TRUE(session.WaitFor("Cataloging >>> COMPACTDISC")) << session.Screen();
    ASSERT_TRUE(session.WaitFor("Hit Any Key To Return To Menu")) << session.Screen();
    session.Send("Enter");
    ASSERT_TRUE(session.WaitFor("Disks Cataloged:     2")) << session.Screen();
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("exit status 0")) << session.Screen();

    // Subdirectories are stored padded to 13 characters, so "\" gets 12 spaces and "\DOCS" gets 8.
    const std::string root = "\\" + std::string(12, ' ');
    const std::string docs = "\\DOCS" + std::string(8, ' ');
    // Long names become 8.3 aliases on both images. README is 7 bytes because of its "\r\n". The
    // attribute differs by image, 32 on the FAT entries and 1 on the CD entries.
    const std::set<std::string> expected = {
        "FLOPPY     |README  .TXT|" + root + "|7|32",
        "FLOPPY     |LONGFI~1.TEX|" + root + "|4|32",
        "FLOPPY     |MANUAL  .DOC|" + docs + "|5000|32",
        "COMPACTDISC|README  .TXT|" + root + "|7|1",
        "COMPACTDISC|LONGFI~1.TEX|" + root + "|4|1",
        "COMPACTDISC|MANUAL  .DOC|" + docs + "|5000|1",
    };
    EXPECT_EQ(CatalogLines(dir / "cat" / "VOLTARY.DTA"), expected);
}

}  // namespace
