// "Chart Info"'s pilot book and panoramic photos on the vendor charts: whether the port at the
// cursor has a pilot-book page (opened in the HTML page view) or a chart object a photo (loaded
// into the view in place of its list). Names from chart data are joined to the card's root
// only when they stay below it: the photo directory has no ".." component and no leading "/",
// the pilot-book page (below the card's pilot-book directory) no ".." component.
#include <setjmp.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "bp_portservices.h"
#include "gp2chart.h"
#include "h_database.h"
#include "h_fs.h"
#include "h_memory.h"
#include "iit.h"
#include "l_mutex.h"
#include "t_chart_context.h"
#include "t_html.h"
#include "t_nav_draw_int.h"
#include "t_nav_info_chart.h"
#include "t_nav_info_int.h"
#include "t_nav_info_nbr.h"
#include "u_chart_cache.h"
#include "u_file.h"
#include "u_menu_priority.h"
#include "u_view.h"

// Finds what the chart holds at the cursor's point and brings it on screen: a port's pilot-book
// page goes to the HTML view by URL, a photo is decoded into the view's shared pixel buffer. Both
// openers save the chart cache's jump buffer, set their own target with setjmp, restore the old
// one and end by clearing bRetrievingData, also when a chart read jumps out. For a photo,
// s_findPhoto fills s_photo, two attributes of that object give the file name's prefix and the
// directory, and s_loadFrom searches that directory on one card, then on the other.
enum { NAME_BYTES = 127, PHOTO_SEARCH = 184, PHOTO_CLASS = 215, PHOTO_SERVICE = 215, ATTR_PREFIX = 213, ATTR_DIRECTORY = 214 };
enum { PILOT_BOOK_VIEW = CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_PILOT_BOOK = 3 };
static const double RANGE_TO_RADIUS = 0.0390625;

// Changes the text in place. It must run before T_NAV_INFO_bNameStaysBelowRoot, which splits at
// '/' only and would take "a\..\b" for one harmless component.
static void s_slashes(char* s)
{
  for (; *s; s++)
    if (*s == '\\') *s = '/';
}

// Walks the name component by component and refuses one that is exactly "..": "a/../b" fails at
// its second component, while "a..b" and "..." pass. An empty name passes too, so a caller that
// needs a name tests for that itself.
BOOLEAN T_NAV_INFO_bNameStaysBelowRoot(const char* pcName)
{
  if (!pcName || pcName[0] == '/') return FALSE;
  for (const char* p = pcName; *p;) {
    const char* end = strchr(p, '/');
    const size_t n = end ? (size_t)(end - p) : strlen(p);
    if (n == 2 && p[0] == '.' && p[1] == '.') return FALSE;
    p += n;
    if (*p == '/') p++;
  }
  return TRUE;
}

// Takes RES_NAV_INFO itself, so the openers call it after they have given that mutex back.
static void s_doneRetrieving(void)
{
  L_MUTEX_LockWait(RES_NAV_INFO);
  g_NAV_Info.bRetrievingData = FALSE;
  L_MUTEX_Unlock(RES_NAV_INFO);
}

// ---- the pilot book

// The port's pilot-book page below the card's root ("vavudiziz/charts/pb" and the port's file,
// its '\' made '/') and marina name; FALSE when the port has none, or the page would leave the
// card's root.
static BOOLEAN s_pilotBook(BPTABLE* t, int code, char* pcPath, char* pcMarina)
{
  char file[NAME_BYTES];
  // A negative code means no port and is refused before the cast would turn it into a large index.
  if (!t || code < 0 || bp_GetExternFileName(t, (uint32_t)code, BP_EXTERN_PILOT_BOOK, file, sizeof file) != BP_OK) return FALSE;
  s_slashes(file);
  // The prefix has 19 characters and the port's file is cut at 100, so with the zero byte at most
  // 120 of the NAME_BYTES are used. Nothing is put between "pb" and the file: a separator has to
  // come from the port's own name.
  snprintf(pcPath, NAME_BYTES, "vavudiziz/charts/pb%.100s", file);
  if (!file[0] || !T_NAV_INFO_bNameStaysBelowRoot(pcPath)) return FALSE;
  // A missing marina name does not cost the page: the title is just left empty. A null pcMarina
  // skips the lookup.
  if (pcMarina && bp_GetPortName(t, (uint32_t)code, pcMarina, NAME_BYTES) != BP_OK) pcMarina[0] = 0;
  return TRUE;
}

