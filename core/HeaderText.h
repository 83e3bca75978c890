#pragma once
// The colours of the header text over a screen, which the menus choose and the
// hub's header service draws (MainController::GetHeaderCol).
#include <cstdint>

namespace zorbel {

enum class header_text_col_t : int32_t { dark_header_text = 0, white_header_text = 1 };

}  // namespace zorbel
