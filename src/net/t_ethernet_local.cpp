// This unit's own offers, the restore of stored choices, the choices made without the user
// (first boot, temperature slots, GPS) and the rules of the 360 units (see
// t_ethernet_sources.h).
#include <stdio.h>
#include <string.h>

#include <string>

#include "h_tick.h"
#include "hp_path.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_int.h"
#include "t_slp_client.h"
#include "t_ethernet_screen.h"
#include "t_ethernet_sources.h"
#include "t_startup.h"

using namespace eth;

// Turns this unit's settings and sensors into offers for the network-source lists, puts stored
// choices back, and picks a source where the user has not. T_ETHERNET_vSetupNetworkMenus makes the
// local sonar, temperature and GPS offers first and restores each list tab after them. AfterInsert
// then applies the first-boot choice and the 360 rules to an entry. A first-boot choice that falls
// on another unit waits for a deadline, which T_ETHERNET_bCheckDetectTimeouts settles. The
// deadlines, the temperature flags and the number of shown temperature slots are file statics that
// last between calls.
enum { KIND_GPS_SLOT = 4, FIRST_BOOT_SLOTS = 5, FIRST_BOOT_WAIT_MS = 2000, DETECT_TICK_MS = 1000 };
static const U32 kFirstBootBits[FIRST_BOOT_SLOTS] = {1, 2, 4, 8, 16};

static U32 (*s_pfnNowMs)(void) = H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
static U32 s_u32Timeout[FIRST_BOOT_SLOTS];  // 0 or 1: none pending
static BOOLEAN s_bCheckActive[FIRST_BOOT_SLOTS];
static TIMER_INFO* s_pSonarDefaultSettingTimer = nullptr;
static BOOLEAN s_bSonarDetectTimerActive = FALSE;
// Which local inputs T_ETHERNET_vSetDefaultTemp has handed out since the temperature offers were
// last set up; they let the next slot get the other input.
static BOOLEAN s_bAssignedTransTemp = FALSE, s_bAssignedAuxTemp = FALSE;
static U32 s_u32TempTabs = 0;
static BOOLEAN s_bTempTabShown[NETSRC_TEMP_TABS];

U32 eth::NowMs(void) { return s_pfnNowMs(); }

void T_ETHERNET_vSetClockForTest(U32 (*pfnNowMs)(void))
{
  s_pfnNowMs = pfnNowMs ? pfnNowMs : H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
}

static const T_ETHERNET_CALLS& C(void) { return *T_ETHERNET_pCalls(); }
static U32 s_beams(U32 transducer, U32 kind) { return C().pfnBeams ? C().pfnBeams(transducer, kind) : 0; }

// An offer of this unit's.
static void s_addLocal(U32 type, U32 col3, U32 col4, U32 id, BOOLEAN bExtra)
{
  // The offer holds bare pointers into these two strings, so they must live until
  // T_ETHERNET_vAddNetSource returns.
  const std::string name = UnitName(), model = LocalModelText();
  const NETSRC_OFFER o = {name.c_str(), LocalModel(), col3, col4, id, type, FALSE, bExtra, model.c_str()};
  T_ETHERNET_vAddNetSource(&o);
}

// Every entry of this unit in a tab marked not available (or, with a transducer, those of it).
static void s_grayLocal(U32 tab, bool anyTransducer, U32 transducer)
{
  for (NETSOURCE_ITEM* e = First(tab); e; e = e->pNextItem)
    if (IsLocal(e->id) && (anyTransducer || e->eCol3Val == transducer)) e->bGrayed = TRUE;
  T_ETHERNET_vUpdateNetworkSourceTabs(Spec(tab).type);
}

