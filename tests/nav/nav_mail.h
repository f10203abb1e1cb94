// Test support: the registrations the navigation task mails to the menu, view and keyboard tasks,
// taken out of their mailboxes as those tasks would (a drainer thread, so that a burst larger
// than the mail pool goes through) and read back as records in the order sent.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_view.h"

namespace nav_mail {

struct Mail {
  MBOX box;
  CMD_ID cmd;
  std::vector<unsigned char> bytes;
  template <typename T>
  const T& As() const
  {
    return *(const T*)bytes.data();
  }
};

inline size_t SizeOf(MBOX box, CMD_ID cmd)
{
  if (box == M_VIEW) return cmd == CMD_ID_REGISTER_LAYER ? sizeof(MSG_REGISTER_LAYER) : sizeof(MSG_UNREGISTER_LAYER);
  if (box == M_KEYB)
    return cmd == CMD_ID_REGISTER_FOR_KEYS ? sizeof(MSG_REGISTER_FOR_KEYS) : sizeof(MSG_UNREGISTER_FOR_KEYS);
  switch (cmd) {
    case CMD_ID_REGISTER_MENU_ITEM: case CMD_ID_REGISTER_FLOATING_MENU_ITEM: return sizeof(MSG_ADD_MENU_ITEM);
    case CMD_ID_UNREGISTER_MENU_ITEM: case CMD_ID_UNREGISTER_FLOATING_MENU_ITEM: return sizeof(MSG_REMOVE_MENU);
    case CMD_ID_REGISTER_MENU_TAB: return sizeof(MSG_ADD_MENU_TAB);
    case CMD_ID_ACTIVATE_INFO_MENU: return sizeof(MSG_ACTIVATE_INFO_MENU);
    default: return sizeof(GENERIC_MESSAGE);
  }
}

class Recorder {
 public:
  void Start()
  {
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    stop_ = false;
    thread_ = std::thread([this] {
      while (!stop_) {
        Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  void Stop()
  {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    Pump();
  }
  ~Recorder() { Stop(); }
  // Everything sent since the last call, in order per mailbox.
  std::vector<Mail> Drain()
  {
    Pump();
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Mail> out;
    out.swap(kept_);
    return out;
  }

 private:
  void Pump()
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (MBOX box : {M_MENU, M_VIEW, M_KEYB}) {
      while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(box)) {
        const unsigned char* p = (const unsigned char*)g;
        kept_.push_back({box, g->Cmd, std::vector<unsigned char>(p, p + SizeOf(box, g->Cmd))});
        H_MEMORY_vDumpMail(&g->msghdr);
      }
    }
  }
  std::mutex lock_;
  std::vector<Mail> kept_;
  std::atomic<bool> stop_{true};
  std::thread thread_;
};

// ---- reading the mail ----

// A view registration, or its removal (draw null), as "layer/window".
struct ViewMail {
  CMD_ID cmd;
  S32 layer, whereUsed, window;
  DRAW_FUNCTION* draw;
  FOURCHARID key, splitKey;
  BOOLEAN bDefault;
  U32 user;
};

inline std::vector<ViewMail> Views(const std::vector<Mail>& v)
{
  std::vector<ViewMail> out;
  for (const Mail& m : v) {
    if (m.box != M_VIEW) continue;
    if (m.cmd == CMD_ID_REGISTER_LAYER) {
      const auto& r = m.As<MSG_REGISTER_LAYER>();
      out.push_back({m.cmd, r.layer, r.where_used, r.eLocation, r.pDrawFunction, r.fcidDisplayFlag, r.fcidSplitControl,
                     r.bDisplay, r.user});
    } else if (m.cmd == CMD_ID_UNREGISTER_LAYER) {
      const auto& u = m.As<MSG_UNREGISTER_LAYER>();
      out.push_back({m.cmd, u.layer, 0, u.eLocation, nullptr, 0, 0, FALSE, 0});
    } else {  // other view mail (a redraw, a lake list's load) names no layer
      out.push_back({m.cmd, (LAYER_ID)0, 0, {}, nullptr, 0, 0, FALSE, 0});
    }
  }
  return out;
}

// The layers registered (or removed) by cmd, as "layer" or "layer/window" for split windows.
inline std::vector<std::string> Layers(const std::vector<Mail>& v, CMD_ID cmd)
{
  std::vector<std::string> out;
  for (const ViewMail& m : Views(v)) {
    if (m.cmd != cmd) continue;
    std::string s = std::to_string(m.layer);
    if (m.window != SPLIT_FULL_WINDOW) s += m.window == SPLIT_LEFT_WINDOW ? "L" : "R";
    out.push_back(s);
  }
  return out;
}

// Menu items registered: title, place ("tab:<name>", "sub:<name>", "hot:<view>/<split>").
struct MenuMail {
  std::string title, place;
  MENU_DESCRIPTOR d;
};

inline std::vector<MenuMail> MenuItems(const std::vector<Mail>& v)
{
  std::vector<MenuMail> out;
  for (const Mail& m : v) {
    if (m.box != M_MENU || m.cmd != CMD_ID_REGISTER_MENU_ITEM) continue;
    const auto& a = m.As<MSG_ADD_MENU_ITEM>();
    std::string place = a.pTabName       ? std::string("tab:") + a.pTabName[0]
                        : a.pSubMenuName ? std::string("sub:") + a.pSubMenuName[0]
                                         : "hot:" + std::to_string(a.view) + "/" + std::to_string(a.splitType);
    out.push_back({a.descriptor.pMenuName[0], place, a.descriptor});
  }
  return out;
}

inline std::vector<std::string> Tabs(const std::vector<Mail>& v)
{
  std::vector<std::string> out;
  for (const Mail& m : v)
    if (m.box == M_MENU && m.cmd == CMD_ID_REGISTER_MENU_TAB) out.push_back(m.As<MSG_ADD_MENU_TAB>().pTabName[0]);
  return out;
}

inline std::vector<MSG_REGISTER_FOR_KEYS> KeyRegistrations(const std::vector<Mail>& v)
{
  std::vector<MSG_REGISTER_FOR_KEYS> out;
  for (const Mail& m : v)
    if (m.box == M_KEYB && m.cmd == CMD_ID_REGISTER_FOR_KEYS) out.push_back(m.As<MSG_REGISTER_FOR_KEYS>());
  return out;
}

inline std::vector<U32> KeyReleases(const std::vector<Mail>& v)
{
  std::vector<U32> out;
  for (const Mail& m : v)
    if (m.box == M_KEYB && m.cmd == CMD_ID_UNREGISTER_FOR_KEYS) out.push_back(m.As<MSG_UNREGISTER_FOR_KEYS>().keys);
  return out;
}

}  // namespace nav_mail
