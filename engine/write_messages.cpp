/*
 * Turns a refusal from one of four writers (level, static, header, mastery) into the GBK text for
 * the prompt box, and a level-range check into its message. Each public entry point calls Tell
 * with its own writer. Only the level writer passes a mode, form and row; the others pass defaults
 * and 0. Tell uses a writer's own wording where it has one and otherwise falls through to a shared
 * line.
 */
#include "engine/write_messages.h"

#include "engine/text.h"
#include "platform/gbk.h"

using platform::Gbk;

namespace {

// The writer that refused; some refusals each writer tells in words of its
// own.
enum class Writer { Level, Static, Header, Mastery };

// What `writer` tells of `refusal` (`mode`, `form` and `row` as the level
// writer's caller gives them). Every refusal has its case, so that a new
// one fails the strict build until its words are chosen; a refusal that
// the writer has no words of its own for tells what every writer shares.
RefusalLines Tell(Refusal refusal, Writer writer, ModifyMode mode, ScriptForm form, int row) {
  // own(w) tells whether w is the writer that refused.
  const auto own = [writer](Writer w) { return writer == w; };
  switch (refusal) {
    case Refusal::ForbiddenCharacter:
      return {Gbk("输入的数据不能包含制表符或换行符！"), {}};
    case Refusal::OutOfRange:
      return {Gbk("修改后的数值超出整数范围，脚本没有改变！"), {}};
    case Refusal::CountMismatch:
      return {Gbk("表格与脚本的数据个数不一致，脚本没有改变！"), {}};
    case Refusal::NoLevelTable:
      return {Gbk("请先加载一个技能数据！"), {}};
    case Refusal::EmptyBase:
      if (own(Writer::Level)) {
        return {Gbk(form == ScriptForm::Sp ? "技能1级数据不能为空！" : "技能1级数据不能为空！！"),
                {}};
      }
      // break rather than return sends a refusal that this writer has no words for to the shared
      // message at the end.
      break;
    case Refusal::StepMissing:
      if (own(Writer::Level)) {
        // row is the caller's data row, counted from 1: row 3 gives a message naming row 3. The
        // zero that other writers pass never reaches here.
        return {Gbk("第") + IntToText(row) + Gbk("行修改了1级数值，但没有输入递增数值！"), {}};
      }
      break;
    case Refusal::NotNumber:
      if (own(Writer::Level)) return {Gbk("【倍率】修改方式只支持输入数字！"), {}};
      if (own(Writer::Header)) return {Gbk("技能参数只支持输入数字！"), {}};
      break;
    case Refusal::DecimalValue:
      if (own(Writer::Level)) return {Gbk("该数据含有小数，请用【倍率】修改方式修改！"), {}};
      break;
    case Refusal::DecimalBase:
      if (own(Writer::Level)) return {Gbk("【递增】修改方式的1级数值不能为小数！"), {}};
      break;
    case Refusal::NotInteger:
      switch (writer) {
        case Writer::Level:
          switch (mode) {
            case ModifyMode::Add:
              return {Gbk("【增加】修改方式只支持输入整数！"), {}};
            case ModifyMode::Assign:
              return {Gbk("【等于】修改方式只支持输入整数！"), {}};
            case ModifyMode::Increment:
              return {Gbk("【递增】修改方式只支持输入整数！"), {}};
            case ModifyMode::Ratio:
              return {Gbk("【倍率】修改方式只有动态数据倍率支持小数！"), {}};
          }
          // Each valid mode returns, so only a mode value outside the four cases falls through to
          // the shared message.
          break;
        case Writer::Static:
          return {Gbk("静态数据只支持输入整数！"), {}};
        case Writer::Header:
          return {Gbk("技能参数只支持输入整数！"), {}};
        case Writer::Mastery:
          return {Gbk("精通等级只支持输入整数！"), {}};
      }
      break;
    case Refusal::MaximumBelowMastery:
      if (own(Writer::Header)) return {Gbk("最大等级不能小于技能的精通等级！"), {}};
      break;
    case Refusal::MasteryAboveMaximum:
      // Only this refusal fills the note, the second field of RefusalLines; every other result
      // leaves it empty.
      if (own(Writer::Mastery)) {
        return {Gbk("精通等级不能大于技能的最大等级！"),
                Gbk("注意:最大等级不要大于技能的动态数据等级")};
      }
      break;
    case Refusal::EmptyValue:
      if (own(Writer::Header)) return {Gbk("技能参数不能为空，请输入数值！"), {}};
      break;
    case Refusal::None:
    case Refusal::NotFound:
      break;
  }
  // Reached for None, for NotFound, and for any refusal without the current writer's own words,
  // such as NotNumber from the static writer.
  return {Gbk("未找到要修改的数据，脚本没有改变！"), {}};
}

}  // namespace

std::string LevelRefusalMessage(Refusal refusal, ModifyMode mode, ScriptForm form, int row) {
  return Tell(refusal, Writer::Level, mode, form, row).message;
}

std::string StaticRefusalMessage(Refusal refusal) {
  return Tell(refusal, Writer::Static, {}, {}, 0).message;
}

RefusalLines HeaderRefusalLines(Refusal refusal) {
  return Tell(refusal, Writer::Header, {}, {}, 0);
}

RefusalLines MasteryRefusalLines(Refusal refusal) {
  return Tell(refusal, Writer::Mastery, {}, {}, 0);
}

std::string LevelRangeMessage(RangeCheck check) {
  switch (check) {
    case RangeCheck::NotInteger:
      return Gbk("等级区间请输入整数！");
    case RangeCheck::Reversed:
      return Gbk("要修改的技能等级区间设置错误！");
    case RangeCheck::OutsideLevels:
      return Gbk("请把等级区间设在技能的等级之内！");
    case RangeCheck::Fine:
      break;
  }
  // For Fine the result is an empty string, which callers read as no message.
  return {};
}
