/*
 * Builds key registration records and mails them to the mailbox published under TKBD. A call looks
 * the mailbox up first, then allocates, fills and sends one zeroed record, which belongs to the
 * receiver after a successful send.
 */
#include "u_keyboard.h"

#include <string.h>

#include "h_database.h"
#include "h_memory.h"

static BOOLEAN s_bKeyboardMailbox(MBOX* pMbox)
{
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  // Both the fetch and the validity flag must hold before the value is used as a mailbox.
  if (!H_DATABASE_bFetchU32(FCC("TKBD"), &u32Mbox, &bValid, nullptr) || !bValid) return FALSE;
  *pMbox = (MBOX)u32Mbox;
  return TRUE;
}

// The record is the keyboard task's once sent; a send that fails leaves it with the sender.
static void s_send(MBOX mbox, GENERIC_MESSAGE* msg, PRIORITY priority)
{
  if (L_MBOX_Send(mbox, &msg->msghdr, priority, 0) != 0) H_MEMORY_vFree(msg);
}

BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat,
                                 BOOLEAN bAccelerate, CURSOR_MODE cursorMode, KEY_USAGE usage)
{
  MBOX keyboard;
  if (!s_bKeyboardMailbox(&keyboard)) return FALSE;
  MSG_REGISTER_FOR_KEYS* msg = (MSG_REGISTER_FOR_KEYS*)H_MEMORY_pvMalloc(sizeof *msg);
  // Leaves flag and pass at zero, as no parameter sets them.
  memset(msg, 0, sizeof *msg);
  msg->header.Cmd = CMD_ID_REGISTER_FOR_KEYS;
  msg->keys = u32Keys;
  msg->mailbox = mboxOwner;
  msg->state = state;
  msg->usage = usage;
  msg->cursor_mode = cursorMode;
  msg->repeat = bRepeat;
  msg->accelerate = bAccelerate;
  s_send(keyboard, &msg->header, EXTREMELY_HIGH_PRIORITY);
  return TRUE;
}

BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX mboxOwner, U32 u32Keys)
{
  MBOX keyboard;
  // Looked up before the allocation, so a missing mailbox leaves nothing to free.
  if (!s_bKeyboardMailbox(&keyboard)) return FALSE;
  MSG_UNREGISTER_FOR_KEYS* msg = (MSG_UNREGISTER_FOR_KEYS*)H_MEMORY_pvMalloc(sizeof *msg);
  memset(msg, 0, sizeof *msg);
  msg->header.Cmd = CMD_ID_UNREGISTER_FOR_KEYS;
  msg->keys = u32Keys;
  msg->mailbox = mboxOwner;
  s_send(keyboard, &msg->header, NORMAL_PRIORITY);
  return TRUE;
}