// The low 24 bits of an id name the unit; the bits above them can tell its inputs apart. Pass
// byCol3 where one unit may have several entries in the tab and column 3 has to pick one.
static NETSOURCE_ITEM* s_find(U32 tab, U32 unit, bool byCol3, U32 col3)
{
  for (NETSOURCE_ITEM* e = First(tab); e; e = e->pNextItem)
    if ((e->id & 0xFFFFFFu) == (unit & 0xFFFFFFu) && (!byCol3 || e->eCol3Val == col3)) return e;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// This unit's offers

void T_ETHERNET_vSetupLocalSonarSources(void)
{
  Lock hold;
  const bool enabled = Flag(FCC("SSEN"));
  U32 detected = Get(FCC("ITXD"), 0);
  if (detected == NETSRC_UNSET) detected = 0;
  // The stored transducer counts only while ITXD reads 1. Without it the unit can still offer a
  // 360 picture from SSMS.
  const U32 transducer = detected == 1 ? Get(FCC("SSTS"), 0) : 0, sweep = Get(FCC("SSMS"), 0);
  if (!enabled || !LocalMac(nullptr) || (transducer == 0 && sweep == 0)) {
    // The sonar kinds serve as tab numbers here, so the two numberings must stay the same.
    for (U32 tab = NETSRC_SONAR_2D; tab <= NETSRC_SONAR_360; ++tab) s_grayLocal(tab, true, 0);
    return;
  }
  const U32 id = LocalId();
  // Bit 1 stands for a 2D picture, bit 2 for DI and bit 4 for SI. A value of 5 lists 2D and SI,
  // and also a DI entry that uses the SI beams.
  const U32 sources = C().pfnSonarSources ? C().pfnSonarSources(transducer) : 0;
  if (sources & 1)
    s_addLocal(NETSRC_SONAR_2D, transducer, s_beams(transducer, Flag(FCC("SCFE")) ? NETSRC_CHIRP : NETSRC_SONAR_2D), id,
               TRUE);
  const U32 siBeams = s_beams(transducer, Flag(FCC("SCJE")) ? NETSRC_CHIRP_SI : NETSRC_SONAR_SI);
  if (sources & 4) s_addLocal(NETSRC_SONAR_SI, transducer, siBeams, id, TRUE);
  if (sources & 2)
    s_addLocal(NETSRC_SONAR_DI, transducer, s_beams(transducer, Flag(FCC("SCIE")) ? NETSRC_CHIRP_DI : NETSRC_SONAR_DI),
               id, TRUE);
  else if (sources & 4)
    s_addLocal(NETSRC_SONAR_DI, transducer, siBeams, id, TRUE);  // a DI picture from the side-looking transducer
  if (Get(FCC("SSPM"), 0) == 1) s_addLocal(NETSRC_SONAR_360, sweep, s_beams(sweep, NETSRC_SONAR_360), id, TRUE);
}

void T_ETHERNET_vSetupLocalTempSources(void)
{
  Lock hold;
  s_bAssignedTransTemp = s_bAssignedAuxTemp = FALSE;
  if (!LocalMac(nullptr)) return;
  for (U32 input = 0; input < 2; ++input) {
    // The second input has an id of its own, so the two sensors are separate entries. Deleting
    // uses the same id, input and kind as adding.
    const U32 id = LocalId() | (input ? (U32)NETSRC_SECOND_ID : 0);
    if (C().pfnTempSensorPresent && C().pfnTempSensorPresent(input))
      s_addLocal(NETSRC_TEMP, input, 0, id, FALSE);
    else
      T_ETHERNET_vDeleteNetSource(id, input, NETSRC_TEMP);
  }
}

// Input 0 follows GPSE and input 1 follows GPSI. The entry of an input that is switched off is
// deleted, whereas local sonar entries are only greyed.
void T_ETHERNET_vSetupLocalGPSSources(void)
{
  Lock hold;
  if (!LocalMac(nullptr)) return;
  if (Flag(FCC("GPSE")))
    s_addLocal(NETSRC_GPS, 0, C().pfnExternalFix ? C().pfnExternalFix() : 0, LocalId(), FALSE);
  else
    T_ETHERNET_vDeleteNetSource(LocalId(), 0, NETSRC_GPS);
  if (Flag(FCC("GPSI")))
    s_addLocal(NETSRC_GPS, 1, C().pfnInternalFix ? C().pfnInternalFix() : 0, LocalId() | NETSRC_SECOND_ID, FALSE);
  else
    T_ETHERNET_vDeleteNetSource(LocalId() | NETSRC_SECOND_ID, 1, NETSRC_GPS);
}

// ---------------------------------------------------------------------------------------------
// Restoring stored choices

// The first line of the tab's model file (61 characters at most); FALSE when it cannot be opened.
static bool s_modelFile(U32 tab, std::string* text)
{
  FILE* f = fopen(HP_Path(("/usr/korvel/networkTab/" + std::to_string(tab)).c_str()).c_str(), "r");
  if (!f) return false;
  char line[NETSRC_TEXT_BYTES] = {};
  if (fgets(line, sizeof line, f)) line[strcspn(line, "\r\n")] = '\0';
  fclose(f);
  *text = line;
  return true;
}

static void s_restoreTab(U32 tab)
{
  const TabSpec& spec = Spec(tab);
  // The info word packs four bytes: the kind lowest, then column 4, column 3 and the model on top.
  // 0x18100205 reads as kind 5, column 4 = 2, column 3 = 0x10 and model 0x18.
  const U32 unit = Get(spec.fcid, NETSRC_UNSET), info = Get(spec.info, NETSRC_UNSET);
  if (unit == NETSRC_UNSET || info == NETSRC_UNSET) {
    // With nothing stored, only GPS gets its default here; temperature slots get theirs in
    // AfterTempInsert and sonar through the first-boot slots.
    if (spec.type == NETSRC_GPS) T_ETHERNET_vSetDefaultGPS();
    return;
  }
  if ((info & 0xFF) != spec.type) return;  // an NMEA 2000 GPS (kind 0x0B) is not listed again here
  std::string model;
  // Only a sonar tab whose file cannot be opened falls back to this unit's model text. A file that
  // is empty gives an empty text.
  if (!s_modelFile(tab, &model) && IsSonarKind(spec.type)) model = LocalModelText();
  const std::string name = StoredName(spec.prefix);
  const U32 col3 = (info >> 16) & 0xFF;
  // Beam bits such as 0x4000 do not fit into one byte of the info word, so sonar reads them from
  // an item of their own.
  const U32 col4 = IsSonarKind(spec.type) ? Get(spec.caps, 0) : (info >> 8) & 0xFF;
  const NETSRC_OFFER o = {name.c_str(), info >> 24, col3, col4, unit & 0x3FFFFFFFu, spec.type, TRUE, FALSE,
                          model.c_str()};
  T_ETHERNET_vAddNetSource(&o);
  const bool byCol3 = spec.type != NETSRC_SONAR_2D && spec.type != NETSRC_SONAR_DI && spec.type != NETSRC_SONAR_360;
  if (NETSOURCE_ITEM* e = s_find(tab, unit, byCol3, col3)) T_ETHERNET_bSelectNetSource((S32)tab, e, FALSE);
}

void T_ETHERNET_vSetupNetworkMenus(void)
{
  Lock hold;
  // Without an address this call also takes the menus down if they were registered earlier.
  T_ETHERNET_vRegisterNetworkMenus(AddressSeen() ? TRUE : FALSE);
  if (!AddressSeen()) return;  // no network menus before the first address
  T_ETHERNET_vSetupLocalSonarSources();
  T_ETHERNET_vSetupLocalTempSources();
  T_ETHERNET_vSetupLocalGPSSources();
  // This has to follow the local offers: T_ETHERNET_vSetDefaultGPS, reached from here, can select
  // only an entry that is already listed.
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab) s_restoreTab(tab);
}