// The code is looked up in the table of the port found last, so it must come from that same
// search. The path built here is thrown away; only the answer counts.
BOOLEAN T_NAV_INFO_bPortHasPilotBookEntry(U32 u32Code)
{
  BPTABLE* t = nullptr;
  S32 chart = -1;
  char file[NAME_BYTES];
  return T_NAV_INFO_bLastPort(&t, &chart) && s_pilotBook(t, (int)u32Code, file, nullptr);
}

void T_NAV_INFO_vOpenPilotBook(const POINT* pptMM)
{
  // These are static because automatic variables changed after setjmp have no certain value once a
  // jump has come back; the cleanup below needs the true s_url.
  static char s_path[NAME_BYTES], s_marina[NAME_BYTES];
  static char* s_url = nullptr;
  NAV_INFO_SAVED_JUMP saved;
  T_NAV_INFO_vSaveJump(&saved);
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) == 0) {
    POINT port{};
    int code = -1;
    S32 chart = -1;
    BPTABLE* t = nullptr;
    if (T_NAV_INFO_bFindPortAtCursor(pptMM, &port, &code, &chart, &t) && s_pilotBook(t, code, s_path, s_marina)) {
      const HTML_DEVICE device = U_CHART_CACHE_s32GetChartDevice(chart) != 0 ? HTML_DEVICE_MMC1 : HTML_DEVICE_MMC0;
      s_url = T_HTML_psMakeURL("file", nullptr, device, s_path);
      if (s_url) T_HTML_vLoadURL(0, s_url, device, s_marina, FALSE);
      // When the pilot book is already the current view, loading the page is enough. Otherwise the
      // view is switched and the information view gives up its keys and layer, with the mutex held
      // as that call requires.
      if (NAV_DRAW_b("IPPB") && (LAYER_ID)NAV_DRAW_s32("CVEW", UNKNOWN_VIEW) != (LAYER_ID)PILOT_BOOK_VIEW) {
        H_DATABASE_bUpdateValueU32(NAV_DRAW_id("SVCH"), TRUE, P_NORMAL);
        H_DATABASE_bUpdateValueU32(NAV_DRAW_id("CVAS"), SPLIT_PILOT_BOOK, P_NORMAL);
        H_DATABASE_bUpdateValueU32(NAV_DRAW_id("CVEW"), PILOT_BOOK_VIEW, P_NORMAL);
        L_MUTEX_LockWait(RES_NAV_INFO);
        T_NAV_INFO_vTakeOffScreen();
        L_MUTEX_Unlock(RES_NAV_INFO);
      }
    }
  }
  T_NAV_INFO_vRestoreJump(&saved);
  H_MEMORY_vFree(s_url);
  // The pointer outlives the call, so it is cleared: a jump before the next assignment would
  // otherwise free the same text twice.
  s_url = nullptr;
  s_doneRetrieving();
}

// ---- the photo

typedef struct {
  MAPCONTEXT2 sMap;
  FEATURECONTEXT2 sFeature;
  const RESOURCECONTEXT2* pResource;
} PHOTO_OBJECT;
// Both the search and the opening fill this anew, so an opening does not rely on an earlier
// search.
static PHOTO_OBJECT s_photo;  // chart information task only

