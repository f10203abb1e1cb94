// The "Search By" windows of the nav data manager's options menu: name, distance, date, icon
// and icon category, each an edit window with one criterion row (two for the distance) and an
// "Enter" row whose update turns the row texts into the criterion and whose save starts the
// search over the group tree.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "h_database.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "u_convert.h"
#include "u_wstring.h"

// Builds the five search windows and turns what is typed into them into a search criterion. Each
// opening function presets its row buffer, lays out the edit rows and hands them to s_open, which
// attaches T_NAV_GROUP_bUpdateSearch for the update and T_NAV_GROUP_vSearchData for the save. The
// update picks its branch by s_SearchbyFlag, the kind of the last opened window, and reads the
// static row buffers directly. Distances leave here in nautical miles, whatever unit the rows
// show.
#define T27(s) U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS s_txtByName = T27("Search By Name"), s_txtByDistance = T27("Search By Distance"),
                                  s_txtByDate = T27("Search By Date"), s_txtByIcon = T27("Search By Icon"),
                                  s_txtByCategory = T27("Search By Icon Category"), s_txtName = T27("Name"),
                                  s_txtIcon = T27("Icon"), s_txtCategory = T27("Category"), s_txtEnter = T27("Enter"),
                                  s_txtDate = T27("Date"), s_txtMDY = T27("mm/dd/yy"), s_txtDMY = T27("dd.mm.yy"),
                                  s_txtYMD = T27("yy.mm.dd"), s_txtMinNm = T27("Dist. Min (nm)"),
                                  s_txtMaxNm = T27("Dist. Max (nm)"), s_txtMinSm = T27("Dist. Min (sm)"),
                                  s_txtMaxSm = T27("Dist. Max (sm)"), s_txtMinKm = T27("Dist. Min (km)"),
                                  s_txtMaxKm = T27("Dist. Max (km)");
#undef T27

enum { SEARCH_WINDOW_WIDTH = 410, NAME_BYTES = 24, DISTANCE_BYTES = 32, DATE_BYTES = 24 };

static SEARCHBY_MENU_MODE s_SearchbyFlag = SEARCHBY_NAME;  // the kind of the window opened last

// Row buffers; the date's holds today's date widened in the wide-text languages.
static char strSearchName[NAME_BYTES], strSearchDistanceMin[DISTANCE_BYTES], strSearchDistanceMax[DISTANCE_BYTES],
    strSearchDate[DATE_BYTES];
static char s_u8SearchIcon[2], s_u8SearchIconCategory[2];

// Criteria, rows and windows are static because an open window keeps pointers to them after the
// function that filled them has returned.
static SEARCHBYMODE s_byName, s_byDistance, s_byDate, s_byIcon, s_byCategory;
static EDIT_FIELD s_SearchByName[3], s_SearchByDistance[4], s_SearchByDate[3], s_SearchByIcon[3], s_SearchByIconCategory[3];
static POPUP_EDIT_WINDOW EditWinSearchByName, EditWinSearchByDistance, EditWinSearchByDate, EditWinSearchByIcon,
    EditWinSearchByIconCategory;
static const char* const* s_dateLabel = s_txtDate;  // kept for a date format other than the three

// Changes which branch T_NAV_GROUP_bUpdateSearch takes; the search sets it to its own kind, and
// leaving the search sets it back to the name.
void T_NAV_GROUP_vSetSearchbyFlag(SEARCHBY_MENU_MODE eKind) { s_SearchbyFlag = eKind; }

static constexpr auto s_row = T_NAV_GROUP_tEditRow;
static EDIT_FIELD s_enterRow(void) { return s_row(s_txtEnter, EDIT_TYPE_SAVE, 0, nullptr, nullptr); }

static U32 s_u32(const char* key, U32 dflt, bool* pValid = nullptr)
{
  U32 v = dflt;
  BOOLEAN valid = FALSE;
  const BOOLEAN there = H_DATABASE_bFetchU32(FOURCC(key[0], key[1], key[2], key[3]), &v, &valid, nullptr);
  // The flag needs both a successful fetch and a valid value, while the returned number depends on
  // the fetch alone. Callers that care about validity must pass pValid.
  if (pValid) *pValid = there && valid;
  return there ? v : dflt;
}

