/*
 * Makes the four NMEA 2000 pages at run start, deletes them at stop, and decides in between when
 * they are shown and with which units, offsets and data. GUI_OnTick works out the connection state
 * and the engine count and writes the results to database items. GUI_vHandleNewData receives the
 * item changes, including those the tick caused, and applies them to the pages. A page has a user
 * item holding the choice and a live item controlling its layer; s_userVisibility and
 * s_connectionChanged carry the first over to the second. GUI_bStart has to run first, since it
 * registers for the items whose changes drive the rest.
 */
#include "nmea2k_gui.h"
#include "nmea2k_readout.h"

#include <initializer_list>

#include "datamgr.h"
#include "model.h"
#include "nmea2k_alarm.h"
#include "nmea2k_data.h"
#include "nmea2k_menus.h"
#include "nmea2k_pages.h"
#include "nmea2k_seam.h"
#include "nmea2k_texts.h"
#include "nmea2k_viewselect.h"
#include "nmea2ksource.h"
#include "t_ethbcast.h"
#include "t_startup.h"
#include "u_menu.h"
#include "u_menu_priority.h"

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(Reset_Fuel_Used, "Reset NMEA2K Fuel Used");
T27(Txt_Hidden, "Hidden");
T27(Txt_Visible, "Visible");
T27(Mid_Engine_1, "Engine 1");
T27(Mid_Engine_2, "Engine 2");
T27(Mid_Tank_1, "Tank 1");
T27(Mid_Tank_2, "Tank 2");
T27(NMEA_Speed, "Speed Through Water");
T27(NMEA_Depth, "Depth");
T27(NMEA_Attitude, "Attitude");
T27(NMEA_Heading, "Heading");
T27(NMEA_TempAir, "Air Temperature");
T27(NMEA_TempWater, "Water Temperature");
T27(NMEA_Humidity, "Humidity");
T27(NMEA_Pressure, "Pressure");
T27(NMEA_Wind, "Wind");

// Parallel to s_u32ViewSelectionValues: the text at an index is shown for the value at the same
// index, so 0 reads Hidden and 1 reads Visible. Keep both in step with the count 2 passed at
// registration.
static const DB_TEXT_TABLE s_aViewSelectionStrings[2] = {Txt_Hidden, Txt_Visible};
static const U32 s_u32ViewSelectionValues[2] = {0, 1};

// ---- module state (view task)

static CViewMgr* s_ViewMgr = nullptr;
// Owns the pages. An entry is null before GUI_bRunStart and after GUI_bStop, so users of the array
// check it first.
static CView* s_pages[N2K_PAGE_COUNT];  // by the page table's order: data, two-engine, gauge, one-engine
static BOOLEAN s_bVisibility[N2K_PAGE_COUNT];  // the user's last choice, kept over a disconnection
// TRUE makes the next disconnection take the menu items away; FALSE makes the next connection add
// them.
static BOOLEAN s_bViewSelectionRegistered = FALSE;
// the tick
static U32 s_u32TimeLast = 0;
// Makes the tick write the engine page choices for simulation once, so a choice the user makes
// afterwards is not overwritten a second later.
static BOOLEAN s_bSimulationInited = FALSE;
// The engine count last acted on, limited to 2. The tick touches the engine pages' items only when
// the count differs from it.
static U8 s_u8EngineDetected = 0;
// the connection
static U32 s_u32NMEA2KConnectStat = 0;
// TRUE while s_connectionChanged has the pages hidden; s_bVisibility then holds what to bring
// back.
static BOOLEAN s_bIsAllN2KViewSetInvisible = FALSE;
// TRUE once the pages were brought back after being hidden. It stops later connection notices from
// reading the stored choices again, and the next hiding clears it.
static BOOLEAN s_bN2KViewRestored = FALSE;

static DB_TEXT_TABLE s_name(U32 page)
{
  // Indexed by page number, so the order must match the page table. The index is not checked;
  // callers pass a value below N2K_PAGE_COUNT.
  static const ARRAY_OF_STRING_PTRS* const names[N2K_PAGE_COUNT] = {&n2k_text::Data_Box, &n2k_text::Engine_View,
                                                                    &n2k_text::Gauge_View, &n2k_text::One_Engine_View};
  return *names[page];
}

