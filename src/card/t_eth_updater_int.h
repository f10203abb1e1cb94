// Shared by the accessory update server's files (rows, dialogs, serving, the autopilot road,
// the Bluetooth chunks and the task); included only in this folder.
#pragma once

#include <stdio.h>

#include <mutex>
#include <string>

#include "t_eth_updater.h"
#include "u_wstring.h"

enum : U32 {
  ETH_UPDATE_ROWS = END_UPDATES,
  ETH_UPDATE_AFTER_DELIVERY_MS = 10000,  // the next look for clients after a delivery or a search
  ETH_UPDATE_AFTER_FAILURE_MS = 5000,
  ETH_UPDATE_PILOT_TICK_MS = 1000,  // the ticks that wait for the motor's fetch
  ETH_UPDATE_SERVE_TICK_MS = 200,   // a wait of the serving takes its mail after each idle tick this long
  ETH_UPDATE_URL_BYTES = 256,
};

inline constexpr char ETH_UPDATE_DOWNLOAD_DIR[] = "/usr/korvel/download/";
inline constexpr char ETH_UPDATE_AUTHORITY[] = "vornalith";

// ---- the rows (t_eth_updater_rows.cpp)

// What a row is: fixed.
typedef struct {
  ETH_UPDATE_TYPE accType;
  U32 magicNum;            // the number after "XYZZY" in its files
  const char* updateName;  // the service the unit advertises for it on port 50001
  const char* clientName;  // the service its accessory advertises
  const ARRAY_OF_STRING_PTRS* pDispName;
} ETH_UPDATE_KIND;

// What a row holds now: changed under the lock.
typedef struct {
  U32 updateVersion;
  U32 fileSize;
  FILE* pFile;
  std::string path;  // board path of the open file
  bool bQueried;
  bool bClientReady;
  U32 clientVersion;
  U16 crcVal;
  U32 failedTries;  // deliveries of the open file that did not arrive
} ETH_UPDATE_INFO;

// The rows, the registered row and the state: the task and the Bluetooth layer's chunk
// callbacks change them, each under this lock. The view task reads the state, the registered
// row and the message text whole (atomics; the text is not drawn while it is rewritten).
std::recursive_mutex& T_ETH_UPDATER_rLock(void);
const ETH_UPDATE_KIND& T_ETH_UPDATER_rKind(S32 row);
ETH_UPDATE_INFO& T_ETH_UPDATER_rRow(S32 row);
S32 T_ETH_UPDATER_s32Registered(void);
void T_ETH_UPDATER_vStoreRegistered(S32 row);
void T_ETH_UPDATER_vStoreState(ETH_UPDATE_STATE e);
void T_ETH_UPDATER_vCloseRow(ETH_UPDATE_INFO& r);
// The row is no longer registered; a delivery that did not end goes back to searching.
void T_ETH_UPDATER_vRelease(void);
// The first file of the row's kind in the board directory, opened into the row with its size,
// version and CRC.
bool T_ETH_UPDATER_bFindFile(S32 row, const std::string& dir);
// nBytes of the file from offset into pu8Out, straight from the descriptor (no seek, no stream
// buffer between); FALSE when the file ends before them or cannot be read.
bool T_ETH_UPDATER_bReadAt(FILE* pFile, U32 offset, U8* pu8Out, size_t nBytes);
bool T_ETH_UPDATER_bCorvioRow(S32 row);
// The fitted anchor generation's row (VAREK the older, SKARVO the newer).
S32 T_ETH_UPDATER_s32AnchorRow(void);

// ---- texts and boxes (t_eth_updater_dialog.cpp)

typedef enum {
  ETH_NOTICE_VAREK_DETECTED,
  ETH_NOTICE_SKARVO_DETECTED,
  ETH_NOTICE_ANCHOR_DEPLOYED,  // one or both anchors ('STAS')
  ETH_NOTICE_QUANDEL_ACTIVE,
  ETH_NOTICE_QUANDEL_DETECTED,
  ETH_NOTICE_QUANDEL_REMOTE,
} ETH_UPDATE_NOTICE;

// The state, and the status text of a state that shows one (the registered row's name).
void T_ETH_UPDATER_vSetState(ETH_UPDATE_STATE e);
// The status box shown ("Updating…", "Update Successful!", "Software Download Failed").
void T_ETH_UPDATER_vShowStatus(void);
// The query of the row (its accessory's version, then the file's), its keys taken.
void T_ETH_UPDATER_vShowQuery(S32 row);
// A notice for the row (anchors, downriggers): the row registered, the keys taken.
void T_ETH_UPDATER_vShowNotice(S32 row, ETH_UPDATE_NOTICE eNotice);
void T_ETH_UPDATER_vReleaseKeys(void);
void T_ETH_UPDATER_vHideBox(void);
void T_ETH_UPDATER_vClearText(void);
void T_ETH_UPDATER_vRedraw(void);
// The row's name in the language now.
const char* T_ETH_UPDATER_pcRowName(S32 row);

// ---- serving (t_eth_updater_serve.cpp)

SLPError T_ETH_UPDATER_eSlpReg(const char* pcUrl);
// FALSE when no search can be made.
bool T_ETH_UPDATER_bSlpFind(const char* pcType, SLPSrvURLCallback* pfnCallback);
// A TCP listener on every address at u16Port (nType adds socket flags); -1 when it cannot open.
int T_ETH_UPDATER_nListenOn(U16 u16Port, int nType, int nBacklog);
// The registered gateway or sonar row's file advertised and served until one accessory has
// taken it, each wait bounded; given up, the delivery ends as failed.
void T_ETH_UPDATER_vServeRegistered(bool bConfirmed);
bool T_ETH_UPDATER_bServing(void);
// While a file is served or the autopilot exchange runs: the serving is given up (TRUE).
bool T_ETH_UPDATER_bAbandonIfServing(void);
bool T_ETH_UPDATER_bServeAbandoned(void);
// The autopilot exchange counts as a serving: mail that would close the rows waits until it ends.
void T_ETH_UPDATER_vBeginExchange(void);
void T_ETH_UPDATER_vEndExchange(void);
bool T_ETH_UPDATER_bExchanging(void);
// Mail that comes while a file is served: a shutdown or a card change gives the serving up.
void T_ETH_UPDATER_vMailWhileServing(void);
void T_ETH_UPDATER_vServingResetForTest(void);
U32 T_ETH_UPDATER_u32SettleMs(void);
void T_ETH_UPDATER_vSleepMs(U32 ms);

// ---- the autopilot road (t_eth_updater_corvio.cpp)

// The linked motor asked to fetch the registered row's file, and the ticks it has to come.
void T_ETH_UPDATER_vDeliverToCorvio(S32 row);
void T_ETH_UPDATER_vCorvioResetForTest(void);

// ---- the task (t_eth_updater.cpp)

// The accessory's readiness and version; a ready row is decided.
void T_ETH_UPDATER_vReady(S32 row, bool bReady, U32 u32Version);
void T_ETH_UPDATER_vRestartTimer(U32 ms);
void T_ETH_UPDATER_vStartPilotTicks(void);
