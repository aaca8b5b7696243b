// What the user is told when a writer refuses: every refusal of every
// writer, in every mode and form, and every refused level range.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/modify.h"
#include "engine/rebuild.h"
#include "engine/write_messages.h"
#include "platform/gbk.h"

namespace {

using platform::Gbk;

// Who tells a message: one writer, or every writer alike.
enum class Teller { Level, Static, Header, Mastery, Every };

struct Told {
  Teller teller;
  Refusal refusal;
  const char* message;  // UTF-8
  const char* note = "";
  std::optional<ModifyMode> mode = {};  // the level writer's words in this mode only
  std::optional<ScriptForm> form = {};  // ... in this form only
};

// The row the level writer names in a StepMissing refusal, here always 3.
constexpr int kRow = 3;

using T = Teller;
using R = Refusal;
using M = ModifyMode;

// A refusal that no row names for its writer is told with NotFound's words.
// clang-format off
const Told kTold[] = {
    {T::Every,   R::NotFound,            "未找到要修改的数据，脚本没有改变！"},
    {T::Every,   R::ForbiddenCharacter,  "输入的数据不能包含制表符或换行符！"},
    {T::Every,   R::OutOfRange,          "修改后的数值超出整数范围，脚本没有改变！"},
    {T::Every,   R::CountMismatch,       "表格与脚本的数据个数不一致，脚本没有改变！"},
    {T::Every,   R::NoLevelTable,        "请先加载一个技能数据！"},
    {T::Level,   R::EmptyBase,           "技能1级数据不能为空！", "", {}, ScriptForm::Sp},
    {T::Level,   R::EmptyBase,           "技能1级数据不能为空！！", "", {}, ScriptForm::Pt},
    {T::Level,   R::StepMissing,         "第3行修改了1级数值，但没有输入递增数值！"},
    {T::Level,   R::NotNumber,           "【倍率】修改方式只支持输入数字！"},
    {T::Level,   R::DecimalValue,        "该数据含有小数，请用【倍率】修改方式修改！"},
    {T::Level,   R::DecimalBase,         "【递增】修改方式的1级数值不能为小数！"},
    {T::Level,   R::NotInteger,          "【增加】修改方式只支持输入整数！", "", M::Add},
    {T::Level,   R::NotInteger,          "【等于】修改方式只支持输入整数！", "", M::Assign},
    {T::Level,   R::NotInteger,          "【递增】修改方式只支持输入整数！", "", M::Increment},
    {T::Level,   R::NotInteger,          "【倍率】修改方式只有动态数据倍率支持小数！", "", M::Ratio},
    {T::Static,  R::NotInteger,          "静态数据只支持输入整数！"},
    {T::Header,  R::NotInteger,          "技能参数只支持输入整数！"},
    {T::Header,  R::NotNumber,           "技能参数只支持输入数字！"},
    {T::Header,  R::EmptyValue,          "技能参数不能为空，请输入数值！"},
    {T::Header,  R::MaximumBelowMastery, "最大等级不能小于技能的精通等级！"},
    {T::Mastery, R::NotInteger,          "精通等级只支持输入整数！"},
    {T::Mastery, R::MasteryAboveMaximum, "精通等级不能大于技能的最大等级！",
     "注意:最大等级不要大于技能的动态数据等级"},
};
// clang-format on

// Every refusal a writer reports (None is never shown).
constexpr Refusal kRefusals[] = {
    R::NoLevelTable,        R::EmptyBase,          R::StepMissing, R::NotInteger,
    R::NotNumber,           R::ForbiddenCharacter, R::OutOfRange,  R::NotFound,
    R::CountMismatch,       R::DecimalValue,       R::DecimalBase, R::MaximumBelowMastery,
    R::MasteryAboveMaximum, R::EmptyValue,
};
constexpr ModifyMode kModes[] = {M::Add, M::Assign, M::Increment, M::Ratio};
constexpr ScriptForm kForms[] = {ScriptForm::Sp, ScriptForm::Pt};

// The row of the table that tells `refusal` for `teller` (the mode and
// form count for the level writer only).
const Told& Expected(Teller teller, Refusal refusal, ModifyMode mode = ModifyMode::Add,
                     ScriptForm form = ScriptForm::Sp) {
  const Told* shared = nullptr;
  const Told* notFound = nullptr;
  for (const Told& t : kTold) {
    if (t.teller == T::Every && t.refusal == R::NotFound) notFound = &t;
    if (t.refusal != refusal) continue;
    if (t.teller == T::Every) shared = &t;
    if (t.teller == teller && (!t.mode || *t.mode == mode) && (!t.form || *t.form == form))
      return t;
  }
  return shared != nullptr ? *shared : *notFound;
}

void ExpectLines(const RefusalLines& lines, const Told& t) {
  EXPECT_EQ(lines.message, Gbk(t.message));
  EXPECT_EQ(lines.note, Gbk(t.note));
}

TEST(RefusalMessages, LevelWriterInEveryModeAndForm) {
  for (Refusal refusal : kRefusals) {
    for (ModifyMode mode : kModes) {
      for (ScriptForm form : kForms) {
        const Told& t = Expected(Teller::Level, refusal, mode, form);
        EXPECT_EQ(LevelRefusalMessage(refusal, mode, form, kRow), Gbk(t.message))
            << "refusal " << static_cast<int>(refusal) << ", mode " << static_cast<int>(mode)
            << ", form " << static_cast<int>(form);
      }
    }
  }
}

TEST(RefusalMessages, SideWriters) {
  for (Refusal refusal : kRefusals) {
    SCOPED_TRACE(static_cast<int>(refusal));
    EXPECT_EQ(StaticRefusalMessage(refusal), Gbk(Expected(Teller::Static, refusal).message));
    ExpectLines(HeaderRefusalLines(refusal), Expected(Teller::Header, refusal));
    ExpectLines(MasteryRefusalLines(refusal), Expected(Teller::Mastery, refusal));
  }
}

TEST(RefusalMessages, StepMissingNamesItsRow) {
  EXPECT_EQ(LevelRefusalMessage(Refusal::StepMissing, ModifyMode::Increment, ScriptForm::Pt, 12),
            Gbk("第12行修改了1级数值，但没有输入递增数值！"));
}

TEST(RefusalMessages, LevelRange) {
  const struct {
    RangeCheck check;
    const char* message;
  } cases[] = {
      {RangeCheck::Fine, ""},
      {RangeCheck::NotInteger, "等级区间请输入整数！"},
      {RangeCheck::Reversed, "要修改的技能等级区间设置错误！"},
      {RangeCheck::OutsideLevels, "请把等级区间设在技能的等级之内！"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelRangeMessage(c.check), Gbk(c.message)) << static_cast<int>(c.check);
  }
}

}  // namespace
