// The unit's network sources: for every kind of source (2-D, DI, SI and 360 sonar, water
// temperature, GPS) the list of offers of this unit and of its peers, the selection of each
// tab and its publication in the settings database, this unit's own offers, the restore of
// stored choices and the choices made without the user (first boot, temperature slots, GPS).
// Every call takes the source lock (RES_NET_DIALOG, nested) itself and runs in the caller's
// task; none blocks on anything but that lock.
#pragma once

#include "l_types.h"

// Kinds of source; the sonar kinds have the numbers of the ping task's sources.
typedef enum {
  NETSRC_SONAR_2D = 0,
  NETSRC_SONAR_DI = 1,
  NETSRC_SONAR_SI = 2,
  NETSRC_SONAR_360 = 3,
  NETSRC_TEMP = 4,
  NETSRC_GPS = 5,
  NETSRC_STATUS = 6,
  NETSRC_RADAR = 7,
  NETSRC_CHIRP = 8,
  NETSRC_CHIRP_DI = 9,
  NETSRC_CHIRP_SI = 10,
  NETSRC_INVALID = 11,
} NETSRC_KIND;

enum {
  NETSRC_TABS = 10,         // tabs 0..8 hold lists; tab 9 is the status tab
  NETSRC_LIST_TABS = 9,
  NETSRC_STATUS_TAB = 9,
  NETSRC_GPS_TAB = 8,
  NETSRC_FIRST_TEMP_TAB = 4,
  NETSRC_TEMP_TABS = 4,
  NETSRC_MAX_ENTRIES = 64,  // a list's entries; a further offer is dropped
  NETSRC_NAME_BYTES = 16,
  NETSRC_TEXT_BYTES = 62,
  NETSRC_NMEA2K_INFO_BYTES = 64,
  NETSRC_MODEL_NMEA2K = 255,   // device-name id of an NMEA 2000 GPS entry
  NETSRC_MODEL_AUTOPILOT = 101,  // device-name id of the autopilot link
  NETSRC_SECOND_ID = 0x1000000,  // this unit's second offer of a kind
};
// A selected-id or descriptor item that names nothing.
constexpr U32 NETSRC_UNSET = 0xFFFFFFFFu;

// One offer in a list.
typedef struct netSource_item {
  char sourceName[NETSRC_NAME_BYTES];  // the offering unit's name
  char modelStr[NETSRC_TEXT_BYTES];
  char col3Str[NETSRC_TEXT_BYTES];  // transducer name, temperature input or GPS input
  char col4Str[NETSRC_TEXT_BYTES];  // frequency text, or the fix text for GPS
  char nmea2kSourceInfo[NETSRC_NMEA2K_INFO_BYTES];
  U32 eModel;    // device-name id (0..119; 255 an NMEA 2000 GPS)
  U32 eCol3Val;  // sonar: transducer; temperature: 0 transducer sensor, 1 auxiliary; GPS: 0 external, 1 internal
  U32 eCol4Val;  // sonar: beam mask; GPS: fix value; NMEA 2000 GPS: gateway slot
  U32 id;        // the offering unit (low 24 bits); temperature tabs add their position in bits 30-31
  U32 eType;     // NETSRC_KIND
  struct netSource_item* pNextItem;
  struct netSource_item* pPrevItem;
  BOOLEAN bSelected;
  BOOLEAN bGrayed;        // not available now
  BOOLEAN bChirpCapable;  // this unit's own sonar entry
  BOOLEAN bChirpOn;       // the beams hold a CHIRP beam
} NETSOURCE_ITEM;

// An offer as its source gives it.
typedef struct {
  const char* pcName;       // the unit's name; an NMEA 2000 GPS: its 64-byte source information
  U32 u32Model;             // device-name id
  U32 u32Col3;              // transducer, temperature input or GPS input
  U32 u32Col4;              // beams, fix value or gateway slot
  U32 u32UniqueID;          // the offering unit
  U32 eType;                // NETSRC_KIND
  BOOLEAN bSaved;           // restored from settings: listed as not available
  BOOLEAN bExtra;           // this unit's own sonar offer
  const char* pcModelText;  // NULL: the device-name table's text
} NETSRC_OFFER;

