// The anchor items the units share: which are followed, when a change on this unit goes out,
// what a received change does (and what the master relays), and what a new client receives.
// A private mirror of each item is set before the item is written, so that the notification of
// the task's own write finds it equal and sends nothing on.
#include <math.h>
#include <string.h>

#include "l_sema.h"
#include "l_utils.h"
#include "t_varek_networking_int.h"
#include "u_acc_seam.h"
#include "u_anchor_profiles.h"

namespace {

// Keeps the anchor items of several units in step, using one table of items and one private array
// of last seen values. A database notification enters at VAREK_NET_vLocalChange, which decides by
// the item's row whether to send it out. A message from another unit enters at
// T_VAREK_NETWORKING_bHandleSettingChange, which checks the sender, stores or acts on the value,
// and on the master passes it to the clients. VAREK_NET_vSendRegisterReply gives a new client the
// current values in one burst. The last seen values need VAREK_NET_vResetMirrors before the first
// notification is judged.
enum class Kind { U32, S32, Bool, Float };
// What a notification on this unit leads to. Changed sends a value that differs from the mirror,
// ChangedMaster does so only on the master, and EveryUpdate sends repeats too. The last three have
// steps of their own in VAREK_NET_vLocalChange.
enum class Local { Changed, ChangedMaster, EveryUpdate, Ibtt, Ytdl, Ctdu };

struct Item {
  FOURCHARID key;
  Kind kind;
  U32 start;  // the mirror's start value (bits)
  Local local;
  bool everyUpdate;  // followed for every write, changed or not
};

// As a start value it makes a first 0 count as a change. An item that starts at 0 treats a first 0
// as already known and sends nothing.
constexpr U32 kNone = 0xFFFFFFFFu;  // -1
constexpr U32 kTrue = 1, kFalse = 0;

// A row's position is also its index in s_mirror. Keys must be unique, because s_find stops at the
// first match.
const Item kItems[] = {
    {FCC("SATL"), Kind::U32, 1, Local::ChangedMaster, false},
    {FCC("IBTT"), Kind::Bool, kFalse, Local::Ibtt, false},
    {FCC("STAM"), Kind::U32, kNone, Local::Changed, false},
    {FCC("STAT"), Kind::U32, kNone, Local::Changed, false},
    {FCC("STAR"), Kind::Bool, kTrue, Local::Changed, false},
    {FCC("STAP"), Kind::U32, kNone, Local::Changed, false},
    {FCC("CBTL"), Kind::U32, kNone, Local::ChangedMaster, false},
    {FCC("CBTR"), Kind::U32, kNone, Local::ChangedMaster, false},
    {FCC("STAI"), Kind::Bool, kFalse, Local::EveryUpdate, true},
    {FCC("STML"), Kind::Bool, kFalse, Local::Changed, false},
    {FCC("STMR"), Kind::Bool, kFalse, Local::Changed, false},
    {FCC("CTDL"), Kind::Float, 0, Local::ChangedMaster, false},
    {FCC("CTDR"), Kind::Float, 0, Local::ChangedMaster, false},
    {FCC("STUL"), Kind::U32, kNone, Local::EveryUpdate, true},
    {FCC("STUR"), Kind::U32, kNone, Local::EveryUpdate, true},
    {FCC("STAX"), Kind::Bool, kFalse, Local::Changed, false},
    {FCC("STXL"), Kind::Bool, kFalse, Local::Changed, false},
    {FCC("STXR"), Kind::Bool, kFalse, Local::Changed, false},
    {FCC("STAS"), Kind::U32, 0, Local::Changed, false},
    {FCC("YTDL"), Kind::Bool, kFalse, Local::Ytdl, false},
    {FCC("CTDU"), Kind::Bool, kFalse, Local::Ctdu, true},
    // the second generation's; the received stow sensitivities and the medium speed are written
    // as S32, the type the anchor profile gives them (the bits are the same)
    {FCC("IJRD"), Kind::S32, 0, Local::Changed, false},
    {FCC("IJRS"), Kind::S32, 0, Local::Changed, false},
    {FCC("IJSD"), Kind::S32, 0, Local::Changed, false},
    {FCC("IJSS"), Kind::S32, 0, Local::Changed, false},
    {FCC("IRMS"), Kind::S32, 0, Local::Changed, false},
    {FCC("IRLS"), Kind::U32, 0, Local::Changed, false},
    {FCC("IRHS"), Kind::U32, 0, Local::Changed, false},
    {FCC("IRSP"), Kind::S32, 0, Local::Changed, false},
    {FCC("CLBA"), Kind::Bool, kFalse, Local::Changed, false},
    {FCC("SRAA"), Kind::S32, kNone, Local::Changed, false},
    {FCC("SRIP"), Kind::Bool, kFalse, Local::Changed, false},
    {FCC("STAB"), Kind::U32, kNone, Local::Changed, false},
    {FCC("STAC"), Kind::U32, kNone, Local::Changed, false},
};
constexpr int kCount = sizeof kItems / sizeof kItems[0];
// Raw bits of the last value seen per row, whatever the kind. All zero until
// VAREK_NET_vResetMirrors, which matters for rows such as STAR that start at true.
U32 s_mirror[kCount];

int s_find(FOURCHARID k)
{
  for (int i = 0; i < kCount; i++)
    if (kItems[i].key == k) return i;
  return -1;
}

// A Boolean travels in the low byte.
U32 s_normal(Kind kind, U32 v) { return kind == Kind::Bool ? (v & 0xFF) != 0 : v; }

bool s_differs(const Item& it, U32 mirror, U32 v)
{
  // Booleans are compared by their low byte: 0x00000001 and 0xFFFFFF01 both become 1 and are
  // equal.
  if (it.kind != Kind::Float) return s_normal(it.kind, mirror) != s_normal(it.kind, v);
  F32 a, b;
  // The bits are copied into floats because a comparison of bits would call 0.0 and -0.0
  // different.
  memcpy(&a, &mirror, 4);
  memcpy(&b, &v, 4);
  return !(a == b);  // a depth that is not a number always counts as changed
}

// The row's kind picks the typed database call, so a wrong kind in kItems would write the item as
// another type.
void s_write(const Item& it, U32 v)
{
  switch (it.kind) {
    case Kind::U32: H_DATABASE_bUpdateValueU32(it.key, v, P_NORMAL); break;
    case Kind::S32: H_DATABASE_bUpdateValueS32(it.key, (S32)v, P_NORMAL); break;
    case Kind::Bool: H_DATABASE_bUpdateValueBoolean(it.key, (v & 0xFF) ? TRUE : FALSE, P_NORMAL); break;
    case Kind::Float: {
      F32 f;
      memcpy(&f, &v, 4);
      H_DATABASE_bUpdateValueFloat(it.key, f, P_NORMAL);
      break;
    }
  }
}

// TRUE when the last IBTT received from another unit was on. Both flags start FALSE, so an item
// without a valid value reads as off.
BOOLEAN s_ybtt(void)
{
  BOOLEAN b = FALSE, valid = FALSE;
  H_DATABASE_bFetchBoolean(FCC("YBTT"), &b, &valid, nullptr);
  return valid && b;
}

}  // namespace

