// Least forms of the autopilot navigation modes' neighbours (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_corvio_nbr.h"

#include <string.h>

#include "g_iconart.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "t_nav_calls.h"
#include "t_nav_corvio.h"

#define LEAST_FORM __attribute__((weak))

static T_NAV_CORVIO_NBR_ANSWERS& s_answers = *T_NAV_CORVIO_NBR_pAnswers();
static T_NAV_CORVIO_NBR_SENT& s_sent = *T_NAV_CORVIO_NBR_pSent();

static void s_keep(const POINT* p, U32 n)
{
  s_sent.points.assign(p, p + (p ? n : 0));
}

// ---- Autopilot ----
LEAST_FORM void U_CORVIO_vFollowContour(POINT* pPoints, U32 u32Count, char* pName)
{
  T_NAV_CALLS_vNote("U_CORVIO_vFollowContour");
  s_keep(pPoints, u32Count);
  s_sent.name = pName ? std::string(pName, strnlen(pName, 12)) : "";
}
LEAST_FORM void U_CORVIO_vExtendFTContour(POINT* pPoints, U32 u32Count)
{
  T_NAV_CALLS_vNote("U_CORVIO_vExtendFTContour");
  s_keep(pPoints, u32Count);
}
LEAST_FORM void U_CORVIO_vOffsetFTContour(POINT* pPoints, U32 u32Count)
{
  T_NAV_CALLS_vNote("U_CORVIO_vOffsetFTContour");
  s_keep(pPoints, u32Count);
}
LEAST_FORM void U_CORVIO_vAdjustAutoPilot(U32 u32Heading)
{
  T_NAV_CALLS_vNote("U_CORVIO_vAdjustAutoPilot");
  s_sent.u32Heading = u32Heading;
}
LEAST_FORM void U_CORVIO_vUpdateContourStr(const char* pName)
{
  T_NAV_CALLS_vNote("U_CORVIO_vUpdateContourStr");
  s_sent.contourLabel = pName ? pName : "";
}
LEAST_FORM U32 T_CORVIO_vGetTrailixTargetIndex(void) { return s_answers.u32TargetIndex; }
LEAST_FORM void T_CORVIO_vSendPatternModeData(void) { T_NAV_CALLS_vNote("T_CORVIO_vSendPatternModeData"); }
LEAST_FORM void T_CORVIO_vUpdateCorvioMenus(BOOLEAN) { T_NAV_CALLS_vNote("T_CORVIO_vUpdateCorvioMenus"); }

// ---- Live depth map ----
LEAST_FORM DQShmFTCResult_Struct DQShmFTCResult;
LEAST_FORM BOOLEAN U_LIVEMAPPER_bUpdateFTCContourSeg(S32 s32List, S32 s32Direction, double)
{
  T_NAV_CALLS_vNote("U_LIVEMAPPER_bUpdateFTCContourSeg");
  s_sent.s32LiveList = s32List;
  s_sent.s32LiveDirection = s32Direction;
  return TRUE;
}
LEAST_FORM S32 U_LIVEMAPPER_s32GetFTCContour(double dLat, double dLon, double, double, S32 s32TraceMode, double)
{
  T_NAV_CALLS_vNote("U_LIVEMAPPER_s32GetFTCContour");
  s_sent.dLiveLat = dLat, s_sent.dLiveLon = dLon;
  s_sent.s32LiveTraceMode = s32TraceMode;
  return s_answers.s32LiveContour;
}
LEAST_FORM BOOLEAN U_LIVEMAPPER_bExtendFTCContourSeg(double dLat, double dLon, S32 s32Section, S32, double, double)
{
  T_NAV_CALLS_vNote("U_LIVEMAPPER_bExtendFTCContourSeg");
  s_sent.s32LiveList = s32Section;
  s_sent.dLiveLat = dLat;
  s_sent.dLiveLon = dLon;
  return TRUE;
}
LEAST_FORM BOOLEAN U_MAPGENERATOR_bGetFtcMinimumDepth(double* pdDepth)
{
  *pdDepth = s_answers.dLiveMinDepth;
  return s_answers.bLiveMinDepth ? TRUE : FALSE;
}

// ---- Menu artwork: a plain 16 x 16 square until it exists ----
static const U8 s_squareIcon[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x5A, 0xFF, 0x00, 0x00};
#define SQUARE(name) \
  LEAST_FORM extern const ICON name = {s_squareIcon, nullptr, 16, 16, ICON_PNG_IMAGE32, sizeof s_squareIcon, 0};
SQUARE(Radar_Check_icon_B)
SQUARE(followTheContour1_icon)
SQUARE(followTheContour1_icon_over)
SQUARE(followTheContour2_icon)
SQUARE(followTheContour2_icon_over)
SQUARE(ContourOffset_icon)
#undef SQUARE

