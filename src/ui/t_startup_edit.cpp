// The start-up address editor and its confirmation box (see the header). Coordinates count y
// upwards from the bottom row of the 800 x 480 screen.
#include "t_startup_edit.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <deque>

#include "g_box.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_sema.h"
#include "u_dialog.h"
#include "u_menu_draw.h"
#include "u_wstring.h"

// Lets the user edit the unit's IP settings with the cursor keys and confirm or drop the changes.
// Opening loads the stored values into one shared edit state; two tables indexed by focus and
// cursor direction then move the focus or change that state, and the layer render functions paint
// from it. Saving writes changed values to the database, posts the result to M_ETHERNET and
// closes. Leaving with changes queues a yes/no box. The editor's key handler does not look at that
// queue, so keys must be offered to the confirmation handler first.
#define T27(s) U_WSTRING_TEXT27(s)

static const ARRAY_OF_STRING_PTRS s_txtTitle = T27("IP Address Setup");
static const ARRAY_OF_STRING_PTRS s_txtMode = T27("Mode");
static const ARRAY_OF_STRING_PTRS s_txtDynamic = T27("Dynamic");
static const ARRAY_OF_STRING_PTRS s_txtStatic = T27("Static");
static const ARRAY_OF_STRING_PTRS s_txtAddress = T27("Address");
static const ARRAY_OF_STRING_PTRS s_txtSubnet = T27("Subnet");
static const ARRAY_OF_STRING_PTRS s_txtMask = T27("Mask");
static const ARRAY_OF_STRING_PTRS s_txtDefault = T27("Default");
static const ARRAY_OF_STRING_PTRS s_txtGateway = T27("Gateway");
static const ARRAY_OF_STRING_PTRS s_txtSave = T27("Save");
static const ARRAY_OF_STRING_PTRS s_txtSaveChanges = T27("Save Changes?");
static const ARRAY_OF_STRING_PTRS s_txtConfirm = T27("Confirm:");
static const ARRAY_OF_STRING_PTRS s_txtYes = T27("Yes");
static const ARRAY_OF_STRING_PTRS s_txtNo = T27("No");

static const COLOR WHITE = 0xFFFF, DIALOG_BG = 0x18E4, TITLE_BG = 0x4A49, FRAME = 0xBDF7;
static const COLOR VALUE_BG = 0x2945, EDIT_BG = 0x3A08, FOCUS = 0xFE60, DIMMED = 0x7BEF;
static const S32 SCREEN_W = 800, SCREEN_H = 480, BOX_W = 362, BOX_H = 402, TITLE_H = 50;
static const S32 VALUE_W = 212, VALUE_H = 33, CONF_TEXT_W = 533, CONF_MAX_LINES = 10;
// Ten key bits. The cursor bit is taken out of this set when registering because it needs other
// arguments, but unregistering uses the whole set.
static const U32 KEYS_ALL = 0x3FF;
// DIRECTIONS is the number of columns in both key tables and must match the indices 0 to 3 that
// s_column returns.
enum { TEXT_BYTES = 34, DIRECTIONS = 4 };

// ---------------------------------------------------------------------------------------------
// State

enum STARTUP_EDIT_STATE { STARTUP_EDIT_NONE = 0, STARTUP_EDIT_IPADDRESS = 1 };

// The working copy behind the editor. Edits stay here until s_save, so closing without saving
// discards them and the next opening reloads from the database.
struct IPAddressEdit {
  IPA_EDIT_STATE eState;
  U32 nMode;  // 1 dynamic, 0 static
  // Index in the text of the first digit of the selected octet: 0, 4, 8 or 12. This holds only
  // while the texts keep three digits per octet.
  S32 nPosition;
  char sIPAddress[TEXT_BYTES], sSubnetMask[TEXT_BYTES], sDefaultGateway[TEXT_BYTES];
  // Set by any mode toggle or octet step and not cleared by undoing it: toggling the mode twice
  // still counts as a change.
  BOOLEAN bDirty;
};

// A confirmation waiting in the queue; the first is on screen.
struct ConfNode {
  DB_TEXT_TABLE pStatement;
  U32 nLang;
  U16 nLines;
  LINEOFTEXT lines[CONF_MAX_LINES];
  void (*pYes)(void);
  void (*pNo)(void);
};

