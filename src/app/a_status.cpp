#include "a_status.h"

#if KORVEL_HOST

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "datamgr.h"
#include "h_database.h"
#include "h_keyboard.h"
#include "h_memory.h"
#include "hp_path.h"
#include "hp_status.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "t_alarm.h"
#include "t_btnc_quandel.h"
#include "t_depthora_live.h"
#include "t_display.h"
#include "t_eth_updater.h"
#include "t_ethernet_sources.h"
#include "t_menu.h"
#include "t_messagebox.h"
#include "t_mmc_message.h"
#include "t_mmc_update.h"
#include "u_wstring.h"
#include "t_nmea_ais.h"
#include "t_nav_edit.h"
#include "t_nav_group.h"
#include "t_nav_twr.h"
#include "t_quarrow.h"

static const char* const FIFO = "/tmp/korvel-status";
static const char* const TYPES = "/tmp/korvel-setting-types";

static bool s_isKey(const std::string& w) { return HP_bStatusKey(w) && !HP_bStatusWord(w); }

// How an item's value is kept, by its data type: never through the database's own mapping,
// which resets the unit for the types it has no format for (plain unsigned, positions).
enum class Form { Float, Signed, Unsigned, Pointer, Other };
static Form s_form(DATA_TYPE type)
{
  switch (type) {
    case D_UNKNOWN: case D_DATETIME: case D_TIME: case D_LONG_TIME: case D_MAILBOX: case D_FCID: case D_SAT_DATA:
    case D_FREQUENCY: case D_UNITS: case D_UNSIGNED32:
      return Form::Unsigned;
    case D_POSITION_LAT_MM: case D_POSITION_LON_MM: case D_PERCENT: case D_SIGNED32: case D_ELEVATION_ANGLE:
      return Form::Signed;
    case D_POINTER: return Form::Pointer;
    case D_POSITION: case D_WAYPOINT: case D_FIXED_POINT: return Form::Other;
    default: return type >= D_TEMPERATURE && type <= D_DISTANCE_SHORT ? Form::Float : Form::Other;
  }
}

// The form an item's value is held in: its data type's, or for D_UNKNOWN (the type of items of
// every form) the one the database saw it made or written in.
static Form s_itemForm(FOURCHARID id, DATA_TYPE type)
{
  if (type != D_UNKNOWN) return s_form(type);
  switch (H_DATABASE_eForm(id)) {
    case DF_FLOAT: return Form::Float;
    case DF_SIGNED32: return Form::Signed;
    case DF_VOID_POINTER: return Form::Pointer;
    default: return Form::Unsigned;
  }
}

// One item as text: its value in the form it is held in, "-" when not held.
static std::string s_value(FOURCHARID id)
{
  DB_DATA_TYPE v = {};
  BOOLEAN valid = FALSE;
  DB_ATTRIBUTES a = {};
  if (!H_DATABASE_bFetch(id, &v, &valid, &a)) return "-";
  char text[64];
  switch (s_itemForm(id, a.DataType)) {
    case Form::Float: snprintf(text, sizeof text, "%g", (double)v.fVal); break;
    case Form::Signed: snprintf(text, sizeof text, "%d", (int)v.s32Val); break;
    case Form::Pointer: snprintf(text, sizeof text, "%s", v.vpPointer ? "pointer" : "null"); break;
    default: snprintf(text, sizeof text, "%u", (unsigned)v.u32Val); break;
  }
  return valid ? text : std::string(text) + " stale";
}

// "n2k:ID", the NMEA 2000 store's value of data id ID from the source chosen for it, as the gauge
// pages read it: a float, "missing" for a value the store holds no fresh one of.
static std::string s_nmea2kValue(const std::string& w)
{
  const std::string digits = w.substr(4);
  if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return "-";
  DB_DATA_TYPE v = {};
  if (!DataMgr_bGetData((U32)atoi(digits.c_str()), &v, nullptr) || v.u32Val == 0xFFFFFFFFu) return "missing";
  char text[32];
  snprintf(text, sizeof text, "%g", (double)v.fVal);
  return text;
}

