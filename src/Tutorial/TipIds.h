/*
 * Numbers the tutorial tips from 0 without gaps, so that a tip's value serves directly as the
 * index into tipIds and into the catalogue's arrays of tip settings and learned flags.
 */
#pragma once
#include "engine/base/Types.h"

#include <array>

/// The tutorial tips; TIPS_COUNT (43) stands for no tip.
enum eTip : Engine::UInt
{
    // The order must match the strings of tipIds, and the value is also the number under which the
    // player's profile keeps the learned flag.
    Tip_Some = 0,
    Tip_ROUND_START,
    Tip_POSSIBLE_MOVE,
    Tip_CRYSTAL_ELEMENT,
    Tip_CRYSTAL_REDMINER,
    Tip_LIANS_ELEMENT,
    Tip_CAGE_ELEMENT,
    Tip_KEY_ELEMENT,
    Tip_DRAGGING_ELEMENT,
    Tip_DRAGGING_ELEMENT_BLUE,
    Tip_CORNER_ELEMENT,
    Tip_UNIVERSAL_ELEMENT,
    Tip_SHAKE_ELEMENT,
    Tip_BOMB_ELEMENT,
    Tip_QUENCHER_ELEMENT,
    Tip_FROG_ELEMENT,
    Tip_SORT_ELEMENT,
    Tip_ULTRA_ELEMENT,
    Tip_ULTRA2_ELEMENT,
    Tip_ELECTROSHAKE_ELEMENT,
    Tip_LIGHTING_ELEMENT,
    Tip_MAINMENU,
    Tip_SHOP,
    Tip_SHOP_SECOND,
    Tip_SCROLL_RISES,
    Tip_SUN_RISE,
    Tip_SUN_RISED,
    Tip_SHOP_AVAILABLE,
    Tip_SHOP_FIRST_ENTER,
    Tip_PROGRESS_BAR,
    Tip_CRYSTAL_SLOT,
    Tip_UPGRADE_LOCKED,
    Tip_GAME_COMBO,
    Tip_TIME_BAR,
    Tip_FINISH_GAME_TONUS,
    Tip_BUILD_CALENDAR,
    Tip_CLICK_PYRAMID,
    Tip_CLICK_NIBIRU,
    Tip_CLICK_NIBIRU_10,
    Tip_CLICK_NIBIRU_100,
    Tip_CLICK_NIBIRU_1000,
    Tip_CLICK_CALENDAR,
    Tip_CLICK_ALL_BUILDED,
    // Stays behind the last tip, so that a test for below TIPS_COUNT rejects Tip_NONE too.
    TIPS_COUNT,
    Tip_NONE = TIPS_COUNT,
};

/// The tips' id texts, index = id; each names the tip's node in "Tutorial/Tutorial.xml".
extern const std::array<Engine::String, TIPS_COUNT> tipIds;