// The key is four characters plus the terminator, which the array type enforces at compile time.
// The fallback is set again after a failed fetch, so it does not matter what the fetch left in v.
// Validity is not asked for here.
static U32 s_u32Read(const char (&key)[5], U32 fallback)
{
  U32 v = fallback;
  if (!H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr)) v = fallback;
  return v;
}

// The two modes in which the pages work without a network: the tick then reports a connection by
// itself.
static BOOLEAN s_bModeState(U32 state) { return state == STATE_SIMULATION || state == STATE_POINT_OF_SALE; }

// A visibility item of a page, written with the page's name.
static void s_writeVisibility(FOURCHARID item, U32 page, BOOLEAN b)
{
  H_DATABASE_bUpdateEverythingBoolean(item, b, P_NORMAL, D_UNKNOWN, s_name(page), DB_NEVER_STALE);
}

// Finds a page by layer number, for example 156 for the gauge page. Gives null for a layer that is
// not in the page table and for a page that is not made at the moment.
CView* GUI_pPage(U32 layer)
{
  for (U32 i = 0; i < N2K_PAGE_COUNT; i++)
    if (g_aN2kPages[i].layer == layer) return s_pages[i];
  return nullptr;
}

// ---- start

// The unit settings as they are now: later changes come by notification.
static void s_applyUnits(void)
{
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  // The order matters for depth: YUDP and SUDP both set D_DEPTH, so when both are valid SUDP,
  // handled last, decides.
  static const struct {
    const char* key;
    DATA_TYPE type;
  } units[] = {{"SUTE", D_TEMPERATURE}, {"SUSP", D_SPEED},    {"SUDS", D_DISTANCE}, {"SUCP", D_HEADING},
               {"YUDP", D_DEPTH},       {"SUDP", D_DEPTH},    {"SUPN", D_PRESSURE}, {"SUFR", D_VOLUME}};
  for (const auto& u : units) {
    U32 v = 0;
    BOOLEAN bValid = FALSE;
    // An item that is missing or not valid is passed over, and the data object keeps the unit it
    // has from vInitiaze.
    if (H_DATABASE_bFetchU32(FOURCC(u.key[0], u.key[1], u.key[2], u.key[3]), &v, &bValid, nullptr) && bValid)
      d->vHandleUnitChanged(u.type, v);
  }
}

BOOLEAN GUI_bStart(void)
{
  s_ViewMgr = CViewMgr::GetInstance();
  CDataSource::Init();
  CNMEA2kData::pGetInstance()->vInitiaze();
  s_applyUnits();
  CViewSelectMenu::pGetInstance();  // made here, before the view-key task asks for it
  // Registers the view task's mailbox for an item; the changes arrive in GUI_vHandleNewData. An
  // item handled there has no effect unless something registers it.
  const auto follow = [](FOURCHARID id, BOOLEAN bEveryUpdate) {
    H_DATABASE_bRegisterForDataWithConditions(id, M_VIEW, TRUE, FALSE, bEveryUpdate);
  };
  follow(FCC("SUTE"), FALSE);
  follow(FCC("YUDP"), FALSE);
  follow(FCC("SUDP"), FALSE);
  follow(FCC("SUSP"), FALSE);
  follow(FCC("SUDS"), FALSE);
  follow(FCC("SUFR"), TRUE);
  follow(FCC("SUPN"), FALSE);
  // Builds the keys SR02, SR04 and so on to SR98, for example n = 8 gives '0' and '8'. Keys above
  // SR68 belong to no page, and s_slotPage answers -1 for them.
  for (U32 n = 2; n <= 98; n += 2)
    follow(FOURCC('S', 'R', (char)('0' + n / 10), (char)('0' + n % 10)), FALSE);
  for (FOURCHARID id : {FCC("SSAC"), FCC("SOD1"), FCC("SOD2"), FCC("SOHD"), FCC("SOTP"), FCC("SOAX"), FCC("SOT0"),
                        FCC("SOT1"), FCC("SOT2"), FCC("SOT3"), FCC("SOSW")})
    follow(id, FALSE);
  // Followed on every update, so the 0 written by GUI_bRunStart is reported even when the item
  // already held 0.
  follow(FCC("SNID"), TRUE);
  for (FOURCHARID id : {FCC("IERD"), FCC("SVND"), FCC("SVNG"), FCC("SVN1"), FCC("SVNE"), FCC("IVND"), FCC("IVNG"),
                        FCC("IVN1"), FCC("IVNE")})
    follow(id, FALSE);
  return TRUE;
}