// ---- The lists (offers, selection, publication) ----

void T_ETHERNET_vAddNetSource(const NETSRC_OFFER* pOffer);
// TRUE when the selection changed; pressing the selected entry again (bUserPressed) turns the kind off.
BOOLEAN T_ETHERNET_bSelectNetSource(S32 s32Tab, NETSOURCE_ITEM* pItem, BOOLEAN bUserPressed);
BOOLEAN T_ETHERNET_bToggleNetSource(S32 s32Tab, NETSOURCE_ITEM* pItem);
void T_ETHERNET_vSaveNetSource(U8 u8Tab);
void T_ETHERNET_vDeleteNetSource(U32 uniqueId, U32 intExt, U32 eType);
void T_ETHERNET_vNetsourceConnected(U32 u32fcid, U32 u32Mac);
BOOLEAN T_ETHERNET_bSetNetSource(U32 eType, U32 u32Index, U32 u32UniqueID, U32 u32Col3);
enum { T_ETHERNET_SELECTED_TEXT_BYTES = NETSRC_TEXT_BYTES + NETSRC_NAME_BYTES };
// "<model> <name>" of the tab's selected entry (room for T_ETHERNET_SELECTED_TEXT_BYTES).
BOOLEAN T_ETHERNET_bGetSelectedTransducer(U32 tabIndex, char* pcText);
const char* T_ETHERNET_vGetModelFromEnum(U32 u32Model);
void T_ETHERNET_vHandleNMEA2kNetSourceStatus(BOOLEAN bConnected, U8 u8col4);
// The caller holds the source lock.
void T_ETHERNET_vUpdateNetworkSourceTabs(U32 eType);
int T_ETHERNET_nGetSourceCount(int nTab, BOOLEAN* pbLocal, U32* pu32UniqueID, U32* pu32Col3);
void T_ETHERNET_vUpdateDisplayStrings(void);
// Empties the lists of tabs 0..8 (the GPS list stays while 'IPIP' is non-zero).
void T_ETHERNET_vEmptyLists(void);
// Sets the tab table up again (the status tab shown, no tab active but it).
void T_ETHERNET_vResetTabs(void);

// ---- This unit's offers and the choices made without the user ----

void T_ETHERNET_vSetupLocalSonarSources(void);
void T_ETHERNET_vSetupLocalTempSources(void);
void T_ETHERNET_vSetupLocalGPSSources(void);
// Local offers and the restore of stored choices, once an address has been seen.
void T_ETHERNET_vSetupNetworkMenus(void);
void T_ETHERNET_vModifyLocalSISource(void);
void T_ETHERNET_vAdd360AsSISource(U32 u32Transducer);
void T_ETHERNET_vAddLocalZorb360Source(U32 u32Transducer);
void T_ETHERNET_vChooseNewZorb360(void);
void T_ETHERNET_vSetDefaultTemp(U8 u8Tab);
void T_ETHERNET_vSetDefaultGPS(void);
BOOLEAN T_ETHERNET_bSetDefaultLocalSource(U32 eType, U32 u32Index);
void T_ETHERNET_vRemoveAllNetSources(void);
// The first-boot time-outs: TRUE while one is pending (the detect timer runs). Run on each
// tick of the detect timer.
BOOLEAN T_ETHERNET_bCheckDetectTimeouts(void);
// The number of temperature tabs ('ITMC') and its recount after a temperature offer.
U32 T_ETHERNET_u32TempTabs(void);
void T_ETHERNET_vSetTempTabs(U32 u32Tabs);

// ---- Read access for the screens and tests ----

const NETSOURCE_ITEM* T_ETHERNET_pFirstEntry(U32 u32Tab);
U32 T_ETHERNET_u32EntryCount(U32 u32Tab);
BOOLEAN T_ETHERNET_bTabActive(U32 u32Tab);
U32 T_ETHERNET_u32ActiveTab(void);
void T_ETHERNET_vSetActiveTab(U32 u32Tab);
// The clock of the first-boot time-outs (free-running milliseconds); NULL restores the tick.
void T_ETHERNET_vSetClockForTest(U32 (*pfnNowMs)(void));
