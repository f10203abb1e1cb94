// The readouts' time and position forms handed to the snapshot and recording review below them,
// installed at start-up: a static registration, so that the unit has them before its first task
// runs.
#include "t_info.h"
#include "t_view_review.h"
#include "u_nav.h"
#include "u_wstring.h"

static void s_formatTime(time_t nTime, char* sTime, char* sDate)
{
  T_INFO_vFormatTimeAscii(nTime, TRUE, TRUE, sTime, sDate, nullptr, FALSE);
}

// The review widens narrow texts itself: in the languages of 16-bit characters the hemisphere
// letter is the English one.
static void s_formatPosition(BOOLEAN bLatitude, double dDegrees, char* pBuffer, U32 u32Format)
{
  const U32 lang = U_WSTRING_bIsUnicodeLanguage() ? 0 : (U32)nCurrentLanguage();
  U_NAV_vFormatPosition(bLatitude ? D_POSITION_LAT : D_POSITION_LON, dDegrees, pBuffer, (NAV_FORMAT_ENUM)u32Format,
                        lang, IPS_SPACE);
}

static const T_VIEW_REVIEW_FORMATS s_formats = {s_formatTime, s_formatPosition};

[[maybe_unused]] static const bool s_bInstalled = (T_VIEW_REVIEW_vSetFormats(&s_formats), true);
