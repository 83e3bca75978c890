/*
 * Holds a scheme as plain public data: nothing here computes, checks or converts a colour. Readers
 * take the object as a const reference and use its fields directly. The initialisers matter
 * wherever no stored value replaces them: they give a default-made scheme white surfaces, dark
 * grey text and a few tints where two states or sides must differ.
 */
#pragma once
// One colour scheme: every colour and background gradient the game's code
// applies at run time. A scheme is a stored template ("Assets/ColorSchemes/" +
// name + ".template") carrying this component; a default-made one is the
// built-in scheme used when no stored scheme can be loaded.
#include "engine/graphics/Color.h"
#include "engine/graphics/Gradient.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace zorbel {

class ColorSchemeTemplate : public engine::Component {
    ENGINE_COMPONENT(ColorSchemeTemplate, engine::Component)

public:
    // Which header sprite the popup uses.
    enum class popup_header_bg_style_t : int32_t { outline = 0, filled = 1 };

    // Gradients have no initialiser here, so in a default-made scheme each is whatever
    // engine::Gradient's own default constructor builds.
    engine::Gradient menu_gradient;
    engine::Gradient base_gradient_backup;
    engine::Color menu_button_col = engine::Color::white();
    // The colour in these names tells button kinds apart, not what the field holds: by default the
    // five outer and the five inner colours are all white, and only a scheme that sets them makes
    // the kinds look different.
    engine::Color button_purple_icon_outer = engine::Color::white();
    engine::Color button_blue_icon_outer = engine::Color::white();
    engine::Color button_red_icon_outer = engine::Color::white();
    engine::Color button_green_icon_outer = engine::Color::white();
    engine::Color button_grey_icon_outer = engine::Color::white();
    engine::Color button_purple_icon_inner = engine::Color::white();
    engine::Color button_blue_icon_inner = engine::Color::white();
    engine::Color button_red_icon_inner = engine::Color::white();
    engine::Color button_green_icon_inner = engine::Color::white();
    engine::Color button_grey_icon_inner = engine::Color::white();
    // 0.2 in each channel is 51 of 255, a dark grey at full alpha. Text starts dark because the
    // surfaces start white, and white on white could not be read.
    engine::Color button_purple_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color button_blue_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color button_red_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color button_green_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color button_grey_text{0.2f, 0.2f, 0.2f, 1};
    engine::Gradient dad_gradient;
    engine::Gradient mom_gradient;
    engine::Gradient fuse_gradient;
    engine::Gradient fuse_gradient2;
    // The two sides start as a blue and a violet, so they can be told apart even when no stored
    // scheme was loaded.
    engine::Color next_buttons_dad{0.2f, 0.6f, 0.95f, 1};
    engine::Color next_buttons_mom{0.55f, 0.35f, 0.85f, 1};
    engine::Color breed_circle_col{0.95f, 0.95f, 1, 1};
    engine::Gradient circle_gradient;
    // Keep this pair apart in any scheme: equal values would make a selected button look like a
    // deselected one.
    engine::Color button_deselected{1, 1, 1, 1};
    engine::Color button_selected{1, 0.85f, 0.3f, 1};
    engine::Color battle_stats_bg_col = engine::Color::white();
    engine::Color battle_stats_header_col = engine::Color::white();
    engine::Color stars_area_bg = engine::Color::white();
    engine::Color stars_count_up_col = engine::Color::white();
    engine::Color view_details_button = engine::Color::white();
    engine::Color default_sort_text_unclicked{0.2f, 0.2f, 0.2f, 1};
    engine::Color default_sort_bg_unclicked = engine::Color::white();
    engine::Color default_sort_bg_clicked = engine::Color::white();
    engine::Color saved_search_bar_typed_col = engine::Color::white();
    engine::Color col_sort_by_header = engine::Color::white();
    engine::Color col_sort_by_deselected_line = engine::Color::white();
    engine::Color col_sort_by_deselected_fill = engine::Color::white();
    engine::Color col_sort_by_deselected_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color arena_menu_button = engine::Color::white();
    engine::Color arena_username_bg = engine::Color::white();
    engine::Color arena_pick_a_move_bg = engine::Color::white();
    engine::Color arena_pick_an_ally_bg = engine::Color::white();
    engine::Color arena_sort_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color arena_sort_bg = engine::Color::white();
    engine::Gradient arena_gradient;
    engine::Gradient arena_gradient_2;
    engine::Color arena_round_end_buttons_bg = engine::Color::white();
    engine::Color arena_round_end_orange_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color arena_round_end_blue_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color arena_round_end_grey_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color reward_buttons_trim = engine::Color::white();
    engine::Color reward_buttons_fill = engine::Color::white();
    engine::Color reward_button_header_col = engine::Color::white();
    engine::Color reward_upper_buttons_text_col{0.2f, 0.2f, 0.2f, 1};
    engine::Color reward_lower_buttons_text_col{0.2f, 0.2f, 0.2f, 1};
    engine::Color reward_screen_info_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color journal_menu_button = engine::Color::white();
    engine::Color journal_unique_seen_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color journal_header = engine::Color::white();
    engine::Color journal_stars_col = engine::Color::white();
    engine::Color achieve_locked_trim = engine::Color::white();
    engine::Color achieve_locked_icon = engine::Color::white();
    engine::Color achieve_locked_text{0.2f, 0.2f, 0.2f, 1};
    engine::Gradient achieves_gradient;
    engine::Color trade_menu_button = engine::Color::white();
    engine::Color trade_waiting_for_other_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color trade_sort_text{0.2f, 0.2f, 0.2f, 1};
    engine::Color trade_sort_bg = engine::Color::white();
    engine::Gradient trade_gradient;
    engine::Gradient trade_gradient_dark;
    engine::Color popup_body_text{0.2f, 0.2f, 0.2f, 1};
    // With ordinary alpha blending, black at alpha 0.6 leaves 40% of what lies behind, so a
    // channel of 0.5 shows as 0.2. At alpha 1 the screen behind would disappear.
    engine::Color popup_black_fade{0, 0, 0, 0.6f};
    engine::Color popup_bg = engine::Color::white();
    engine::Color popup_header_bg_col = engine::Color::white();
    engine::Color popup_header_green{0.3f, 0.75f, 0.4f, 1};
    engine::Color popup_header_red{0.9f, 0.3f, 0.3f, 1};
    // The enumerators are numbered explicitly, so anything that keeps the style as a number
    // depends on outline being 0 and filled being 1.
    popup_header_bg_style_t popup_header_bg_style = popup_header_bg_style_t::outline;
    engine::Gradient legacy_gradient;
    engine::Gradient legacy_flash_1;
    engine::Gradient legacy_flash_2;
    engine::Color dark_screen_header = engine::Color::white();
    engine::Color rarity_table_bg = engine::Color::white();
    engine::Color settings_button_bg = engine::Color::white();
    engine::Color col_legacy_header_deselected = engine::Color::white();
    engine::Color subscribe_fill = engine::Color::white();

    // Lists the fields for the engine under their stored names, as the other components' Reflect
    // functions do. A new colour needs an entry there as well as a member here, or a stored
    // template has no name to set it by.
    static void Reflect(engine::TypeBuilder<ColorSchemeTemplate>& type);
};

}  // namespace zorbel
