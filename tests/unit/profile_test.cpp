// The posix private-profile port on real files: what the module relies on from the Windows calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "module_fixture.h"

namespace {

using namespace orva;
using module_test::read_file;
using module_test::write_file;

// Fixture giving each test its own directory under /tmp. path_ names a settings.cfg in it that
// SetUp does not create, so a test either writes the starting content with write_file or uses the
// missing file as its case. get and put then go to the port with the current path_, which is why a
// test can redirect them by assigning it.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/orva-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ / "settings.cfg";
    }
    // The error_code overload keeps a failed clean-up from throwing out of the teardown.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The fallback "<UNDEFINED>" tells a missing key from one that is present with an empty value.
    // capacity is handed on unchecked, so it must not exceed the 128 bytes of out.
    std::string get(const char* section, const char* key, size_t capacity = 99) {
        char out[128];
        platform::profile_read_string(section, key, "<UNDEFINED>", out, capacity, path_.c_str());
        return out;
    }
    bool put(const char* section, const char* key, const char* value) {
        return platform::profile_write_string(section, key, value, path_.c_str());
    }
    // Counts the directory's entries, so a temporary file left next to the settings shows up as a
    // number above 1.
    int entries_in_dir() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++n;
        return n;
    }
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

struct ReadCase {
    const char* section;
    const char* key;
    const char* value;
};