// ---------------------------------------------------------------------------------------------
// Choices made without the user

static void s_startDetectTimer(void)
{
  // Several slots may be waiting at once; one running timer serves them all.
  if (s_bSonarDetectTimerActive) return;
  if (!s_pSonarDefaultSettingTimer) s_pSonarDefaultSettingTimer = L_TIMER_Allocate();
  if (s_pSonarDefaultSettingTimer)
    L_TIMER_Start(s_pSonarDefaultSettingTimer, DETECT_TICK_MS, DETECT_TICK_MS, SEMA_XDUCER_DETECT_FIRSTBOOT);
  s_bSonarDetectTimerActive = TRUE;
}

static void s_stopDetectTimer(void)
{
  if (s_pSonarDefaultSettingTimer) L_TIMER_Stop(s_pSonarDefaultSettingTimer);
  s_bSonarDetectTimerActive = FALSE;
}

// Each slot gets one automatic choice, guarded by its bit in SSFB. A local entry is selected at
// once, while another unit's entry only starts a wait of two seconds in which more offers can
// arrive. A greyed entry returns before the bit is cleared, so a later available one can still use
// it.
static void s_firstBoot(NETSOURCE_ITEM* e, U32 tab)
{
  const int slot = IsSonarKind(e->eType) ? (int)e->eType : e->eType == NETSRC_GPS ? KIND_GPS_SLOT : -1;
  U32 mask = 0;
  if (slot < 0 || !H_DATABASE_bFetchValidU32(FCC("SSFB"), &mask)) return;
  if (!(mask & kFirstBootBits[slot]) || e->bGrayed) return;
  if (IsLocal(e->id)) {
    T_ETHERNET_bSelectNetSource((S32)tab, e, FALSE);
  } else {
    s_startDetectTimer();
    U32 at = NowMs() + FIRST_BOOT_WAIT_MS;
    // 0 and 1 mean that nothing is pending. A clock of 0xFFFFF830 plus 2000 wraps to 0, which
    // would lose the wait, so it becomes 2.
    if (at <= 1) at = 2;
    s_u32Timeout[slot] = at;
    s_bCheckActive[slot] = TRUE;
  }
  // The bit goes as soon as the wait starts, not when it ends, so further offers do not push the
  // deadline back. For GPS, 0x1F becomes 0x0F.
  Put(FCC("SSFB"), mask & ~kFirstBootBits[slot]);
}