void VAREK_NET_vResetMirrors(void)
{
  for (int i = 0; i < kCount; i++) s_mirror[i] = kItems[i].start;
}

void VAREK_NET_vSubscribe(void)
{
  // CTDU needs the notification for unchanged writes: VAREK_NET_vSendRegisterReply writes TRUE for
  // each new client, and nothing here sets it back.
  for (const Item& it : kItems)
    H_DATABASE_bRegisterForDataWithConditions(it.key, M_VAREK_NETWORKING, TRUE, FALSE, it.everyUpdate ? TRUE : FALSE);
}

void VAREK_NET_vLocalChange(const MESSAGE_NEW_DATA* pData)
{
  const int i = s_find(pData->FourCharId);
  if (i < 0) return;
  const Item& it = kItems[i];
  const U32 v = pData->dbValue.u32Val;
  // The comparison must come before the mirror takes the new value. The mirror is updated even
  // when nothing is sent, so a client's ChangedMaster value is not sent later just because the
  // unit becomes master.
  const bool changed = s_differs(it, s_mirror[i], v);
  s_mirror[i] = v;
  switch (it.local) {
    case Local::Changed:
      if (!changed) return;
      // A STAT received from the network has set the mirror already, so its notification returns
      // above and gives no signal.
      if (it.key == FCC("STAT")) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
      T_VAREK_NETWORKING_vBroadcastSetting(pData);
      return;
    case Local::ChangedMaster:
      if (changed && T_VAREK_NETWORKING_bIsMaster()) T_VAREK_NETWORKING_vBroadcastSetting(pData);
      return;
    case Local::EveryUpdate: T_VAREK_NETWORKING_vBroadcastSetting(pData); return;
    case Local::Ibtt: {
      if (!changed) return;
      const BOOLEAN up = (v & 0xFF) ? TRUE : FALSE;
      VAREK_NET_vSetMaster(up);
      T_VAREK_NETWORKING_vBroadcastSetting(pData);
      if (up && s_ybtt()) {
        // this unit takes the anchors over from the master it was a client of
        if (g_varekNet.bClientInterfaceUp) VAREK_NET_bSetupClient(FALSE);
        VAREK_NET_vUpdateService();
      }
      return;
    }
    case Local::Ytdl:
      if ((v & 0xFF) == 0) return;  // the task's own reset, or a write of nothing
      // The item works as a trigger. Followed for changes only, it must fall back to FALSE or the
      // next TRUE would not be notified. What goes out is pData, the message that carries the
      // TRUE.
      H_DATABASE_bUpdateValueBoolean(FCC("YTDL"), FALSE, P_NORMAL);
      s_mirror[i] = kFalse;
      T_VAREK_NETWORKING_vBroadcastSetting(pData);
      return;
    case Local::Ctdu:
      // The value is not looked at: each write of CTDU on the master sends the device lists.
      if (T_VAREK_NETWORKING_bIsMaster()) U_ACC_BT_CALL(pfnSendDeviceListToClient);
      return;
  }
}

