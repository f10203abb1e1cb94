// Layer registration calls: each builds one mail for the view task and posts it without
// waiting; the view task frees it.
#include "u_view.h"

#include "h_memory.h"

static BOOLEAN s_viewMailbox(MBOX* pMbox)
{
  U32 mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TVUE"), &mbox, &bValid, nullptr) || !bValid) return FALSE;
  *pMbox = (MBOX)mbox;
  return TRUE;
}

// Equal priorities keep their order in the mailbox, so a registration and a later removal of
// the same layer are handled in the order they were made.
static BOOLEAN s_post(MBOX mbox, GENERIC_MESSAGE* pMail, CMD_ID cmd)
{
  pMail->Cmd = cmd;
  if (L_MBOX_Send(mbox, &pMail->msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(pMail);
    return FALSE;
  }
  return TRUE;
}

static BOOLEAN s_register(DRAW_FUNCTION* pDrawFunction, LAYER_ID layer, LAYER_ID whereUsed, U32 user,
                          FOURCHARID fcidDisplay, BOOLEAN bDefault, DB_TEXT_TABLE pPlaybackString,
                          DB_TEXT_TABLE pSimString, DB_TEXT_TABLE pPOSString, SPLIT_WINDOW_TYPE eWindow,
                          FOURCHARID fcidSplitControl, BOOLEAN bHorizontal)
{
  MBOX mbox;
  if (!s_viewMailbox(&mbox)) return FALSE;
  MSG_REGISTER_LAYER* m = (MSG_REGISTER_LAYER*)H_MEMORY_pvCalloc(1, sizeof(MSG_REGISTER_LAYER));
  m->layer = layer;
  m->where_used = whereUsed;
  m->pDrawFunction = pDrawFunction;
  m->fcidDisplayFlag = fcidDisplay;
  m->bDisplay = bDefault;
  m->user = user;
  m->pPlaybackString = pPlaybackString;
  m->pSimString = pSimString;
  m->pPOSString = pPOSString;
  m->eLocation = eWindow;
  m->fcidSplitControl = fcidSplitControl;
  m->bHorizontalSplit = bHorizontal;
  m->flag = FALSE;
  return s_post(mbox, &m->header, CMD_ID_REGISTER_LAYER);
}

BOOLEAN U_VIEW_bRegisterLayer(DRAW_FUNCTION* pDrawFunction, LAYER_ID layer, LAYER_ID whereUsed, U32 user,
                              FOURCHARID fcidDisplay, BOOLEAN bDefault, DB_TEXT_TABLE pPlaybackString,
                              DB_TEXT_TABLE pSimString, DB_TEXT_TABLE pPOSString)
{
  return s_register(pDrawFunction, layer, whereUsed, user, fcidDisplay, bDefault, pPlaybackString, pSimString,
                    pPOSString, SPLIT_FULL_WINDOW, 0, FALSE);
}

BOOLEAN U_VIEW_bRegisterLayerSplit(DRAW_FUNCTION* pDrawFunction, LAYER_ID layer, LAYER_ID whereUsed, U32 user,
                                   FOURCHARID fcidDisplay, BOOLEAN bDefault, DB_TEXT_TABLE pPlaybackString,
                                   DB_TEXT_TABLE pSimString, DB_TEXT_TABLE pPOSString, SPLIT_WINDOW_TYPE eWindow,
                                   FOURCHARID fcidSplitControl)
{
  return s_register(pDrawFunction, layer, whereUsed, user, fcidDisplay, bDefault, pPlaybackString, pSimString,
                    pPOSString, eWindow, fcidSplitControl, FALSE);
}

BOOLEAN U_VIEW_bRegisterLayerSplitHorizontal(DRAW_FUNCTION* pDrawFunction, LAYER_ID layer, LAYER_ID whereUsed,
                                             U32 user, FOURCHARID fcidDisplay, BOOLEAN bDefault,
                                             DB_TEXT_TABLE pPlaybackString, DB_TEXT_TABLE pSimString,
                                             DB_TEXT_TABLE pPOSString, SPLIT_WINDOW_TYPE eWindow,
                                             FOURCHARID fcidSplitControl)
{
  return s_register(pDrawFunction, layer, whereUsed, user, fcidDisplay, bDefault, pPlaybackString, pSimString,
                    pPOSString, eWindow, fcidSplitControl, TRUE);
}

static BOOLEAN s_unregister(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow)
{
  MBOX mbox;
  if (!s_viewMailbox(&mbox)) return FALSE;
  MSG_UNREGISTER_LAYER* m = (MSG_UNREGISTER_LAYER*)H_MEMORY_pvCalloc(1, sizeof(MSG_UNREGISTER_LAYER));
  m->layer = layer;
  m->eLocation = eWindow;
  m->flag = FALSE;
  return s_post(mbox, &m->header, CMD_ID_UNREGISTER_LAYER);
}

BOOLEAN U_VIEW_bUnRegisterLayer(LAYER_ID layer) { return s_unregister(layer, SPLIT_FULL_WINDOW); }

BOOLEAN U_VIEW_bUnRegisterLayerSplit(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow) { return s_unregister(layer, eWindow); }

LAYER_ID U_VIEW_eCurrentView(void)
{
  S32 v = 0;
  return H_DATABASE_bFetchS32(FCC("CVEW"), &v, nullptr, nullptr) ? (LAYER_ID)v : NO_VIEW_PRIORITY;
}

SPLIT_WINDOW_TYPE U_VIEW_eCurrentSplit(void)
{
  S32 v = 0;
  return H_DATABASE_bFetchS32(FCC("CVAS"), &v, nullptr, nullptr) ? (SPLIT_WINDOW_TYPE)v : NO_SPLIT_WINDOW;
}
