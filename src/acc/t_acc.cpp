// The accessory task and its inventory view (see t_acc.h). Coordinates count y upwards from
// the bottom row of the 800 x 480 screen; colours are numbers of the colour table.
#include "t_acc.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "g_box.h"
#include "g_color.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_accpower.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_startup.h"
#include "u_acc_draw.h"
#include "u_acc_seam.h"
#include "u_anchor_profiles.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Keeps a linked list of accessories in name order, works out from database values which are
// connected, and draws them as a diagnostic page. The task sleeps on its mailbox; mail rebuilds or
// extends the list, switches the diagnostic page on, or shuts the accessories down. Each drawing
// of the page refreshes the status first, so the list is shared between the task and whoever
// draws. For that reason the head and the links are published atomically, replaced lists are kept,
// and fields that change in place go through atomic loads and stores.
#define T27(s) U_WSTRING_TEXT27(s)

// One text for each of 27 languages, indexed by nCurrentLanguage(). List entries point to the
// whole table, so a drawn name follows a language change at once, while the order of the list
// needs a rebuild.
static const char* const Temperature[27] = T27("Temperature");
static const char* const Speed[27] = T27("Speed");
static const char* const NMEA2K_Gateway[27] = T27("NMEA2K Gateway");
static const char* const GPS[27] = T27("GPS");
static const char* const Radar[27] = T27("Radar");
static const char* const Scanvue_360[27] = T27("360 Scanvue");
static const char* const Corvio[27] = T27("Corvio");
static const char* const Remote[27] = T27("Remote");
static const char* const BT_Varek[27] = T27("BT Varek");
static const char* const BT_Skarvo[27] = T27("BT Skarvo");
static const char* const GPS_Heading_Sensor[27] = T27("GPS + Heading Sensor");
static const char* const Accessory_Test[27] = T27("Accessory Test");
static const char* const Connected[27] = T27("CONNECTED");
static const char* const Unconnected[27] = T27("UNCONNECTED");
static const char* const Left[27] = T27("Left");
static const char* const Right[27] = T27("Right");
static const char* const Port[27] = T27("Port");
static const char* const Starboard[27] = T27("Starboard");
static const char* const Playback[27] = T27("Playback");
static const char* const Simulation[27] = T27("Simulation");

// The built-ins; a Unicode language lists the first seven only.
static const SUPPORTED_ACCESSORY kBuiltIn[] = {
    {Temperature, FALSE, FCC("ITMP"), 0, nullptr, FALSE},
    {Speed, FALSE, FCC("ISTW"), 0, nullptr, FALSE},
    {NMEA2K_Gateway, FALSE, FCC("SNID"), 0, nullptr, TRUE},
    {GPS, FALSE, FCC("IPFI"), 0, nullptr, FALSE},
    {Radar, FALSE, FCC("IRDR"), 0, nullptr, FALSE},
    {Scanvue_360, FALSE, FCC("IMSS"), 0, nullptr, TRUE},
    {Corvio, FALSE, FCC("IPUF"), 0, nullptr, TRUE},
    {Remote, FALSE, FCC("IBTR"), 0, nullptr, FALSE},
    {BT_Varek, FALSE, FCC("IBTT"), 0, nullptr, FALSE},
};
// The shorter count cuts the table from its end, so Remote and BT Varek must stay the last two
// rows.
enum { BUILT_IN_COUNT = 9, BUILT_IN_UNICODE_COUNT = 7 };

// Connection of the accessory-bus units by unit number. Nothing fills it: such units show as
// connected only in the point-of-sale state.
typedef enum {
  // Numbering starts at 1, so a zero-filled status equals none of these.
  CONNECT_STARTUP_OFFLINE = 1,
  CONNECT_STARTUP_ONLINE_NO_DRIVER = 2,
  CONNECT_NO_DRIVER = 3,
  CONNECT_ONLINE = 4,
  CONNECT_OFFLINE = 5,
  CONNECT_GATEWAY = 6,
} UNIT_CONNECT;
typedef struct {
  MBOX mailbox;
  U32 address;
  UNIT_CONNECT unitStatus;
  U16 unittype, versionHardware, versionSoftware;
  char nameASCII[12];
  U32 u32OfflineCount, u32NoDriverCount;
} UNIT_STATUS;
// Units 1 to 30 index the table directly; element 0 belongs to no unit.
enum { UNIT_STATUS_COUNT = 31 };
static const UNIT_STATUS s_unit_status[UNIT_STATUS_COUNT] = {};

