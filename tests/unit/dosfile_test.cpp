#include "platform/dosfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/commit.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "tests/support/opens.h"
#include "tests/support/diskfull.h"

namespace {

namespace fs = std::filesystem;
using pc::test::u8;

// Each test runs in a fresh temporary directory of its own.
class DosFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dosfile-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    pc::forget_listings();  // the listings kept are of the directory left
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    pc::forget_listings();  // the listings kept are of the directory left
    fs::remove_all(dir_);
  }

  static void put(const std::string& host_name, const std::string& bytes) {
    std::ofstream(host_name, std::ios::binary) << bytes;
  }
  static std::string get(const std::string& host_name) {
    std::ifstream in(host_name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Names in a host directory, sorted.
  static std::vector<std::string> entries(const std::string& host_dir = ".") {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(host_dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  fs::path old_cwd_;
};

using Lines = std::vector<std::string>;

// Every piece gets() hands out until it reports the end.
Lines pieces(pc::File& f, int size) {
  Lines out;
  std::vector<char> buf(static_cast<size_t>(size) + 8, '#');
  while (f.gets(buf.data(), size)) {
    out.emplace_back(buf.data());
    EXPECT_TRUE(std::all_of(buf.begin() + size, buf.end(), [](char c) { return c == '#'; })) << "overrun";
  }
  return out;
}

TEST_F(DosFile, TextModeWritesCrLf) {
  pc::File f;
  ASSERT_TRUE(f.open("T.TXT", "w"));
  EXPECT_TRUE(f.puts("one\ntwo"));
  EXPECT_EQ(f.printf(" %d\n", 3), 3);
  EXPECT_EQ(f.write("\n", 1), 1u);
  EXPECT_TRUE(f.close());
  EXPECT_EQ(get("T.TXT"), "one\r\ntwo 3\r\n\r\n");
}

TEST_F(DosFile, TextModeReadsCrLfAsNewlineKeepsLoneCrAndStopsAtCtrlZ) {
  put("T.TXT", "a\r\nb\rc\r\n\r\nd\x1A" "after\r\n");
  pc::File f;
  ASSERT_TRUE(f.open("T.TXT", "r"));
  EXPECT_EQ(pieces(f, 80), (Lines{"a\n", "b\rc\n", "\n", "d"}));
  EXPECT_TRUE(f.eof());
  EXPECT_EQ(f.getc(), EOF);

  ASSERT_TRUE(f.seek(0, SEEK_SET));
  char buf[32];
  EXPECT_EQ(f.read(buf, sizeof buf), 8u);
  EXPECT_EQ(std::string(buf, 8), "a\nb\rc\n\nd");
}

// Reading goes through a buffer of 4,096 bytes: a CR LF split by its edge is still one
// line end, and the position told is the file's.
TEST_F(DosFile, TextReadsAcrossTheBufferEdge) {
  const std::string first(4095, 'a');
  put("E.TXT", first + "\r\nb\rc\r\n\x1A" "d");
  pc::File f;
  ASSERT_TRUE(f.open("E.TXT", "r"));
  EXPECT_EQ(pieces(f, 8192), (Lines{first + "\n", "b\rc\n"}));
  EXPECT_TRUE(f.eof());
  ASSERT_TRUE(f.seek(4095, SEEK_SET));
  EXPECT_EQ(f.getc(), '\n');
  EXPECT_EQ(f.tell(), 4097);
  ASSERT_TRUE(f.seek(1, SEEK_CUR));
  EXPECT_EQ(f.getc(), '\r');
  EXPECT_EQ(f.getc(), 'c');
}

// A text whose last block has been read is at its end: bytes another program adds
// meanwhile are read only after a seek, as the end is not asked for again. eof() says
// the end only once a read meets it.
TEST_F(DosFile, TextReadToItsEndStaysThereUntilASeek) {
  for (const size_t size : {size_t{5}, size_t{4100}}) {
    const std::string text(size, 'a');
    put("G.TXT", text);
    pc::File f;
    ASSERT_TRUE(f.open("G.TXT", "r"));
    std::string read;
    while (read.size() < size) read += static_cast<char>(f.getc());
    EXPECT_EQ(read, text) << size;
    EXPECT_FALSE(f.eof()) << size;
    std::ofstream("G.TXT", std::ios::binary | std::ios::app) << "zz";
    EXPECT_EQ(f.getc(), EOF) << size;
    EXPECT_TRUE(f.eof()) << size;
    ASSERT_TRUE(f.seek(static_cast<long>(size), SEEK_SET));
    EXPECT_EQ(pieces(f, 8), (Lines{"zz"})) << size;
  }
}

TEST_F(DosFile, BinaryModeIsByteForByte) {
  const std::string bytes = std::string("a\r\nb\n\x1A" "z\r", 8) + '\0' + "end";
  pc::File w;
  ASSERT_TRUE(w.open("B.DAT", "wb"));
  EXPECT_EQ(w.write(bytes.data(), bytes.size()), bytes.size());
  EXPECT_TRUE(w.close());
  EXPECT_EQ(get("B.DAT"), bytes);

  pc::File r;
  ASSERT_TRUE(r.open("B.DAT", "rb"));
  std::string back(bytes.size() + 4, '\0');
  EXPECT_EQ(r.read(back.data(), back.size()), bytes.size());
  back.resize(bytes.size());
  EXPECT_EQ(back, bytes);
  EXPECT_TRUE(r.eof());
  ASSERT_TRUE(r.seek(-3, SEEK_END));
  EXPECT_EQ(r.tell(), static_cast<long>(bytes.size()) - 3);
  EXPECT_EQ(r.getc(), 'e');
}

TEST_F(DosFile, GetsHandsOutALongLineInPiecesWithoutOverrun) {
  put("L.TXT", "abcdefghij\r\nabc\r\nxy");
  pc::File f;
  ASSERT_TRUE(f.open("L.TXT", "r"));
  EXPECT_EQ(pieces(f, 4), (Lines{"abc", "def", "ghi", "j\n", "abc", "\n", "xy"}));
  char tiny[1] = {'#'};
  EXPECT_EQ(f.gets(tiny, 1), nullptr);
}

TEST_F(DosFile, NamesAreFoundWithoutRegardToLetterCase) {
  fs::create_directory("Kondate");
  put("mname.dat", "names");
  put("Kondate/X.KDT", "plan");
  const struct {
    const char* dos;
    const char* host;
  } cases[] = {
      {"mname.dat", "mname.dat"},
      {"MNAME.DAT", "mname.dat"},
      {"KONDATE\\X.KDT", "Kondate/X.KDT"},
      {"kondate\\x.kdt", "Kondate/X.KDT"},
      {"KONDATE\\NEW.KDT", "Kondate/NEW.KDT"},  // a new file in an existing directory
      {"KONDATE\\", "Kondate/"},
      {"NODIR\\X.KDT", "NODIR/X.KDT"},
      {".\\KONDATE\\X.KDT", "./Kondate/X.KDT"},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::host_path(c.dos), c.host) << c.dos;
  EXPECT_EQ(pc::host_path(dir_.string() + "/KONDATE\\X.KDT"), dir_.string() + "/Kondate/X.KDT");

  pc::File f;
  const struct {
    const char* dos;
    const char* mode;
    const char* bytes;
  } reads[] = {{"mname.dat", "r", "names"},      {"MNAME.DAT", "r", "names"}, {"kondate\\x.kdt", "rb", "plan"},
               {"KONDATE\\X.KDT", "r+", "plan"}, {"Mname.dat", "r+", "names"}};
  for (const auto& r : reads) {
    ASSERT_TRUE(f.open(r.dos, r.mode)) << r.dos << " " << r.mode;
    char buf[16];
    ASSERT_NE(f.gets(buf, sizeof buf), nullptr) << r.dos;
    EXPECT_STREQ(buf, r.bytes) << r.dos << " " << r.mode;
  }
  EXPECT_FALSE(f.open("KONDATE\\NONE.KDT", "r"));
  EXPECT_FALSE(f.open("NODIR\\X.KDT", "r"));

  ASSERT_TRUE(f.open("KONDATE\\NEW.KDT", "w"));
  EXPECT_TRUE(f.puts("new"));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(entries("Kondate"), (Lines{"NEW.KDT", "X.KDT"}));
}

// The look-ups of one command list a directory once; a key wait, or a name this process
// makes, renames or removes, lets the next look-up list it again, so a name made in
// another letter case meanwhile is found.
TEST_F(DosFile, OneListingServesTheLookUpsOfACommandAndNoneOutlivesIt) {
  fs::create_directory("Kondate");
  put("Kondate/X.KDT", "plan");
  pc::test::TestHost host(pc::test::Keys().text("ab"));
  OpenCounter opens("Kondate");
  const auto listings = [&] { return opens.take()[""]; };
  EXPECT_EQ(pc::host_path("KONDATE\\x.kdt"), "Kondate/X.KDT");
  EXPECT_EQ(pc::host_path("KONDATE\\a.kdt"), "Kondate/a.kdt");
  EXPECT_EQ(pc::host_path("KONDATE\\b.kdt"), "Kondate/b.kdt");
  EXPECT_EQ(listings(), 1);

  put("Kondate/A.KDT", "made by another program");
  pc::keyboard().getch();
  EXPECT_EQ(pc::host_path("KONDATE\\a.kdt"), "Kondate/A.KDT");
  EXPECT_EQ(listings(), 1);

  const struct {
    const char* name;
    std::function<bool()> change;
    const char* look_up;
    const char* host;
  } changes[] = {
      {"rewrite", [] { pc::File f; return f.open("KONDATE\\New.KDT", "w") && f.close(); }, "KONDATE\\NEW.KDT",
       "Kondate/New.KDT"},
      {"append", [] { pc::File f; return f.open("KONDATE\\Add.KDT", "a") && f.close(); }, "KONDATE\\ADD.KDT",
       "Kondate/Add.KDT"},
      {"rename", [] { return pc::dos_rename("KONDATE\\NEW.KDT", "KONDATE\\Moved.KDT"); }, "KONDATE\\MOVED.KDT",
       "Kondate/Moved.KDT"},
      {"remove", [] { return pc::dos_remove("KONDATE\\MOVED.KDT"); }, "KONDATE\\moved.kdt", "Kondate/moved.kdt"},
      {"folder", [] { return pc::dos_mkdir("KONDATE\\Sub"); }, "KONDATE\\SUB\\", "Kondate/Sub/"},
      {"commit", [] {
         pc::Commit set("");
         set.append("KONDATE\\Chu.CHU", "line");
         return set.commit();
       }, "KONDATE\\CHU.CHU", "Kondate/Chu.CHU"},
  };
  for (const auto& c : changes) {
    pc::host_path(c.look_up);  // listed before the change
    ASSERT_TRUE(c.change()) << c.name;
    EXPECT_EQ(pc::host_path(c.look_up), c.host) << c.name;
  }
}

// A DOS disk copied into a folder: its paths from the drive root find their files from
// where the programs start, and nothing further up.
TEST_F(DosFile, PathsFromADriveRootStartWhereTheProgramsStart) {
  fs::create_directories("copy/ZORV/DATA");
  put("copy/ZORV/DATA/MNAME.DAT", "names");
  const std::string top = dir_.string();
  const std::string data = top + "/copy/ZORV/DATA/MNAME.DAT";
  const struct {
    const char* start;
    const char* dos;
    std::string host;
  } cases[] = {
      {"copy/ZORV", "C:\\ZORV\\DATA\\MNAME.DAT", data},
      {"copy/ZORV", "c:\\zorv\\data\\mname.dat", data},
      {"copy/ZORV", "\\ZORV\\DATA\\MNAME.DAT", data},
      {"copy/ZORV/DATA", "C:\\ZORV\\DATA\\MNAME.DAT", data},
      {"copy/ZORV", "A:\\DATA\\MNAME.DAT", data},
      {"copy/ZORV", "A:DATA\\MNAME.DAT", "DATA/MNAME.DAT"},
      {"copy", "A:\\DATA\\MNAME.DAT", top + "/copy/DATA/MNAME.DAT"},  // missing: reported by its reader
      {"copy", "A:\\ZORV\\DATA\\KONDATE\\", top + "/copy/ZORV/DATA/KONDATE/"},
      {"copy/ZORV", "/srv/DATA/MNAME.DAT", "/srv/DATA/MNAME.DAT"},
  };
  for (const auto& c : cases) {
    fs::current_path(dir_ / c.start);
    pc::forget_listings();  // the listings kept are of the directory left
    EXPECT_EQ(pc::host_path(c.dos), c.host) << c.dos << " from " << c.start;
  }
  fs::current_path(dir_ / "copy/ZORV");
  pc::forget_listings();  // the listings kept are of the directory left
  pc::File f;
  ASSERT_TRUE(f.open("A:\\DATA\\MNAME.DAT", "r"));
  char buf[16];
  ASSERT_NE(f.gets(buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "names");
}

TEST_F(DosFile, ShiftJisNamesBecomeUtf8HostNames) {
  pc::File f;
  ASSERT_TRUE(f.open("環境設定.DAT", "w"));
  EXPECT_TRUE(f.close());
  // The second byte of 表 is 0x5C, the backslash: it must not split the name.
  EXPECT_FALSE(f.open("表\\表.DAT", "w"));
  ASSERT_TRUE(pc::dos_mkdir("表"));
  ASSERT_TRUE(f.open("表\\表.DAT", "w"));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(entries(), (Lines{u8(u8"環境設定.DAT"), u8(u8"表")}));
  EXPECT_EQ(entries(u8(u8"表")), (Lines{u8(u8"表.DAT")}));
}

// A scratch file is a rewrite but for the wait for the disk, in text or binary mode.
TEST_F(DosFile, RewriteReplacesTheOldFileOnlyOnClose) {
  struct Case {
    bool scratch;
    const char* mode;
    const char* written;
  };
  for (const Case& c : {Case{false, "w", "new\r\nmore\r\n"}, Case{true, "w", "new\r\nmore\r\n"},
                        Case{true, "wb", "new\nmore\n"}}) {
    put("A.DAT", "old\r\n");
    {
      pc::File f;
      ASSERT_TRUE(c.scratch ? f.open_scratch("a.dat", c.mode) : f.open("a.dat", c.mode));
      EXPECT_TRUE(f.puts("new\n"));
      EXPECT_EQ(get("A.DAT"), "old\r\n");
      pc::File moved = std::move(f);
      EXPECT_FALSE(f.is_open());
      EXPECT_TRUE(moved.puts("more\n"));
    }  // the destructor closes
    EXPECT_EQ(get("A.DAT"), c.written) << c.scratch << c.mode;
    EXPECT_EQ(entries(), (Lines{"A.DAT"})) << c.scratch << c.mode;
  }
}

// Scratch is a rewrite: a mode that reads or appends opens nothing.
TEST_F(DosFile, ScratchOpensOnlyForARewrite) {
  put("A.DAT", "old\r\n");
  for (const char* mode : {"r", "rb", "a", "r+"}) {
    pc::File f;
    EXPECT_FALSE(f.open_scratch("A.DAT", mode)) << mode;
  }
  EXPECT_EQ(get("A.DAT"), "old\r\n");
}

// Scratch is only ever a rewrite; in binary its bytes are the ones written.
TEST_F(DosFile, ScratchIsARewriteInTheModeAsked) {
  put("A.DAT", "old\r\n");
  pc::File f;
  for (const char* mode : {"r", "rb", "a", "r+b"}) EXPECT_FALSE(f.open_scratch("a.dat", mode)) << mode;
  ASSERT_TRUE(f.open_scratch("a.dat", "wb"));
  EXPECT_TRUE(f.puts("line\r\n\n"));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(get("A.DAT"), "line\r\n\n");
}

TEST_F(DosFile, ADeviceOrAPipeIsWrittenNotReplaced) {
  ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
  const int reader = ::open("PIPE", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  pc::File f;
  ASSERT_TRUE(f.open("PIPE", "w"));
  EXPECT_TRUE(f.puts("through\n"));
  EXPECT_TRUE(f.close());
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 9);
  EXPECT_STREQ(got, "through\r\n");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo("PIPE"));
  EXPECT_EQ(entries(), (Lines{"PIPE"}));
}

TEST_F(DosFile, FailedRewriteLeavesNoTemporaryBehind) {
  pc::File f;
  ASSERT_TRUE(f.open("GONE.DAT", "w"));
  EXPECT_TRUE(f.puts("data"));
  fs::create_directory("GONE.DAT");  // the rename over it must fail
  fs::create_directory("GONE.DAT/keep");
  EXPECT_FALSE(f.close());
  EXPECT_EQ(entries(), (Lines{"GONE.DAT"}));
  EXPECT_TRUE(fs::is_directory("GONE.DAT/keep"));

  pc::File missing;
  EXPECT_FALSE(missing.open("NODIR\\X.DAT", "w"));
  EXPECT_FALSE(missing.open("NONE.DAT", "r"));
  EXPECT_FALSE(missing.open("NONE.DAT", "x"));
  EXPECT_EQ(entries(), (Lines{"GONE.DAT"}));
}

TEST_F(DosFile, AppendAndUpdateKeepTheFile) {
  put("C.DAT", "1\r\n");
  pc::File f;
  ASSERT_TRUE(f.open("c.dat", "a"));
  EXPECT_EQ(f.printf("%d\n", 2), 2);
  EXPECT_TRUE(f.close());
  ASSERT_TRUE(f.open("C.DAT", "r+b"));
  ASSERT_TRUE(f.seek(3, SEEK_SET));
  EXPECT_EQ(f.write("9", 1), 1u);
  EXPECT_TRUE(f.close());
  EXPECT_EQ(get("C.DAT"), "1\r\n9\r\n");
}

// 12,288 bytes and a disk that takes 24 more: what comes up short is cut back.
TEST_F(DosFile, AWriteThatComesUpShortLeavesTheFileAsItWas) {
  const std::string before(12288, 'n');
  const std::string line = std::string(40, 'x') + "\r\n";
  struct Case {
    const char* name;
    const char* mode;
    long at;  // where the write goes, -1 for the end
  } cases[] = {
      {"append", "ab", -1},
      {"text append", "a", -1},
      {"record past the end", "rb+", 12288},
      {"record beyond the end", "rb+", 13000},
  };
  for (const Case& c : cases) {
    put("N.DAT", before);
    DiskFull disk(12288 + 24);
    pc::File f;
    ASSERT_TRUE(f.open("N.DAT", c.mode)) << c.name;
    if (c.at >= 0) {
      ASSERT_TRUE(f.seek(c.at, SEEK_SET));
    }
    f.write(line.data(), line.size());
    EXPECT_FALSE(f.close()) << c.name;
    EXPECT_TRUE(get("N.DAT") == before) << c.name << ": " << get("N.DAT").size() << " bytes";
  }
}

TEST_F(DosFile, FlushAndTruncate) {
  put("T.DAT", "abcdef");
  pc::File f;
  ASSERT_TRUE(f.open("T.DAT", "rb+"));
  ASSERT_TRUE(f.seek(6, SEEK_SET));
  EXPECT_EQ(f.write("gh", 2), 2u);
  EXPECT_TRUE(f.flush());
  EXPECT_EQ(get("T.DAT"), "abcdefgh");  // handed to the system before the close
  EXPECT_TRUE(f.truncate(3));
  EXPECT_FALSE(f.truncate(4));  // never longer
  EXPECT_TRUE(f.close());
  EXPECT_EQ(get("T.DAT"), "abc");
}

TEST_F(DosFile, ARewriteClearsTheTemporaryOfAKilledOne) {
  put("A.DAT", "old");
  const Lines left_behind = {".A.DAT.Xy3kQ9", ".A.DAT.XXXXXXX", ".A.DAT.kept", ".B.DAT.Xy3kQ9"};
  for (const std::string& name : left_behind) put(name, "half");
  pc::File f;
  ASSERT_TRUE(f.open("A.DAT", "w"));
  EXPECT_TRUE(f.puts("new"));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(entries(), (Lines{".A.DAT.XXXXXXX", ".A.DAT.kept", ".B.DAT.Xy3kQ9", "A.DAT"}));
}

TEST_F(DosFile, MemoryFilesReadLikeFiles) {
  const std::string bytes = "a\r\nb\x1A" "c";
  pc::File f;
  ASSERT_TRUE(f.open_memory(bytes, "r"));
  EXPECT_EQ(pieces(f, 80), (Lines{"a\n", "b"}));
  ASSERT_TRUE(f.open_memory(bytes, "rb"));
  char buf[16];
  EXPECT_EQ(f.read(buf, sizeof buf), bytes.size());
  ASSERT_TRUE(f.open_memory("", "r"));
  EXPECT_EQ(f.getc(), EOF);
  EXPECT_FALSE(f.open_memory(bytes, "w"));
}

TEST_F(DosFile, PrintfTakesLongTexts) {
  const std::string long_text(3000, 'x');
  pc::File f;
  ASSERT_TRUE(f.open("P.TXT", "wb"));
  EXPECT_EQ(f.printf("<%s>", long_text.c_str()), 3002);
  EXPECT_TRUE(f.close());
  EXPECT_EQ(get("P.TXT"), "<" + long_text + ">");
}

TEST_F(DosFile, FileOperations) {
  put("a.dat", "12345");
  put("b.dat", "");
  fs::create_directory("sub");
  EXPECT_EQ(pc::file_size("A.DAT"), 5);
  EXPECT_EQ(pc::file_size("NONE.DAT"), -1);
  EXPECT_TRUE(pc::file_exists("B.DAT"));
  EXPECT_FALSE(pc::file_exists("NONE.DAT"));

  EXPECT_FALSE(pc::dos_rename("A.DAT", "B.DAT"));  // the target exists, in any case
  EXPECT_TRUE(pc::dos_rename("A.DAT", "SUB\\C.OLD"));
  EXPECT_FALSE(pc::dos_rename("A.DAT", "D.DAT"));
  EXPECT_EQ(get("sub/C.OLD"), "12345");

  EXPECT_TRUE(pc::dos_remove("B.DAT"));
  EXPECT_FALSE(pc::dos_remove("B.DAT"));
  EXPECT_FALSE(pc::dos_remove("SUB"));
  EXPECT_TRUE(pc::dos_mkdir("SUB\\NEW"));
  EXPECT_FALSE(pc::dos_mkdir("sub\\new"));
  EXPECT_EQ(entries("sub"), (Lines{"C.OLD", "NEW"}));
}

// A stamp is taken only of a file left alone a while, and any write after changes it: in
// place with the same length, its times set back as they were, or replaced by a rename.
TEST_F(DosFile, AStampChangesWithEveryWriteOfTheFile) {
  const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto settled = [&](const std::string& bytes) {
    put("a.dat", bytes);
    fs::last_write_time("a.dat", an_hour_ago);
    return pc::settled_stamp("a.dat");
  };
  EXPECT_FALSE(pc::settled_stamp("NONE.DAT"));
  put("a.dat", "12345");
  EXPECT_FALSE(pc::settled_stamp("a.dat")) << "written just now";
  const std::optional<pc::FileStamp> old = settled("12345");
  ASSERT_TRUE(old);
  EXPECT_EQ(pc::settled_stamp("a.dat"), old);
  EXPECT_EQ(old->size, 5);
  {
    std::fstream f("a.dat", std::ios::binary | std::ios::in | std::ios::out);
    f << "X";
  }
  const std::optional<pc::FileStamp> in_place = pc::settled_stamp("a.dat");
  EXPECT_FALSE(in_place && in_place == old) << "written in place";
  fs::last_write_time("a.dat", an_hour_ago);
  EXPECT_NE(pc::settled_stamp("a.dat"), old) << "its time set back";
  put("b.dat", "12345");
  fs::last_write_time("b.dat", an_hour_ago);
  fs::rename("b.dat", "a.dat");
  EXPECT_NE(pc::settled_stamp("a.dat"), old) << "replaced by a rename";
}

TEST_F(DosFile, FindMatchesOrdinaryFilesWithDosWildcards) {
  fs::create_directory("Kondate");
  const Lines host_names = {"A1910401.CMR", "a1910402.cmr", "H1910401.CMR", "B1910501.CMR", "A1910401.KDT",
                            "README",       u8(u8"表.CMR"),  u8(u8"😀.CMR"),  "\xFF.CMR"};
  for (const std::string& name : host_names) put("Kondate/" + name, "");
  fs::create_directory("Kondate/DIR.CMR");
  put("X.TXT", "");
  const std::string hyo = "表";  // Shift-JIS
  const struct {
    std::string pattern;
    Lines found;
  } cases[] = {
      {"KONDATE\\*.CMR", {"A1910401.CMR", "B1910501.CMR", "H1910401.CMR", "a1910402.cmr", hyo + ".CMR"}},
      {"KONDATE\\??9104*.CMR", {"A1910401.CMR", "H1910401.CMR", "a1910402.cmr"}},
      {"kondate\\a?91040?.cmr", {"A1910401.CMR", "a1910402.cmr"}},
      {"KONDATE\\A1910401.*", {"A1910401.CMR", "A1910401.KDT"}},
      {"KONDATE\\?.CMR", {hyo + ".CMR"}},
      {"KONDATE\\" + hyo + ".CMR", {hyo + ".CMR"}},
      {"KONDATE\\*", {"A1910401.CMR", "A1910401.KDT", "B1910501.CMR", "H1910401.CMR", "README", "a1910402.cmr",
                      hyo + ".CMR"}},
      {"KONDATE\\*E*", {"README"}},
      {"KONDATE\\DIR.CMR", {}},
      {"KONDATE\\A19104.CMR", {}},
      {"KONDATE/B*", {"B1910501.CMR"}},
      {"x.txt", {"X.TXT"}},
      {"*.TXT", {"X.TXT"}},
      {"MISSING\\*.CMR", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::dos_find(c.pattern), c.found) << c.pattern;
}

// '?' takes a whole two-byte character and '*' backs off over whole ones; the trail byte of
// 表 is '\\' and never matches one, nor is the trail byte of ア (83 41) an 'A'.
TEST_F(DosFile, MatchStepsByShiftJisCharacters) {
  const std::string hyo = "表";      // Shift-JIS 0x95 0x5C
  const std::string a = "\x83\x41";  // ア
  const struct {
    std::string pattern;
    std::string name;
    bool matches;
  } cases[] = {
      {"?.CMR", hyo + ".CMR", true},
      {"?.CMR", hyo + hyo + ".CMR", false},
      {"??.CMR", hyo + hyo + ".CMR", true},
      {"*" + hyo + ".CMR", hyo + hyo + ".CMR", true},
      {"*" + hyo + "?", hyo + hyo, true},
      {"*?" + hyo, hyo + "A" + hyo, true},
      {"*\\", hyo, false},
      {"?\\", hyo, false},
      {"A?", "A\x95", true},
      {"a*b*c", "AxxBxxC", true},
      {"A*B*C", "AxxBxx", false},
      {"*B*C*", "ABCD", true},
      {"**", "", true},
      {"?", "", false},
      {"A*", "", false},
      {"*A.CMR", a + ".CMR", false},
      {"?A.CMR", a + ".CMR", false},
      {"?.CMR", a + ".CMR", true},
      {"*" + a + "*", "X" + a + "Y", true},
      {"*a.cmr", "XA.CMR", true},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::dos_match(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// The matcher as it stood when it stepped by characters taken as texts of their own: the
// byte-wise one must agree with it everywhere.
bool stepwise_match(std::string_view pattern, std::string_view name) {
  const auto at = [](std::string_view s, size_t i) {
    return s.substr(i, pc::is_sjis_lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1);
  };
  size_t pi = 0, ni = 0;
  size_t star = std::string::npos, star_ni = 0;
  while (ni < name.size()) {
    const std::string_view p = pi < pattern.size() ? at(pattern, pi) : std::string_view();
    const std::string_view n = at(name, ni);
    if (p == "*") {
      star = pi++;
      star_ni = ni;
    } else if (!p.empty() && (p == "?" || pc::equal_ignoring_ascii_case(p, n))) {
      pi += p.size();
      ni += n.size();
    } else if (star != std::string::npos) {
      pi = star + 1;
      star_ni += at(name, star_ni).size();
      ni = star_ni;
    } else {
      return false;
    }
  }
  while (pi < pattern.size() && pattern[pi] == '*') ++pi;
  return pi == pattern.size();
}

// Every text of up to `most` pieces.
Lines joined(const Lines& pieces, size_t most) {
  Lines texts = {""};
  for (size_t begin = 0, length = 1; length <= most; ++length) {
    const size_t end = texts.size();
    for (size_t i = begin; i < end; ++i) {
      for (const std::string& piece : pieces) texts.push_back(texts[i] + piece);
    }
    begin = end;
  }
  return texts;
}

// Patterns and names pieced together from letters of both cases, wildcards, 表 (its trail
// byte '\\'), ア (83 41), a lone lead byte and a half-width katakana, so that lead bytes meet
// every kind of byte that may follow them.
TEST_F(DosFile, MatchAgreesWithTheStepwiseMatcher) {
  const Lines pattern_pieces = {"*", "?", "A", "b", "\\", "表", "\x83"};
  const Lines name_pieces = {"a", "B", "\\", "表", "\x83\x41", "\x83", "\xB1"};
  size_t matched = 0;
  for (const std::string& pattern : joined(pattern_pieces, 3)) {
    for (const std::string& name : joined(name_pieces, 4)) {
      const bool expected = stepwise_match(pattern, name);
      ASSERT_EQ(pc::dos_match(pattern, name), expected) << testing::PrintToString(pattern) << " "
                                                        << testing::PrintToString(name);
      matched += expected ? 1 : 0;
    }
  }
  EXPECT_GT(matched, 1000u);
}

// What an entry is comes from its listing where that says it; a link is followed, so one
// to an ordinary file is found and one to a folder, or to nothing, is not.
TEST_F(DosFile, FindTakesOrdinaryFilesAndLinksToThem) {
  fs::create_directory("Kondate");
  put("Kondate/A.CMR", "");
  fs::create_directory("Kondate/DIR.CMR");
  ASSERT_EQ(::mkfifo("Kondate/PIPE.CMR", 0600), 0);
  fs::create_symlink("A.CMR", "Kondate/LINK.CMR");
  fs::create_symlink("DIR.CMR", "Kondate/LDIR.CMR");
  fs::create_symlink("GONE", "Kondate/LOST.CMR");
  EXPECT_EQ(pc::dos_find("KONDATE\\*.CMR"), (Lines{"A.CMR", "LINK.CMR"}));
}

// YYYYMMDD-HHMMSS-NNN.prn with the given number.
bool is_job_name(const std::string& name, const std::string& number) {
  const std::string shape = "99999999-999999-";
  if (name != name.substr(0, shape.size()) + number + ".prn") return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    if ((shape[i] == '9') != (std::isdigit(static_cast<unsigned char>(name[i])) != 0)) return false;
  }
  return true;
}

std::vector<std::string> finished_jobs;
void note_job(const std::string& job) {
  std::ifstream in(job, std::ios::binary);
  finished_jobs.push_back(job + ": " + std::string(std::istreambuf_iterator<char>(in), {}));
}

// The hook sees each job whole, where it stands; a job given up never reaches it.
TEST_F(DosFile, AFinishedJobIsHandedOn) {
  pc::test::TestHost host;
  finished_jobs.clear();
  pc::set_printer_job_hook(note_job);
  pc::File prn;
  ASSERT_TRUE(prn.open("PRN", "wb"));
  EXPECT_TRUE(prn.puts("page\r\n"));
  EXPECT_TRUE(prn.close());
  pc::set_printer_job_hook(nullptr);
  ASSERT_TRUE(prn.open("PRN", "wb"));
  EXPECT_TRUE(prn.close());
  const Lines jobs = entries(pc::kPrintFolder);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(finished_jobs, (std::vector<std::string>{std::string(pc::kPrintFolder) + "/" + jobs[0] + ": page\r\n"}));
}

TEST_F(DosFile, EachPrintoutIsOneJobFile) {
  pc::test::TestHost host;
  const std::string first = "\x1B@head\r\n\x0C";
  pc::File prn;
  ASSERT_TRUE(prn.open("PRN", "wb"));
  EXPECT_EQ(prn.write(first.data(), first.size()), first.size());
  for (const std::string& name : entries(pc::kPrintFolder)) EXPECT_EQ(name[0], '.') << "a half job shows";
  EXPECT_TRUE(prn.close());
  ASSERT_TRUE(prn.open("prn:", "w"));
  EXPECT_TRUE(prn.puts("text\n"));
  EXPECT_TRUE(prn.close());
  EXPECT_FALSE(prn.open("PRN", "r"));

  const Lines jobs = entries(pc::kPrintFolder);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(is_job_name(jobs[0], "001")) << jobs[0];
  EXPECT_TRUE(is_job_name(jobs[1], "002")) << jobs[1];
  EXPECT_EQ(jobs[0].substr(0, 15), jobs[1].substr(0, 15));
  EXPECT_EQ(get(std::string(pc::kPrintFolder) + "/" + jobs[0]), first);
  EXPECT_EQ(get(std::string(pc::kPrintFolder) + "/" + jobs[1]), "text\r\n");
  EXPECT_EQ(entries(), (Lines{pc::kPrintFolder}));
}

// A job named before it is opened says what it is after its number; what a file name
// cannot hold becomes "_", as in the graphs' names; the name serves one job only.
TEST_F(DosFile, AJobNamedBeforeItIsOpenedSaysWhatItIs) {
  pc::test::TestHost host;
  const struct {
    std::vector<std::string> parts;  // Shift-JIS
    std::u8string_view tail;         // after YYYYMMDD-HHMMSS-
  } cases[] = {
      {{"献立", "HS261001"}, u8"001-献立-HS261001.prn"},
      {{"料理", "主菜", "3"}, u8"002-料理-主菜-3.prn"},
      {{"一日献立", "261010"}, u8"003-一日献立-261010.prn"},
      {{"月平均", "2610"}, u8"004-月平均-2610.prn"},
      {{"検索平均", "??2610*"}, u8"005-検索平均-__2610_.prn"},
      {{"注文書", "0"}, u8"006-注文書-0.prn"},
      {{"献立", "a/b c.-\\"}, u8"007-献立-a_b_c___.prn"},
      {{"料理", "ﾒﾆｭｰ", ""}, u8"008-料理-ﾒﾆｭｰ.prn"},
      {{}, u8"009.prn"},
  };
  for (const auto& c : cases) {
    if (!c.parts.empty()) pc::name_next_printer_job(c.parts);
    pc::File prn;
    ASSERT_TRUE(prn.open("PRN", "wb"));
    EXPECT_TRUE(prn.close());
  }
  const Lines jobs = entries(pc::kPrintFolder);
  ASSERT_EQ(jobs.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(jobs[i].substr(16), pc::test::u8(cases[i].tail)) << i;
  EXPECT_TRUE(is_job_name(jobs.back(), "009")) << jobs.back();
}

// A printout another program draws takes the first number of the second that no job and no
// printout holds yet, and its name says what it is, as a job's does.
TEST_F(DosFile, APrintoutDrawnBesideTakesTheNextFreeNumber) {
  pc::test::TestHost host;
  const std::string first = pc::next_printout_path({"献立表", "HS2610*"}, ".pdf");
  EXPECT_EQ(first.substr(0, 6), "print/");
  EXPECT_EQ(first.substr(22), pc::test::u8(u8"001-献立表-HS2610_.pdf")) << first;
  EXPECT_EQ(pc::next_printout_path({"献立表", "HS2610*"}, ".pdf"), first) << "nothing is kept of a name not used";
  put(first, "%PDF");
  pc::File prn;
  ASSERT_TRUE(prn.open("PRN", "wb"));
  EXPECT_TRUE(prn.close());
  const std::string third = pc::next_printout_path({"献立表", "??2610*"}, ".pdf");
  EXPECT_EQ(third.substr(22), pc::test::u8(u8"003-献立表-__2610_.pdf")) << third;
  const Lines names = entries(pc::kPrintFolder);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(is_job_name(names[1], "002")) << names[1];
}

}  // namespace