// The chart object carrying the photo at the point (a port's, or the nearest photo object).
static BOOLEAN s_findPhoto(const POINT* pptMM, BOOLEAN bIsPortPos, PHOTO_OBJECT* o)
{
  if (!pptMM) return FALSE;
  o->pResource = nullptr;
  // A port's photo is found by the object id in its service data, not by distance. The point must
  // equal the port's own position exactly, and the photo chart is the one on the same device as
  // the map at the point.
  if (bIsPortPos) {
    if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, pptMM, &o->sMap, nullptr)) return FALSE;
    const S32 pp = U_CHART_CACHE_s32GetPPChartId(o->sMap.sMapHeader.iChartDeviceId);
    POINT port{};
    int code = -1;
    BPTABLE* t = nullptr;
    uint32_t id = 0;
    const MAPDIRECTORY2* dir = nullptr;
    if (pp == -1 || !T_NAV_INFO_bFindPortAtCursor(pptMM, &port, &code, nullptr, &t) || port.x != pptMM->x || port.y != pptMM->y ||
        bp_GetXF2ServiceData(t, (uint32_t)code, PHOTO_SERVICE, 1, &id) != BP_OK || !T_CHART_bGetMapDirectory(&dir, pp))
      return FALSE;
    if (ch2_FindPointByID(pp, dir, id, &o->sMap, &o->sFeature) != CH2_SUCCESS) return FALSE;
    return T_CHART_bGetResourceContext(&o->pResource, pp);
  }
  if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_PP, pptMM, &o->sMap, &o->pResource)) return FALSE;
  static SEARCHCONTEXT2 s_search;
  s_search = SEARCHCONTEXT2{};
  s_search.sCriteria.ucS57Type = PHOTO_CLASS;
  s_search.sCriteria.usVALFLAG = 2;
  s_search.sCriteria.lLongitudeCoordinates = pptMM->x;
  s_search.sCriteria.lLatitudeCoordinates = pptMM->y;
  // The radius grows with the range of the map view: a range of 256 gives 256 * 0.0390625 = 10.
  s_search.sCriteria.fMaxDistance = (FLOAT)(o->sMap.sMapView.fRange * RANGE_TO_RADIUS);
  return ch2_FindPoint(&o->sMap, PHOTO_SEARCH, &o->sFeature, &s_search, TRUE, FALSE, TRUE) == CH2_SUCCESS;
}

BOOLEAN T_NAV_INFO_bSearchForPhoto(const POINT* pptMM, BOOLEAN bIsPortPos) { return s_findPhoto(pptMM, bIsPortPos, &s_photo); }

// Reads the union member that the attribute's type names; types other than signed and enum are
// read as unsigned.
static U32 s_number(const ATTRIBUTEINFO2& a)
{
  switch (a.ucAttributeType) {
    case CH2_ATTR_SIGNED: return (U32)a.uAttributeValue.slSignedInteger;
    case CH2_ATTR_ENUM: return a.uAttributeValue.ucEnum;
    default: return (U32)a.uAttributeValue.ulUnsignedInteger;
  }
}

// Compares only as many characters as the prefix has, without regard to case: "12" matches
// "12.JPG" and also "123.jpg".
BOOLEAN T_NAV_INFO_bPhotoNameMatches(const char* pcName, const char* pcPrefix)
{
  return pcName && pcPrefix && strncasecmp(pcName, pcPrefix, strlen(pcPrefix)) == 0;
}