// ---- run start

template <class PAGE>
static CView* s_makePage(const N2K_PAGE& page, U32 index)
{
  // The live item exists before the layer registers, so the view task follows it from the first run on.
  if (!H_DATABASE_bFetch(page.live, nullptr, nullptr, nullptr)) s_writeVisibility(page.live, index, TRUE);
  // The constructor registers the layer and adds the page to the view manager. The caller keeps
  // the pointer in s_pages, and GUI_bStop deletes it.
  return new DisplayView<PAGE>(page.layer, page.live);
}

// Gives the slots of a page their data ids. A slot without an item has the fixed id of the page
// table. Otherwise the stored id is used when it is valid and within 1 to 332, the range SetSource
// accepts; a stored 400, say, is replaced by the default, which is also written back so that item
// and page agree.
static void s_restoreSlots(U32 page)
{
  CView* v = s_pages[page];
  const N2K_PAGE& p = g_aN2kPages[page];
  if (v == nullptr) return;
  for (U32 k = 0; k < p.count; k++) {
    const N2K_PAGE_SLOT& s = p.slots[k];
    if (s.item == 0) {
      v->SetSource(s.def, k);
      continue;
    }
    U32 id = 0;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchU32(s.item, &id, &bValid, nullptr) && bValid && id >= 1 && id <= 332) {
      v->SetSource((DATA_ID)id, k);
    } else {
      v->SetSource(s.def, k);
      H_DATABASE_bUpdateEverythingU32(s.item, (U32)s.def, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    }
  }
}