// The common steps: the window filled, centred right of the data boxes, the manager's pop-up.
static void s_open(POPUP_EDIT_WINDOW* w, const char* const* title, S32 height, EDIT_FIELD* rows, SEARCHBYMODE* data,
                   SEARCHBY_MENU_MODE kind)
{
  *w = POPUP_EDIT_WINDOW{};
  w->parent.strTitle = title;
  w->parent.nWidth = SEARCH_WINDOW_WIDTH;
  w->parent.nHeight = height;
  const S32 X = (S32)T_INFO_u32XOrigin();
  // Centres the window in the part of the 800 by 480 screen right of X: with X at 200 and a height
  // of 148, the anchor is 200 + 190 / 2 = 295 across and 332 / 2 = 166 down.
  w->parent.ptAnchor = POINT{X + (800 - SEARCH_WINDOW_WIDTH - X) / 2, (480 - height) / 2};
  w->pEditFields = rows;
  w->pUpdateDataFunc = T_NAV_GROUP_bUpdateSearch;
  w->pSaveFunc = T_NAV_GROUP_vSearchData;
  w->pData = data;
  // The kind travels as the index and reaches T_NAV_GROUP_vSearchData as its second argument.
  w->u32Index = (U16)kind;
  T_NAV_GROUP_vEditWindowOpen(w);
  s_SearchbyFlag = kind;
}

void T_NAV_GROUP_vSearchByName(U32)
{
  memset(strSearchName, 0, sizeof strSearchName);
  const int lang = nCurrentLanguage();
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  const bool mixed = lang == LANGUAGE_KOREAN || lang == LANGUAGE_CHINESE_SIMPLIFIED || lang == LANGUAGE_CHINESE_TRADITIONAL;
  // Eleven narrow characters or five wide ones, which take 10 bytes, stay within the 12 bytes the
  // search accepts; a longer name would find everything.
  s_SearchByName[0] = !wide   ? s_row(s_txtName, EDIT_TYPE_CHAR, 11, strSearchName, "CCCCCCCCCCC")
                      : mixed ? s_row(s_txtName, EDIT_TYPE_MIXED_CHAR, 5, strSearchName, "MUUUUU")
                              : s_row(s_txtName, EDIT_TYPE_CHAR_U, 5, strSearchName, "UUUUU");
  s_SearchByName[1] = s_enterRow();
  // No row count is passed to the window, so the zeroed row marks the end of the list.
  s_SearchByName[2] = EDIT_FIELD{};
  s_open(&EditWinSearchByName, s_txtByName, 148, s_SearchByName, &s_byName, SEARCHBY_NAME);
}

void T_NAV_GROUP_vSearchByDistance(U32)
{
  const U32 unit = s_u32("SUDS", U_NAUT_MILES);
  const bool sm = unit == U_STAT_MILES, km = unit == U_KM;
  memset(strSearchDistanceMin, 0, sizeof strSearchDistanceMin);
  memset(strSearchDistanceMax, 0, sizeof strSearchDistanceMax);
  // Both bounds start at 0, which the comparison takes as no limit. Confirming the window
  // unchanged thus finds every item that takes part in a distance search.
  U_WSTRING_vAscii2Unicode(strSearchDistanceMin, "0       ", sizeof strSearchDistanceMin - 2, FALSE);
  U_WSTRING_vAscii2Unicode(strSearchDistanceMax, "0       ", sizeof strSearchDistanceMax - 2, FALSE);
  s_SearchByDistance[0] = s_row(sm ? s_txtMinSm : km ? s_txtMinKm : s_txtMinNm, EDIT_TYPE_CHAR, 8, strSearchDistanceMin,
                                "00000000");
  s_SearchByDistance[1] = s_row(sm ? s_txtMaxSm : km ? s_txtMaxKm : s_txtMaxNm, EDIT_TYPE_CHAR, 8, strSearchDistanceMax,
                                "00000000");
  s_SearchByDistance[0].left_part_percent = s_SearchByDistance[1].left_part_percent = 55;
  s_SearchByDistance[2] = s_enterRow();
  s_SearchByDistance[3] = EDIT_FIELD{};
  s_open(&EditWinSearchByDistance, s_txtByDistance, 202, s_SearchByDistance, &s_byDistance, SEARCHBY_DISTANCE);
}

