// patchtool pack and unpack through the real program: round trips, the
// updater reading what pack wrote, and damaged containers refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/sample_product.h"
#include "tests/tools/patchtool_run.h"

namespace {

// A minimal log in the updater's list syntax; its "C:/a.dat" must not appear in the packed bytes.
const char kLog[] = "((file (\"C:/a.dat\")) (dir) (reg) (reg-subkey))";

class Containers : public ::testing::Test {
protected:
    // Runs patchtool with the test's scratch folder passed to runPatchtool, so short relative
    // names are used below.
    ProgramResult tool(const std::vector<std::string>& args) { return runPatchtool(args, dir.path()); }
    ScratchDir dir;
};

TEST_F(Containers, PackThenUnpackGivesTheSameBytes) {
    ASSERT_TRUE(writeFile(dir.file("log.txt"), kLog));
    // Runs once without an option and once with --compress.
    for (const char* option : {"", "--compress"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> pack = {"pack", "log.txt", "box"};
        // The option goes right after "pack": "pack --compress log.txt box".
        if (*option != '\0') pack.insert(pack.begin() + 1, option);
        const ProgramResult packed = tool(pack);
        ASSERT_EQ(packed.exitStatus, 0) << packed.err;
        const std::string box = readFile(dir.file("box"));
        // The first four bytes show which kind of container was written.
        EXPECT_EQ(box.substr(0, 4), *option != '\0' ? "EENZ" : "EENC");
        // The plain text must not be readable inside the container.
        EXPECT_EQ(box.find("C:/a.dat"), std::string::npos);  // scrambled
        const ProgramResult unpacked = tool({"unpack", "box", "back.txt"});
        ASSERT_EQ(unpacked.exitStatus, 0) << unpacked.err;
        EXPECT_EQ(readFile(dir.file("back.txt")), kLog);
        // Removed so the next round's pack and unpack do not fail on an existing output, as
        // PackRefusesWhatTheUpdaterCouldNotRead expects.
        std::filesystem::remove(dir.file("box"));
        std::filesystem::remove(dir.file("back.txt"));
    }
}

TEST(PackedFiles, TheUpdaterReadsWhatPackWrote) {
    SampleProduct product;
    // The freshly built updater is copied into the patch folder and run from there.
    ASSERT_TRUE(copyProgram(builtTamblor(), product.patch("tamblor")));
    product.writeList("(file (0 (\"data/new.dat\" 3 1385280000 0)))");
    product.writePatchFile("data/new.dat", "new");
    const std::string log = product.install("uninst.log");
    const std::string list = product.patch("patcher.lst");
    // The log is packed compressed and the list plain; each container is then renamed over its
    // source, so the updater finds containers under the usual names.
    ASSERT_EQ(runPatchtool({"pack", "--compress", log, log + ".box"}, ".").exitStatus, 0);
    ASSERT_EQ(runPatchtool({"pack", list, list + ".box"}, ".").exitStatus, 0);
    std::filesystem::rename(log + ".box", log);
    std::filesystem::rename(list + ".box", list);

    // Input "y\n" answers the updater's prompt; WINEPREFIX points it at the sample prefix;
    // timeouts keep their defaults.
    const ProgramResult r = runProgram({product.patch("tamblor"), {}, "y\n", product.dir.path(),
                                        {{"WINEPREFIX", product.prefix()}}});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(readFile(product.install("data/new.dat")), "new");
    // The log is expected back as plain text, with the new file and its data folder listed ahead
    // of the entries already there.
    EXPECT_EQ(readFile(log),
              "((file (\"C:/Games/Sample/data/new.dat\") (\"C:\\Games\\Sample\\game.exe\")) "
              "(dir (\"C:/Games/Sample/data\") (\"C:\\Games\\Sample\")) (reg) "
              "(reg-subkey (HKEY_LOCAL_MACHINE \"Software\\Sample\")))");
}

TEST_F(Containers, DamagedContainersAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The four bytes after the tag are a little-endian length: "\x10\0\0\0" claims 16 and
    // "\0\0\0\x01" claims 16777216, as the expected messages show.
    const Case cases[] = {
        {"length beyond the payload", std::string("EENC\x10\0\0\0abc", 11),
         "claims 16 bytes, but it holds 3"},
        {"huge length", std::string("EENZ\xff\xff\xff\xff", 8) + "junk",
         "claims 4294967295 bytes, more than the 1 GiB the updater reads"},
        {"length the data does not inflate to", std::string("EENZ\x01\0\0\0", 8) + "xyz",
         "claims 1 bytes, but its 3 bytes of compressed data do not inflate to exactly that"},
        {"length no data inflates to", std::string("EENZ\0\0\0\x01", 8) + "xyz",
         "claims 16777216 bytes, more than 3 bytes of compressed data can hold"},
        {"no compressed data", std::string("EENZ\x05\0\0\0", 8), "holds no compressed data"},
        {"plain text", kLog, "is not a container"},
        {"missing file", "-", "cannot be opened: not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes == "-") {
            std::filesystem::remove(dir.file("box"));
        } else {
            ASSERT_TRUE(writeFile(dir.file("box"), c.bytes));
        }
        // The folder's names are compared before and after, so a refused unpack must leave no
        // partial out.txt behind.
        const std::string before = namesIn(dir.path());
        const ProgramResult unpack = tool({"unpack", "box", "out.txt"});
        EXPECT_EQ(unpack.exitStatus, 1);
        EXPECT_TRUE(contains(unpack.err, c.message)) << unpack.err;
        EXPECT_EQ(namesIn(dir.path()), before);
        // show is checked only for the damaged containers, not for the plain text or the missing
        // file.
        if (c.bytes == "-" || c.bytes == kLog) continue;
        const ProgramResult show = tool({"show", "box"});
        EXPECT_EQ(show.exitStatus, 1);
        EXPECT_TRUE(contains(show.err, c.message)) << show.err;
    }
}

TEST_F(Containers, PackRefusesWhatTheUpdaterCouldNotRead) {
    ASSERT_TRUE(writeFile(dir.file("broken.txt"), "((file (\"a\"))\n (dir"));
    // A container header with no payload, used both as input that is already a container and as an
    // unpack source.
    ASSERT_TRUE(writeFile(dir.file("box"), std::string("EENC\0\0\0\0", 8)));
    ASSERT_TRUE(writeFile(dir.file("log.txt"), kLog));
    ASSERT_TRUE(writeFile(dir.file("taken"), "already here"));
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case must fail before writing anything: a list that does not parse, a second packing,
    // an existing target and a missing folder.
    const Case cases[] = {
        {{"pack", "broken.txt", "out"}, "broken.txt:2:2: unbalanced parenthesis"},
        {{"pack", "box", "out"}, "box is a container already"},
        {{"pack", "log.txt", "taken"}, "taken exists already"},
        {{"unpack", "box", "taken"}, "taken exists already"},
        {{"pack", "log.txt", "no/such/folder/out"}, "no/such/folder/out cannot be created"},
    };
    for (const Case& c : cases) {
        // No case may add or remove a name in the folder.
        const std::string before = namesIn(dir.path());
        const ProgramResult r = tool(c.args);
        EXPECT_EQ(r.exitStatus, 1) << c.message;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_EQ(namesIn(dir.path()), before);
        // The existing "taken" must keep its content in every case, including the ones that name
        // it as output.
        EXPECT_EQ(readFile(dir.file("taken")), "already here");
    }
}

}  // namespace