// Makes all pages before restoring slots, because s_restoreSlots reaches them through s_pages and
// does nothing for a null entry.
BOOLEAN GUI_bRunStart(void)
{
  s_pages[N2K_PAGE_DATA] = s_makePage<Q500NMEA2KDataView>(g_aN2kPages[N2K_PAGE_DATA], N2K_PAGE_DATA);
  s_pages[N2K_PAGE_TWO_ENGINE] = s_makePage<Q500NMEA2KEngineView>(g_aN2kPages[N2K_PAGE_TWO_ENGINE], N2K_PAGE_TWO_ENGINE);
  s_pages[N2K_PAGE_GAUGE] = s_makePage<Q500NMEA2KGaugeView>(g_aN2kPages[N2K_PAGE_GAUGE], N2K_PAGE_GAUGE);
  s_pages[N2K_PAGE_ONE_ENGINE] = s_makePage<Q500NMEA2KOneEngineView>(g_aN2kPages[N2K_PAGE_ONE_ENGINE], N2K_PAGE_ONE_ENGINE);
  // Set although no menu item has been registered here: the first notice with SNID at 0 then takes
  // the unregister path and clears the flag, and the connection after it registers the items.
  s_bViewSelectionRegistered = TRUE;
  for (U32 page : {N2K_PAGE_DATA, N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE, N2K_PAGE_GAUGE}) s_restoreSlots(page);
  CViewSelectMenu::pGetInstance()->vRegisterMenuItem();
  // A run begins as disconnected; the tick raises SNID once it finds a source or a mode that needs
  // none.
  H_DATABASE_bUpdateEverythingU32(FCC("SNID"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  return TRUE;
}

// Deleting a page unregisters its layer and removes it from the view manager. The entries are set
// to null so that a late notification finds no page instead of a deleted one.
BOOLEAN GUI_bStop(void)
{
  for (U32 page : {N2K_PAGE_DATA, N2K_PAGE_GAUGE, N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE}) {
    delete s_pages[page];
    s_pages[page] = nullptr;
  }
  return TRUE;
}

// ---- tick

void GUI_OnTick(void)
{
  const U32 t = NMEA2K_u32Now();
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFF00 to 0x00000300
  // gives 0x400, or 1024, so the tick runs.
  if (t - s_u32TimeLast < 1000) return;
  s_u32TimeLast = t;
  const U32 networkReady = s_u32Read("IERD", 0);
  const U32 state = s_u32Read("CCST", 1);
  const U32 connected = s_u32Read("SNID", 0);
  // Refreshed before the gateway, validity and engine count queries below, so that they answer for
  // this tick.
  NMEA2kSource_bDataRefresh(0);
  U32 now = 0;
  // In simulation and point of sale the connection counts as present. Otherwise a gateway or a
  // valid source is needed and IERD must be 1 as well: a gateway with IERD at 0 still gives 0.
  if (s_bModeState(state)) now = 1;
  else if ((NMEA2kSource_bIsNMEA2kGatewayConnected() || NMEA2kSource_bIsSourceValid()) && networkReady == 1) now = 1;
  // Written on a change only. SNID is followed on every update, so writing it each time would run
  // s_connectionChanged on every tick.
  if (now != connected) H_DATABASE_bUpdateEverythingU32(FCC("SNID"), now, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  if (s_bModeState(state)) {
    if (!s_bSimulationInited) {
      s_writeVisibility(FCC("SVNE"), N2K_PAGE_TWO_ENGINE, FALSE);
      s_writeVisibility(FCC("SVN1"), N2K_PAGE_ONE_ENGINE, TRUE);
      s_bSimulationInited = TRUE;
    }
  } else {
    U32 n = NMEA2kSource_u32GetEngineCount();
    // More than two engines are treated as two. A count of 2 shows both engine pages, 1 shows the
    // one-engine page alone, and 0 hides both. These are the user items, so the change comes back
    // through GUI_vHandleNewData before it reaches the live items.
    if (n > 2) n = 2;
    if (n != s_u8EngineDetected) {
      s_writeVisibility(FCC("SVNE"), N2K_PAGE_TWO_ENGINE, n == 2);
      s_writeVisibility(FCC("SVN1"), N2K_PAGE_ONE_ENGINE, n >= 1);
      s_u8EngineDetected = (U8)n;
    }
  }
  CViewMgr::GetInstance()->OnTick();
}

namespace {
struct T_LOST_SOURCE {
  E_SOURCE_TYPE kind;
  U8 instance;
  const ARRAY_OF_STRING_PTRS* text;
  U32 priority;
};
// One row per source that can raise a lost alarm: the kind and instance asked about, the text
// shown and the alarm priority. A source without a row is never reported by CViewMgr::OnTick.
const T_LOST_SOURCE s_lostSources[] = {
    {e_NMEA2kSourceEngine, 1, &Mid_Engine_1, N2K_ALARM_SOURCE_ENGINE},
    {e_NMEA2kSourceEngine, 2, &Mid_Engine_2, N2K_ALARM_SOURCE_ENGINE2},
    {e_NMEA2kSourceTank, 1, &Mid_Tank_1, N2K_ALARM_SOURCE_TANK},
    {e_NMEA2kSourceTank, 2, &Mid_Tank_2, N2K_ALARM_SOURCE_TANK2},
    {e_NMEA2kSourceSpeed, 1, &NMEA_Speed, N2K_ALARM_SOURCE_SPEED},
    {e_NMEA2kSourceDepth, 1, &NMEA_Depth, N2K_ALARM_SOURCE_DEPTH},
    {e_NMEA2kSourceAttitude, 1, &NMEA_Attitude, N2K_ALARM_SOURCE_ATTITUDE},
    {e_NMEA2kSourceHeading, 1, &NMEA_Heading, N2K_ALARM_SOURCE_HEADING},
    {e_NMEA2kSourceTempAir, 1, &NMEA_TempAir, N2K_ALARM_SOURCE_TEMP_AIR},
    {e_NMEA2kSourceTempWater, 1, &NMEA_TempWater, N2K_ALARM_SOURCE_TEMP_WATER},
    {e_NMEA2kSourceHumidity, 1, &NMEA_Humidity, N2K_ALARM_SOURCE_HUMIDITY},
    {e_NMEA2kSourcePressure, 1, &NMEA_Pressure, N2K_ALARM_SOURCE_PRESSURE},
    {e_NMEA2kSourceWind, 1, &NMEA_Wind, N2K_ALARM_SOURCE_WIND},
};
}  // namespace

// Takes the time once, so every row is judged against the same moment. The value-limit alarms run
// after the lost-source check.
BOOLEAN CViewMgr::OnTick(void)
{
  const U32 t = NMEA2K_u32Now();
  for (const T_LOST_SOURCE& s : s_lostSources)
    if (NMEA2kSource_bIsSourceLost(s.kind, s.instance, t)) GUI_vSetUIError(s.text, s.priority);
  CAlarm::pGetInstance()->OnTick();
  return TRUE;
}

// Forgets the pages without deleting them, since s_pages owns them.
CViewMgr::~CViewMgr()
{
  for (CView*& p : m_DisplayViewList) p = nullptr;
  m_cntDisplayView = 0;
  CAlarm::vReleaseAlarmInstance();
}

// Sends the alarm to the mailbox whose number is stored in TALR; without that item no alarm is
// raised. The text is picked in the current language at the time of the call, and a null pText
// raises the alarm without a text.
void GUI_vSetUIError(const ARRAY_OF_STRING_PTRS* pText, U32 priority)
{
  U32 mailbox = 0;
  if (!H_DATABASE_bFetchU32(FCC("TALR"), &mailbox, nullptr, nullptr)) return;
  NMEA2K_SEAM_bRaiseAlarm((MBOX)mailbox, NORMAL_PRIORITY, priority, pText ? (*pText)[nCurrentLanguage()] : nullptr,
                          N2K_TONE_USE_CUSTOM, N2K_TONE_USE_CUSTOM);
}

// ---- settings changes

static void s_unitChanged(DATA_TYPE type, U32 unit)
{
  // The data object must have the new unit before the pages ask for their ranges, or the scales
  // would be built for the old one. The redraw goes to the page in view, the range change to every
  // page that exists.
  CNMEA2kData::pGetInstance()->vHandleUnitChanged(type, unit);
  GUI_vSetRedrawStaticPart();
  for (U32 page : {N2K_PAGE_GAUGE, N2K_PAGE_DATA, N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE})
    if (s_pages[page]) s_pages[page]->vAdjustDIRange();
}

static void s_userVisibility(U32 page, BOOLEAN b, U32 state)
{
  // The choice is remembered even while disconnected, when the live item is left alone;
  // s_connectionChanged writes it out when the pages come back.
  s_bVisibility[page] = b;
  if (s_u32NMEA2KConnectStat != 0 || s_bModeState(state)) s_writeVisibility(g_aN2kPages[page].live, page, b);
}

static void s_registerViewSelection(void)
{
  static const struct {
    U32 page;
    U32 priority;
  } selectors[] = {{N2K_PAGE_TWO_ENGINE, NMEA2K_ENGINE_VIEW},
                   {N2K_PAGE_ONE_ENGINE, NMEA2K_ONEENGINE_VIEW},
                   {N2K_PAGE_DATA, NMEA2K_DATA_VIEW},
                   {N2K_PAGE_GAUGE, NMEA2K_GAGUE_VIEW}};
  // The selector is tied to the page's user item, not the live one, so a choice made in the menu
  // passes through s_userVisibility.
  for (const auto& s : selectors)
    U_MENU_bRegisterMainSelectorMenu(s_name(s.page), Views, (MENU_PRIORITY)s.priority, g_aN2kPages[s.page].user, 2,
                                     s_aViewSelectionStrings, s_u32ViewSelectionValues, M_BASIC);
  U_MENU_bRegisterMainActionMenu(Reset_Fuel_Used, Setup, MENU_RESET_FUEL_TRIP, T_ETHBCAST_vResetTripFuel, TRUE,
                                 M_ADVANCED);
  GUI_vRegisterDataOffsetMenus(TRUE);
}

// Items are found again by text and menu, so these must be the same texts and menus as in
// s_registerViewSelection.
static void s_unregisterViewSelection(void)
{
  for (U32 page : {N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE, N2K_PAGE_GAUGE, N2K_PAGE_DATA})
    U_MENU_bUnregisterMainMenuItem(s_name(page), Views);
  U_MENU_bUnregisterMainMenuItem(Reset_Fuel_Used, Setup);
  GUI_vUnRegisterDataOffsetMenus(TRUE);
}

// The user's stored choice for a page, or its default when none is stored (or it is not valid):
// the two-engine page shown only in simulation and point of sale, the others shown.
static BOOLEAN s_bUserChoice(U32 page, U32 state)
{
  BOOLEAN b = FALSE, bValid = FALSE;
  if (H_DATABASE_bFetchBoolean(g_aN2kPages[page].user, &b, &bValid, nullptr) && bValid) return b;
  return page == N2K_PAGE_TWO_ENGINE ? s_bModeState(state) : TRUE;
}

// Runs on every SNID notice and reads the item again instead of using the message's value.
// Connected with SICE clear, it brings the pages back or takes over the stored choices, then adds
// the menu items. In the other cases it removes the menu items and hides the pages, except in
// simulation or point of sale with SICE clear. The flags make repeated notices harmless to the
// remembered choices.
static void s_connectionChanged(U32 state)
{
  BOOLEAN bIce = FALSE;
  if (!H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, nullptr, nullptr)) bIce = FALSE;
  s_u32NMEA2KConnectStat = s_u32Read("SNID", 0);
  if (s_u32NMEA2KConnectStat != 0 && !bIce) {
    if (s_bIsAllN2KViewSetInvisible) {
      // Cleared before the live items are written from s_bVisibility, which includes choices made
      // during the disconnection.
      s_bIsAllN2KViewSetInvisible = FALSE;
      for (U32 page : {N2K_PAGE_DATA, N2K_PAGE_GAUGE, N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE})
        s_writeVisibility(g_aN2kPages[page].live, page, s_bVisibility[page]);
      s_bN2KViewRestored = TRUE;
    } else if (!s_bN2KViewRestored) {
      for (U32 page : {N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE, N2K_PAGE_DATA, N2K_PAGE_GAUGE}) {
        BOOLEAN b = FALSE, bValid = FALSE;
        s_bVisibility[page] = s_bUserChoice(page, state);
        // Stores the default where no valid choice exists. That write comes back as a user item
        // change, and s_userVisibility then sets the live item; a choice already stored is not
        // rewritten.
        if (!H_DATABASE_bFetchBoolean(g_aN2kPages[page].user, &b, &bValid, nullptr) || !bValid)
          s_writeVisibility(g_aN2kPages[page].user, page, s_bVisibility[page]);
      }
    }
    if (!s_bViewSelectionRegistered) {
      s_registerViewSelection();
      s_bViewSelectionRegistered = TRUE;
    }
    return;
  }
  if (s_bViewSelectionRegistered) {
    s_unregisterViewSelection();
    s_bViewSelectionRegistered = FALSE;
  }
  if (s_bModeState(state) && !bIce) return;
  // The pages are hidden already, so the choices are not collected and the live items not written
  // a second time.
  if (s_bIsAllN2KViewSetInvisible) return;
  // A choice not stored yet counts as its default, as on connection: else a fresh unit's first
  // connection would bring every page back hidden.
  for (U32 page : {N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE, N2K_PAGE_GAUGE, N2K_PAGE_DATA})
    s_bVisibility[page] = s_bUserChoice(page, state);
  // Hides through the live items only. The user items keep the choice, and s_bVisibility had to be
  // filled before this.
  for (U32 page : {N2K_PAGE_DATA, N2K_PAGE_GAUGE, N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE})
    s_writeVisibility(g_aN2kPages[page].live, page, FALSE);
  s_bN2KViewRestored = FALSE;
  s_bIsAllN2KViewSetInvisible = TRUE;
}

static void s_updatePage(U32 page)
{
  if (s_pages[page]) s_pages[page]->UpdateDataSource();
}

// The readout slot item's page: SR02..SR20 gauge, SR22..SR36 two-engine, SR38..SR50 one-engine,
// SR52..SR68 data; -1 for another key.
static S32 s_slotPage(FOURCHARID id)
{
  if (FCC_cChar(id, 0) != 'S' || FCC_cChar(id, 1) != 'R') return -1;
  const char a = FCC_cChar(id, 2), b = FCC_cChar(id, 3);
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  // SR36 gives 3 * 10 + 6 = 36, which is even and not above 36, so it belongs to the two-engine
  // page. SR37 is odd and SR70 is above 68, so both give -1.
  const int n = (a - '0') * 10 + (b - '0');
  if (n % 2 != 0 || n < 2 || n > 68) return -1;
  if (n <= 20) return N2K_PAGE_GAUGE;
  if (n <= 36) return N2K_PAGE_TWO_ENGINE;
  if (n <= 50) return N2K_PAGE_ONE_ENGINE;
  return N2K_PAGE_DATA;
}

// Slot items are sorted out first, by the pattern of their key; the remaining items are matched
// one by one, and an unknown key is ignored.
void GUI_vHandleNewData(const MESSAGE_NEW_DATA* pMsg)
{
  if (pMsg == nullptr) return;
  const U32 state = s_u32Read("CCST", 1);
  const U32 value = pMsg->dbValue.u32Val;
  const S32 page = s_slotPage(pMsg->FourCharId);
  // The whole page loads its slots again from the items, so the value in the message is not
  // needed.
  if (page >= 0) return s_updatePage((U32)page);
  switch (pMsg->FourCharId) {
    case FCC("SOD1"): CDataSource::SetOffset(CDataSource::s_Offset_Depth1DataIdList, pMsg->dbValue.fVal); break;
    case FCC("SOHD"): CDataSource::SetOffset(CDataSource::s_Offset_HeadingDataIdList, pMsg->dbValue.fVal); break;
    case FCC("SOT0"):
    case FCC("SOT1"):
    case FCC("SOT2"):
    case FCC("SOT3"):
    case FCC("SOTP"):
    case FCC("SOAX"): CDataSource::SetOffset(CDataSource::s_Offset_TempWaterDataIdList, pMsg->dbValue.fVal); break;
    case FCC("SOSW"): CDataSource::SetOffset(CDataSource::s_Offset_STWDataIdList, pMsg->dbValue.fVal); break;
    case FCC("SUTE"): s_unitChanged(D_TEMPERATURE, value); break;
    case FCC("SUSP"): s_unitChanged(D_SPEED, value); break;
    case FCC("SUDS"): s_unitChanged(D_DISTANCE, value); break;
    case FCC("SUCP"): s_unitChanged(D_HEADING, value); break;
    case FCC("YUDP"):
    case FCC("SUDP"): s_unitChanged(D_DEPTH, value); break;
    case FCC("SIDF"): s_unitChanged(D_DATETIME, value); break;
    // One setting covers two data types, and both have to be told.
    case FCC("SITF"):
      s_unitChanged(D_TIME, value);
      s_unitChanged(D_LONG_TIME, value);
      break;
    case FCC("SUPN"): s_unitChanged(D_PRESSURE, value); break;
    case FCC("SUFR"): s_unitChanged(D_VOLUME, value); break;
    // The choice is taken from the low byte of the value word.
    case FCC("SVND"): s_userVisibility(N2K_PAGE_DATA, (BOOLEAN)(value & 0xFF), state); break;
    case FCC("SVNE"): s_userVisibility(N2K_PAGE_TWO_ENGINE, (BOOLEAN)(value & 0xFF), state); break;
    case FCC("SVNG"): s_userVisibility(N2K_PAGE_GAUGE, (BOOLEAN)(value & 0xFF), state); break;
    case FCC("SVN1"): s_userVisibility(N2K_PAGE_ONE_ENGINE, (BOOLEAN)(value & 0xFF), state); break;
    case FCC("SNID"): s_connectionChanged(state); break;
    case FCC("CVEW"): CReadout::pGetInstance()->vViewChanged(); break;
    default: break;
  }
}

void GUI_vSetRedrawStaticPart(void)
{
  S32 view = 0;
  if (!H_DATABASE_bFetchS32(FCC("CVEW"), &view, nullptr, nullptr)) return;
  // A negative number turns into a very large layer number when converted, matches no page and
  // gives null.
  CView* p = GUI_pPage((U32)view);
  if (p) p->vSetRedrawStaticPart();
}

// ---- factory defaults

BOOLEAN GUI_vRestoreSlotsDefault(void)
{
  for (U32 page : {N2K_PAGE_DATA, N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE, N2K_PAGE_GAUGE})
    for (U32 k = 0; k < g_aN2kPages[page].count; k++) {
      const N2K_PAGE_SLOT& s = g_aN2kPages[page].slots[k];
      // Pages are not touched directly: the item change makes GUI_vHandleNewData reload them.
      // Slots without an item have a fixed data id and nothing to reset.
      if (s.item != 0) H_DATABASE_bUpdateEverythingU32(s.item, (U32)s.def, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    }
  NMEA2kSource_vRemoveAllSouceList();
  DataMgr_vRemoveAllData();
  U32 connected = 0, state = 1;
  BOOLEAN bConnectedValid = FALSE, bStateValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("SNID"), &connected, &bConnectedValid, nullptr)) connected = 0;
  if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, &bStateValid, nullptr)) state = 1;
  // With a valid connection the data and gauge pages are shown, and the engine pages only in
  // simulation and point of sale. For the engine pages the user items are written too, so the old
  // choice does not return.
  if (connected == 1 && bConnectedValid) {
    const BOOLEAN bEngines = s_bModeState(state);
    for (U32 page : {N2K_PAGE_ONE_ENGINE, N2K_PAGE_TWO_ENGINE}) {
      s_writeVisibility(g_aN2kPages[page].live, page, bEngines);
      s_writeVisibility(g_aN2kPages[page].user, page, bEngines);
    }
    s_writeVisibility(g_aN2kPages[N2K_PAGE_DATA].live, N2K_PAGE_DATA, TRUE);
    s_writeVisibility(g_aN2kPages[N2K_PAGE_GAUGE].live, N2K_PAGE_GAUGE, TRUE);
  } else if (s_bModeState(state) || state == STATE_NORMAL_RUN) {
    for (U32 page : {N2K_PAGE_DATA, N2K_PAGE_GAUGE, N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE})
      s_writeVisibility(g_aN2kPages[page].live, page, FALSE);
  }
  // As at run start, this makes the next disconnection take the unregister path.
  s_bViewSelectionRegistered = TRUE;
  const BOOLEAN bDomestic = MODEL_bDomesticModel();
  // Pressure and volume units follow the model: PSI and US gallons for a domestic one, kPa and
  // litres otherwise. They reach the pages as ordinary unit changes.
  H_DATABASE_bUpdateEverythingU32(FCC("SUPN"), bDomestic ? U_PSI : U_KPA, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SUFR"), bDomestic ? U_USGALLONS : U_LITRES, P_NORMAL, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
  NMEA2kSource_bInit();
  return GUI_vSetDataOffsetDefaultVal();
}

