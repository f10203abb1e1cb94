// Test support of the remote task: the task started in process on the host root, its mail served
// by the test, and what it sends read back: the daemon's command journal, the menu items it
// registers (a model of the menu tree built from its mails), the keys and layers it mails.
#pragma once

#include <string.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "bt_fixture.h"
#include "g_color.h"
#include "h_memory.h"
#include "l_sema.h"
#include "t_btremote.h"
#include "t_btremote_int.h"
#include "u_keyboard.h"
#include "u_menu.h"

namespace btremote_test {

using bt_test::Root;

inline std::string Name(DB_TEXT_TABLE t) { return t && t[0] ? t[0] : ""; }

// The menu items registered and not taken out again, by their parent (a tab or a sub-menu).
struct MenuTree {
  std::map<std::string, std::vector<std::string>> children;
  std::vector<std::string> centred;  // single centred menus registered or activated, in order
  std::vector<std::pair<KEY_STATE, CURSOR_POSITION>> cursor;  // cursor keys sent to the menu task
  FOURCHARID selectorItem = 0;  // the item of the last centred selector registered

  void Take(GENERIC_MESSAGE* g)
  {
    if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
      auto* m = (MSG_ADD_MENU_ITEM*)g;
      children[Name(m->pSubMenuName ? m->pSubMenuName : m->pTabName)].push_back(Name(m->descriptor.pMenuName));
    } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
      auto* m = (MSG_REMOVE_MENU*)g;
      auto& v = children[Name(m->pSubMenuName ? m->pSubMenuName : m->pTabName)];
      for (auto it = v.begin(); it != v.end(); ++it)
        if (*it == Name(m->pMenuName)) {
          v.erase(it);
          break;
        }
    } else if (g->Cmd == CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM) {
      const MENU_DESCRIPTOR& d = ((MSG_ADD_SINGLE_CENTERED_MENU_ITEM*)g)->descriptor;
      centred.push_back(Name(d.pMenuName));
      if (d.control == M_SELECTION_BOX) selectorItem = d.parameters.selector.FourCharId;
    } else if (g->Cmd == CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU) {
      centred.push_back(Name(((MSG_ACTIVATE_SINGLE_CENTERED_MENU*)g)->pSingleCenteredMenuName));
    } else if (g->Cmd == CMD_ID_KEY_CHANGE) {
      auto* k = (MSG_KEY_CHANGE*)g;
      if (k->key == KEY_BIT_CURSOR) cursor.push_back({k->state, k->cursor});
    }
  }
  std::vector<std::string> Of(const std::string& parent) { return children[parent]; }
};

class RemoteTask : public ::testing::Test
{
protected:
  MenuTree menus;

  void SetUp() override
  {
    Root();
    btremote::vResetForTest();
    btremote::vResetReaderState();
    db_test::UnregisterMailboxes({M_BT_REMOTE});
    db_test::EmptyDatabase();
    COLOR_vResetTable();
    for (MBOX b : {M_BT_REMOTE, M_MENU, M_VIEW, M_VIEWKEY, M_KEYB}) Drain(b);
    Publish("TMNU", M_MENU);
    Publish("TVUE", M_VIEW);
    Publish("TKBD", M_KEYB);
    truncate(Journal().c_str(), 0);
    for (SEMA s : {SEMA_KEYCLICK_BAD, SEMA_KEYCLICK_GOOD, SEMA_KEYBOARD_LONG_GOTO}) L_SEMA_SetPending(s);
  }
  void TearDown() override
  {
    btremote::vResetForTest();
    for (MBOX b : {M_BT_REMOTE, M_MENU, M_VIEW, M_VIEWKEY, M_KEYB}) Drain(b);
  }