static void s_360Rules(NETSOURCE_ITEM* e)
{
  // The transducer number in YST4 decides. With 38 the new entry is not selected; with 16 the
  // first unit offering 16 is greyed in the 360 and SI tabs before the new entry is selected;
  // otherwise the new entry is simply selected.
  const U32 inUse = Get(FCC("YST4"), 0);
  if (inUse == 38) {
    if (Get(FCC("SSPM"), 0) == 2 && e->eCol3Val == 38 && C().pfnForgetLocal360) C().pfnForgetLocal360();
    return;
  }
  if (inUse == 16)
    for (NETSOURCE_ITEM* x = First(NETSRC_SONAR_360); x; x = x->pNextItem)
      if (x->eCol3Val == 16) {
        const U32 unit = x->id;
        for (U32 tab : {(U32)NETSRC_SONAR_360, (U32)NETSRC_SONAR_SI})
          for (NETSOURCE_ITEM* y = First(tab); y; y = y->pNextItem)
            if ((y->id & 0xFFFFFFu) == (unit & 0xFFFFFFu) && y->eCol3Val == 16) y->bGrayed = TRUE;
        break;
      }
  T_ETHERNET_bSelectNetSource(NETSRC_SONAR_360, e, FALSE);
}

void eth::AfterInsert(NETSOURCE_ITEM* e, U32 tab)
{
  s_firstBoot(e, tab);
  if (!IsSonarKind(e->eType)) return;
  if (IsLocal(e->id) && !T_STARTUP_bIsSonarTransducerDetected()) e->bGrayed = TRUE;
  if (e->eType == NETSRC_SONAR_360) s_360Rules(e);
}

BOOLEAN T_ETHERNET_bCheckDetectTimeouts(void)
{
  Lock hold;
  const U32 now = NowMs();
  bool pending = false;
  for (int slot = 0; slot < FIRST_BOOT_SLOTS; ++slot) {
    if (s_u32Timeout[slot] <= 1) continue;
    // The signed difference keeps the test right when the counter wraps. With a deadline of 1000
    // and a clock of 0xFFFFFC18 it is -2000, so the slot still waits.
    if ((S32)(now - s_u32Timeout[slot]) < 0) {
      pending = true;
      continue;
    }
    const U32 tab = slot == KIND_GPS_SLOT ? (U32)NETSRC_GPS_TAB : (U32)slot;
    const U32 stored = Get(Spec(tab).fcid, 0);  // 0: nothing was ever stored
    NETSOURCE_ITEM* first = First(tab);
    // A choice stored during the wait wins over the first entry. With an empty list the wait ends
    // and nothing is selected.
    if (first && stored == 0) T_ETHERNET_bSelectNetSource((S32)tab, first, FALSE);
    s_u32Timeout[slot] = 0;
    s_bCheckActive[slot] = FALSE;
  }
  if (!pending) s_stopDetectTimer();
  return pending;
}