void T_NAV_GROUP_vSearchByDate(U32)
{
  // The default of 0xFFFF matches no case, so an unreadable setting keeps the label used before.
  switch (s_u32("SIDF", 0xFFFF)) {
    case 0: s_dateLabel = s_txtMDY; break;
    case 1: s_dateLabel = s_txtDMY; break;
    case 2: s_dateLabel = s_txtYMD; break;
    default: break;
  }
  char date[DATE_BYTES] = {};
  T_INFO_vFormatTimeAscii((time_t)s_u32("IDTM", 0), FALSE, FALSE, nullptr, date, nullptr, TRUE);
  memset(strSearchDate, 0, sizeof strSearchDate);
  U_WSTRING_vw_strncpy(strSearchDate, date, sizeof strSearchDate - 2, FALSE);
  // The row is as long as the formatted date, counted in characters and not in bytes.
  const U16 len = (U16)T_NAV_GROUP_u32Chars(strSearchDate);
  s_SearchByDate[0] = s_row(s_dateLabel, EDIT_TYPE_CHAR, len, strSearchDate, "99 99 99");
  s_SearchByDate[1] = s_enterRow();
  s_SearchByDate[2] = EDIT_FIELD{};
  s_open(&EditWinSearchByDate, s_txtByDate, 148, s_SearchByDate, &s_byDate, SEARCHBY_DATE);
}

void T_NAV_GROUP_vSearchByIcon(U32)
{
  bool valid = false;
  const U32 icon = s_u32("SWDI", WAYPOINT1_ICON, &valid);
  BOOLEAN ice = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  // A valid stored icon wins; otherwise the preset depends on the ice setting, which stays FALSE
  // when it cannot be fetched.
  s_u8SearchIcon[0] = (char)(valid ? icon : ice ? (U32)WAYPOINT_ICE_ICON : (U32)WAYPOINT1_ICON);
  s_SearchByIcon[0] = s_row(s_txtIcon, EDIT_TYPE_ICON, 1, s_u8SearchIcon, "I");
  s_SearchByIcon[1] = s_enterRow();
  s_SearchByIcon[2] = EDIT_FIELD{};
  s_open(&EditWinSearchByIcon, s_txtByIcon, 148, s_SearchByIcon, &s_byIcon, SEARCHBY_ICON);
}

// The first of the categories 1 to 8 whose list holds the icon, else "All".
static U8 s_categoryOf(U32 u32Icon)
{
  for (U32 c = ICONCATEGORY_ENVIRONMENT; c <= ICONCATEGORY_ICE; c++) {
    const ICONCATEGORY_LIST* l = T_NAV_GROUP_pIconCategoryList(c);
    for (U16 i = 0; l && i < l->u16Count; i++)
      if (l->pu16Icons[i] == u32Icon) return (U8)c;
  }
  return ICONCATEGORY_DEFAULT;
}

void T_NAV_GROUP_vSearchByIconCategory(U32)
{
  bool valid = false;
  const U32 icon = s_u32("SWDI", WAYPOINT1_ICON, &valid);
  // Without a valid stored icon, the category chosen last time stays; at first that is 0, which
  // finds all.
  if (valid) s_u8SearchIconCategory[0] = (char)s_categoryOf(icon);
  s_SearchByIconCategory[0] = s_row(s_txtCategory, EDIT_TYPE_STRING_LIST, 1, s_u8SearchIconCategory, "L");
  s_SearchByIconCategory[0].ppTextList = T_NAV_GROUP_ppIconCategoryNames();
  s_SearchByIconCategory[0].nDisplayList = ICONCATEGORY_COUNT;
  s_SearchByIconCategory[1] = s_enterRow();
  s_SearchByIconCategory[2] = EDIT_FIELD{};
  s_open(&EditWinSearchByIconCategory, s_txtByCategory, 148, s_SearchByIconCategory, &s_byCategory,
         SEARCHBY_ICON_CATEGORY);
}