// "menu": the rows of the list shown in their order by their first-language titles, joined by
// "|", the highlighted one marked ">" (none while a tab bar holds the keys, as the screen shows
// it): the power-key panel's rows, the downriggers' device list, a waypoint or lake picker or the "Waypoints, Routes, Tracks"
// window (its flyout or dialog where one is open) while one shows over the menus,
// else the menu task's open menu, else the fish-search menu's where its keys are; "-" when no
// list shows.
static void s_addRow(void* pOut, const char* pcRow, BOOLEAN bHighlighted)
{
  std::string& out = *(std::string*)pOut;
  out += std::string(out.empty() ? "" : "|") + (bHighlighted ? ">" : "") + pcRow;
}

static std::string s_menuRows(void)
{
  std::string shown;
  if (T_DISPLAY_bVisitPanelRows(s_addRow, &shown) || T_BTNC_bVisitPellorDeviceListRows(s_addRow, &shown) || T_NAV_EDIT_bVisitPickerRows(s_addRow, &shown) ||
      T_NAV_GROUP_bVisitShownRows(s_addRow, &shown))
    return shown.empty() ? "-" : shown;
  DB_TEXT_TABLE titles[80];
  U32 n = T_MENU_u32GetActiveTitles(titles, 80), mark = 0;
  if (n > 0 && T_MENU_bHighlightShown()) {
    const DB_TEXT_TABLE highlighted = T_MENU_pGetHighlightedTitle();
    for (U32 i = 0; i < n && mark == 0; i++)
      if (highlighted && titles[i] == highlighted) mark = i + 1;
  } else if (n == 0) {
    n = T_QUARROW_u32ShownRows(titles, 80, &mark);
  }
  if (n == 0) return "-";
  std::string out;
  for (U32 i = 0; i < n; i++) {
    if (i) out += "|";
    if (i + 1 == mark) out += ">";
    out += titles[i] && titles[i][0] ? titles[i][0] : "";
  }
  return out;
}

// "boxes": the statements of the boxes the screen shows or queues, in the narrow form, joined by
// "|": the software update's question while it is open (it shows over all), the alarm or note
// shown, the power-key panel's notice while it is open, a menu action's "Confirm: ..." question, the card's status message, an accessory
// update's box, the live map's timed warning (card locked or removed), then the queued message
// boxes, full-screen ones first; "-" when there is none.
static std::string s_boxes(void)
{
  std::string out;
  const auto oneLine = [](char* text) {
    for (char* c = text; *c; c++)
      if (*c == '\n' || *c == '\r' || *c == '|') *c = ' ';  // one line, one box
  };
  const REFLASH_STATUS asking = T_MMC_eReflashState();
  if (asking == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE || asking == REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE) {
    char narrow[MESSAGEBOX_STATEMENT_MAX + 1] = {};
    const char* question = T_MMC_pcReflashMessage();
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vUnicode2Ascii(narrow, question, sizeof narrow - 1, FALSE);
    else snprintf(narrow, sizeof narrow, "%s", question);
    oneLine(narrow);
    out = narrow;
  }
  const auto add = [&](char* text) {
    if (!text[0]) return;
    oneLine(text);
    out += (out.empty() ? "" : "|") + std::string(text);
  };
  // the alarm or note that holds the keys, a menu action's confirmation, the card's status
  // message, an accessory update's box, the live map's timed warning: each a layer of its own
  char text[MESSAGEBOX_STATEMENT_MAX + 1] = {};
  if (T_ALARM_bShownStatement(text, sizeof text)) add(text);
  if (const char* panel = T_DISPLAY_pcPanelNotice()) snprintf(text, sizeof text, "%s", panel), add(text);
  if (T_MENU_bConfirmShown(text, sizeof text)) add(text);
  if (T_MMC_MESSAGE_bShownText(text, sizeof text)) add(text);
  T_ETH_UPDATER_vShownText(text, sizeof text);
  add(text);
  if (T_DEPTHORA_LIVE_bShownWarningText(text, sizeof text)) add(text);
  T_MESSAGEBOX_vVisit(
      [](void* ctx, int, const char* pStatement, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION, MESSAGEBOX_FUNCTION) {
        char narrow[MESSAGEBOX_STATEMENT_MAX + 1] = {};
        if (pStatement) U_WSTRING_vUnicode2Ascii(narrow, pStatement, sizeof narrow - 1, FALSE);
        std::string* o = (std::string*)ctx;
        if (!o->empty()) *o += "|";
        *o += narrow;
      },
      &out);
  return out.empty() ? "-" : out;
}