void T_ETHERNET_vSetDefaultTemp(U8 u8Tab)
{
  if (u8Tab < NETSRC_FIRST_TEMP_TAB || u8Tab >= NETSRC_FIRST_TEMP_TAB + NETSRC_TEMP_TABS || !LocalMac(nullptr)) return;
  Lock hold;
  const bool transducer = C().pfnTempSensorPresent && C().pfnTempSensorPresent(0);
  const bool aux = C().pfnTempSensorPresent && C().pfnTempSensorPresent(1);
  // With both sensors present the first call takes the transducer input, as both flags are FALSE,
  // and the second takes the other, as the flags now differ. With one sensor present, that one
  // serves each call.
  if (transducer && (s_bAssignedTransTemp == s_bAssignedAuxTemp || !aux)) {
    if (NETSOURCE_ITEM* e = s_find(u8Tab, LocalId(), true, 0)) T_ETHERNET_bSelectNetSource(u8Tab, e, FALSE);
    s_bAssignedTransTemp = TRUE;
  } else if (aux) {
    if (NETSOURCE_ITEM* e = s_find(u8Tab, LocalId(), true, 1)) T_ETHERNET_bSelectNetSource(u8Tab, e, FALSE);
    s_bAssignedAuxTemp = TRUE;
  }
}

void T_ETHERNET_vSetDefaultGPS(void)
{
  if (!LocalMac(nullptr)) return;
  Lock hold;
  // While IPIP is not 0, a listed autopilot keeps this unit's receivers from being chosen. If it
  // is already selected, that choice is stored again.
  if (Get(FCC("IPIP"), 0) != 0)
    for (NETSOURCE_ITEM* e = First(NETSRC_GPS_TAB); e; e = e->pNextItem)
      if (e->eModel == NETSRC_MODEL_AUTOPILOT) {
        if (e->bSelected) T_ETHERNET_vSaveNetSource(NETSRC_GPS_TAB);
        return;
      }
  const int input = Flag(FCC("GPSE")) ? 0 : Flag(FCC("GPSI")) ? 1 : -1;
  if (input < 0) return;
  if (NETSOURCE_ITEM* e = s_find(NETSRC_GPS_TAB, LocalId(), true, (U32)input))
    T_ETHERNET_bSelectNetSource(NETSRC_GPS_TAB, e, FALSE);
}

// Sonar answers TRUE with nothing done. The index matters only for temperature, where 0 to 3 name
// the slots.
BOOLEAN T_ETHERNET_bSetDefaultLocalSource(U32 eType, U32 u32Index)
{
  if (IsSonarKind(eType)) return TRUE;
  if (eType == NETSRC_TEMP) {
    if (u32Index > 3) return FALSE;
    T_ETHERNET_vSetDefaultTemp((U8)(NETSRC_FIRST_TEMP_TAB + u32Index));
    return TRUE;
  }
  if (eType == NETSRC_GPS) {
    T_ETHERNET_vSetDefaultGPS();
    return TRUE;
  }
  return FALSE;
}

// The slots shown after a temperature offer came in.
void eth::AfterTempInsert(void)
{
  const U32 count = T_ETHERNET_u32EntryCount(NETSRC_FIRST_TEMP_TAB);
  U32 stored = 0;
  // Slots count from 1 here, so stored ends as the number of slots needed to reach the highest
  // stored choice. With 2 entries listed and a choice stored for slot 3, three slots are shown.
  for (U32 slot = 1; slot <= NETSRC_TEMP_TABS; ++slot) {
    const TabSpec& spec = Spec(NETSRC_FIRST_TEMP_TAB + slot - 1);
    if (Get(spec.fcid, NETSRC_UNSET) != NETSRC_UNSET && Get(spec.info, NETSRC_UNSET) != NETSRC_UNSET) stored = slot;
  }
  U32 wanted = count > stored ? count : stored;
  if (wanted > NETSRC_TEMP_TABS) wanted = NETSRC_TEMP_TABS;
  if (wanted > s_u32TempTabs) s_u32TempTabs = wanted;
  for (U32 k = 0; k < s_u32TempTabs; ++k) {
    if (s_bTempTabShown[k]) continue;
    // A slot gets a default only on its first showing and only with nothing stored for it; the
    // shown mark keeps later offers from assigning it again.
    if (Get(Spec(NETSRC_FIRST_TEMP_TAB + k).fcid, NETSRC_UNSET) == NETSRC_UNSET)
      T_ETHERNET_vSetDefaultTemp((U8)(NETSRC_FIRST_TEMP_TAB + k));
    s_bTempTabShown[k] = TRUE;
  }
  Put(FCC("ITMC"), s_u32TempTabs);
}