// ---- Update: the row texts into the criterion ----
static void s_trimTrailingBlanks(char* p)
{
  if (U_WSTRING_bIsUnicodeLanguage()) {
    // A wide blank is a zero byte followed by the space, so bytes are tested and removed in pairs.
    // "AB " takes 6 bytes: the last pair is cleared, then the B stops the loop. A name of blanks
    // only becomes empty and finds everything.
    for (U32 n = U_WSTRING_u32w_strlen(p, FALSE); n >= 2 && p[n - 2] == 0 && p[n - 1] == ' '; n -= 2) p[n - 2] = p[n - 1] = 0;
  } else {
    for (size_t n = strlen(p); n > 0 && p[n - 1] == ' '; n--) p[n - 1] = 0;
  }
}

static bool s_leap(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// month/day/year, two-digit years in 2000 to 2099
static bool s_validDate(const char* text)
{
  int month = 0, day = 0, year = 0;
  char end = 0;
  // The extra %c catches trailing text: 2/28/24 converts three values and passes, while 2/28/24x
  // converts four and is refused.
  if (sscanf(text, "%d/%d/%d%c", &month, &day, &year, &end) != 3) return false;
  if (month < 1 || month > 12 || day < 1) return false;
  static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February is settled here, so its entry in the table is not used: 29 passes for year 24, but
  // not for 23.
  if (month == 2) return day <= (s_leap(year + 2000) ? 29 : 28);
  return day <= days[month - 1];
}

static double s_boundNm(const char* row, U32 unit)
{
  char text[DISTANCE_BYTES] = {};
  U_WSTRING_vUnicode2Ascii(text, row, sizeof text, FALSE);
  // Reads whole units up to the first character that is not a digit, so trailing blanks do no harm
  // and an empty row gives 0. A row of 10 in kilometres returns 5.39957.
  const double v = (double)strtoul(text, nullptr, 10);
  return unit == U_STAT_MILES ? v * 0.868976 : unit == U_KM ? v * 0.539957 : v;
}

// Fills the criterion of the window from its row buffers. It returns TRUE in every case, so
// doubtful input never holds up the search.
BOOLEAN T_NAV_GROUP_bUpdateSearch(POPUP_EDIT_WINDOW* pWindow)
{
  SEARCHBYMODE* c = pWindow ? (SEARCHBYMODE*)pWindow->pData : nullptr;
  if (!c) return TRUE;
  switch (s_SearchbyFlag) {
    case SEARCHBY_NAME:
      s_trimTrailingBlanks(strSearchName);
      memset(c->sName, 0, sizeof c->sName);
      U_WSTRING_vw_strncpy(c->sName, strSearchName, sizeof c->sName - 2, FALSE);
      break;
    case SEARCHBY_DATE: {
      char text[DATE_BYTES] = {};
      U_WSTRING_vUnicode2Ascii(text, strSearchDate, sizeof text, FALSE);
      // The check understands only month/day/year with slashes, so it is limited to date format 0,
      // which is also assumed when the setting cannot be read.
      if (s_u32("SIDF", 0) == 0 && !s_validDate(text)) L_SEMA_Signal(SEMA_KEYCLICK_BAD);  // searched as typed
      snprintf(c->sDateTime, sizeof c->sDateTime, "%s", text);
      break;
    }
    case SEARCHBY_DISTANCE: {
      // Converted to nautical miles here because the search compares in that unit; s_nm does the
      // same for the items.
      const U32 unit = s_u32("SUDS", U_NAUT_MILES);
      c->fDistanceMin = s_boundNm(strSearchDistanceMin, unit);
      c->fDistanceMax = s_boundNm(strSearchDistanceMax, unit);
      log_me("[%d]%s: fDistanceMin(nm) %f, fDistanceMax(nm) %f", __LINE__, __func__, c->fDistanceMin, c->fDistanceMax);
      break;
    }
    case SEARCHBY_ICON: c->u8Icon = (U8)s_u8SearchIcon[0]; break;
    case SEARCHBY_ICON_CATEGORY: c->u8IconCategory = (U8)s_u8SearchIconCategory[0]; break;
  }
  return TRUE;
}