// ---- view selection and hooks

void GUI_vRegisterSelectViewMenu(void) { CViewSelectMenu::pGetInstance()->vRegisterMenuItem(); }
void GUI_vUnRegisterSelectViewMenu(void) { CViewSelectMenu::pGetInstance()->vUnRegisterMenuItem(); }
void GUI_vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister)
{
  CViewSelectMenu::pGetInstance()->vSetViewRegisteration(LayerID, bRegister);
}
void GUI_vSaveN2KViewsVisibility(void) {}

BOOLEAN GUI_bIsSourceAvailable(U32) { return TRUE; }
void GUI_DataSourceUp(FOURCHARID, DATA_ID, char*, DATA_TYPE) {}
void GUI_UpdateData(FOURCHARID, DB_DATA_TYPE*) {}
void GUI_vCheckAlarm(DATA_ID, DB_DATA_TYPE*, U8) {}

// Hands out the array itself, indexed by data id, so a later SetOffset shows through the same
// pointer.
float* GUI_pGetDataOffsetArray(void) { return CDataSource::s_Offset; }

// Deletes the pages first, then puts the module state back to its starting values, so that the
// next GUI_bRunStart begins as after power-up. The slot and visibility items are not written here.
void GUI_vResetForTest(void)
{
  GUI_bStop();
  for (BOOLEAN& b : s_bVisibility) b = FALSE;
  s_bViewSelectionRegistered = FALSE;
  s_u32TimeLast = 0;
  s_bSimulationInited = FALSE;
  s_u8EngineDetected = 0;
  s_u32NMEA2KConnectStat = 0;
  s_bIsAllN2KViewSetInvisible = FALSE;
  s_bN2KViewRestored = FALSE;
  CAlarm::vReleaseAlarmInstance();
  for (U32 i = 0; i < CViewSelectMenu::u32RowCount(); i++)
    CViewSelectMenu::pGetInstance()->vSetViewRegisteration(CViewSelectMenu::pRow(i)->pri, FALSE);
}
