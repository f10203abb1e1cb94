// Recording and playback control of the review: the menu actions that start and stop them,
// the sonar settings taken from a recording's beam mask for the time of a playback and put
// back after it, and the speed steps of 'CPSP' kept in step with the menu's 'CPSM'.
#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_sema.h"
#include "t_menu.h"
#include "t_view_review.h"
#include "t_view_sonar_seam.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

// What a playback changes, saved at its set-up: the 2-D CHIRP settings, and the live imaging
// CHIRP modes with the frequency keys they use and those keys' values.
typedef struct {
  U32 u32ChirpOn, u32ChirpMode;                // 'SCFE', 'SCFT'
  U32 u32DIChirpOn, fcidDIFrequency, u32DIFreq;  // 'YCIE', 'YDIF', the key 'YDIF' names
  U32 u32SIChirpOn, fcidSIFrequency, u32SIFreq;  // 'YCJE', 'YSIF', the key 'YSIF' names
} SAVED_SONAR;

static BOOLEAN s_bSonarSaved = FALSE;
static SAVED_SONAR s_saved;

static void s_click(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }
static U32 s_fetchU32(FOURCHARID id, U32 dflt)
{
  U32 v = dflt;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}
static void s_writeU32(FOURCHARID id, U32 v) { H_DATABASE_bUpdateValueU32(id, v, P_NORMAL); }

void T_VIEW_vToggleRecordingState(void)
{
  if (T_VIEW_eSRViewState() == SR_VIEW_THUMBNAILS || T_VIEW_eSRViewState() == SR_VIEW_FULLIMAGE) {
    T_VIEW_vSetSRViewState(SR_VIEW_RECORDING);
  } else if (T_VIEW_eSRViewState() == SR_VIEW_RECORDING) {
    T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    s_click(true);
  }
}

// The down-looking imaging frequency of a 3-bit (or 4-bit) field: its key and its value.
static void s_imagingFrequency(U32 field, FOURCHARID* pKey, U32* pValue)
{
  switch (field) {
    case 1: *pKey = FCC("SSF3"), *pValue = 262; break;
    case 3: *pKey = FCC("SSF5"), *pValue = 812; break;
    case 4: *pKey = FCC("SSF1"), *pValue = 1210; break;
    default: *pKey = FCC("SSF4"), *pValue = 462; break;
  }
}

static void s_saveSonar(void)
{
  s_saved.u32ChirpOn = s_fetchU32(FCC("SCFE"), 0);
  s_saved.u32ChirpMode = s_fetchU32(FCC("SCFT"), 0);
  s_saved.u32DIChirpOn = s_fetchU32(FCC("YCIE"), 0);
  s_saved.fcidDIFrequency = s_fetchU32(FCC("YDIF"), FCC("SSF4"));
  s_saved.u32DIFreq = s_fetchU32((FOURCHARID)s_saved.fcidDIFrequency, 0);
  s_saved.u32SIChirpOn = s_fetchU32(FCC("YCJE"), 0);
  s_saved.fcidSIFrequency = s_fetchU32(FCC("YSIF"), FCC("SSF4"));
  s_saved.u32SIFreq = s_fetchU32((FOURCHARID)s_saved.fcidSIFrequency, 0);
  s_bSonarSaved = TRUE;
}

void T_VIEW_vSetupPlaybackSonar(U32 m)
{
  static const char* const items[6][27] = {
      TEXT27("Imaging Display Frequency"), TEXT27("Imaging CHIRP Display Frequency"), TEXT27("SI Display Frequency"),
      TEXT27("SI CHIRP Display Frequency"), TEXT27("DI Display Frequency"), TEXT27("DI CHIRP Display Frequency")};
  T_VIEW_SEAM_vUpdateChirpFreqMenu();
  s_saveSonar();
  s_writeU32(FCC("SCFE"), m > 0x100000 ? 1 : 0);
  if (m > 0x100000) s_writeU32(FCC("SCFT"), (m >> 16) & 0xF);
  for (const auto& t : items) U_MENU_bUnregisterMainMenuItem(t, Sonar);
  FOURCHARID key;
  U32 value;
  s_writeU32(FCC("SCIE"), (m >> 27) & 1);
  s_imagingFrequency((m >> 24) & 7, &key, &value);
  s_writeU32(FCC("SDIF"), key);
  s_writeU32(key, value);
  s_writeU32(FCC("SCJE"), (m >> 28) & 1);
  if (m - 0x40000000u < 0x20000000u) key = FCC("SSF1"), value = 1210;
  else if (m - 0x20000000u < 0x20000000u) key = FCC("SSF4"), value = 462;
  else {
    s_imagingFrequency((m >> 24) & 0xF, &key, &value);
    s_writeU32(FCC("SCIE"), 1);
    s_writeU32(FCC("SDIF"), key);
    s_writeU32(key, value);
  }
  s_writeU32(FCC("SSIF"), key);
  s_writeU32(key, value);
}

