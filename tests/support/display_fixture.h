// Test support for the screen tasks: the service layer in a private host root, a stand-in for
// the keyboard task (its mailbox published under 'TKBD' and read by the test, so key
// registrations can be checked and keys sent as the keyboard task would), the view task with a
// frame stamp, and the shown page read back.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <vector>

#include "empty_database.h"
#include "lsvc_fixture.h"
#include "g_bmp.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_display.h"
#include "h_memory.h"
#include "hp_path.h"
#include "t_menu.h"
#include "t_menu_int.h"
#include "t_view.h"
#include "temp_dir.h"
#include "u_keyboard.h"
#include "u_view.h"

namespace display_test {

// The keyboard task's mailbox, read by the test instead.
const MBOX kKeyboard = M_KEYB;

inline bool WaitFor(const std::function<bool()>& done, int ms = 3000)
{
  for (int i = 0; i < ms / 2; i++) {
    if (done()) return true;
    L_CLOCK_Sleep(2);
  }
  return done();
}

inline void StartServices()
{
  static bool done = [] {
    HP_SetRootWithTree(test_support::MakeTempDir("ornax-display").c_str());
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    G_TRUETYPE_bInit();
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), kKeyboard, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    return true;
  }();
  (void)done;
}

// A started task, once its mailbox key is published.
inline void StartTask(TASK task, MBOX mbox, SEMA sema, void (*entry)(void), FOURCHARID key)
{
  L_MBOX_DefineSema(mbox, sema);
  lsvc_test::StartTask(task, entry);
  ASSERT_TRUE(WaitFor([&] { return H_DATABASE_bFetchU32(key, nullptr, nullptr, nullptr) != FALSE; })) << key;
}

// A task started with StartTask: what StopTasks ends and takes away.
struct StartedTask {
  TASK task;
  MBOX mbox;
  SEMA sema;  // its mailbox's, which it idles on
  FOURCHARID key;
};

// Ends the tasks once idle, takes their mailboxes off the settings registrations (which outlive
// them: a later write would still mail them), empties the mailboxes and deletes their keys: a
// later suite of the same process reads that mail itself, or starts them again.
inline void StopTasks(std::initializer_list<StartedTask> tasks)
{
  for (const StartedTask& t : tasks) EXPECT_TRUE(lsvc_test::EndTask(t.task, t.sema)) << "task " << t.task;
  for (const StartedTask& t : tasks) {
    db_test::UnregisterMailboxes({t.mbox});
    while (RTXCMSG* m = L_MBOX_Receive(t.mbox)) H_MEMORY_vDumpMail(m);
    H_DATABASE_vDeleteEntry(t.key);
  }
}

// Ends the menu task (see StopTasks) and clears the menu state it leaves behind: the view code
// reads the open menu from it, and would dim and frame panes for a menu of a task that ended.
inline void StopMenuTask()
{
  StopTasks({{MENUTASK, M_MENU, SEMA_MBOX_MENU, FCC("TMNU")}});
  g_menu = MENU_STATE{};
  g_menu.activeMenu = NO_MENU;
}

// The display task makes its start-up registrations once in a process: started again (by a
// later suite, or a repeated run of the program), it holds them, and its state registration,
// which StopTasks took off with the ended task, is made again for it. True when the task was
// started before; call it as the task starts.
inline bool DisplayTaskStartedBefore()
{
  static bool s_before = false;
  if (!s_before) return (s_before = true), false;
  H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_DISPLAY, TRUE, FALSE, FALSE);
  return true;
}

inline void SendBare(MBOX mbox, CMD_ID cmd)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Cmd = cmd;
  ASSERT_EQ(L_MBOX_Send(mbox, &m->msghdr, NORMAL_PRIORITY, 0), 0);
}

// A key message as the keyboard task sends it to the head registration.
inline void SendKey(MBOX mbox, U32 key, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_UP)
{
  MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = CMD_ID_KEY_CHANGE;
  m->key = key;
  m->state = state;
  m->cursor = cursor;
  ASSERT_EQ(L_MBOX_Send(mbox, &m->header.msghdr, EXTREMELY_HIGH_PRIORITY, 0), 0);
}

// ---- registrations that reached the keyboard stand-in

struct KeyMail {
  CMD_ID cmd;
  U32 keys;
  MBOX mailbox;
  KEY_STATE state;
  KEY_USAGE usage;
  BOOLEAN repeat;
  CURSOR_MODE cursor_mode;
};

