/*
 * Checks how initenv takes the path prefix from DATA.ENV into the shared ev, where loadfpath reads
 * it and datapath puts it before a file name. DATA.ENV is written or removed and ev reset before
 * each initenv, so no earlier prefix remains.
 */
#include "common/env.h"

#include <gtest/gtest.h>

#include "platform/testhost.h"
#include "tests/support/kitchen.h"

namespace {

using DataEnv = Kitchen;

TEST_F(DataEnv, TheFirstLineIsThePrefixWithoutItsLineEnd) {
  struct Case {
    std::string file, prefix;
  } cases[] = {
      {"A:\\DATA\\\r\n", "A:\\DATA\\"},
      {"A:\\DATA\r\nB:\\OTHER\\\r\n", "A:\\DATA"},  // later lines do nothing; no separator is added
      {"/srv/" + std::string(120, 'k') + "/\r\n", "/srv/" + std::string(120, 'k') + "/"},  // longer than 78
      {"", ""},
      {"data\\", "data\\"},
  };
  for (const Case& c : cases) {
    pc::test::TestHost host;
    put_host("DATA.ENV", c.file);
    ev = Env();
    initenv();
    EXPECT_EQ(loadfpath(), c.prefix);
    EXPECT_EQ(datapath("MNAME.DAT"), c.prefix + "MNAME.DAT");
    EXPECT_EQ(pc::test::screen_line(0), "");
  }
}

TEST_F(DataEnv, AMissingFileIsReportedAndThePrefixStaysEmpty) {
  pc::test::TestHost host;
  std::filesystem::remove("DATA.ENV");
  ev = Env();
  initenv();
  EXPECT_EQ(loadfpath(), "");
  EXPECT_EQ(pc::test::screen_line(0), pc::test::u8(u8"data.envをｶﾚﾝﾄに作成してください"));
}

TEST_F(DataEnv, APrefixOpensTheDataFilesThroughIt) {
  pc::test::TestHost host;
  mname(25);
  // A drive letter, a leading backslash and capitals must all still lead pc::File to the table
  // that mname wrote.
  for (const char* prefix : {"data\\\r\n", "A:\\DATA\\\r\n", "\\data\\\r\n"}) {
    put_host("DATA.ENV", prefix);
    ev = Env();
    initenv();
    pc::File f;
    EXPECT_TRUE(f.open(datapath("MNAME.DAT"), "r")) << prefix;
  }
}

}  // namespace