U32 T_ETHERNET_u32TempTabs(void) { return s_u32TempTabs; }

void T_ETHERNET_vSetTempTabs(U32 u32Tabs)
{
  s_u32TempTabs = u32Tabs;
  // Clearing the marks lets the defaults be handed out again once offers return.
  if (u32Tabs == 0)
    for (BOOLEAN& shown : s_bTempTabShown) shown = FALSE;
}

void T_ETHERNET_vRemoveAllNetSources(void)
{
  Lock hold;
  T_ETHERNET_vSetTempTabs(0);
  T_ETHERNET_vEmptyLists();
}

// ---------------------------------------------------------------------------------------------
// The 360 units

void T_ETHERNET_vModifyLocalSISource(void)
{
  Lock hold;
  const U32 transducer = Get(FCC("SSTS"), 0), sweep = Get(FCC("SSMS"), 0), mode = Get(FCC("SSPM"), 0);
  if (!(Get(FCC("ELPM"), 0) & KindBit(NETSRC_SONAR_360))) {
    if (mode == 0 && SideLooking(transducer) && sweep == 38) {
      s_addLocal(NETSRC_SONAR_SI, transducer, s_beams(transducer, NETSRC_SONAR_SI), LocalId(), Flag(FCC("SCJE")));
      const U32 si = Get(FCC("SNSI"), NETSRC_UNSET);
      // YST3 follows only when no SI unit is stored or the stored one is this unit, so a choice of
      // another unit is left alone.
      if ((si & 0xFFFFFFu) == 0xFFFFFFu || IsLocal(si)) Put(FCC("YST3"), transducer);
    } else {
      s_grayLocal(NETSRC_SONAR_SI, false, 38);
    }
  } else if (sweep == 38 && mode == 1) {
    s_addLocal(NETSRC_SONAR_SI, 38, s_beams(38, NETSRC_SONAR_360), LocalId(), TRUE);
  }
}

void T_ETHERNET_vAdd360AsSISource(U32 u32Transducer)
{
  Lock hold;
  std::string name, model;
  U32 device = 24, beams = 0x400;
  if (u32Transducer == 16) {
    GMSG_ADDRESS server = {};
    if (C().pfnGetServerAddress) C().pfnGetServerAddress(&server, NETSRC_SONAR_360);
    const U32 a = server.uAddr.Socket.u32Address;
    char text[8];
    // The third byte of the address comes first and then its top byte: 0x0A0B0C0D gives 0B0A.
    snprintf(text, sizeof text, "%02X%02X", (unsigned)((a >> 16) & 0xFF), (unsigned)(a >> 24));
    name = text;
    model = "RK 360";
  } else {
    // For other transducers the SI entry borrows name, model and device from the chosen 360 unit.
    // If that unit is not listed, there is nothing to add.
    const NETSOURCE_ITEM* e = s_find(NETSRC_SONAR_360, Get(FCC("S360"), NETSRC_UNSET), false, 0);
    if (!e) return;
    name = e->sourceName;
    model = e->modelStr;
    device = e->eModel;
    beams = s_beams(u32Transducer, NETSRC_SONAR_SI);
  }
  const NETSRC_OFFER o = {name.c_str(), device, u32Transducer, beams, T_SLP_CLIENT_u32GetSweepingMac(), NETSRC_SONAR_SI,
                          FALSE, FALSE, model.c_str()};
  T_ETHERNET_vAddNetSource(&o);
}

void T_ETHERNET_vAddLocalZorb360Source(U32 u32Transducer)
{
  if (Get(FCC("SSPM"), 0) != 1) return;
  s_addLocal(NETSRC_SONAR_360, u32Transducer, s_beams(u32Transducer, NETSRC_SONAR_360), LocalId(), TRUE);
}

void T_ETHERNET_vChooseNewZorb360(void)
{
  Lock hold;
  for (NETSOURCE_ITEM* e = First(NETSRC_SONAR_360); e; e = e->pNextItem)
    if (!e->bGrayed && e->eCol3Val == 38) {
      T_ETHERNET_bSelectNetSource(NETSRC_SONAR_360, e, FALSE);
      return;
    }
}
