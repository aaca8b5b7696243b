// The header fields of a script: the rules of each form over small
// scripts, and the slots the writers rebuild from.
#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/header_fields.h"
#include "platform/gbk.h"
#include "tests/engine/utf8.h"

namespace {

using engine_test::Utf8;
using platform::Gbk;
using ::testing::ElementsAreArray;
using Row = std::pair<std::string, std::string>;  // title, value (UTF-8)
using Rows = std::vector<Row>;

// Flattens every group into (title, value) rows, group by group and in title order, converting
// both from GBK so the tables can be written in UTF-8; it reads values[i] for each title, so each
// group must hold at least as many values as titles.
Rows LoadRows(const HeaderFieldLoad& load) {
  Rows rows;
  for (const HeaderRowGroup& g : load.groups) {
    for (std::size_t i = 0; i < g.titles.size(); ++i)
      rows.emplace_back(Utf8(g.titles[i]), Utf8(g.values[i]));
  }
  return rows;
}

// --- The rules of each form over small scripts --------------------------

struct TextCase {
  // Describes the case and also becomes its test name through TextName.
  const char* what;
  // Written in UTF-8 and converted with Gbk before it is read, as the readers take model text.
  std::string script;
  // The rows expected in order; an empty list means the script adds no row at all.
  Rows rows;
};

// Lets gtest print a failing case by its description rather than by the bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.what;
}

// An SP cool time with two integer values, giving a 冷却时间 row for the first and a [地下城] row for the
// second; several cases put it before or after other tags.
const std::string kSpCool = "[@05][cool time]\r\n[@02]5000\r\n[@02]3000\r\n";

// clang-format off
const std::vector<TextCase> kSpCases = {
    {"a signed value", "[@05][required level]\r\n[@02]-30\r\n", {{"学习等级", "-30"}}},
    {"only the first marker is removed", "[@05][purchase cost]\r\n[@02]7[@02]8\r\n",
     {{"SP消耗", "7[@02]8"}}},
    {"a decimal value line", "[@05][maximum level]\r\n[@04]1.5\r\n[@05][purchase cost]\r\n[@02]3\r\n",
     {{"SP消耗", "3"}}},
    {"the tag on the last line", "[@05][purchase cost]\r\n[@02]3\r\n[@05][maximum level]", {{"SP消耗", "3"}}},
    {"one of two values a decimal", "[@05][consume MP]\r\n[@02]10\r\n[@04]0.5\r\n", {}},
    {"three values", "[@05][consume item]\r\n[@02]5\r\n[@02]1\r\n[@02]2\r\n",
     {{"需要物品", "5"}, {"物品个数1", "1"}, {"物品个数2", "2"}}},
    {"the tag in other letters only", "[@05][Cool Time]\r\n[@02]1\r\n[@02]2\r\n", {}},
    // The tag line is the one whose tag passed the test, not the first line
    // that holds the tag in any letters.
    {"the tag in other letters first",
     "[@05][explain]\r\n[@07]see [COOL TIME]\r\n[@02]9\r\n" + kSpCool,
     {{"冷却时间", "5000"}, {"[地下城]", "3000"}}},
    {"an arena copy of one value",
     kSpCool + "[@05][pvp]\r\n[@05][cool time]\r\n[@02]9000\r\n[@05][/pvp]\r\n",
     {{"冷却时间", "5000"}, {"[地下城]", "3000"}, {"冷却时间", "9000"}, {"[决斗场]", ""}}},
    {"an arena copy without values",
     kSpCool + "[@05][pvp]\r\n[@05][cool time]\r\n[@04]1.5\r\n[@05][/pvp]\r\n",
     {{"冷却时间", "5000"}, {"[地下城]", "3000"}}},
    {"[pvp] before the only copies",
     "[@05][pvp]\r\n[@05][/pvp]\r\n" + kSpCool + kSpCool,
     {{"冷却时间", "5000"}, {"[地下城]", "3000"}}},
};

// The PT form of the same field: both values sit on one TAB-separated line, each followed by its
// TAB.
const std::string kPtCool = "[cool time]\r\n5000\t3000\t\r\n";