// "itemclashes": the items written or read in another form than they were made in, as
// "KEY:made/other" ("/read other" for a read), space-separated; "-" for none.
static std::string s_itemClashes(void)
{
  static const char* const names[] = {"none", "float", "unsigned", "signed", "pointer", "enumerated"};
  DB_FORM_CLASH clashes[DB_FORM_CLASHES];
  const U32 n = H_DATABASE_u32FormClashes(clashes, DB_FORM_CLASHES);
  std::string out;
  for (U32 i = 0; i < n; i++) {
    if (i) out += " ";
    for (int c = 0; c < 4; c++) out += FCC_cChar(clashes[i].id, c);
    out += std::string(":") + names[clashes[i].eForm % 6] + (clashes[i].bRead ? "/read " : "/") + names[clashes[i].eOther % 6];
  }
  return out.empty() ? "-" : out;
}

// "alarm": the number of the alarm shown (its pop-up holds the keys); else "warning" while the
// screen shows a warning box (an accessory's alarm: the downriggers' "Warning" boxes); -1 for none.
static std::string s_alarm(void)
{
  const S32 shown = T_ALARM_s32ShownAlarm();
  if (shown >= 0) return std::to_string(shown);
  char title[64] = {};
  T_MESSAGEBOX_vShownTitle(title, sizeof title);
  return strcmp(title, "Warning") == 0 ? "warning" : "-1";
}

// The answer to one request line; the id names the answer file, so only digits are taken.
static std::string s_sources(U32 tab);

// The answer written into the asker's FIFO, never waiting long on an asker that stopped reading.
static void s_answerThroughFifo(const std::string& path, const std::string& out)
{
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;  // the asker has gone
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = write(fd, out.data() + done, out.size() - done);
    if (n > 0) {
      done += (size_t)n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    struct pollfd p = {fd, POLLOUT, 0};
    if (poll(&p, 1, 2000) <= 0) break;
  }
  close(fd);
}

// The messages waiting in the mailbox a task published under `key` ("-" when none is published).
static std::string s_pending(const std::string& key)
{
  U32 mbox = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(FOURCC(key[0], key[1], key[2], key[3]), &mbox, &valid, nullptr) || !valid) return "-";
  return std::to_string(L_MBOX_u32Pending((MBOX)mbox));
}

// "pool": "BLOCKSIZE:FREE/COUNT" for each memory partition, smallest blocks first; "poollow" the
// same with the fewest blocks each has had free since start.
static std::string s_pool(bool bLowest)
{
  MEM_USE use[NUM_MAPS];
  const U32 n = H_MEMORY_u32GetUse(use, NUM_MAPS);
  std::string out;
  for (U32 i = 0; i < n; i++)
    out += " " + std::to_string(use[i].u32BlockSize) + ":" +
           std::to_string(bLowest ? use[i].u32LowestFree : use[i].u32Free) + "/" + std::to_string(use[i].u32Blocks);
  return out;
}