typedef enum { PHASE_STARTUP = 1, PHASE_SHUTDOWN = 2 } PHASE;

// The head is swapped whole; entries are written once before they are linked in.
static std::atomic<SUPPORTED_ACCESSORY*> s_SupportedAccessoryList{nullptr};
// Lists replaced by a rebuild (the task's thread only): kept whole for readers that may still
// walk them.
static std::vector<SUPPORTED_ACCESSORY*> s_retired;
// True while this task holds SVAC on. s_bSvacBefore has a meaning just during that time.
static bool s_bDiagnostic = false;
static BOOLEAN s_bSvacBefore = FALSE;
static bool s_bShutdown = false;

// A failed fetch counts as false, so the full list is the default.
static bool s_frozenLake(void)
{
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("SICE"), &b, nullptr, nullptr) && b;
}

// ---------------------------------------------------------------------------------------------
// The list

static int T_ACC_nNameCompare(const char* pA, const char* pB)
{
  // The byte branch compares at most 30 characters and ignores case in the first one alone:
  // "radar" equals "Radar", but "gps" and "GPS" differ. Names alike in their first 30 characters
  // count as equal, and s_insert then drops the second.
  if (U_WSTRING_bIsUnicodeLanguage()) return U_WSTRING_s32w_strncmp(pA, pB, 0);
  char a[31], b[31];
  snprintf(a, sizeof a, "%s", pA ? pA : "");
  snprintf(b, sizeof b, "%s", pB ? pB : "");
  // The cast to unsigned char is needed because toupper is undefined for the negative values a
  // plain char can have with accented letters.
  a[0] = (char)toupper((unsigned char)a[0]);
  b[0] = (char)toupper((unsigned char)b[0]);
  return strcmp(a, b);
}

static const char* s_name(const SUPPORTED_ACCESSORY* p)
{
  return p->pAccessoryName ? p->pAccessoryName[nCurrentLanguage()] : "";
}

// Inserts a copy in name order into the list at *ppHead; a name already there is not added.
static void s_insert(std::atomic<SUPPORTED_ACCESSORY*>* ppHead, const SUPPORTED_ACCESSORY& e)
{
  // The entry must have a name table, since this line reads it unchecked. There must also be one
  // writer at a time: the place is found first and linked afterwards, with no check that the list
  // stayed the same.
  const char* pName = e.pAccessoryName[nCurrentLanguage()];
  SUPPORTED_ACCESSORY* prev = nullptr;
  SUPPORTED_ACCESSORY* cur = ppHead->load(std::memory_order_acquire);
  for (; cur != nullptr; prev = cur, cur = cur->next) {
    int n = T_ACC_nNameCompare(s_name(cur), pName);
    // The entry already listed wins, so running the database search again adds no doubles.
    if (n == 0) return;
    // Stops at the first larger name. With GPS and Speed listed, Radar passes GPS, stops at Speed
    // and is linked between them.
    if (n > 0) break;
  }
  // Without memory the entry is left out and the list stays as it was.
  SUPPORTED_ACCESSORY* node = (SUPPORTED_ACCESSORY*)H_MEMORY_pvCalloc(1, sizeof *node);
  if (node == nullptr) return;
  *node = e;
  // The node must be complete, link included, before the release store below makes it visible. A
  // reader then finds either the old chain or the whole new node.
  node->next = cur;
  if (prev == nullptr)
    ppHead->store(node, std::memory_order_release);
  else
    __atomic_store_n(&prev->next, node, __ATOMIC_RELEASE);
}

// The list returned stays walkable after a rebuild, because T_ACC_vInitSupportedAccessories
// retires the old one and does not free it.
SUPPORTED_ACCESSORY* T_ACC_pGetAccoryList(void) { return s_SupportedAccessoryList.load(std::memory_order_acquire); }