// A CHIRP mode is written twice, so that its followers are told even when it did not change.
static void s_restoreImaging(FOURCHARID fcidChirp, U32 u32ChirpOn, FOURCHARID fcidFrequency, U32 fcidKey, U32 u32Freq)
{
  s_writeU32(fcidChirp, u32ChirpOn ? 0 : 1);
  s_writeU32(fcidChirp, u32ChirpOn);
  s_writeU32((FOURCHARID)fcidKey, u32Freq);
  s_writeU32(fcidFrequency, fcidKey);
}

static void s_restoreSonar(void)
{
  if (!s_bSonarSaved) return;
  s_writeU32(FCC("SCFE"), s_saved.u32ChirpOn);
  s_writeU32(FCC("SCFT"), s_saved.u32ChirpMode);
  s_restoreImaging(FCC("SCIE"), s_saved.u32DIChirpOn, FCC("SDIF"), s_saved.fcidDIFrequency, s_saved.u32DIFreq);
  s_restoreImaging(FCC("SCJE"), s_saved.u32SIChirpOn, FCC("SSIF"), s_saved.fcidSIFrequency, s_saved.u32SIFreq);
  s_bSonarSaved = FALSE;
}

// The menus follow the settings the playback gave back, for the transducers now in use.
static void s_rebuildSonarMenus(void)
{
  T_VIEW_SEAM_vUpdateImagingDIFreqMenu(s_fetchU32(FCC("YST2"), 0));
  T_VIEW_SEAM_vUpdateImagingSIFreqMenu(s_fetchU32(FCC("YST3"), 0));
  T_VIEW_SEAM_vUpdateImaging360FreqMenu(s_fetchU32(FCC("YST4"), 0));
  T_VIEW_SEAM_vUpdateChirpFreqMenu();
}

static void s_postExitKey(void)
{
  MSG_KEY_CHANGE* k = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof *k);
  k->header.Cmd = CMD_ID_KEY_CHANGE;
  k->key = 0x8;
  k->state = KEY_DOWN;
  k->count = 0;
  k->cursor = CURSOR_ILLEGAL;
  k->flag = 0;
  L_MBOX_Send(M_MENU, &k->header.msghdr, NORMAL_PRIORITY, 0);
}

void T_VIEW_vStopPlayback(void)
{
  if (T_VIEW_eSRViewState() != SR_VIEW_PLAYBACK) {
    s_click(false);
    return;
  }
  bool bInReview = U_VIEW_eCurrentView() == CAPTURE_REVIEW_VIEW_PRIORITY;
  if (!bInReview) s_postExitKey();
  T_MENU_vRemoveMenus();
  T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
  s_restoreSonar();
  s_rebuildSonarMenus();
  if (bInReview) s_click(true);
}

static const U32 s_speedChain[] = {PLAYBACK_MODE_4XREVERSE, PLAYBACK_MODE_2XREVERSE,     PLAYBACK_MODE_REVERSE,
                                   PLAYBACK_MODE_REVERSE_SLOW, PLAYBACK_MODE_PAUSED,     PLAYBACK_MODE_FORWARD_SLOW,
                                   PLAYBACK_MODE_FORWARD,   PLAYBACK_MODE_2XFORWARD,     PLAYBACK_MODE_4XFORWARD};

BOOLEAN T_VIEW_bUpdatePlaybackMode(BOOLEAN bFaster)
{
  U32 mode = s_fetchU32(FCC("CPSP"), PLAYBACK_MODE_STOP);
  U32 next = 0;
  if (bFaster && mode == PLAYBACK_MODE_PAUSED_BEGIN) next = PLAYBACK_MODE_FORWARD_SLOW;
  if (!bFaster && mode == PLAYBACK_MODE_PAUSED_END) next = PLAYBACK_MODE_REVERSE_SLOW;
  const int n = (int)(sizeof s_speedChain / sizeof s_speedChain[0]);
  for (int i = 0; i < n && next == 0; i++) {
    if (s_speedChain[i] != mode) continue;
    int j = bFaster ? i + 1 : i - 1;
    if (j >= 0 && j < n) next = s_speedChain[j];
    break;
  }
  if (next == 0) return FALSE;
  s_writeU32(FCC("CPSP"), next);
  return TRUE;
}

void T_VIEW_vUpdatePlaybackSpeedState(BOOLEAN bMenuChanged)
{
  U32 play = s_fetchU32(FCC("CPSP"), PLAYBACK_MODE_STOP);
  U32 menu = s_fetchU32(FCC("CPSM"), PLAYBACK_MODE_PAUSED);
  if (play == menu) return;
  if (bMenuChanged) {
    if (menu >= 1 && menu <= 11 && menu != PLAYBACK_MODE_PAUSED) s_writeU32(FCC("CPSP"), menu);
    else if (menu == PLAYBACK_MODE_PAUSED && play != PLAYBACK_MODE_PAUSED_BEGIN && play != PLAYBACK_MODE_PAUSED_END)
      s_writeU32(FCC("CPSP"), menu);
    return;
  }
  if (play >= 1 && play <= 11) s_writeU32(FCC("CPSM"), play);
  else if (play == PLAYBACK_MODE_PAUSED_BEGIN || play == PLAYBACK_MODE_PAUSED_END)
    s_writeU32(FCC("CPSM"), PLAYBACK_MODE_PAUSED);
}