  static void Drain(MBOX b)
  {
    while (RTXCMSG* m = L_MBOX_Receive(b)) H_MEMORY_vFree(m);
  }
  static void Publish(const char* key, MBOX box)
  {
    H_DATABASE_bUpdateEverythingU32(FCC_fromString(key), box, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  }
  static FOURCHARID FCC_fromString(const char* k)
  {
    return FOURCC(k[0], k[1], k[2], k[3]);
  }
  static void Set(const char* key, U32 v, U32 priority = P_NORMAL)
  {
    H_DATABASE_bUpdateValueU32(FCC_fromString(key), v, priority);
  }
  static U32 Item(const char* key)
  {
    U32 v = 0xDEADu;
    H_DATABASE_bFetchU32(FCC_fromString(key), &v, nullptr, nullptr);
    return v;
  }
  static std::string Journal() { return Root() + "/dev/bt/remote.log"; }
  static std::vector<std::string> Commands()
  {
    std::vector<std::string> out;
    std::istringstream in(bt_test::ReadFile(Journal()));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static bool Signalled(SEMA s) { return L_SEMA_WaitTicks(s, 0) == 0; }

  // The task's mail served as its loop would, and the menu task's mail read into the model.
  void Serve()
  {
    T_BTREMOTE_vDispatch(SEMA_MBOX_BTREMOTE);
    while (RTXCMSG* m = L_MBOX_Receive(M_MENU)) {
      menus.Take((GENERIC_MESSAGE*)m);
      H_MEMORY_vFree(m);
    }
  }
  void Start()
  {
    T_BTREMOTE_vStart();
    Serve();
  }
  void Line(const char* l)
  {
    T_BTREMOTE_vHandleEventLine(l);
    Serve();
  }
  void Button(REMOTE_KEY k, REMOTE_KEY_STATE s, U32 ms)
  {
    auto* m = (MSG_BLUETOOTH_REMOTE_BUTTON*)H_MEMORY_pvCalloc(1, sizeof(MSG_BLUETOOTH_REMOTE_BUTTON));
    m->GenericMessage.Cmd = CMD_ID_BLUETOOTH_REMOTE_RX;
    m->eMsgtype = BLUETOOTH_TYPE_BUTTON;
    m->eRemoteKey = k;
    m->eRemoteKeyState = s;
    m->u32Timestamp = ms;
    L_MBOX_Send(M_BT_REMOTE, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0);
    Serve();
  }
  void Tap(REMOTE_KEY k, U32 at, U32 heldMs = 100)
  {
    Button(k, REMOTE_KEY_PRESS, at);
    Button(k, REMOTE_KEY_RELEASE, at + heldMs);
  }
  // The keys mailed to a mailbox, as "key/state".
  static std::vector<std::string> KeysTo(MBOX b)
  {
    std::vector<std::string> out;
    while (RTXCMSG* r = L_MBOX_Receive(b)) {
      auto* g = (GENERIC_MESSAGE*)r;
      if (g->Cmd == CMD_ID_KEY_CHANGE) {
        auto* k = (MSG_KEY_CHANGE*)g;
        out.push_back(std::to_string(k->key) + (k->state == KEY_DOWN ? "/down" : "/up"));
      }
      H_MEMORY_vFree(r);
    }
    return out;
  }
  // The layers registered (+) and taken out (-) by the view-task mails, in order (only
  // `only` when given).
  static std::string Layers(LAYER_ID only = NO_VIEW_PRIORITY)
  {
    std::string out;
    while (RTXCMSG* r = L_MBOX_Receive(M_VIEW)) {
      auto* g = (GENERIC_MESSAGE*)r;
      const LAYER_ID l = g->Cmd == CMD_ID_REGISTER_LAYER     ? ((MSG_REGISTER_LAYER*)g)->layer
                         : g->Cmd == CMD_ID_UNREGISTER_LAYER ? ((MSG_UNREGISTER_LAYER*)g)->layer
                                                             : NO_VIEW_PRIORITY;
      if (l != NO_VIEW_PRIORITY && (only == NO_VIEW_PRIORITY || l == only))
        out += (g->Cmd == CMD_ID_REGISTER_LAYER ? "+" : "-") + std::to_string(l);
      H_MEMORY_vFree(r);
    }
    return out;
  }
  // Started, then the remote in normal operation.
  void StartNormal()
  {
    Start();
    Line("mode: 5");
  }
};

}  // namespace btremote_test
