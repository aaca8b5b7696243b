// MainWindow: the editor itself. Its form, its Created handler and its
// minimise button.
#pragma once

#include <string>
#include <string_view>

#include "framework/form.h"
#include "framework/unit.h"

namespace app {

// What the empty script box shows at start (UTF-8; the box holds it as GBK).
inline constexpr std::string_view kScriptBoxHint =
    "\r\n拖放技能数据文件到此处(只支持拖放PVFTool文件)\r\n\r\n"
    "粘贴技能数据文本到此处(支持SuperPVF和PVFTool)\r\n\r\n"
    "只有拖放进来技能数据文件时，才可以保存到文件。";
// What the description box shows until a description is rendered.
inline constexpr std::string_view kDescriptionHint =
    "技能描述加载完后，只需要用鼠标左键点击其中\r\n"
    "一项描述，本工具可以自动定位到该项描述对应\r\n"
    "的数据，并且高亮显示。";
// What the path box shows while it names no file: at start and after the
// script box was emptied.
inline constexpr std::string_view kNoFilePath = "*";
// The legend above the description and its two coloured words.
inline constexpr std::string_view kLegend = "技能描述(红色-动态，蓝色-静态)";
inline constexpr std::string_view kLegendLevelWord = "红色-动态";
inline constexpr std::string_view kLegendStaticWord = "蓝色-静态";

// The form of MainWindow; it lives for the whole process.
const fw::WindowDef& MainWindowForm();

// Created: grid headers, the coloured legend, the drop registration of the
// script box, then the two side windows, which embed themselves.
void OnMainWindowCreated();

// 最小化按钮 of MainWindow.
void OnMinimizeButtonClicked();
// Minimises a loaded top-level window; false when it cannot.
bool MinimizeWindow(fw::Window& window);

// The handlers of MainWindow's other units live with what they do: the
// script box and its buttons (script_box.h, read_skill.h, file_drop.h,
// file_save.h, modify.h), the caption bar (help_window.h, program.h), the
// skill list (skill_list_window.h), data sets and modes (data_set.h,
// modes.h), paging (paging.h), the grids and the description
// (highlight.h, static_copy.h) and the side windows (side_windows.h).

}  // namespace app