static void s_answer(const std::string& line)
{
  std::istringstream words(line);
  std::string id;
  words >> id;
  if (id.empty() || id.size() > 12 || id.find_first_not_of("0123456789") != std::string::npos) return;
  std::string out = "running\nstate " + s_value(FCC("CCST")) + "\nview " + s_value(FCC("CVEW")) + "\n";
  for (std::string w; words >> w;) {
    if (s_isKey(w)) out += w + " " + s_value(FOURCC(w[0], w[1], w[2], w[3])) + "\n";
    // the stored waypoints of the unit's own table and its peers' tables together
    if (w == "waypoints") out += "waypoints " + std::to_string(T_NAV_TWR_nGetWaypointCount()) + "\n";
    if (w.size() == 8 && w.compare(0, 7, "sources") == 0 && w[7] >= '0' && w[7] <= '8') out += w + s_sources(w[7] - '0') + "\n";
    if (w.rfind("n2k:", 0) == 0) out += w + " " + s_nmea2kValue(w) + "\n";
    if (w == "menu") out += "menu " + s_menuRows() + "\n";
    if (w == "boxes") out += "boxes " + s_boxes() + "\n";
    if (w == "itemclashes") out += "itemclashes " + s_itemClashes() + "\n";
    if (w == "keystaken") out += "keystaken " + std::to_string(H_KEYBOARD_u32KeysTaken()) + "\n";
    if (w == "alarm") out += "alarm " + s_alarm() + "\n";
    if (w.size() == 12 && w.compare(0, 8, "pending:") == 0 && s_isKey(w.substr(8))) out += w + " " + s_pending(w.substr(8)) + "\n";
    // the vessels of the AIS table
    if (w == "ais") out += "ais " + std::to_string(T_NMEA_u32GetAisNumOfTargets()) + "\n";
    if (w == "pool" || w == "poollow") out += w + s_pool(w == "poollow") + "\n";
  }
  const std::string path = HP_Path(FIFO) + "." + id;
  // An asker that made a FIFO of its own there reads the answer from it: no disk room is needed,
  // so a unit on a full disk still answers.
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
    s_answerThroughFifo(path, out);
    return;
  }
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "w");
  if (f == nullptr) return;
  const bool whole = fputs(out.c_str(), f) >= 0;
  if (fclose(f) == 0 && whole) rename(tmp.c_str(), path.c_str());
  else unlink(tmp.c_str());
}

// The entries of a network-source tab: " <count>" then " <unit id>:<model>:<column 3>:<a|g>" each
// (hexadecimal id; g: not available), in list order.
static std::string s_sources(U32 tab)
{
  std::string list;
  int n = 0;
  char one[64];
  L_MUTEX_LockWait(RES_NET_DIALOG);
  for (const NETSOURCE_ITEM* e = T_ETHERNET_pFirstEntry(tab); e && n < NETSRC_MAX_ENTRIES; e = e->pNextItem, ++n) {
    snprintf(one, sizeof one, " %x:%u:%u:%c", (unsigned)e->id, (unsigned)e->eModel, (unsigned)e->eCol3Val,
             e->bGrayed ? 'g' : 'a');
    list += one;
  }
  L_MUTEX_Unlock(RES_NET_DIALOG);
  return " " + std::to_string(n) + list;
}

// The storage format of every stored setting ('S' and 'F' items) the started unit holds, one
// "KEY float|signed|unsigned" line each, for korvel-hostctl seed to check the values it is given.
// Items no task has given a data type yet are left out.
static void s_writeSettingTypes(void)
{
  std::string out;
  for (char first : {'S', 'F'}) {
    MULTI_FETCH_CONTROL_STRUCTURE walk;
    memset(&walk, 0, sizeof walk);
    walk.cMatch = first;
    while (H_DATABASE_bFetchNextBeginningWith(&walk)) {
      if (walk.extras.DataType == D_UNKNOWN) continue;
      const Form form = s_form(walk.extras.DataType);
      const char* type = form == Form::Float      ? "float"
                         : form == Form::Signed   ? "signed"
                         : form == Form::Unsigned ? "unsigned"
                                                  : nullptr;
      if (type == nullptr) continue;
      for (int i = 0; i < 4; i++) out += FCC_cChar(walk.id, i);
      out += std::string(" ") + type + "\n";
    }
  }
  const std::string path = HP_Path(TYPES);
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "w");
  if (f == nullptr) return;
  const bool whole = fputs(out.c_str(), f) >= 0;
  if (fclose(f) == 0 && whole) rename(tmp.c_str(), path.c_str());
  else unlink(tmp.c_str());
}

void A_STATUS_vListSettingTypes(void) { s_writeSettingTypes(); }

void A_STATUS_vServe(void)
{
  s_writeSettingTypes();
  const std::string path = HP_Path(FIFO);
  unlink(path.c_str());
  if (mkfifo(path.c_str(), 0600) != 0) return;
  // Open for reading and writing: the FIFO always has a reader while the unit runs, and reads
  // wait for the next request rather than seeing an end.
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  std::string pending;
  char buf[512];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buf, (size_t)n);
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
      s_answer(pending.substr(0, nl));
    if (pending.size() > 4096) pending.clear();  // no line end in sight: not a request
  }
  close(fd);
}

#else

void A_STATUS_vServe(void) {}

#endif