inline std::vector<KeyMail> KeyMails(TICKS waitFirst = 300)
{
  std::vector<KeyMail> out;
  for (RTXCMSG* m = L_MBOX_ReceiveWaitTicks(kKeyboard, waitFirst); m; m = L_MBOX_ReceiveWaitTicks(kKeyboard, 30)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
    KeyMail k = {g->Cmd, 0, 0, KEY_UP, REGISTER_BASIC, FALSE, CURSOR_4};
    if (g->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
      const MSG_REGISTER_FOR_KEYS* r = (const MSG_REGISTER_FOR_KEYS*)g;
      k = {g->Cmd, r->keys, r->mailbox, r->state, r->usage, r->repeat, r->cursor_mode};
    } else if (g->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
      const MSG_UNREGISTER_FOR_KEYS* u = (const MSG_UNREGISTER_FOR_KEYS*)g;
      k.keys = u->keys;
      k.mailbox = u->mailbox;
    }
    out.push_back(k);
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

inline void DrainKeyMails()
{
  while (RTXCMSG* m = L_MBOX_Receive(kKeyboard)) H_MEMORY_vDumpMail(m);
}

// ---- clicks

inline void ClearClicks()
{
  L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
  L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
}
inline bool Clicked(SEMA sema, TICKS wait = 500) { return L_SEMA_WaitTicks(sema, wait) == 0; }

// ---- the screen

inline std::atomic<U16> g_frame{0};

// The frame number in the bottom-right pixel: a redraw is recognised on the screen by it.
inline void Stamp(BITMAP* b, WINDOW_SPECIFICATION_POINTER) { G_PIXEL_vPut(b, 799, 0, (COLOR)(g_frame.fetch_add(1) + 1)); }

struct Screen {
  std::vector<U16> px = std::vector<U16>(800 * 480);
  COLOR at(int x, int y) const { return px[(size_t)x + 800 * (size_t)(479 - y)]; }
  // Pixels of row y (x from 1 to 798) that differ from the background at its left end.
  int drawnInRow(int y) const
  {
    int n = 0;
    for (int x = 1; x < 799; x++) n += at(x, y) != at(0, y);
    return n;
  }
};

inline void StartViewTask()
{
  StartTask(VIEWTASK, M_VIEW, SEMA_MBOX_VIEW, T_VIEW_vMain, FCC("TVUE"));
  ASSERT_TRUE(U_VIEW_bRegisterLayer(Stamp, VIRTUAL_DISPLAY_VIEW_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                                    nullptr));
  ASSERT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(VIRTUAL_DISPLAY_VIEW_LAYER) != FALSE; }));
}

// Takes the layers a suite registered off, and the frame stamp StartViewTask registered (the
// view code keeps them past its task: a later suite would find them drawn, its own stamp's frame
// numbers written over by this one, and in its views' round) and ends the view task StartViewTask
// started (see StopTasks).
inline void StopViewTask(std::vector<LAYER_ID> layers = {})
{
  layers.push_back(VIRTUAL_DISPLAY_VIEW_LAYER);
  for (LAYER_ID layer : layers) {
    U_VIEW_bUnRegisterLayer(layer);
    EXPECT_TRUE(WaitFor([layer] { return T_VIEW_bIsLayerActive(layer) == FALSE; })) << "layer " << layer;
  }
  StopTasks({{VIEWTASK, M_VIEW, SEMA_MBOX_VIEW, FCC("TVUE")}});
}

// A page composed after everything the test did so far (a redraw already under way may have
// started before, so the one after it counts).
inline Screen Frame()
{
  Screen s;
  for (int round = 0; round < 2; round++) {
    const U16 want = (U16)(g_frame.load() + 1);
    bool shown = false;
    // A dropped redraw is asked for again every 200 ms; a loaded machine gets a minute.
    for (int attempt = 0; attempt < 300 && !shown; attempt++) {
      T_VIEW_vRequestExpeditedViewUpdate();
      for (int i = 0; i < 100 && !shown; i++) {
        H_DISPLAY_vScreenDump(s.px.data());
        shown = (S16)(s.at(799, 0) - want) >= 0;
        if (!shown) L_CLOCK_Sleep(2);
      }
    }
    EXPECT_TRUE(shown) << "no redraw reached the screen";
  }
  return s;
}

}  // namespace display_test