void T_ACC_vInitSupportedAccessories(void)
{
  // Builds in a local head, so a reader sees the old list or the finished new one and never a
  // half-built one. The new list holds built-ins alone; entries found in the database come back
  // with the next T_ACC_vFindAllSupportedAccessories.
  std::atomic<SUPPORTED_ACCESSORY*> head{nullptr};
  const int n = U_WSTRING_bIsUnicodeLanguage() ? BUILT_IN_UNICODE_COUNT : BUILT_IN_COUNT;
  const bool bFrozen = s_frozenLake();
  for (int i = 0; i < n; i++) {
    const FOURCHARID k = kBuiltIn[i].FourCharId;
    // The flag is read when the list is built, so a change of SICE affects these four entries at
    // the next rebuild.
    if (bFrozen && (k == FCC("SNID") || k == FCC("IRDR") || k == FCC("IMSS") || k == FCC("IPUF"))) continue;
    s_insert(&head, kBuiltIn[i]);
  }
  SUPPORTED_ACCESSORY* old = s_SupportedAccessoryList.exchange(head.load(), std::memory_order_acq_rel);
  if (old != nullptr) s_retired.push_back(old);
}

void T_ACC_vFindAllSupportedAccessories(void)
{
  MULTI_FETCH_CONTROL_STRUCTURE walk;
  memset(&walk, 0, sizeof walk);
  // Walks the database items whose id begins with X and inserts them into the live list, not into
  // a copy.
  walk.cMatch = 'X';
  while (H_DATABASE_bFetchNextBeginningWith(&walk)) {
    const DB_TEXT_TABLE name = walk.extras.ppcText;
    // Items with no text in the current language are passed over, since the list is ordered and
    // drawn by that text.
    if (name == nullptr || name[nCurrentLanguage()] == nullptr || name[nCurrentLanguage()][0] == 0) continue;
    const char c3 = FCC_cChar(walk.id, 2), c4 = FCC_cChar(walk.id, 3);
    U8 unit = 0;
    // The last two characters of the id give the unit: "07" gives 7, "12" gives 12, "B5" gives 5
    // and "3B" gives 3. With no digit it stays 0, which s_updateOne takes as an entry judged by
    // its database value.
    if (c3 >= '0' && c3 <= '9') unit = (U8)(c3 - '0');
    if (c4 >= '0' && c4 <= '9') unit = (U8)(unit * 10 + (c4 - '0'));
    SUPPORTED_ACCESSORY e = {name, FALSE, walk.id, unit, nullptr, FALSE};
    s_insert(&s_SupportedAccessoryList, e);
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// ---------------------------------------------------------------------------------------------
// Status rules

static void s_set(BOOLEAN* p, BOOLEAN b) { __atomic_store_n(p, b, __ATOMIC_RELAXED); }

static void s_updateOne(SUPPORTED_ACCESSORY* p, BOOLEAN bPointOfSale)
{
  // Entries with a unit number are judged by the unit table, all others by the value under their
  // key. The point-of-sale state affects the first kind alone.
  if (p->unitID != 0) {
    const U8 u = p->unitID;
    // An id can give a unit up to 99, so the range test must come before the table of 31 is
    // indexed.
    const bool bOnline = u >= 1 && u <= 30 &&
                         (s_unit_status[u].unitStatus == CONNECT_ONLINE || s_unit_status[u].unitStatus == CONNECT_GATEWAY);
    s_set(&p->bConnected, bPointOfSale || bOnline);
    return;
  }
  // Read once, so all the tests below judge the same key even though some branches store a new
  // one.
  const FOURCHARID key = __atomic_load_n(&p->FourCharId, __ATOMIC_RELAXED);
  DB_DATA_TYPE v;
  BOOLEAN bValid = FALSE;
  // A missing or invalid value means not connected, whatever the key; the rules below can rely on
  // a valid one.
  if (!H_DATABASE_bFetch(key, &v, &bValid, nullptr) || !bValid) {
    s_set(&p->bConnected, FALSE);
    return;
  }
  if (key == FCC("ISTW")) {
    // Zero leaves the flag as it was: once a speed has been seen, the entry stays connected until
    // the value turns invalid.
    if (v.fVal != 0.0f) s_set(&p->bConnected, TRUE);
  } else if (key == FCC("IRDR") || key == FCC("IBTR") || key == FCC("SNID") || key == FCC("IMSS") ||
             key == FCC("IBTT")) {
    s_set(&p->bConnected, v.u32Val != 0);
  } else if (key == FCC("IPFI")) {
    U32 gpsc = 0;
    BOOLEAN bGpscValid = FALSE;
    // While GPSC reads 5, the GPS entry becomes the heading sensor entry in place, with a new name
    // and key. The next update then takes the GPSC branch.
    if (H_DATABASE_bFetchU32(FCC("GPSC"), &gpsc, &bGpscValid, nullptr) && bGpscValid && gpsc == 5) {
      __atomic_store_n(&p->pAccessoryName, (DB_TEXT_TABLE)GPS_Heading_Sensor, __ATOMIC_RELAXED);
      __atomic_store_n(&p->FourCharId, FCC("GPSC"), __ATOMIC_RELAXED);
      s_set(&p->bConnected, TRUE);
    } else {
      s_set(&p->bConnected, v.u32Val != 0);
    }
  } else if (key == FCC("GPSC")) {
    U32 ipfi = 0;
    if (v.u32Val != 0) {
      s_set(&p->bConnected, TRUE);
    } else if (H_DATABASE_bFetchU32(FCC("IPFI"), &ipfi, nullptr, nullptr) && (ipfi == 1 || ipfi == 2)) {
      __atomic_store_n(&p->pAccessoryName, (DB_TEXT_TABLE)GPS, __ATOMIC_RELAXED);
      __atomic_store_n(&p->FourCharId, FCC("IPFI"), __ATOMIC_RELAXED);
      s_set(&p->bConnected, TRUE);
    } else {
      s_set(&p->bConnected, FALSE);
    }
  } else if (key == FCC("IPUF")) {
    s_set(&p->bConnected, v.u32Val != 0 && !U_WSTRING_bIsUnicodeLanguage());
  } else {
    // For the remaining keys a valid value is enough, so a temperature of zero still counts as
    // connected.
    s_set(&p->bConnected, TRUE);
  }
}

void T_ACC_vUpdateConnectionStatus(SUPPORTED_ACCESSORY* pHead)
{
  U32 state = 0;
  const BOOLEAN bPos = H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr) && state == STATE_POINT_OF_SALE;
  // The acquire load of next pairs with the release store in s_insert, so an entry linked in
  // during the walk is seen complete.
  for (SUPPORTED_ACCESSORY* p = pHead; p != nullptr; p = __atomic_load_n(&p->next, __ATOMIC_ACQUIRE))
    s_updateOne(p, bPos);
}

void T_ACC_vUpdateAccessoryStatus(void) { T_ACC_vUpdateConnectionStatus(T_ACC_pGetAccoryList()); }

// ---------------------------------------------------------------------------------------------
// Inventory view

namespace {
struct Fonts {
  const FONT_DEF* regular17;
  const FONT_DEF* bold17;
  const FONT_DEF* bold19;
};

Fonts s_fonts(void)
{
  // A Unicode language has one face for both size 17 roles, so names and status texts look alike
  // in weight there.
  if (U_WSTRING_bIsUnicodeLanguage()) return {arialuni_size17_font_def_ptr, arialuni_size17_font_def_ptr, arialuni_size19_font_def_ptr};
  return {myriad_pro_size17_font_def_ptr, myriad_pro_bold_size17_font_def_ptr, myriad_pro_bold_size19_font_def_ptr};
}

using acc_draw::col;
using acc_draw::line;

void box(BITMAP* b, U32 c, S32 x, S32 y, U32 w, U32 h, bool bFilled)
{
  // The point is the lower left corner, as y counts upwards.
  POINT p = {x, y};
  if (bFilled)
    G_BOX_vDrawFilled(b, col(c), &p, w, h);
  else
    G_BOX_vDraw(b, col(c), &p, w, h);
}

// One row: the name from x, the status text ending at x 788, the leader line between.
void drawRow(BITMAP* b, const Fonts& f, S32 x, S32 y, const char* pName, BOOLEAN bConnected)
{
  const int nLang = nCurrentLanguage();
  POINT at = {x, y};
  G_TRUETYPE_M_vPut(b, pName, &at, col(35), f.regular17);
  const char* pStatus = bConnected ? Connected[nLang] : Unconnected[nLang];
  // Right-aligned: a status text 100 wide starts at 688 and ends at 788.
  const S32 xStatus = 788 - (S32)G_TRUETYPE_M_u32GetWidth(pStatus, f.bold17);
  POINT st = {xStatus, y};
  G_TRUETYPE_M_vPut(b, pStatus, &st, col(bConnected ? 241 : 35), f.bold17);
  // Takes at.x after the put call as the end of the name, so the name must be drawn first. A name
  // ending at 300 and a status at 688 give a line from 310 to 678; with 20 pixels or less between
  // them there is none.
  if (at.x + 10 < xStatus - 10) line(b, 236, at.x + 10, y, xStatus - 10, y);
}

// A row's text in the current language's form: wide (two bytes a unit, most significant first)
// in a Unicode language, else bytes; what does not fit is cut.
struct RowText {
  char buf[160];
  U32 len = 0;
  bool bWide = U_WSTRING_bIsUnicodeLanguage() != FALSE;
  RowText() { buf[0] = buf[1] = 0; }
  void put(char c)
  {
    // Keeps two bytes free for the terminator, since a wide text ends with two zeros. The text
    // takes up to 158 bytes; as that is even, a wide unit is never cut in half.
    if (len + 2 < sizeof buf) buf[len++] = c;
    buf[len] = 0;
    buf[len + 1] = 0;
  }
  RowText& text(const char* p)  // a text of the current language
  {
    if (p == nullptr) return *this;
    if (!bWide) {
      while (*p) put(*p++);
    } else {
      // A single zero byte does not end a wide text, because a Latin letter has zero as its first
      // byte; both bytes must be zero.
      for (; p[0] || p[1]; p += 2) put(p[0]), put(p[1]);
    }
    return *this;
  }
  RowText& ascii(const char* p)  // a text of this program's own
  {
    for (; p && *p; p++) {
      // The zero goes first to make a wide unit, so 'B' becomes 00 42.
      if (bWide) put(0);
      put(*p);
    }
    return *this;
  }
};

bool anchorStateConnected(FOURCHARID key)
{
  U32 s = 0;
  if (!H_DATABASE_bFetchU32(key, &s, nullptr, nullptr)) return false;
  // States 0 to 7 and 9 count as connected, 8 (not available) does not. The value is unsigned, so
  // an unknown state of -1 reads as 4294967295 and fails both tests.
  return s <= varekStateManual || s == varekStateDeployingBreak;
}
}  // namespace

void T_ACC_vDrawInventoryView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const Fonts f = s_fonts();
  const int nLang = nCurrentLanguage();
  const S32 x0 = (S32)T_INFO_u32XOrigin();
  // Everything to the right of the info area is laid out from x0. With x0 = 200, W is 600 and a
  // title 100 wide starts at 200 + (600 - 100) / 2 = 450.
  const S32 W = 800 - x0;
  box(pBitmap, 238, 0, 0, 800, 480, true);
  box(pBitmap, 32, x0, 0, (U32)W, 440, false);
  box(pBitmap, 237, x0 + 1, 1, (U32)(W - 2), 438, true);
  box(pBitmap, 32, x0, 440, (U32)W, 40, false);
  box(pBitmap, 238, x0 + 1, 441, (U32)(W - 2), 38, true);
  const char* pTitle = Accessory_Test[nLang];
  POINT title = {x0 + (W - (S32)G_TRUETYPE_M_u32GetWidth(pTitle, f.bold19)) / 2, 452};
  G_TRUETYPE_M_vPut(pBitmap, pTitle, &title, col(35), f.bold19);
  line(pBitmap, 236, x0, 478, 798, 478);
  line(pBitmap, 236, x0, 478, x0, 441);
  line(pBitmap, 239, x0 + 1, 441, 798, 441);
  line(pBitmap, 239, 798, 441, 798, 477);

  // The head is taken once, so the list that is refreshed is also the list that is drawn, even if
  // a rebuild swaps the head meanwhile.
  SUPPORTED_ACCESSORY* pHead = T_ACC_pGetAccoryList();
  T_ACC_vUpdateConnectionStatus(pHead);
  const bool bFrozen = s_frozenLake();
  const bool bNewer = U_ANCHOR_PROFILES_bNewerFitted();
  const ANCHOR_PROFILE_CALLS& profile = U_ANCHOR_PROFILES_rFitted();
  const S32 x = x0 + 12;
  // The first row's y; each row steps down by 38, giving 411, 373, 335 and so on.
  S32 y = 411;
  for (SUPPORTED_ACCESSORY* p = pHead; p != nullptr; p = __atomic_load_n(&p->next, __ATOMIC_ACQUIRE)) {
    const FOURCHARID key = __atomic_load_n(&p->FourCharId, __ATOMIC_RELAXED);
    const BOOLEAN bConnected = __atomic_load_n(&p->bConnected, __ATOMIC_RELAXED);
    // Skipped before y moves, so no gap is left. Unlike the four keys left out when the list is
    // built, these two follow SICE from one frame to the next.
    if (bFrozen && (key == FCC("IBTT") || key == FCC("IBTR"))) continue;
    const char* pName = s_name(p);
    RowText t;
    if (key == FCC("IBTT")) {
      const char* pDefault = (bNewer ? BT_Skarvo : BT_Varek)[nLang];
      // The search result is asked for when the entry is connected; otherwise the row shows the
      // default name of the fitted generation.
      const VarekSearchResult eFound = bConnected ? U_ACC_SEAM_eGetVarekSearchResult() : VAREK_NOT_FOUND;
      const char* pLeft = profile.pGetLeftName();
      if (eFound == PAIRED_VAREKS) {
        const char* pRight = profile.pGetRightName();
        t.ascii(pLeft).ascii(" (").text(Left[nLang]).ascii("/").text(Port[nLang]).ascii(")");
        drawRow(pBitmap, f, x, y, t.buf, anchorStateConnected(FCC("CBTL")));
        // A pair takes two rows: this step makes room for the right one, and the shared step below
        // moves on from it. Each side shows its own state from CBTL or CBTR instead of the entry's
        // flag.
        y -= 38;
        RowText r;
        r.ascii(pRight).ascii(" (").text(Right[nLang]).ascii("/").text(Starboard[nLang]).ascii(")");
        drawRow(pBitmap, f, x, y, r.buf, anchorStateConnected(FCC("CBTR")));
      } else if (eFound == SINGLE_VAREK) {
        t.ascii(pLeft);
        drawRow(pBitmap, f, x, y, t.buf, bConnected);
      } else {
        drawRow(pBitmap, f, x, y, pDefault, bConnected);
      }
      y -= 38;
      continue;
    }
    if (p->bShowVer) {
      const bool bPilot = key == FCC("IPUF");
      const U32 ver = bPilot ? U_ACC_SEAM_u16CorvioVersion() : U_ACC_SEAM_u32ClientVersion(pName);
      t.text(pName);
      if (bPilot && U_ACC_SEAM_u16CorvioRemoteSwVersion() > 3000) t.ascii(" BT");
      if (ver != 0) {
        char v[32];
        // The version is held times 1000, so 3250 is shown as " v3.250". Zero adds nothing to the
        // name.
        snprintf(v, sizeof v, " v%4.3f", ver / 1000.0);
        t.ascii(v);
      }
      pName = t.buf;
    } else if (key == FCC("IRDR")) {
      char serial[64];
      if (U_ACC_SEAM_bRadarSerial(serial, sizeof serial)) {
        // The name goes through text() because it is already in the language's form; the prefix
        // and serial number go through ascii(), which widens them when needed. Without a serial
        // number the row keeps its plain name.
        t.ascii("CHIRP-").text(pName).ascii(" ").ascii(serial);
        pName = t.buf;
      }
    }
    drawRow(pBitmap, f, x, y, pName, bConnected);
    y -= 38;
  }
  line(pBitmap, 236, x0, 439, 798, 439);
  line(pBitmap, 236, x0, 439, x0, 1);
  line(pBitmap, 238, x0 + 1, 1, 798, 1);
  line(pBitmap, 238, 798, 1, 798, 438);
}