TEST_F(Profile, ReadsAsTheWindowsCallDoes) {
    write_file(path_,
               "; comment=1\n[Other]\nNDmode=9\n[ ORVA ]\nNDmode = 3 \n\tspaced\t=\t12\t\nq1=\"34\"\nq2='5'\n"
               "half=\"6\nbare\ndup=1\nDUP=2\nempty=\n;FD=1\n[Next]\nFD=0\nz=last");
    // Names match without regard to case and the first match wins: dup=1 before DUP=2 reads 1.
    // Blanks and tabs around sections, keys and values are dropped, and so is a matching pair of
    // quotes, while the lone quote of half="6 stays. A line without '=' is no entry, but "empty="
    // is one with an empty value. FD is commented out in [ORVA], and the FD=0 of [Next] must not
    // be found in its place.
    const ReadCase cases[] = {
        {"ORVA", "NDmode", "3"},   {"orva", "ndmode", "3"},     {"ORVA", "SPACED", "12"},
        {"ORVA", "q1", "34"},      {"ORVA", "q2", "5"},         {"ORVA", "half", "\"6"},
        {"ORVA", "bare", "<UNDEFINED>"}, {"ORVA", "dup", "1"},  {"ORVA", "empty", ""},
        {"ORVA", "FD", "<UNDEFINED>"},   {"Other", "NDmode", "9"}, {"Next", "z", "last"},
        {"Missing", "NDmode", "<UNDEFINED>"}, {"ORVA", "comment", "<UNDEFINED>"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(get(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST_F(Profile, ReadsAreBoundedAndCountWhatWasCopied) {
    write_file(path_, "[ORVA]\r\nlong=123456789\r\n");
    char out[5];
    // The capacity includes the terminator: 5 bytes hold "1234", and the count returned is 4,
    // without the terminator. The fallback below is cut and counted in the same way.
    EXPECT_EQ(platform::profile_read_string("ORVA", "long", "x", out, sizeof out, path_.c_str()), 4u);
    EXPECT_STREQ(out, "1234");
    EXPECT_EQ(platform::profile_read_string("ORVA", "none", "<UNDEFINED>", out, sizeof out, path_.c_str()), 4u);
    EXPECT_STREQ(out, "<UND");
    EXPECT_EQ(get("ORVA", "long"), "123456789");  // CRLF lines read the same
}

TEST_F(Profile, MissingFilesAndFoldersGiveTheFallback) {
    EXPECT_EQ(get("ORVA", "NDmode"), "<UNDEFINED>");
    // The path now names the directory itself, which exists but has no text to read. That has to
    // end in the fallback as well, not in an error.
    path_ = dir_;
    EXPECT_EQ(get("ORVA", "NDmode"), "<UNDEFINED>");
    EXPECT_FALSE(platform::file_readable(dir_.c_str()));
}

TEST_F(Profile, AWriteChangesOnlyItsOwnLine) {
    // The NDmode in [Other] must survive a write to [ORVA], and the uneven runs of blank lines
    // show whether the rest is copied as it was.
    const std::string before =
        "; settings\n\n[Other]\nNDmode=9\n\n[ORVA]\n  NDmode = 2  ; old\nFD=1\n\n\n[Tail]\nZ=3\n";
    write_file(path_, before);
    // The caller's lower-case names find the entry, but the key keeps the file's spelling, NDmode.
    // The line itself is built anew, so its indent, the blanks around '=' and the trailing "; old"
    // are gone.
    ASSERT_TRUE(put("orva", "ndmode", "4"));
    EXPECT_EQ(read_file(path_), "; settings\n\n[Other]\nNDmode=9\n\n[ORVA]\nNDmode=4\nFD=1\n\n\n[Tail]\nZ=3\n");
    ASSERT_TRUE(put("ORVA", "SeatBelt", "1"));  // new key: after the section's last line, before the blank ones
    EXPECT_EQ(read_file(path_),
              "; settings\n\n[Other]\nNDmode=9\n\n[ORVA]\nNDmode=4\nFD=1\nSeatBelt=1\n\n\n[Tail]\nZ=3\n");
    // A section the file does not have is added at its very end, with no blank line before it.
    ASSERT_TRUE(put("NewSection", "Key", "v"));
    EXPECT_EQ(read_file(path_),
              "; settings\n\n[Other]\nNDmode=9\n\n[ORVA]\nNDmode=4\nFD=1\nSeatBelt=1\n\n\n[Tail]\nZ=3\n"
              "[NewSection]\nKey=v\n");
}

// Several keys in one pass: the file as the writes one after the other leave it, an entry with a
// line break left out as its own write would be refused.
TEST_F(Profile, KeysWrittenInOnePassAreWrittenAsOneAfterTheOther) {
    const std::string before = "[ORVA]\r\nFuelUsed1=10\r\nNDmode=2\r\n\r\n[Tail]\r\nZ=3\r\n";
    write_file(path_, before);
    ASSERT_TRUE(put("ORVA", "FuelUsed1", "12"));
    ASSERT_TRUE(put("ORVA", "FuelUsed2", "13"));
    // FuelUsed1 a second time: this write must replace the 12 on the existing line and not add
    // another line.
    ASSERT_TRUE(put("ORVA", "FuelUsed1", "14"));
    // The expected text is what the single writes produced, so the comparison below holds the two
    // functions to each other, whatever the layout.
    const std::string one_by_one = read_file(path_);
    write_file(path_, before);
    const platform::ProfileEntry entries[] = {{"FuelUsed1", "12"}, {"FuelUsed2", "13"}, {"FuelUsed1", "14"}};
    ASSERT_TRUE(platform::profile_write_strings("ORVA", entries, 3, path_.c_str()));
    EXPECT_EQ(read_file(path_), one_by_one);

    // Written as it stands, the first value would put an entry X=1 on a line of its own. The
    // result is false, yet ChronoValue is still written: false means that not every entry went in,
    // not that the file is unchanged.
    const platform::ProfileEntry broken[] = {{"FuelUsed1", "15\nX=1"}, {"ChronoValue", "60"}};
    EXPECT_FALSE(platform::profile_write_strings("ORVA", broken, 2, path_.c_str()));
    EXPECT_EQ(get("ORVA", "FuelUsed1"), "14");
    EXPECT_EQ(get("ORVA", "ChronoValue"), "60");
    EXPECT_EQ(get("ORVA", "X"), "<UNDEFINED>");
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* after;
};

TEST_F(Profile, WritesKeepLineEndingsAndHandleUnfinishedLastLines) {
    // An added line takes the line ending the file already uses, and CRLF where there is none to
    // copy, as in "" or "[ORVA]". An unfinished last line is ended before something is added after
    // it, but replacing it leaves it unfinished. A carriage return alone is not a line ending: it
    // stays, and a full CRLF follows it, hence "\r\r\n".
    const WriteCase cases[] = {
        {"empty file", "", "[ORVA]\r\nNDmode=4\r\n"},
        {"crlf", "[ORVA]\r\nFD=1\r\n", "[ORVA]\r\nFD=1\r\nNDmode=4\r\n"},
        {"no final line end", "[ORVA]\nFD=1", "[ORVA]\nFD=1\nNDmode=4\n"},
        {"header only", "[ORVA]", "[ORVA]\r\nNDmode=4\r\n"},
        {"other section only", "[A]\nx=1", "[A]\nx=1\n[ORVA]\nNDmode=4\n"},
        {"replace last line", "[ORVA]\r\nNDmode=1", "[ORVA]\r\nNDmode=4"},
        {"carriage return alone at the end", "[ORVA]\r", "[ORVA]\r\r\nNDmode=4\r\n"},
    };
    for (const WriteCase& c : cases) {
        write_file(path_, c.before);
        ASSERT_TRUE(put("ORVA", "NDmode", "4")) << c.name;
        EXPECT_EQ(read_file(path_), c.after) << c.name;
    }
}

TEST_F(Profile, NeverCreatesTheFileAndRefusesLineBreaks) {
    // SetUp made only the directory, so this write has no file to change and must fail without
    // making one.
    EXPECT_FALSE(put("ORVA", "NDmode", "4"));
    EXPECT_FALSE(std::filesystem::exists(path_));
    write_file(path_, "[ORVA]\n");
    // Let through, this value would start a section of its own on the next line. A carriage return
    // in the key and an empty key are refused too, and the file stays as it was.
    EXPECT_FALSE(put("ORVA", "NDmode", "4\n[Evil]"));
    EXPECT_FALSE(put("ORVA", "Key\r", "1"));
    EXPECT_FALSE(put("ORVA", "", "1"));
    EXPECT_EQ(read_file(path_), "[ORVA]\n");
    EXPECT_EQ(entries_in_dir(), 1);  // no temporary file left behind
}

TEST_F(Profile, AWriteReplacesTheFileWholeAndKeepsItsPermissions) {
    write_file(path_, "[ORVA]\nNDmode=2\n");
    // A replacement file is created with a mode of its own, so the old 0640 has to be carried over
    // or the rename would lose it.
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    // A reader that opened the file before the write still sees the complete old file: the new
    // content arrives by rename, never by rewriting the old file in place.
    const int fd = ::open(path_.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(put("ORVA", "NDmode", "3"));
    char old[64] = {};
    // 16 is the whole old content: 7 bytes for "[ORVA]\n" and 9 for "NDmode=2\n". The byte held
    // back from the zeroed buffer stays as the terminator.
    EXPECT_EQ(::pread(fd, old, sizeof old - 1, 0), 16);
    ::close(fd);
    EXPECT_STREQ(old, "[ORVA]\nNDmode=2\n");
    EXPECT_EQ(read_file(path_), "[ORVA]\nNDmode=3\n");
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries_in_dir(), 1);
}

TEST_F(Profile, AReadOnlyFileIsNotWritten) {
    write_file(path_, "[ORVA]\nNDmode=2\n");
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    // A rename needs write permission on the directory only, so the file's own 0444 would not stop
    // it. The refusal has to come from the port.
    EXPECT_FALSE(put("ORVA", "NDmode", "3"));
    EXPECT_EQ(read_file(path_), "[ORVA]\nNDmode=2\n");
    EXPECT_EQ(get("ORVA", "NDmode"), "2");  // still readable
}

TEST_F(Profile, ALinkedFileIsWrittenThroughTheLink) {
    write_file(path_, "[ORVA]\nNDmode=2\n");
    const std::filesystem::path link = dir_ / "link.cfg";
    std::filesystem::create_symlink(path_, link);
    ASSERT_TRUE(platform::profile_write_string("ORVA", "NDmode", "3", link.c_str()));
    // Renaming onto the link's own path would put a regular file in its place and leave the target
    // at 2. The link must be resolved before the replacement.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_file(path_), "[ORVA]\nNDmode=3\n");
}

TEST_F(Profile, WindowsSeparatorsNameTheSameFile) {
    write_file(path_, "[ORVA]\nNDmode=1\n");
    // On posix a backslash is an ordinary character in a file name, so this path finds the file
    // only if the port turns the separators round, in the readability check as well as in the read
    // and the write.
    std::string windows = path_.string();
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    EXPECT_TRUE(platform::file_readable(windows.c_str()));
    char out[8];
    platform::profile_read_string("ORVA", "NDmode", "x", out, sizeof out, windows.c_str());
    EXPECT_STREQ(out, "1");
    EXPECT_TRUE(platform::profile_write_string("ORVA", "NDmode", "2", windows.c_str()));
    EXPECT_EQ(read_file(path_), "[ORVA]\nNDmode=2\n");
}

TEST(Registry, TheSimulatorFolderComesFromTheEnvironment) {
    const char* key = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
    char out[256];
    ::setenv("ORVA_REGISTRY_EXE_PATH", "/sim/folder", 1);
    EXPECT_TRUE(platform::registry_read_string(key, "EXE Path", out, sizeof out));
    EXPECT_STREQ(out, "/sim/folder");
    // Key and value name both have to match: a known key with another value name fails, and so
    // does the right name under another key.
    EXPECT_FALSE(platform::registry_read_string(key, "Other Value", out, sizeof out));
    EXPECT_FALSE(platform::registry_read_string("Software\\Other", "EXE Path", out, sizeof out));
    // "/sim/folder" needs 12 bytes with its terminator. Unlike a profile read, which cuts the
    // text, this read fails and leaves an empty string, so no caller gets half a path.
    char small[8];
    EXPECT_FALSE(platform::registry_read_string(key, "EXE Path", small, sizeof small));  // does not fit
    EXPECT_STREQ(small, "");
    ::unsetenv("ORVA_REGISTRY_EXE_PATH");
    // With the variable unset, the value counts as missing.
    EXPECT_FALSE(platform::registry_read_string(key, "EXE Path", out, sizeof out));
}

}  // namespace