const std::vector<TextCase> kPtCases = {
    {"one value", "[required level]\r\n30\t\r\n", {{"学习等级", "30"}}},
    // The line's first value that holds more than blanks.
    {"a value after an empty one", "[required level]\r\n\t30\t\r\n", {{"学习等级", "30"}}},
    {"blanks after the TAB", "[required level]\r\n30\t  \r\n", {{"学习等级", "30"}}},
    {"a value after blanks", "[required level]\r\n  \t30\t\r\n", {{"学习等级", "30"}}},
    {"a second value", "[required level]\r\n30\t40\t\r\n", {{"学习等级", "30"}}},
    {"only blanks", "[required level]\r\n  \t\t\r\n", {{"学习等级", "  "}}},
    {"a value line without a TAB", "[maximum level]\r\n30\r\n", {}},
    {"the tag on the last line", "[purchase cost]\r\n3\t\r\n[maximum level]", {{"SP消耗", "3"}}},
    {"a decimal value", "[maximum level]\r\n1.5\t\r\n", {{"最大等级", "1.5"}}},
    {"two values", "[consume MP]\r\n10\t20\t\r\n", {{"MP消耗1", "10"}, {"MP消耗2", "20"}}},
    {"too few values", "[consume MP]\r\n10\t\r\n", {{"MP消耗1", ""}, {"MP消耗2", ""}}},
    {"an empty first value", "[consume MP]\r\n\t20\t\r\n", {{"MP消耗1", ""}, {"MP消耗2", "20"}}},
    {"three values", "[consume item]\r\n5\t1\t2\t\r\n",
     {{"需要物品", "5"}, {"物品个数1", "1"}, {"物品个数2", "2"}}},
    {"too few of three", "[consume item]\r\n5\t1\t\r\n",
     {{"需要物品", ""}, {"物品个数1", ""}, {"物品个数2", ""}}},
    {"the tag in other letters only", "[Cool Time]\r\n1\t2\t\r\n", {}},
    {"the tag in other letters first", "[explain]\r\n`see [COOL TIME]`\t\r\n9\t9\t\r\n" + kPtCool,
     {{"冷却时间", "5000"}, {"[地下城]", "3000"}}},
    {"an arena copy", kPtCool + "[pvp]\r\n[cool time]\r\n9000\t8000\t\r\n[/pvp]\r\n",
     {{"冷却时间", "5000"}, {"[地下城]", "3000"}, {"冷却时间", "9000"}, {"[决斗场]", "8000"}}},
    {"an arena copy with an empty first value",
     kPtCool + "[pvp]\r\n[cool time]\r\n\t8000\t\r\n[/pvp]\r\n",
     {{"冷却时间", "5000"}, {"[地下城]", "3000"}}},
    {"an arena copy of one value", kPtCool + "[pvp]\r\n[cool time]\r\n9000\t\r\n[/pvp]\r\n",
     {{"冷却时间", "5000"}, {"[地下城]", "3000"}}},
    {"an arena copy over two lines",
     kPtCool + "[pvp]\r\n[cool time]\r\n9000\t\r\n8000\t\r\n[/pvp]\r\n",
     {{"冷却时间", "5000"}, {"[地下城]", "3000"}, {"冷却时间", "9000"}, {"[决斗场]", "8000"}}},
};
// clang-format on

class HeaderSpText : public ::testing::TestWithParam<TextCase> {};
class HeaderPtText : public ::testing::TestWithParam<TextCase> {};

// ElementsAreArray compares in order, so a reader that found the right rows in another order still
// fails.
TEST_P(HeaderSpText, Rows) {
  EXPECT_THAT(LoadRows(ReadHeaderFieldsSp(Gbk(GetParam().script))),
              ElementsAreArray(GetParam().rows));
}

TEST_P(HeaderPtText, Rows) {
  EXPECT_THAT(LoadRows(ReadHeaderFieldsPt(Gbk(GetParam().script))),
              ElementsAreArray(GetParam().rows));
}

// Builds the parameter name from the description by turning every character that is not a letter
// or digit into '_', as gtest accepts only those, so "[pvp] before the only copies" becomes
// "_pvp__before_the_only_copies"; two descriptions that differ only in punctuation would clash.
std::string TextName(const ::testing::TestParamInfo<TextCase>& info) {
  std::string name;
  // The cast keeps isalnum defined for bytes above 0x7F.
  for (char c : std::string(info.param.what))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Each form gets its own instance prefix, so a name shared by both tables, such as "three values",
// stays unique.
INSTANTIATE_TEST_SUITE_P(Sp, HeaderSpText, ::testing::ValuesIn(kSpCases), TextName);
INSTANTIATE_TEST_SUITE_P(Pt, HeaderPtText, ::testing::ValuesIn(kPtCases), TextName);

// The slots hold what the writers rebuild from, so they are checked apart from the rows shown in
// the grid.
TEST(HeaderSlots, AFieldWhoseValueLinesFailKeepsThemAsReadAndAddsNoRows) {
  const HeaderFieldLoad sp = ReadHeaderFieldsSp("[@05][maximum level]\r\n[@04]1.5\r\n");
  // The SP slot keeps the failed value line as read, marker included, although no group is made
  // from it.
  EXPECT_EQ(sp.slots[static_cast<std::size_t>(HeaderSlot::MaximumLevel)], "[@04]1.5");
  EXPECT_TRUE(sp.groups.empty());
  // Without a TAB the PT value line yields no value, so the slot stays empty rather than holding
  // "15".
  const HeaderFieldLoad pt = ReadHeaderFieldsPt("[maximum level]\r\n15\r\n");
  EXPECT_EQ(pt.slots[static_cast<std::size_t>(HeaderSlot::MaximumLevel)], "");
}

}  // namespace