// ---------------------------------------------------------------------------------------------
// The task

static void T_ACC_vCheckDiagnosticMode(PHASE ePhase)
{
  if (ePhase == PHASE_STARTUP) {
    U32 state = 0;
    if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr) || state != STATE_DIAGNOSTIC) return;
    // The old SVAC value is saved once. CMD_ID_RUN_SYSTEM may come again, and a second save would
    // store the TRUE this task had set itself. If the fetch leaves b alone, FALSE is what gets
    // restored.
    if (!s_bDiagnostic) {
      BOOLEAN b = FALSE;
      H_DATABASE_bFetchBoolean(FCC("SVAC"), &b, nullptr, nullptr);
      s_bSvacBefore = b;
      s_bDiagnostic = true;
    }
    H_DATABASE_bUpdateValueBoolean(FCC("SVAC"), TRUE, P_NORMAL);
  } else if (s_bDiagnostic) {
    H_DATABASE_bUpdateValueBoolean(FCC("SVAC"), s_bSvacBefore, P_NORMAL);
    // Cleared after restoring, so a second shutdown mail does not overwrite SVAC again.
    s_bDiagnostic = false;
  }
}

static void s_handleMail(const GENERIC_MESSAGE* m)
{
  switch (m->Cmd) {
    case CMD_ID_SHUTDOWN:
      // SVAC is restored before the power goes off. After s_bShutdown is set, language changes and
      // run mails are ignored until T_ACC_vStartForTest clears it.
      T_ACC_vCheckDiagnosticMode(PHASE_SHUTDOWN);
      H_ACCPOWER_vPowerOff();
      s_bShutdown = true;
      break;
    case CMD_ID_NEW_DATA:
      // The cast holds because Cmd has already shown this to be a new-data mail. A language change
      // needs a rebuild, since both the order and the number of built-ins depend on the language.
      if (!s_bShutdown && ((const MESSAGE_NEW_DATA*)m)->FourCharId == FCC("SLNG")) T_ACC_vInitSupportedAccessories();
      break;
    case CMD_ID_RESET_POS:
      // Rebuild first, then search: the search adds to the current list, so in the other order the
      // rebuild would drop what it had found.
      T_ACC_vInitSupportedAccessories();
      T_ACC_vFindAllSupportedAccessories();
      break;
    case CMD_ID_RUN_SYSTEM:
      if (s_bShutdown) break;
      T_ACC_vCheckDiagnosticMode(PHASE_STARTUP);
      T_ACC_vFindAllSupportedAccessories();
      break;
    default: break;
  }
}