// Returns TRUE on every path, also for messages it drops. ITHB, YTDL and IBTT return early and so
// never reach the relay at the end.
BOOLEAN T_VAREK_NETWORKING_bHandleSettingChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const VAREK_SETTING_CHANGE* m = (const VAREK_SETTING_CHANGE*)pMsgInfo->pStructMsg;
  if (!m || !pMsgInfo->pMsgHeader) return TRUE;
  const FOURCHARID k = m->FourCharId;
  const U32 v = m->dbValue.u32Val;
  const bool master = T_VAREK_NETWORKING_bIsMaster() != FALSE;
  const U32 from = U_ACC_NET_u32Sender(pMsgInfo);
  // Only a recorded client (master) or the discovered master (client) changes anything here.
  if (master ? !VAREK_NET_bIsRecordedClient(from) : !VAREK_NET_bFromMaster(from)) {
    VAREK_NET_vDropped("setting change", from);
    return TRUE;
  }
  if (k == FCC("ITHB")) {
    // Any ITHB from an accepted sender refills the counter, whatever its value, and stays out of
    // the log.
    g_varekNet.u32VarekHeartBeat = VAREK_HEARTBEAT_TICKS;
    return TRUE;
  }
  if (k == FCC("CTDL") || k == FCC("CTDR")) {
    F32 f;
    // The payload of a depth is float bits: 1.5 printed as an integer would read 1069547520.
    memcpy(&f, &v, 4);
    log_me("vareknet [%d] %s %c%c%c%c %f", __LINE__, __func__, FCC_cChar(k, 0), FCC_cChar(k, 1), FCC_cChar(k, 2),
           FCC_cChar(k, 3), (double)f);
  } else {
    log_me("vareknet [%d] %s %c%c%c%c %d", __LINE__, __func__, FCC_cChar(k, 0), FCC_cChar(k, 1), FCC_cChar(k, 2),
           FCC_cChar(k, 3), (int)v);
  }
  if (k == FCC("YTDL")) {
    U_ACC_BT_CALL(pfnCleanupVarekDeviceList);
    return TRUE;
  }
  if (k == FCC("IBTT")) {
    const BOOLEAN up = (v & 0xFF) ? TRUE : FALSE;
    log_me("varek [%d] %s IBTT %d", __LINE__, __func__, (int)up);
    if (up && master) {
      // another unit took the anchors over: this one gives them up
      U_ACC_BT_CALL(pfnDisconnectVarek, 0);
      VAREK_NET_vSetMaster(FALSE);
      // With the mirror at off, a later IBTT on from this unit counts as a change and starts a
      // takeover. A mirror left on would swallow it.
      s_mirror[s_find(FCC("IBTT"))] = kFalse;
      if (g_varekNet.bMasterInterfaceUp) {
        VAREK_NET_bSetupMaster(FALSE);
        VAREK_NET_vUpdateService();
        g_varekNet.bVarekReconnectTry = FALSE;
      }
    } else {
      // Remembered for s_ybtt, which decides whether a later local IBTT on has to close the client
      // interface.
      H_DATABASE_bUpdateValueBoolean(FCC("YBTT"), up, P_NORMAL);
    }
    return TRUE;  // never relayed
  }
  // Is -1 for a key outside the table. The branches that index without a test handle only STUL,
  // STUR and STAI, which have rows.
  const int i = s_find(k);
  if (k == FCC("STUL") || k == FCC("STUR")) {
    if (!master) return TRUE;
    s_mirror[i] = v;
    H_DATABASE_bUpdateValueU32(k, v, P_NORMAL);
    log_me("varek [%d] %s updated %c%c%c%c to %d", __LINE__, __func__, FCC_cChar(k, 0), FCC_cChar(k, 1),
           FCC_cChar(k, 2), FCC_cChar(k, 3), (int)v);
    log_me("vareknet: %c%c%c%c %d applied for %u.%u.%u.%u", FCC_cChar(k, 0), FCC_cChar(k, 1), FCC_cChar(k, 2),
           FCC_cChar(k, 3), (int)v, from & 0xFF, from >> 8 & 0xFF, from >> 16 & 0xFF, from >> 24);
  } else if (k == FCC("STAI")) {
    s_mirror[i] = v;
    if (!master) return TRUE;
    const ANCHOR_PROFILE_CALLS& profile = U_ANCHOR_PROFILES_rFitted();
    // STAI is a command and is not written to the database. The sides are reversed first, so that
    // the settings are read again under the new designation.
    profile.bReverseDesignation();
    profile.vReInitSettings();
  } else if (k == FCC("SATL") && master) {
    // the master's own anchors decide the generation: relayed only
  } else if (i >= 0 && k != FCC("CTDU")) {
    // CTDU is kept out because its write on a master would send the device lists. A key without a
    // row is not stored either, but the master still relays it.
    s_mirror[i] = v;
    s_write(kItems[i], v);
  }
  if (master) {
    VAREK_SETTING_CHANGE relay = {CMD_ID_VAREK_NETWORKING_SETTING_CHANGE, k, m->dbValue, TRUE};
    VAREK_NET_vToClients(&relay, &pMsgInfo->pMsgHeader->SrcAddress, TRUE);
  }
  return TRUE;
}