static IPAddressEdit s_IPAddressEdit;
// Tells whether the editor is open, while eState inside the edit state tells where its focus is.
// Both are reset together in s_close.
static STARTUP_EDIT_STATE s_eStartupEditState = STARTUP_EDIT_NONE;
// Not empty means a box is shown. The box shares its key registration with the editor, so
// whichever closes first must leave the keys to the other.
static std::deque<ConfNode> s_pConf;

// ---------------------------------------------------------------------------------------------
// Small helpers

static const char* s_text(DB_TEXT_TABLE t) { return t[nCurrentLanguage()]; }
static void s_good(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
static void s_bad(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
// The key handlers change state without drawing, so they signal this for the registered layers to
// be painted again.
static void s_redraw(void) { L_SEMA_Signal(SEMA_VIEW_UPDATE); }

static U32 s_fetch(FOURCHARID key, U32 fallback)
{
  // The result of the fetch is not looked at: the fallback is what remains in v when the fetch
  // does not write it.
  U32 v = fallback;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

static void s_registerKeys(void)
{
  // Two calls, since the cursor is registered with different flags and with CURSOR_4, while the
  // other nine keys share one setting.
  U_KEYBOARD_bRegisterKeys(M_STARTUP, KEYS_ALL & ~(U32)KEY_BIT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                           REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_STARTUP, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
}

static void s_unregisterKeys(void) { U_KEYBOARD_bUnregisterKeys(M_STARTUP, KEYS_ALL); }

// The text of a row: 0 address, 1 mask, 2 gateway.
static char* s_row(U32 row)
{
  IPAddressEdit& e = s_IPAddressEdit;
  // Any row number above 1 gives the gateway. The pointer is to the live text, so s_step writes
  // straight through it.
  return row == 0 ? e.sIPAddress : row == 1 ? e.sSubnetMask : e.sDefaultGateway;
}

// "a.b.c.d" (padded or not) into an address, first octet most significant; octets beyond
// a byte keep their low byte, as when typed: the editor only ever holds 000 to 255.
static U32 s_parse(const char* text)
{
  char buf[TEXT_BYTES + 2];
  snprintf(buf, sizeof buf, "%.*s.", (int)TEXT_BYTES, text);
  U32 a = 0;
  char* p = buf;
  for (int i = 0; i < 4; ++i) {
    a = a << 8 | ((U32)strtoul(p, nullptr, 10) & 0xFF);
    char* dot = strchr(p, '.');
    if (!dot) break;
    p = dot + 1;
  }
  return a;
}

// ---------------------------------------------------------------------------------------------
// Formatting

void T_STARTUP_EDIT_vFormatAddress(char* pBuffer, U32 u32Size, U32 a)
{
  snprintf(pBuffer, u32Size, "%03u.%03u.%03u.%03u", (unsigned)(a >> 24), (unsigned)(a >> 16) & 0xFF,
           (unsigned)(a >> 8) & 0xFF, (unsigned)a & 0xFF);
}

void T_STARTUP_EDIT_vFormatAddressLinux(char* pBuffer, U32 u32Size, U32 a)
{
  snprintf(pBuffer, u32Size, "%u.%u.%u.%u", (unsigned)(a >> 24), (unsigned)(a >> 16) & 0xFF, (unsigned)(a >> 8) & 0xFF,
           (unsigned)a & 0xFF);
}

void T_STARTUP_EDIT_vFormatMACAddress(char* pBuffer, U32 u32Size)
{
  // Only the low three bytes of the stored value are used, behind three fixed zero bytes:
  // 0x00123456 gives "00:00:00:12:34:56". The fallback gives an all-zero address.
  const U32 mac = s_fetch(FCC("SMAC"), 0);
  snprintf(pBuffer, u32Size, "00:00:00:%02x:%02x:%02x", (unsigned)(mac >> 16) & 0xFF, (unsigned)(mac >> 8) & 0xFF,
           (unsigned)mac & 0xFF);
}

// ---------------------------------------------------------------------------------------------
// Opening, closing, saving

void T_STARTUP_EDIT_vIPAddressSetup(void)
{
  s_good();
  IPAddressEdit& e = s_IPAddressEdit;
  s_eStartupEditState = STARTUP_EDIT_IPADDRESS;
  e.eState = IPA_EDIT_MODE;
  e.nPosition = 0;
  // Dynamic is the fallback, and any non-zero stored value becomes 1, so the toggle and the value
  // written back stay 0 or 1.
  e.nMode = s_fetch(FCC("SIPD"), 1) ? 1 : 0;
  T_STARTUP_EDIT_vFormatAddress(e.sIPAddress, TEXT_BYTES, s_fetch(FCC("SIPA"), 0));
  T_STARTUP_EDIT_vFormatAddress(e.sSubnetMask, TEXT_BYTES, s_fetch(FCC("SIPM"), 0));
  T_STARTUP_EDIT_vFormatAddress(e.sDefaultGateway, TEXT_BYTES, s_fetch(FCC("SIPG"), 0));
  e.bDirty = FALSE;
  // Keys and layer come after the whole edit state is loaded, so the first key or drawing already
  // finds complete texts and a valid focus.
  s_registerKeys();
  U_VIEW_bRegisterLayer(T_STARTUP_EDIT_vRenderIPAddressSetup, STARTUP_EDIT_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                        nullptr, nullptr);
  s_redraw();
}

static void s_close(void)
{
  // Cleared before the layer is removed: the render function returns at once in this state, so a
  // drawing in between shows nothing.
  s_eStartupEditState = STARTUP_EDIT_NONE;
  s_IPAddressEdit.eState = IPA_EDIT_NONE;
  // A confirmation still in the queue needs the keys, so they are given back here only when none
  // is waiting.
  if (s_pConf.empty()) s_unregisterKeys();
  U_VIEW_bUnRegisterLayer(STARTUP_EDIT_LAYER);
}

void T_STARTUP_EDIT_vResetState(void)
{
  // Closes without asking, so unsaved edits are lost. Waiting confirmations stay queued, and
  // neither a key click nor a redraw is signalled.
  if (s_eStartupEditState != STARTUP_EDIT_NONE) s_close();
}

static void s_save(void)
{
  const IPAddressEdit& e = s_IPAddressEdit;
  const bool dynamic = e.nMode != 0;
  // Without a change nothing is written, but the message below still goes out, with bChanged
  // telling the receiver the difference.
  if (e.bDirty) {
    H_DATABASE_bUpdateValueU32(FCC("SIPD"), e.nMode, P_NORMAL);
    // In dynamic mode the three addresses are not stored. If the user edits an address and then
    // switches to dynamic, only the mode is written and the old static address remains in the
    // database.
    if (!dynamic) {
      H_DATABASE_bUpdateValueU32(FCC("SIPA"), s_parse(e.sIPAddress), P_NORMAL);
      H_DATABASE_bUpdateValueU32(FCC("SIPM"), s_parse(e.sSubnetMask), P_NORMAL);
      H_DATABASE_bUpdateValueU32(FCC("SIPG"), s_parse(e.sDefaultGateway), P_NORMAL);
    }
  }
  MSG_SAVE_IP_SETUP* m = (MSG_SAVE_IP_SETUP*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = CMD_ID_SAVE_IP_SETUP;
  m->bChanged = e.bDirty;
  m->bDynamic = dynamic ? TRUE : FALSE;
  if (!dynamic) {
    // The addresses are read back from the database rather than taken from the edit texts, so this
    // must follow the updates above. It also turns the padded form into the plain one. In dynamic
    // mode the strings stay zeroed from the allocation.
    T_STARTUP_EDIT_vFormatAddressLinux(m->sIPAddress, sizeof m->sIPAddress, s_fetch(FCC("SIPA"), 0));
    T_STARTUP_EDIT_vFormatAddressLinux(m->sSubnetMask, sizeof m->sSubnetMask, s_fetch(FCC("SIPM"), 0));
    T_STARTUP_EDIT_vFormatAddressLinux(m->sDefaultGateway, sizeof m->sDefaultGateway, s_fetch(FCC("SIPG"), 0));
  }
  // Once sent, the message belongs to the receiving task; it is freed here only when the send
  // fails. The editor closes either way.
  if (L_MBOX_Send(M_ETHERNET, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  s_close();
}

static void s_editSave(void)
{
  s_save();
  s_good();
}

static void s_editCancel(void)
{
  // Closing is enough to discard the edits, since nothing has been written to the database yet.
  s_close();
  s_good();
}

// ---------------------------------------------------------------------------------------------
// The confirmation queue

static void s_confirmationSetup(DB_TEXT_TABLE statement, void (*yes)(void), void (*no)(void))
{
  ConfNode n = {};
  n.pStatement = statement;
  n.nLang = (U32)nCurrentLanguage();
  // The statement is broken into lines once, in the language current when it is queued. The title
  // and the Yes and No labels are looked up at each drawing instead.
  n.nLines = U_DIALOG_u16ExtractTextIntoLines(s_text(statement), n.lines,
                                              G_TRUETYPE_pGetSizeEntry(17, TTF_STYLE_BOLD), CONF_TEXT_W, FALSE);
  if (n.nLines > CONF_MAX_LINES) n.nLines = CONF_MAX_LINES;
  n.pYes = yes;
  n.pNo = no;
  s_pConf.push_back(n);
  // With a box already on screen its keys and layer are in place; the new one appears when those
  // ahead of it have been answered.
  if (s_pConf.size() > 1) return;
  s_registerKeys();
  U_VIEW_bRegisterLayer(T_STARTUP_EDIT_vRenderConf, STARTUP_CONF_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
}

// East answers yes, west or EXIT answers no. While a box is shown every key event is consumed, so
// it returns TRUE even for releases and for keys it rejects.
BOOLEAN T_STARTUP_EDIT_bHandleConfKeys(const MSG_KEY_CHANGE* k)
{
  if (s_pConf.empty()) return FALSE;
  if (k->state != KEY_DOWN) return TRUE;
  void (*action)(void) = nullptr;
  if (k->key == KEY_BIT_CURSOR && k->cursor == CURSOR_EAST)
    action = s_pConf.front().pYes;
  else if ((k->key == KEY_BIT_CURSOR && k->cursor == CURSOR_WEST) || k->key == KEY_BIT_EXIT)
    action = s_pConf.front().pNo;
  // Any other key gives the bad click and leaves the box waiting.
  if (!action) {
    s_bad();
    s_redraw();
    return TRUE;
  }
  s_pConf.pop_front();  // the box goes before its action, which may queue another
  action();
  // Checked after the action, since that may have queued a new box. If one is waiting, the layer
  // stays and draws the new front entry.
  if (s_pConf.empty()) {
    U_VIEW_bUnRegisterLayer(STARTUP_CONF_LAYER);
    // The keys stay registered while the editor is still open, for it goes on using them after the
    // box is gone.
    if (s_eStartupEditState == STARTUP_EDIT_NONE) s_unregisterKeys();
  }
  s_redraw();
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The key table

typedef BOOLEAN (*EDIT_ACTION)(void);

static BOOLEAN s_modeDown(void)
{
  // Down from the mode row depends on the mode, which a fixed table entry cannot express: dynamic
  // skips the three address rows and goes straight to Save.
  s_IPAddressEdit.eState = s_IPAddressEdit.nMode ? IPA_EDIT_SAVE : IPA_EDIT_ADDR;
  return TRUE;
}

static BOOLEAN s_saveUp(void)
{
  // The mirror of s_modeDown: up from Save reaches the gateway row in static mode but the mode row
  // in dynamic mode, so the address rows cannot get the focus there.
  s_IPAddressEdit.eState = s_IPAddressEdit.nMode ? IPA_EDIT_MODE : IPA_EDIT_GATE;
  return TRUE;
}

static BOOLEAN s_toggleMode(void)
{
  s_IPAddressEdit.nMode = s_IPAddressEdit.nMode ? 0 : 1;
  s_IPAddressEdit.bDirty = TRUE;
  return TRUE;
}

static BOOLEAN s_step(U32 row, int delta)
{
  char* text = s_row(row);
  const S32 at = s_IPAddressEdit.nPosition;
  // Reads exactly three digits at the position, so the text must be padded and the position must
  // be at the start of an octet.
  const int value = (int)(text[at] - '0') * 100 + (int)(text[at + 1] - '0') * 10 + (int)(text[at + 2] - '0');
  // Adding 256 keeps the sum from going negative before the remainder, so the octet wraps both
  // ways: 000 down is (0 - 1 + 256) % 256 = 255, and 255 up is 512 % 256 = 0.
  const unsigned next = (unsigned)(value + delta + 256) % 256u;
  // All three digits are written back, zeros included, so the text keeps its length and the other
  // octets their places: 7 becomes '0', '0', '7'.
  const char digits[3] = {(char)('0' + next / 100), (char)('0' + next / 10 % 10), (char)('0' + next % 10)};
  memcpy(text + at, digits, 3);
  s_IPAddressEdit.bDirty = TRUE;
  return TRUE;
}

static BOOLEAN s_right(U32 row)
{
  const char* text = s_row(row);
  IPAddressEdit& e = s_IPAddressEdit;
  // The next octet is four characters on, three digits and a dot. Groups that do not start with a
  // digit are skipped.
  S32 at = e.nPosition + 4;
  while (at <= 12 && at < (S32)strlen(text) && !(text[at] >= '0' && text[at] <= '9')) at += 4;
  // Right from the last octet (12 + 4 = 16) leaves the row and goes to Save, not to the next
  // address row.
  if (at > 12 || at >= (S32)strlen(text)) {
    e.nPosition = 0;
    e.eState = IPA_EDIT_SAVE;
  } else {
    e.nPosition = at;
  }
  return TRUE;
}

static BOOLEAN s_left(U32 row)
{
  (void)row;
  IPAddressEdit& e = s_IPAddressEdit;
  // Left from the first octet returns to the row's label. The subtraction relies on each value
  // state directly following its row state in the enumeration; the drawing and s_exit rely on the
  // same order.
  if (e.nPosition == 0)
    e.eState = (IPA_EDIT_STATE)(e.eState - 1);  // the value state's row
  else
    e.nPosition -= 4;
  return TRUE;
}

static BOOLEAN s_addrUp(void) { return s_step(0, 1); }
static BOOLEAN s_addrDown(void) { return s_step(0, -1); }
static BOOLEAN s_addrRight(void) { return s_right(0); }
static BOOLEAN s_addrLeft(void) { return s_left(0); }
static BOOLEAN s_maskUp(void) { return s_step(1, 1); }
static BOOLEAN s_maskDown(void) { return s_step(1, -1); }
static BOOLEAN s_maskRight(void) { return s_right(1); }
static BOOLEAN s_maskLeft(void) { return s_left(1); }
static BOOLEAN s_gateUp(void) { return s_step(2, 1); }
static BOOLEAN s_gateDown(void) { return s_step(2, -1); }
static BOOLEAN s_gateRight(void) { return s_right(2); }
static BOOLEAN s_gateLeft(void) { return s_left(2); }
// Right on Save stores at once, without the confirmation box, and closes the editor.
static BOOLEAN s_saveRight(void)
{
  s_save();
  return TRUE;
}
// Accepts the key with a good click and changes nothing.
static BOOLEAN s_nothing(void) { return TRUE; }

// Columns: up, right, down, left. IPA_EDIT_NONE as next state: the focus stays.
static const IPA_EDIT_STATE s_aeNextState[IPA_EDIT_STATE_COUNT][DIRECTIONS] = {
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE},
    {IPA_EDIT_NONE, IPA_EDIT_MODE_VALUE, IPA_EDIT_NONE, IPA_EDIT_NONE},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_MODE},
    {IPA_EDIT_MODE, IPA_EDIT_ADDR_VALUE, IPA_EDIT_MASK, IPA_EDIT_NONE},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE},
    {IPA_EDIT_ADDR, IPA_EDIT_MASK_VALUE, IPA_EDIT_GATE, IPA_EDIT_NONE},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE},
    {IPA_EDIT_MASK, IPA_EDIT_GATE_VALUE, IPA_EDIT_SAVE, IPA_EDIT_NONE},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE},
};

// Same rows and columns as s_aeNextState, and both must follow the order of IPA_EDIT_STATE. An
// entry here takes precedence; where it is null, the next-state table decides.
static const EDIT_ACTION s_apAction[IPA_EDIT_STATE_COUNT][DIRECTIONS] = {
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, s_modeDown, nullptr},
    {s_toggleMode, s_nothing, s_toggleMode, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {s_addrUp, s_addrRight, s_addrDown, s_addrLeft},
    {nullptr, nullptr, nullptr, nullptr},
    {s_maskUp, s_maskRight, s_maskDown, s_maskLeft},
    {nullptr, nullptr, nullptr, nullptr},
    {s_gateUp, s_gateRight, s_gateDown, s_gateLeft},
    {s_saveUp, s_saveRight, nullptr, s_nothing},
};

static int s_column(CURSOR_POSITION c)
{
  switch (c) {
    case CURSOR_NORTH: return 0;
    case CURSOR_EAST: return 1;
    case CURSOR_SOUTH: return 2;
    case CURSOR_WEST: return 3;
    default: return -1;
  }
}

static void s_cursor(const MSG_KEY_CHANGE* k)
{
  const int col = s_column(k->cursor);
  IPAddressEdit& e = s_IPAddressEdit;
  // Ignores positions that are not one of the four directions, and keeps the state within the
  // bounds of both tables.
  if (col < 0 || e.eState <= IPA_EDIT_NONE || e.eState >= IPA_EDIT_STATE_COUNT) return;
  // The action may close the editor, as s_saveRight does, so nothing after it reads the focus
  // again.
  if (EDIT_ACTION action = s_apAction[e.eState][col]) {
    if (!action())
      s_bad();
    else if (k->count == 0)
      s_good();
    return;
  }
  const IPA_EDIT_STATE next = s_aeNextState[e.eState][col];
  // No move from here in this direction, such as down from Save: the key is dropped without any
  // click.
  if (next == IPA_EDIT_NONE) return;
  e.eState = next;
  // Each move starts at the first octet, so a position left over from another row is not carried
  // into this one.
  e.nPosition = 0;
  s_good();
}

static void s_exit(void)
{
  IPAddressEdit& e = s_IPAddressEdit;
  switch (e.eState) {
    // EXIT inside a value only steps back to its row. The digits already changed are kept and
    // still count as unsaved changes.
    case IPA_EDIT_MODE_VALUE: case IPA_EDIT_ADDR_VALUE: case IPA_EDIT_MASK_VALUE: case IPA_EDIT_GATE_VALUE:
      e.eState = (IPA_EDIT_STATE)(e.eState - 1);
      e.nPosition = 0;
      s_good();
      return;
    case IPA_EDIT_NONE: s_close(); return;
    default: break;
  }
  // The editor stays open behind the box. Both answers close it: yes through s_editSave, no
  // through s_editCancel.
  if (e.bDirty)
    s_confirmationSetup(s_txtSaveChanges, s_editSave, s_editCancel);
  else
    s_close();
  s_good();
}

BOOLEAN T_STARTUP_EDIT_bHandleKeys(const MSG_KEY_CHANGE* k)
{
  if (s_eStartupEditState == STARTUP_EDIT_NONE) return FALSE;
  // While the editor is open it consumes every event, but only key-down events act.
  if (k->state != KEY_DOWN) return TRUE;
  if (k->key == KEY_BIT_CURSOR)
    s_cursor(k);
  else if (k->key == KEY_BIT_EXIT)
    s_exit();
  s_redraw();
  return TRUE;
}

BOOLEAN T_STARTUP_EDIT_bIsOpen(void) { return s_eStartupEditState != STARTUP_EDIT_NONE; }
IPA_EDIT_STATE T_STARTUP_EDIT_eFocus(void) { return s_IPAddressEdit.eState; }
S32 T_STARTUP_EDIT_s32Position(void) { return s_IPAddressEdit.nPosition; }
// Gives the live padded text, not a copy, so its content changes with later edits.
const char* T_STARTUP_EDIT_pcText(U32 u32Row) { return s_row(u32Row); }
BOOLEAN T_STARTUP_EDIT_bDynamic(void) { return s_IPAddressEdit.nMode != 0; }
BOOLEAN T_STARTUP_EDIT_bConfirmShown(void) { return !s_pConf.empty(); }

// ---------------------------------------------------------------------------------------------
// Drawing

static void s_box(BITMAP* b, COLOR c, S32 x, S32 y, S32 w, S32 h, bool filled, U32 radius = 0)
{
  const POINT at = {(PIXEL)x, (PIXEL)y};
  // A radius of 0, the default, selects square corners.
  if (radius && filled) G_BOX_vDrawRoundedFilled(b, c, &at, (U32)w, (U32)h, radius);
  else if (radius) G_BOX_vDrawRounded(b, c, &at, (U32)w, (U32)h, radius);
  else if (filled) G_BOX_vDrawFilled(b, c, &at, (U32)w, (U32)h);
  else G_BOX_vDraw(b, c, &at, (U32)w, (U32)h);
}

static void s_put(BITMAP* b, const char* text, S32 x, S32 y, COLOR c, U32 size = 17, U32 style = TTF_STYLE_BOLD)
{
  const POINT at = {(PIXEL)x, (PIXEL)y};
  G_TRUETYPE_vPut(b, text, &at, c, size, style);
}

static S32 s_width(const char* text, U32 size = 17, U32 style = TTF_STYLE_BOLD)
{
  return (S32)G_TRUETYPE_u32GetWidth(text, size, style);
}

// Narrow text (addresses) in the form the language draws.
static const char* s_shown(const char* narrow, char* out, size_t size)
{
  // Otherwise the text is converted into the caller's buffer, and the result is valid only until
  // that buffer is used again.
  if (!U_WSTRING_bIsUnicodeLanguage()) return narrow;
  U_WSTRING_vAscii2Unicode(out, narrow, (U32)size, FALSE);
  return out;
}

// A row: its label (one or two lines) left, its value box right; y is the row's bottom.
static void s_drawRow(BITMAP* b, S32 x, S32 y, DB_TEXT_TABLE l1, DB_TEXT_TABLE l2, bool focused, bool editing)
{
  const S32 labelW = 110;
  if (l2) {
    s_put(b, s_text(l1), x + 14, y + 19, WHITE);
    s_put(b, s_text(l2), x + 14, y + 1, WHITE);
  } else {
    s_put(b, s_text(l1), x + 14, y + 10, WHITE);
  }
  if (focused) {
    s_box(b, FOCUS, x + 6, y - 4, labelW, VALUE_H + 8, false, 4);
    U_MENU_vDrawArrowRight(b, x + labelW + 8, y + VALUE_H / 2, 10, FOCUS);
  }
  // Draws only the empty box; the caller adds the value. The x here must agree with vx in the
  // render function, or the text will not sit in its box.
  s_box(b, editing ? EDIT_BG : VALUE_BG, x + BOX_W - VALUE_W - 14, y, VALUE_W, VALUE_H, true, 6);
}

static void s_drawOctets(BITMAP* b, S32 vx, S32 y, const char* text, bool dimmed, bool editing, S32 position)
{
  // Twice the text size, to leave room for the converted form. It is reused for each string, which
  // works because each width or drawing is finished before the next conversion.
  char buf[2 * TEXT_BYTES];
  const S32 w = s_width(s_shown(text, buf, sizeof buf));
  const S32 tx = vx + (VALUE_W - w) / 2;
  s_put(b, s_shown(text, buf, sizeof buf), tx, y + 9, dimmed ? DIMMED : WHITE);
  if (!editing) return;
  char head[TEXT_BYTES] = {}, octet[4] = {};
  memcpy(head, text, (size_t)position);
  memcpy(octet, text + position, 3);
  const S32 ox = tx + s_width(s_shown(head, buf, sizeof buf)) - 2;
  const S32 ow = s_width(s_shown(octet, buf, sizeof buf)) + 4;
  s_box(b, FOCUS, ox, y + 3, ow, VALUE_H - 6, false);
  U_MENU_vDrawArrowUp(b, ox + ow / 2, y + VALUE_H + 6, 8, FOCUS);
  U_MENU_vDrawArrowDown(b, ox + ow / 2, y - 6, 8, FOCUS);
}

void T_STARTUP_EDIT_vRenderIPAddressSetup(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  if (s_eStartupEditState == STARTUP_EDIT_NONE) return;
  const IPAddressEdit& e = s_IPAddressEdit;
  // Centres the box: x is (800 - 362) / 2 = 219 and y is (480 - 402) / 2 = 39.
  const S32 x = (SCREEN_W - BOX_W) / 2, y = (SCREEN_H - BOX_H) / 2;
  s_box(b, DIALOG_BG, x, y, BOX_W, BOX_H, true, 10);
  s_box(b, FRAME, x, y, BOX_W, BOX_H, false, 10);
  s_box(b, TITLE_BG, x + 2, y + BOX_H - TITLE_H, BOX_W - 4, TITLE_H - 2, true, 8);
  const char* title = s_text(s_txtTitle);
  s_put(b, title, x + (BOX_W - s_width(title)) / 2, y + BOX_H - TITLE_H + 17, WHITE);

  const S32 vx = x + BOX_W - VALUE_W - 14;
  const bool dynamic = e.nMode != 0;
  struct Row {
    DB_TEXT_TABLE l1, l2;
    IPA_EDIT_STATE row;
  };
  static const Row rows[4] = {{s_txtMode, nullptr, IPA_EDIT_MODE},
                              {s_txtAddress, nullptr, IPA_EDIT_ADDR},
                              {s_txtSubnet, s_txtMask, IPA_EDIT_MASK},
                              {s_txtDefault, s_txtGateway, IPA_EDIT_GATE}};
  for (int i = 0; i < 4; ++i) {
    // With y counting upwards, later rows get smaller values: 329, 263, 197 and 131, which leaves
    // the bottom of the box to the Save button at 59.
    const S32 ry = y + BOX_H - TITLE_H - 62 - i * 66;
    // The value state is the row state plus one, so at most one row is being edited, and nPosition
    // belongs to that row.
    const bool editing = e.eState == rows[i].row + 1;
    s_drawRow(b, x, ry, rows[i].l1, rows[i].l2, e.eState == rows[i].row, editing);
    if (i == 0) {
      const char* mode = s_text(dynamic ? s_txtDynamic : s_txtStatic);
      s_put(b, mode, vx + (VALUE_W - s_width(mode)) / 2, ry + 9, WHITE);
      if (editing) {
        U_MENU_vDrawArrowUp(b, vx + VALUE_W - 16, ry + VALUE_H - 8, 8, FOCUS);
        U_MENU_vDrawArrowDown(b, vx + VALUE_W - 16, ry + 8, 8, FOCUS);
      }
    } else {
      // Row i shows text i - 1, as the mode row comes first. The addresses are dimmed in dynamic
      // mode, where they cannot be reached.
      s_drawOctets(b, vx, ry, s_row((U32)(i - 1)), dynamic, editing, e.nPosition);
    }
  }
  const char* save = s_text(s_txtSave);
  const S32 sw = 120, sx = x + (BOX_W - sw) / 2, sy = y + 20;
  s_box(b, e.eState == IPA_EDIT_SAVE ? EDIT_BG : VALUE_BG, sx, sy, sw, VALUE_H + 4, true, 6);
  if (e.eState == IPA_EDIT_SAVE) {
    s_box(b, FOCUS, sx - 3, sy - 3, sw + 6, VALUE_H + 10, false, 6);
    U_MENU_vDrawArrowRight(b, sx + sw + 10, sy + (VALUE_H + 4) / 2, 10, FOCUS);
  }
  s_put(b, save, sx + (sw - s_width(save)) / 2, sy + 11, WHITE);
}

void T_STARTUP_EDIT_vRenderConf(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  if (s_pConf.empty()) return;
  const ConfNode& n = s_pConf.front();
  // The height grows by 24 for each line around a fixed 78 for heading and answers: one line gives
  // 102, three give 150.
  const S32 w = CONF_TEXT_W + 40, h = 24 * n.nLines + 78;
  const S32 x = (SCREEN_W - w) / 2, y = (SCREEN_H - h) / 2;
  s_box(b, DIALOG_BG, x, y, w, h, true, 10);
  s_box(b, FRAME, x, y, w, h, false, 10);
  s_put(b, s_text(s_txtConfirm), x + 20, y + h - 28, FOCUS);
  for (U16 i = 0; i < n.nLines; ++i) {
    char line[256] = {};
    // Stops two bytes short of the zeroed buffer, so the line is always terminated: a count of 255
    // copies 254.
    const size_t len = n.lines[i].u8NumberOfCharsInLine < sizeof line - 2 ? n.lines[i].u8NumberOfCharsInLine : sizeof line - 2;
    memcpy(line, n.lines[i].pcStartOfText, len);
    s_put(b, line, x + (w - (S32)n.lines[i].u16WidthOfLine) / 2, y + h - 56 - 24 * i, WHITE);
  }
  const char* no = s_text(s_txtNo);
  const char* yes = s_text(s_txtYes);
  // The arrows show the keys that answer: no on the left, yes on the right, as
  // T_STARTUP_EDIT_bHandleConfKeys takes them.
  U_MENU_vDrawArrowLeft(b, x + 24, y + 20, 10, WHITE);
  s_put(b, no, x + 38, y + 14, WHITE);
  s_put(b, yes, x + w - 38 - s_width(yes), y + 14, WHITE);
  U_MENU_vDrawArrowRight(b, x + w - 24, y + 20, 10, WHITE);
}