void T_ACC_vServeMailForTest(void)
{
  // Empties the mailbox on each call, because one wake-up may stand for several mails. A mail is
  // given up right after its handler returns, so the handler must keep no pointer into it.
  while (RTXCMSG* m = L_MBOX_Receive(M_ACCESSORY)) {
    s_handleMail((const GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

void T_ACC_vStartForTest(void)
{
  s_bShutdown = false;
  s_bDiagnostic = false;
  L_MBOX_DefineSema(M_ACCESSORY, SEMA_MBOX_ACC);
  // Signalled once by hand, so the first wait in T_ACC_vMain returns at once and mail that is
  // already waiting gets served.
  L_SEMA_Signal(SEMA_MBOX_ACC);
  // A true result is taken to mean that the mailbox is already claimed; the unit then logs an
  // error and resets.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TAUX"), M_ACCESSORY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Accessory Communications Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  H_ACCPOWER_vPowerOn();
  L_MBOX_DefineSema(M_ACC_REPLY, SEMA_ACC_REPLY);
  DB_DATA_TYPE svac;
  // The diagnostic page is off by default; this value is offered as the default for SVAC.
  svac.RawData = FALSE;
  const DB_ATTRIBUTES attr = {D_UNKNOWN, Accessory_Test, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(FCC("SVAC"), &svac, P_NORMAL, &attr);
  U_VIEW_bRegisterLayer(T_ACC_vDrawInventoryView, DIAGNOSTIC_ACCESSORY_CATALOG, USED_BY_NONE, 0, FCC("SVAC"), FALSE,
                        Playback, Simulation, Simulation);
  U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, INFO_ACCESSORY_LAYER,
                        DIAGNOSTIC_ACCESSORY_CATALOG, 0, 0, TRUE, nullptr, nullptr, nullptr);
  // After the start the list holds the built-ins; accessories from the database join with the
  // first run-system or reset mail.
  T_ACC_vInitSupportedAccessories();
  H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), M_ACCESSORY, TRUE, FALSE, FALSE);
}

void T_ACC_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  T_ACC_vStartForTest();
  // The zero ends the list of semaphores, so a further one must go before it.
  static const SEMA waitList[] = {SEMA_MBOX_ACC, 0};
  for (;;) {
    L_SEMA_WaitMultiple(waitList);
    T_ACC_vServeMailForTest();
  }
}
