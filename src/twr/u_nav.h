// Integer navigation geometry: table sine and cosine, rotation by an integer rotation context,
// segment intersection and clipping, a distance test without square roots, Mercator metres to
// chart, radar and highway-view pixels, the Mercator scale by latitude, heading arithmetic and
// the text form of latitudes and longitudes. No state: any task may call them.
#pragma once

#include "g_bmp.h"
#include "gp_gl.h"
#include "l_types.h"
#include "t_nav_twr.h"
#include "u_convert.h"

// The vendor graphics library's rotation context (GP_ROTCONTEXT): the geometry reads its angle
// in radians and its sine and cosine times 1,024.

typedef enum {
  F_MMDDYY = 0,
  F_DDMMYY = 1,
  F_YYMMDD = 2,
  F_12HOUR = 3,
  F_24HOUR = 4,
  F_DD_DDDDD = 5,
  F_DD_MM_MMM = 6,
  F_DD_MM_SS = 7
} NAV_FORMAT_ENUM;

typedef enum { IPS_NO_SPACE = 0, IPS_SPACE = 1 } INFO_POSITION_SPACING;

// Highest set bit of |value|; 0 for 0 and 1.
S32 U_NAV_nIntLog2(S32 value);
S32 U_NAV_nIntLog2_S64(S64 value);
// Whole degrees to fixed point, 65,536 = 1.0.
S32 U_NAV_nIntSin(S32 s32Degrees);
S32 U_NAV_nIntCos(S32 s32Degrees);
void U_NAV_vRotatePoint(const GP_ROTCONTEXT* pRot, const POINT* pBefore, POINT* pAfter);
// Parameter along pt1-pt2 (65,536 = pt2) where it meets the line through pt3 and pt4;
// 0x7FFFFFFF when parallel. pCross (or none) receives the cross product, clamped to S32.
S32 U_NAV_s32LineSegmentIntersection(POINT pt1, POINT pt2, POINT pt3, POINT pt4, S32* pCross);
BOOLEAN U_NAV_bDistanceLessThanOrEqual(POINT vector, S32 s32Threshold);
// Cuts p0-p1 to the square [lower, upper]²; a segment wholly outside ends on the border.
void U_NAV_vClipLineToBox(POINT* p0, POINT* p1, S32 s32Lower, S32 s32Upper);
// Metres from the pane centre to pixels; nPixelsPerMMM is pixels per 2^20 metres.
void U_NAV_vConvertMMToPixel(POINT* pPoint, const GP_ROTCONTEXT* pRot, const POINT* pOffset, S32 nPixelsPerMMM);
void U_NAV_vConvertMMToPixelNoRotation(POINT* pPoint, const POINT* pOffset, S32 nPixelsPerMMM);
void U_NAV_vConvertMMToRadarPixel(POINT* pPoint, const GP_ROTCONTEXT* pRot, const POINT* pOffset, float fPixelsPerMMM);
void U_NAV_vConvertMMToRadarPixelNoRotation(POINT* pPoint, const POINT* pOffset, float fPixelsPerMMM);
void U_NAV_vConvertMMToHighwayViewPixel(POINT* pPoint, S32 nAltitude, const GP_ROTCONTEXT* pRot, const POINT* pOffset,
                                        S32 nPixelsPerMMM, S32 nEyeOffsetMM);
// FALSE: nothing of the segment is visible (the points are unchanged).
BOOLEAN U_NAV_bClipLineToHighwayView(POINT* p0, POINT* p1, const GP_ROTCONTEXT* pRot, S32 nEyeOffsetMM);
// Mercator metres per 1,024 ground metres at Mercator y.
U16 U_NAV_u16ScalingMMPerKm(S32 s32LatitudeMM);
// The hemisphere letter, then the degrees in the format; wide text in the Unicode languages.
void U_NAV_vFormatPosition(DATA_TYPE eType, double dDegrees, char* pBuffer, NAV_FORMAT_ENUM eFormat, U32 u32Lang,
                           INFO_POSITION_SPACING eSpacing);
BOOLEAN U_NAV_bParsePosition(DATA_TYPE eType, const char* pText, double* pDegrees, NAV_FORMAT_ENUM eFormat, U32 u32Lang);
// heading1 - heading2 in -179..180; heading + offset in 0..359.
S16 U_NAV_nHeadingDiff(U16 u16Heading1, U16 u16Heading2);
U16 U_NAV_nHeadingSum(U16 u16Heading, S16 s16Offset);

// ---- Track delta ring ----
// A track holds its oldest point and a ring of steps, each with the depth at its point; the
// oldest steps go when it is full. A break is the ring entries (32767, 32767), (-32768,
// -32768) and the step across the break. Points are kept in x -20,038,300..20,038,300 (x wraps
// round the world) and y -15,433,198..15,433,198. The caller holds RES_NAV_DATA.
typedef enum { TRACKPOINT_INVALID = 0, TRACKPOINT_NORMAL = 1, TRACKPOINT_GAP = 2 } TRACKPOINT_TYPE;

void U_NAV_vClearTrack(TRACK_HEADER_V3* pHeader);
// Appends a point (a long step becomes several points), dropping the oldest when full.
void U_NAV_vAddTrackPoint(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint);
// TRUE when the ring entry at array index nDeltaIndex starts a break.
BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK* pTrack, U16 nDeltaIndex);
// Cuts the track back to the segment that holds ptRemove; FALSE (unchanged) when none does.
BOOLEAN U_NAV_bRemoveTrackPoint(TRACK* pTrack, POINT ptRemove);
// A walk: the iterator starts at 0 and the point variable is kept between calls.
TRACKPOINT_TYPE U_NAV_eScanTrack(TRACK* pTrack, U16* pu16Iterator, POINT* pPoint, U16* pu16Depth);
