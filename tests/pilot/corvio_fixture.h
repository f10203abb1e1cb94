// Test support of the autopilot link task: the task driven in process, messages from the motor
// as their real bytes through its message map, and what it sends caught at its send path.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "corviotypes.h"
#include "empty_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "temp_dir.h"
#include "u_menu.h"
#include "t_corvio.h"
#include "t_corvio_nbr.h"
#include "t_corvio_record.h"
#include "t_nav_corvio.h"
#include "u_kxcrypt.h"
#include "u_wstring.h"

namespace corvio_test {

using Bytes = std::vector<U8>;

inline Bytes Le32(U32 v) { return {(U8)v, (U8)(v >> 8), (U8)(v >> 16), (U8)(v >> 24)}; }
inline Bytes Le16(U16 v) { return {(U8)v, (U8)(v >> 8)}; }
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Addresses in octet order, as the unit network holds them.
inline U32 Octets(U8 a, U8 b, U8 c, U8 d) { return (U32)a | (U32)b << 8 | (U32)c << 16 | (U32)d << 24; }
inline const U32 kMotor = Octets(127, 82, 0, 9), kStranger = Octets(127, 82, 0, 7);
inline const U32 kMotorPort = 50990;

inline Bytes RegisterBody(U32 version) { return Cat({Le32(1), Le32(version), Le32(kMotorPort)}); }
inline Bytes StatusBody() { return Cat({Le32(1), {0, 0, 0, 1, 9}, Le16(270)}); }
inline Bytes ListBody(std::initializer_list<std::pair<U32, U32>> items)
{
  Bytes b = Cat({Le32(1), Le32(0), Le32((U32)items.size()), Le32((U32)items.size())});
  for (const auto& i : items) b = Cat({b, Le32(1), Le32(i.first), Le32(i.second)});
  return b;
}
inline Bytes SwBody(U8 file, U16 version) { return Cat({Le32(1), {0, file}, Le16(version)}); }

// What the task registered with the menu task and removed.
struct MenuMail {
  CMD_ID cmd;
  std::string name, subMenu, tab;
  MENU_DESCRIPTOR item;
  DB_TEXT_TABLE pName = nullptr, pSubMenu = nullptr;  // the tables themselves: the menu task matches by them
};
inline std::string First(DB_TEXT_TABLE t) { return t && t[0] ? t[0] : ""; }
inline std::vector<MenuMail> TakeMenuMail()
{
  std::vector<MenuMail> out;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
    MenuMail m{};
    m.cmd = g->Cmd;
    if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM || g->Cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM) {
      const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)g;
      m = {g->Cmd, First(a->descriptor.pMenuName), First(a->pSubMenuName), First(a->pTabName), a->descriptor,
           a->descriptor.pMenuName, a->pSubMenuName};
    } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
      const MSG_REMOVE_MENU* r = (const MSG_REMOVE_MENU*)g;
      m.name = First(r->pMenuName);
      m.subMenu = First(r->pSubMenuName);
      m.tab = First(r->pTabName);
      m.pName = r->pMenuName;
      m.pSubMenu = r->pSubMenuName;
    }
    out.push_back(m);
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  return out;
}

// The autopilot's mail to the navigation task as (group, event) pairs; the mail and its data freed.
inline std::vector<std::pair<int, int>> TakeNavMail(std::vector<POINT>* pPoints = nullptr)
{
  std::vector<std::pair<int, int>> out;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_NAV)) {
    if (g->Cmd == CMD_ID_NAV_CORVIO) {
      NAV_CORVIO_DATA_MSG* m = (NAV_CORVIO_DATA_MSG*)g;
      out.push_back({m->eIpCmd, m->eIpSubCmd});
      const bool point = m->eIpCmd == NAV_CORVIO_TRLX &&
                         (m->eIpSubCmd == NAV_IP_TRLX_REC_STARTED || m->eIpSubCmd == NAV_IP_TRLX_REC_ADD_POINT);
      if (point && pPoints && m->pData) pPoints->push_back(*(const POINT*)m->pData);
      H_MEMORY_vFree(m->pData);
    }
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  return out;
}

// What the task sent, decoded by body.
struct Sent {
  GMSG_ID_TYPE id;
  U32 to;      // address, octet order
  U32 port;
  U64 token;
  std::vector<U32> words;  // U32 body; SWUPD sub-command, file, version; command's three words; list's id/value pairs
};
inline std::vector<Sent> g_sent;
inline int g_disconnects = 0;

inline BOOLEAN CatchSend(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE id, const G_DATA_TYPE* d, void* body, U64 token)
{
  Sent s{id, pTo->uAddr.Socket.u32Address, pTo->uAddr.Socket.u32Port, token, {}};
  if (d == &DT_UNSIGNED32) {
    s.words = {*(const U32*)body};
  } else if (d == &DT_CORVIO_SWUPD) {
    const GMSG_CORVIO_SWUPD* u = (const GMSG_CORVIO_SWUPD*)body;
    s.words = {u->u8SubCmd, u->u8FileId, u->u16Version};
  } else if (d == &DT_CORVIO_COMMAND) {
    const GMSG_CORVIO_CMD* c = (const GMSG_CORVIO_CMD*)body;
    s.words = {c->u32Command, c->u32CmdParam1, c->u32CmdParam2};
  } else if (d == &DT_CORVIO_CFGLIST) {
    const GMSG_CORVIO_CFGLIST* l = (const GMSG_CORVIO_CFGLIST*)body;
    const GMSG_CORVIO_DBCONFIG* items = (const GMSG_CORVIO_DBCONFIG*)l->daConfigItems.pData;
    for (int i = 0; i < l->daConfigItems.nCount; i++) s.words.insert(s.words.end(), {items[i].tConfigId, items[i].u32ConfigValu});
  }
  g_sent.push_back(s);
  return TRUE;
}
inline void CatchDisconnect(const GMSG_ADDRESS*) { g_disconnects++; }