// ---- The autopilot side's senders: the contour start mail to the navigation task ----
static void s_postStart(int nSubCmd)
{
  NAV_CORVIO_DATA_MSG* m = (NAV_CORVIO_DATA_MSG*)H_MEMORY_pvCalloc(1, sizeof(NAV_CORVIO_DATA_MSG));
  if (!m) return;
  m->msg.Cmd = CMD_ID_NAV_CORVIO;
  m->eIpCmd = NAV_CORVIO_FTC;
  m->eIpSubCmd = nSubCmd;
  if (L_MBOX_Send(M_NAV, &m->msg.msghdr, 3, 0) != 0) H_MEMORY_vFree(m);
}
LEAST_FORM void U_NAV_CORVIO_vFollowContour_1(void)
{
  T_NAV_CALLS_vNote("U_NAV_CORVIO_vFollowContour_1");
  s_postStart(NAV_IP_FTC_START_1);
}
LEAST_FORM void U_NAV_CORVIO_vFollowContour_2(void)
{
  T_NAV_CALLS_vNote("U_NAV_CORVIO_vFollowContour_2");
  s_postStart(NAV_IP_FTC_START_2);
}

// ---- Target, grid and circle artwork: a plain square until it exists ----
#define SQUARE(name) \
  LEAST_FORM extern const ICON name = {s_squareIcon, nullptr, 16, 16, ICON_PNG_IMAGE32, sizeof s_squareIcon, 0};
SQUARE(RemoveTarg_icon)
SQUARE(RemoveGrid_icon)
SQUARE(Pattern_Menu_Asset_Circle_Clockwise)
SQUARE(Pattern_Menu_Asset_Circle_Counterclockwise)
SQUARE(Pattern_Menu_Asset_Circle_White)
#undef SQUARE

// The circle's marks as plain shapes, so that a turn shows: the start arrow points west (the
// way round at the circle's north point counter-clockwise), the label's arrows right (clockwise)
// and left (counter-clockwise); a ringed dot marks the start, a cross the centre.
namespace {
enum CircleArrow { ARROW_RIGHT, ARROW_LEFT, RINGED_DOT, CROSS };
constexpr bool s_arrow(CircleArrow a, int x, int y, int w, int h)
{
  const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1), r2 = dx * dx + dy * dy;
  if (a == RINGED_DOT) return r2 <= (w - 1) * (w - 1) && (r2 >= (w - 5) * (w - 5) || r2 <= (w / 3) * (w / 3));
  if (a == CROSS) return G_ICONART_iAbs(dx) <= 2 || G_ICONART_iAbs(dy) <= 2;
  const int ax = y, al = a == ARROW_RIGHT ? x : w - 1 - x;  // across the arrow; along it, tail at 0
  const int n = w, m = h;
  const int off = G_ICONART_iAbs(2 * ax - (m - 1));
  return al >= n / 2 ? off * (n / 2) <= (m - 2) * (n - 1 - al) : off <= m / 4;
}
constexpr auto s_startArrow = G_ICONART_ShapePicture<24, 24>(s_arrow, ARROW_LEFT, 230, 40, 210);
constexpr auto s_startPoint = G_ICONART_ShapePicture<16, 16>(s_arrow, RINGED_DOT, 250, 250, 250);
constexpr auto s_centrePoint = G_ICONART_ShapePicture<12, 12>(s_arrow, CROSS, 250, 250, 250);
constexpr auto s_clockwise = G_ICONART_ShapePicture<16, 14>(s_arrow, ARROW_RIGHT, 250, 250, 250);
constexpr auto s_counterClockwise = G_ICONART_ShapePicture<16, 14>(s_arrow, ARROW_LEFT, 250, 250, 250);
}  // namespace
LEAST_FORM extern const ICON Circle_Start_Point = {s_startPoint.data(), nullptr, 16, 16, ICON_PNG_IMAGE32,
                                                   (U32)s_startPoint.size(), 0};
LEAST_FORM extern const ICON Circle_Mode_Center_Point = {s_centrePoint.data(), nullptr, 12, 12, ICON_PNG_IMAGE32,
                                                         (U32)s_centrePoint.size(), 0};
LEAST_FORM extern const ICON Circle_Start_Point_Direction_Arrow = {s_startArrow.data(), nullptr, 24, 24, ICON_PNG_IMAGE32,
                                                                   (U32)s_startArrow.size(), 0};
LEAST_FORM extern const ICON Circle_Mode_Direction_Arrow_Clockwise = {s_clockwise.data(), nullptr, 16, 14, ICON_PNG_IMAGE32,
                                                                      (U32)s_clockwise.size(), 0};
LEAST_FORM extern const ICON Circle_Mode_Direction_Arrow_Counter_Clockwise = {
    s_counterClockwise.data(), nullptr, 16, 14, ICON_PNG_IMAGE32, (U32)s_counterClockwise.size(), 0};