// Loads the first file of the directory whose name begins with the prefix; TRUE when a photo
// is present afterwards.
static BOOLEAN s_loadFrom(const char* pcDirectory, const char* pcPrefix)
{
  KORVEL_DIR* d = FS_OpenDir(pcDirectory);
  if (!d) return FALSE;
  BOOLEAN present = FALSE;
  while (KORVEL_DIRENT* e = FS_ReadDir(d)) {
    char name[FS_NAME_MAX];
    FS_DirEnt2Name(e, name);
    if (!T_NAV_INFO_bPhotoNameMatches(name, pcPrefix)) continue;
    // The mutex is held from the state check to the end of decoding, so the view can't be closed
    // or the buffer reused under a half-read picture. RES_IIT is taken inside it; keep that order.
    L_MUTEX_LockWait(RES_NAV_INFO);
    NAV_INFO_STATE& s = g_NAV_Info;
    // The user may have left the photo in the meantime, or one is already there: the search ends
    // without touching the bitmap.
    if (!s.bActive || !s.bPhotoActive || s.bPhotoPresent) {
      present = s.bPhotoPresent;
      L_MUTEX_Unlock(RES_NAV_INFO);
      break;
    }
    const S32 w = g_NAV_INFO_aPhoto[2], h = g_NAV_INFO_aPhoto[3];
    H_MEMORY_vFree(s.pPhotoBitmap);
    s.pPhotoBitmap = G_BUFFERS_pCreateBitmap((U32)w, (U32)h, nullptr, g_NAV_INFO_aSharedBitmapBuffer);
    H_MEMORY_vFree(s.pPhotoName);
    s.pPhotoName = (char*)H_MEMORY_pvMalloc(FS_NAME_MAX * 2);
    if (s.pPhotoName) snprintf(s.pPhotoName, FS_NAME_MAX * 2, "%s/%s", pcDirectory, name);
    ImageInfo info{};
    int ok = -1;
    if (s.pPhotoBitmap && s.pPhotoName) {
      L_MUTEX_LockWait(RES_IIT);
      if (iitGetImageInfo(s.pPhotoName, &info) == IIT_OK && info.width > 0 && info.height > 0) {
        ItlImage image = {(U8*)g_NAV_INFO_aSharedBitmapBuffer, w, h, 2, (unsigned)(w * h * 2)};
        // The whole picture is fitted to the whole rectangle, whatever its proportions. At two
        // bytes a pixel, 400 x 240 takes 192000 bytes of the shared buffer's 768000.
        const ItlRect src = {0, 0, info.width, info.height}, dst = {0, 0, w, h};
        ok = iitReadImage(s.pPhotoName, &image, &src, &dst);
      }
      L_MUTEX_Unlock(RES_IIT);
    }
    if (ok == IIT_OK) {
      s.bPhotoPresent = present = TRUE;
    } else {
      // A file that can't be decoded leaves neither bitmap nor name behind, and the loop goes on
      // to the next match.
      H_MEMORY_vFree(s.pPhotoBitmap);
      H_MEMORY_vFree(s.pPhotoName);
      s.pPhotoBitmap = nullptr, s.pPhotoName = nullptr;
    }
    L_MUTEX_Unlock(RES_NAV_INFO);
    if (present) break;
  }
  FS_CloseDir(d);
  return present;
}

void T_NAV_INFO_vOpenPanoramicPhoto(const POINT* pptMM, const POSITION*, BOOLEAN bIsPortPos)
{
  static ATTRIBUTEINFO2 s_info;
  static char s_prefix[16], s_dir[NAME_BYTES + 1], s_path[NAME_BYTES * 2];
  NAV_INFO_SAVED_JUMP saved;
  T_NAV_INFO_vSaveJump(&saved);
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) == 0 && s_findPhoto(pptMM, bIsPortPos, &s_photo) &&
      ch2_GetSpecificAttribute(&s_photo.sMap, &s_photo.sFeature, &s_info, ATTR_PREFIX) == CH2_SUCCESS) {
    snprintf(s_prefix, sizeof s_prefix, "%u", (unsigned)s_number(s_info));
    s_dir[0] = 0;
    const ERRORCODE e = ch2_GetSpecificAttribute(&s_photo.sMap, &s_photo.sFeature, &s_info, ATTR_DIRECTORY);
    // The length goes in as the room for the text; s_dir is one byte longer, so the terminator
    // fits even at index 127.
    UINT16 len = NAME_BYTES;
    if (e == CH2_SUCCESS && s_photo.pResource &&
        ch2_GetResourceText((UINT16)s_number(s_info), s_photo.pResource, (UCHAR*)s_dir, &len) == CH2_SUCCESS)
      s_dir[len < (UINT16)NAME_BYTES ? len : (UINT16)NAME_BYTES] = 0;
    else
      s_dir[0] = 0;
    s_slashes(s_dir);
    // A directory text that could not be read is empty and passes the name check; unless the
    // result code is below 0x10000000, the card's root is then searched.
    const bool refused = e < 0x10000000u || !T_NAV_INFO_bNameStaysBelowRoot(s_dir);
    for (int unit = 0; unit < 2 && !refused; unit++) {
      if (!NAV_DRAW_b(unit ? "CSD1" : "CSD0")) continue;
      char* root = U_FILE_psCreateDeviceName("mmc", unit);
      if (!root) continue;
      snprintf(s_path, sizeof s_path, "%s%s", root, s_dir);
      H_MEMORY_vFree(root);
      const size_t n = strlen(s_path);
      // s_loadFrom adds its own '/' before the file name, so one at the end is dropped; a lone "/"
      // is kept.
      if (n > 1 && s_path[n - 1] == '/') s_path[n - 1] = 0;
      if (s_loadFrom(s_path, s_prefix)) break;
    }
  }
  T_NAV_INFO_vRestoreJump(&saved);
  s_doneRetrieving();
}
