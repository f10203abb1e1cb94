// Little-endian byte images of the store's records, field by field: the flash files and the
// waypoint hash use them, so the bytes are the same on the board and on the PC.
#pragma once

#include "t_nav_twr.h"

enum {
  NAV_WAYPOINT_IMAGE = 28,
  NAV_ROUTE_IMAGE = 128,
  NAV_TRACK_HEADER_IMAGE = 60,
  NAV_TRACK_IMAGE = 131072,
  NAV_TRAILIX_IMAGE = 3072,
};

void T_NAV_TWR_vWaypointToImage(const WAYPOINT* pWaypoint, U8* pImage);
void T_NAV_TWR_vWaypointFromImage(const U8* pImage, WAYPOINT* pWaypoint);
void T_NAV_TWR_vRouteToImage(const ROUTE* pRoute, U8* pImage);
void T_NAV_TWR_vRouteFromImage(const U8* pImage, ROUTE* pRoute);
void T_NAV_TWR_vTrackHeaderToImage(const TRACK_HEADER* pHeader, U8* pImage);
void T_NAV_TWR_vTrackHeaderFromImage(const U8* pImage, TRACK_HEADER* pHeader);
void T_NAV_TWR_vTrackToImage(const TRACK* pTrack, U8* pImage);
void T_NAV_TWR_vTrackFromImage(const U8* pImage, TRACK* pTrack);
void T_NAV_TWR_vTrailixToImage(const TRAILIX* pTrailix, U8* pImage);
void T_NAV_TWR_vTrailixFromImage(const U8* pImage, TRAILIX* pTrailix);