// The motor commands sent, each as its three words ("64 3 0").
inline std::vector<std::string> SentCommands()
{
  std::vector<std::string> out;
  for (const Sent& s : g_sent) {
    if (s.id != GMSG_ID_CORVIO_COMMAND) continue;
    std::string w;
    for (U32 v : s.words) w += (w.empty() ? "" : " ") + std::to_string(v);
    out.push_back(w);
  }
  return out;
}

inline U32 U32Item(const char (&k)[5])
{
  U32 v = 0xDEADBEEF;
  H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
  return v;
}
inline F32 FloatItem(const char (&k)[5])
{
  F32 v = -1;
  H_DATABASE_bFetchFloat(FCC(k), &v, nullptr, nullptr);
  return v;
}

class CorvioLink : public ::testing::Test {
 protected:
  void SetUp() override
  {
    lsvc_test::InitServiceLayer();
    unsetenv("KORVEL_CWD");
    HP_SetRoot(root_.c_str());  // the key file is looked for under it (there is none)
    db_test::EmptyDatabase();
    Drain(M_CORVIO);
    Drain(M_MENU);
    TakeNavMail();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    U_WSTRING_vUpdateCurrentLanguage();
    U_KXCRYPT_vClearDataKey();
    T_CORVIO_vSetLinkForTest(CatchSend, CatchDisconnect);
    T_CORVIO_vResetRecordForTest();
    T_CORVIO_vInit();
    Reset();
  }
  void TearDown() override
  {
    T_CORVIO_vSetLinkForTest(nullptr, nullptr);
    db_test::UnregisterMailboxes({M_CORVIO});
    Drain(M_CORVIO);
    Drain(M_MENU);
    TakeNavMail();
    U_KXCRYPT_vClearDataKey();
  }
  static void Drain(MBOX box)
  {
    while (RTXCMSG* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
  }
  void Reset()
  {
    g_sent.clear();
    g_disconnects = 0;
    T_CORVIO_CALLS_Take();
    TakeMenuMail();
  }
  // One message from the motor (or another host) through the task's message map: FALSE when the
  // task did not take it.
  bool Deliver(GMSG_ID_TYPE id, const Bytes& body, U32 from = kMotor, U64 token = 0x1122334455667788ull)
  {
    GMSG_HEADER h = {};
    h.u32MsgSignature = GMSG_SIGNATURE;
    h.u32MsgId = id;
    h.u32MsgSize = (U32)body.size();
    GMSG_vMakeSocketAddress(&h.SrcAddress, from, kMotorPort);
    h.u64Token = token;
    GMSG_INFO info = {};
    info.pMsgHeader = &h;
    info.bReceived = TRUE;
    info.u32PeerAddress = from;
    if (!T_CORVIO_bTakesMessage(&info)) return false;
    const GMSG_MAP_INFO* e = T_CORVIO_pMsgMap();
    while (e->MsgIdType && e->MsgIdType != id) e++;
    EXPECT_NE(0u, e->MsgIdType) << std::hex << id;
    if (!e->MsgIdType) return false;
    Bytes copy = body;
    info.pRawMsg = copy.empty() ? nullptr : copy.data();
    void* rebuilt = nullptr;
    if (e->pDataType) {
      int remaining = (int)copy.size(), size = 0;
      if (e->pDataType->pfDeserialize(&rebuilt, copy.data(), &remaining, &size, e->pDataType) < 0) {
        if (rebuilt) e->pDataType->pfDeallocate(rebuilt, TRUE, e->pDataType);
        return false;  // as the unit network does: a body that does not rebuild reaches no handler
      }
      info.pStructMsg = rebuilt;
    }
    e->pfHandler(M_CORVIO, &info, e->pvParam1, e->pvParam2);
    if (rebuilt) e->pDataType->pfDeallocate(rebuilt, TRUE, e->pDataType);
    return true;
  }
  void NewData(const char (&k)[5], U32 value)
  {
    DB_DATA_TYPE v = {};
    v.u32Val = value;
    H_DATABASE_bUpdateValueU32(FCC(k), value, P_NORMAL);
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = FCC(k);
    m.dbValue = v;
    m.bValid = TRUE;
    T_CORVIO_vHandleMail(&m.Header);
  }
  void Ticks(int n)
  {
    for (int i = 0; i < n; i++) T_CORVIO_vTick();
  }
  // A motor of the old protocol, registered and found.
  void FindMotor()
  {
    ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000)));
    ASSERT_TRUE(T_CORVIO_bIsUnitFound());
    Reset();
  }
  static std::vector<GMSG_ID_TYPE> Ids()
  {
    std::vector<GMSG_ID_TYPE> ids;
    for (const Sent& s : g_sent) ids.push_back(s.id);
    return ids;
  }
  test_support::TempDir root_{"corvio-link"};
  static bool Called(const std::vector<std::string>& calls, const std::string& name)
  {
    for (const std::string& c : calls)
      if (c == name) return true;
    return false;
  }
};

}  // namespace corvio_test
