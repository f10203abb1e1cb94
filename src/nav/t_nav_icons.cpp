// The overlay's picture tables (see the header); the pictures are the unit's built-in artwork.
#include "t_nav_icons.h"

#include "t_info_seam.h"

// By waypoint icon number: entry 30 is the man-overboard buoy.
const ICON* const g_NAV_Icons_Large[NAV_LARGE_ICON_COUNT] = {
    &Wpt_waypoint_icon, &Wpt_home_icon, &Wpt_cross_icon, &Wpt_fish_icon,
    &Wpt_duck_icon, &Wpt_buoy_icon, &Wpt_anchor_icon, &Wpt_airport_icon,
    &Wpt_camp_icon, &Wpt_danger_icon, &Wpt_gas_icon, &Wpt_rocks_icon,
    &Wpt_weed_icon, &Wpt_wreck_icon, &Wpt_phone_icon, &Wpt_restaurant_icon,
    &Wpt_beverage_icon, &Wpt_moor_icon, &Wpt_pier_icon, &Wpt_slip_icon,
    &Wpt_boat_ramp_icon, &Wpt_circle_icon, &Wpt_diamond_icon, &Wpt_flag_icon,
    &Wpt_pattern_icon, &Wpt_shower_icon, &Wpt_water_icon, &Wpt_timber_icon,
    &Wpt_recording_icon, &Wpt_snapshot_icon, &Wpt_mob_icon, &Wpt_bad_ice_hole_icon,
    &Wpt_bass_icon, &Wpt_beach_icon, &Wpt_beacon_icon, &Wpt_car_icon,
    &Wpt_coast_guard_icon, &Wpt_crack_in_ice_icon, &Wpt_dam_icon, &Wpt_drop_off_icon,
    &Wpt_fine_cross_icon, &Wpt_good_catch_icon, &Wpt_good_ice_hole_icon, &Wpt_grass_icon,
    &Wpt_gravel_icon, &Wpt_grouse_icon, &Wpt_ice_icon, &Wpt_information_icon,
    &Wpt_lobster_icon, &Wpt_mackerel_icon, &Wpt_mud_icon, &Wpt_no_anchor_icon,
    &Wpt_no_horn_icon, &Wpt_panfish_icon, &Wpt_picnic_icon, &Wpt_playground_icon,
    &Wpt_redfish_icon, &Wpt_reef_icon, &Wpt_restricted_icon, &Wpt_rock_pile_icon,
    &Wpt_sailfish_icon, &Wpt_sand_icon, &Wpt_sand_bar_icon, &Wpt_striper_icon,
    &Wpt_stump_icon, &Wpt_swim_area_icon, &Wpt_thin_ice_icon, &Wpt_trout_icon,
    &Wpt_turkey_icon, &Wpt_water_ski_icon, &Wpt_bridge_icon, &Wpt_anchorix_icon,
    &Wpt_ice_walleye_icon, &Wpt_ice_pike_icon, &Wpt_ice_perch_icon, &Wpt_ice_trout_icon,
    &Wpt_ice_crappie_icon, &Wpt_ice_fishing_icon, &Wpt_snowflake_icon, &Wpt_ice_shack_icon,
    &Wpt_snowmobile_icon, &Wpt_atv_icon, &Wpt_waypoint_ice_icon};
// The readouts below draw the waypoint bar's and the cursor's icons from this table.
[[maybe_unused]] static const bool s_bIconsRegistered =
    (T_INFO_SEAM_vSetWaypointIcons(g_NAV_Icons_Large, NAV_LARGE_ICON_COUNT), true);
const ICON* const g_NAV_Icons_Remote[NAV_LARGE_ICON_COUNT] = {
    &Wpt_waypoint_remote_icon, &Wpt_home_remote_icon, &Wpt_cross_remote_icon, &Wpt_fish_remote_icon,
    &Wpt_duck_remote_icon, &Wpt_buoy_remote_icon, &Wpt_anchor_remote_icon, &Wpt_airport_remote_icon,
    &Wpt_camp_remote_icon, &Wpt_danger_remote_icon, &Wpt_gas_remote_icon, &Wpt_rocks_remote_icon,
    &Wpt_weed_remote_icon, &Wpt_wreck_remote_icon, &Wpt_phone_remote_icon, &Wpt_restaurant_remote_icon,
    &Wpt_beverage_remote_icon, &Wpt_moor_remote_icon, &Wpt_pier_remote_icon, &Wpt_slip_remote_icon,
    &Wpt_boat_ramp_remote_icon, &Wpt_circle_remote_icon, &Wpt_diamond_remote_icon, &Wpt_flag_remote_icon,
    &Wpt_pattern_remote_icon, &Wpt_shower_remote_icon, &Wpt_water_remote_icon, &Wpt_timber_remote_icon,
    &Wpt_recording_remote_icon, &Wpt_snapshot_remote_icon, &Wpt_mob_remote_icon, &Wpt_bad_ice_hole_remote_icon,
    &Wpt_bass_remote_icon, &Wpt_beach_remote_icon, &Wpt_beacon_remote_icon, &Wpt_car_remote_icon,
    &Wpt_coast_guard_remote_icon, &Wpt_crack_in_ice_remote_icon, &Wpt_dam_remote_icon, &Wpt_drop_off_remote_icon,
    &Wpt_fine_cross_remote_icon, &Wpt_good_catch_remote_icon, &Wpt_good_ice_hole_remote_icon, &Wpt_grass_remote_icon,
    &Wpt_gravel_remote_icon, &Wpt_grouse_remote_icon, &Wpt_ice_remote_icon, &Wpt_information_remote_icon,
    &Wpt_lobster_remote_icon, &Wpt_mackerel_remote_icon, &Wpt_mud_remote_icon, &Wpt_no_anchor_remote_icon,
    &Wpt_no_horn_remote_icon, &Wpt_panfish_remote_icon, &Wpt_picnic_remote_icon, &Wpt_playground_remote_icon,
    &Wpt_redfish_remote_icon, &Wpt_reef_remote_icon, &Wpt_restricted_remote_icon, &Wpt_rock_pile_remote_icon,
    &Wpt_sailfish_remote_icon, &Wpt_sand_remote_icon, &Wpt_sand_bar_remote_icon, &Wpt_striper_remote_icon,
    &Wpt_stump_remote_icon, &Wpt_swim_area_remote_icon, &Wpt_thin_ice_remote_icon, &Wpt_trout_remote_icon,
    &Wpt_turkey_remote_icon, &Wpt_water_ski_remote_icon, &Wpt_bridge_remote_icon, &Wpt_anchorix_remote_icon,
    &Wpt_ice_walleye_remote_icon, &Wpt_ice_pike_remote_icon, &Wpt_ice_perch_remote_icon, &Wpt_ice_trout_remote_icon,
    &Wpt_ice_crappie_remote_icon, &Wpt_ice_fishing_remote_icon, &Wpt_snowflake_remote_icon, &Wpt_ice_shack_remote_icon,
    &Wpt_snowmobile_remote_icon, &Wpt_atv_remote_icon, &Wpt_waypoint_ice_remote_icon};

S32 T_NAV_nTrailixOffsetArrowDegrees(S32 k) { return ((k * 5 + 180) % 360 + 360) % 360; }
const ICON* T_NAV_pGetTrailixOffsetArrow(S32) { return &TrailixOffsetArrow_Up; }