// Address 0 sends no settings but still reaches the CTDU write at the end.
void VAREK_NET_vSendRegisterReply(U32 u32Ip)
{
  if (u32Ip != 0) {
    GMSG_ADDRESS to;
    GMSG_vMakeSocketAddress(&to, u32Ip, VAREK_CLIENT_PORT);
    const auto send = [&](FOURCHARID k, bool log) {
      DB_DATA_TYPE value;
      BOOLEAN valid = FALSE;
      if (k != FCC("ITHB") && !H_DATABASE_bFetch(k, &value, &valid, nullptr)) return;  // no value yet
      // ITHB is not fetched from the database, so it gets a fixed value; the receiver ignores it.
      if (k == FCC("ITHB")) value.u32Val = 0;
      if (k == FCC("IBTT")) value.u32Val = (value.u32Val & 0xFF) ? 1 : 0;
      VAREK_SETTING_CHANGE m = {CMD_ID_VAREK_NETWORKING_SETTING_CHANGE, k, value, TRUE};
      if (log)
        log_me("[%d]%s: dest=0x%0x Fcid %c%c%c%c  %d", __LINE__, "T_VAREK_NETWORKING_vSendSettingsToNetworkDestination",
               (unsigned)u32Ip, FCC_cChar(k, 0), FCC_cChar(k, 1), FCC_cChar(k, 2), FCC_cChar(k, 3),
               (int)value.u32Val);
      VAREK_NET_bSend(&to, GMSG_ID_VAREK_NETWORKING_SETTING_CHANGE, &DT_VAREK_NETWORKING_SETTING_CHANGE, &m);
    };
    // Goes first, ahead of the items that depend on the generation.
    if (T_VAREK_NETWORKING_bIsMaster()) send(FCC("SATL"), true);
    static const FOURCHARID kSecond[] = {FCC("CLBA"), FCC("IJRD"), FCC("IJRS"), FCC("IJSD"), FCC("IJSS"), FCC("IRMS"), FCC("IRLS"), FCC("IRHS"), FCC("IRSP"), FCC("SRAA"), FCC("SRIP")};
    static const FOURCHARID kFirst[] = {FCC("STAB"), FCC("STAC")};
    if (U_ANCHOR_PROFILES_bNewerFitted())
      for (FOURCHARID k : kSecond) send(k, true);
    else
      for (FOURCHARID k : kFirst) send(k, true);
    // STAI, YTDL and CTDU are in none of these lists: they trigger actions and hold no setting a
    // new client could take over.
    static const FOURCHARID kCommon[] = {FCC("IBTT"), FCC("STAT"), FCC("STAM"), FCC("STAR"), FCC("STAP"), FCC("CBTL"), FCC("CBTR"), FCC("STML"), FCC("STMR"), FCC("CTDL"), FCC("CTDR"), FCC("STUL"), FCC("STUR"), FCC("STAX"), FCC("STXL"), FCC("STXR"), FCC("STAS")};
    for (FOURCHARID k : kCommon) send(k, true);
    send(FCC("ITHB"), false);
  }
  // Comes after the settings. The notification returns to VAREK_NET_vLocalChange, where a master
  // sends the device lists.
  H_DATABASE_bUpdateValueBoolean(FCC("CTDU"), TRUE, P_NORMAL);
}
