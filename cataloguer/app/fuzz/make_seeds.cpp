// Writes the seeds of the fuzz targets whose inputs are files the programs themselves write:
// catalogs and summaries made by cataloguing two disks with voltary, the listing that voltary
// prints to VOLTARY.LST and the settings file its import creates, and a qm.ini written by
// qmsetup's save. Each seed is put together in the input form of its target (fuzzing::Parts).
//   fuzz_seeds OUTPUT_DIR SOURCE_DIR
// SOURCE_DIR is the project's root: the disks hold archives from the archive readers' seeds.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cataloguer/app/fuzz/fuzz_cataloguer.h"
#include "cataloguer/catalog/catalog_operations.h"
#include "cataloguer/comments/comment_operations.h"
#include "cataloguer/reports/report_operations.h"
#include "menusetup/setup_file.h"

namespace {

namespace fs = std::filesystem;
using fuzzing::Ext;
using fuzzing::kEnter;
using fuzzing::kEsc;
namespace keys = dos::keys;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<dos::Key> Keys(std::initializer_list<std::vector<dos::Key>> groups) {
    std::vector<dos::Key> all;
    for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
    return all;
}

std::vector<dos::Key> Typed(std::string_view text) {
    return dos::TextKeys(text);
}

// voltary with every operation installed, A: on `disk` with `label`, C: on `driveC`.
void RunVoltary(const fs::path& disk, const std::string& label, const fs::path& driveC,
                const std::vector<dos::Key>& keys, const std::vector<std::string>& options = {}) {
    dos::DriveMap map;
    map.hostRoot[0] = disk.string();
    map.label[0] = label;
    map.hostRoot[2] = driveC.string();
    dos::Dos dos(map);
    dos.SelectDisk(2);
    if (dos.ChangeDirectory("C:\\") != dos::kOk) std::exit(1);
    fuzzing::CataloguerRun run(dos, driveC.string(), keys);
    voltary::InstallCatalogOperations(run.cataloguer->operations);
    voltary::InstallReportOperations(run.cataloguer->operations);
    voltary::InstallCommentOperations(run.cataloguer->operations);
    run.Run(options);
}

// The two disks: plain files in a small tree, and archives of every kind.
void MakeDisks(const fs::path& source, const fs::path& one, const fs::path& two) {
    const fs::path archives = source / "cataloguer/engine/fuzz/corpus";
    WriteAll(one / "README.TXT", "readme\r\n");
    WriteAll(one / "MAKEFILE", "all:\n");
    WriteAll(one / "DOS/EDIT.COM", "abc");
    WriteAll(one / "DOS/UTIL/TOOL.COM", "xy");
    WriteAll(one / "PICS/P.GIF", ReadAll(archives / "gif_resolution/a.gif"));
    WriteAll(one / "ARCH.ZIP", ReadAll(archives / "zip_comment/s1.zip"));
    WriteAll(one / "Long Host Name.txt", "aliased");
    WriteAll(two / "GAMES/PACK.ZIP", ReadAll(archives / "zip/s2.zip"));
    WriteAll(two / "GAMES/OLD.ARC", ReadAll(archives / "arc/s.arc"));
    WriteAll(two / "GAMES/NEW.LZH", ReadAll(archives / "lzh/l1.lzh"));
    WriteAll(two / "ZOO.ZOO", ReadAll(archives / "zoo/a.zoo"));
    WriteAll(two / "LIB.LBR", ReadAll(archives / "lbr/a.lbr"));
    WriteAll(two / "README.TXT", "the same name on another disk\r\n");
    WriteAll(two / "PICS/B.GIF", ReadAll(archives / "gif_resolution/b.gif"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_DIR SOURCE_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path source = argv[2];
    char pattern[] = "/tmp/fuzz-seeds-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path work = pattern;
    const fs::path one = work / "one", two = work / "two", driveC = work / "c";
    fs::create_directories(driveC);
    MakeDisks(source, one, two);

    // Catalog both disks, the first with a comment typed on the fly.
    RunVoltary(one, "WORK DISK", driveC,
               Keys({Typed("4"), Typed("The first comment"), {kEnter, kEsc}, {kEsc}}), {"/AC"});
    RunVoltary(two, "GAMES", driveC, Keys({Typed("4"), {kEsc}}));
    const std::string catalog = ReadAll(driveC / "VOLTARY.DTA");
    const std::string summary = ReadAll(driveC / "VOLTARY.SUM");

    // The listing in the columns the import reads by default, then the import itself,
    // which creates the settings file.
    RunVoltary(one, "WORK DISK", driveC, Keys({Typed("01"), {kEnter}}), {"/R4", "/P2", "/NP"});
    const std::string listing = ReadAll(driveC / "VOLTARY.LST");
    RunVoltary(one, "WORK DISK", driveC, Keys({{Ext(keys::kF1)}, Typed("3y"), {Ext(keys::kF10)}}));
    const std::string settings = ReadAll(driveC / "VOLTARY.SET");
    if (catalog.empty() || summary.empty() || listing.empty() || settings.size() != 128) {
        std::fprintf(stderr, "fuzz_seeds: voltary did not write its files\n");
        return 1;
    }

    for (int choice = 0; choice < 14; ++choice) {
        WriteAll(out / "voltary_catalog" / ("report-" + std::to_string(choice)),
                 fuzzing::MakeParts(static_cast<std::uint8_t>(choice), {summary}, catalog));
    }
    WriteAll(out / "voltary_catalog/printed", fuzzing::MakeParts(14 * 2 + 1, {summary}, catalog));
    const char* const commandLines[] = {"/S",      "/E0",      "/E3 /P2",         "/E6",
                                        "/VGAMES", "/AARCH",   "/W*.TXT",         "/CCOMMENT",
                                        "/U",      "/D /SIZE", "/FVOLTARY /P1 /W"};
    int n = 0;
    for (const char* line : commandLines) {
        WriteAll(out / "volview_catalog" / ("report-" + std::to_string(n++)),
                 fuzzing::MakeParts(0, {line, summary}, catalog));
    }
    WriteAll(out / "comment_import/listing", fuzzing::MakeParts(0, {settings, catalog}, listing));

    // qm.ini as qmsetup saves it: the dots of a new file and a few menus filled in.
    qmsetup::SetupRecords records{};
    qmsetup::FillDots(records);
    records[0].title.assign("Program");
    records[0].names[0].assign("Voltary");
    records[0].commands[0].assign("voltary");
    records[0].names[1].assign("Katalog");
    records[0].commands[1].assign("volview /S");
    records[1].title.assign("Verktyg");
    records[1].names[0].assign("Kataloglista");
    records[1].commands[0].assign("dir /w > lista.txt");
    records[0].sortOrder = 2;
    records[0].textColour = 14;
    records[0].backgroundColour = 1;
    {
        dos::DriveMap map;
        map.hostRoot[2] = driveC.string();
        dos::Dos dos(map);
        dos.SelectDisk(2);
        if (dos.ChangeDirectory("C:\\") != dos::kOk) return 1;
        qmsetup::SaveSetupFile(dos, records);
    }
    std::string menuFile;
    for (const auto& entry : fs::directory_iterator(driveC)) {
        if (entry.path().filename() == "QM.INI" || entry.path().filename() == "qm.ini")
            menuFile = ReadAll(entry.path());
    }
    if (menuFile.size() != qmsetup::kMenuRecords * qmsetup::kMenuRecordSize) {
        std::fprintf(stderr, "fuzz_seeds: qmsetup did not write qm.ini\n");
        return 1;
    }
    for (const char* target : {"setup_load", "setup_file", "menu_file"}) {
        WriteAll(out / target / "qm.ini", menuFile);
        WriteAll(out / target / "qm.ini-cut", menuFile.substr(0, menuFile.size() - 100));
    }

    fs::remove_all(work);
    return 0;
}
