// Snapshot and recording review (the view CAPTURE_REVIEW_VIEW_PRIORITY), recording and playback
// control, screen capture and the view notices. All of it runs in the view task: its handlers
// are installed in the view task's loop (T_VIEW_REVIEW_vInstall); the card task only calls
// the completion callbacks, which set flags for the next redraw.
#pragma once

#include <time.h>

#include "h_keyboard.h"
#include "t_mmc_nbr.h"
#include "u_view.h"

typedef enum {
  SR_VIEW_INIT = 0,
  SR_VIEW_THUMBNAILS = 1,
  SR_VIEW_FULLIMAGE = 2,
  SR_VIEW_RECORDING = 3,
  SR_VIEW_PLAYBACK = 4,
} SR_VIEW_STATE;

typedef enum {
  PLAYBACK_MODE_BEGIN = 1,
  PLAYBACK_MODE_4XREVERSE = 2,
  PLAYBACK_MODE_2XREVERSE = 3,
  PLAYBACK_MODE_REVERSE = 4,
  PLAYBACK_MODE_REVERSE_SLOW = 5,
  PLAYBACK_MODE_PAUSED = 6,
  PLAYBACK_MODE_FORWARD_SLOW = 7,
  PLAYBACK_MODE_FORWARD = 8,
  PLAYBACK_MODE_2XFORWARD = 9,
  PLAYBACK_MODE_4XFORWARD = 10,
  PLAYBACK_MODE_END = 11,
  PLAYBACK_MODE_END_FILL = 12,
  PLAYBACK_MODE_STOP = 13,
  PLAYBACK_MODE_RECORD = 14,
  PLAYBACK_MODE_PAUSED_BEGIN = 15,
  PLAYBACK_MODE_PAUSED_END = 16,
} PLAYBACK_MODE_TYPE;

// Puts the review's handlers into the view task's loop (the card task calls it at its start).
void T_VIEW_REVIEW_vInstall(void);

// The readouts' time and position forms, from the tasks above the view: the application
// installs them at start-up; until then the review writes UTC time and degrees with minutes.
typedef struct {
  // Narrow texts: the time of day and the date in the unit's zone and formats.
  void (*pfnFormatTime)(time_t nTime, char* sTime, char* sDate);
  // A narrow latitude (bLatitude) or longitude in the 'SIPF' position format u32Format.
  void (*pfnFormatPosition)(BOOLEAN bLatitude, double dDegrees, char* pBuffer, U32 u32Format);
} T_VIEW_REVIEW_FORMATS;
// The table stays the caller's and must outlive every call; null takes it away.
void T_VIEW_REVIEW_vSetFormats(const T_VIEW_REVIEW_FORMATS* pFormats);

// Review.
void T_VIEW_vDrawCaptureReviewView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_VIEW_vSetSRViewState(SR_VIEW_STATE eState);
SR_VIEW_STATE T_VIEW_eSRViewState(void);
void T_VIEW_vDeleteCurrentImage(void);
void T_VIEW_vDeleteAllImages(void);
void T_VIEW_vDeleteAllRecordings(void);
// The cursor key in the review view: TRUE when the direction was accepted.
BOOLEAN T_VIEW_bReviewCursor(CURSOR_POSITION eCursor);
// The view changed: a full-size picture goes back to the thumbnails (any thread).
void T_VIEW_REVIEW_vLeaveFullImage(void);
// The view key changed the view: the full-size picture's display page is given back (any thread).
void T_VIEW_REVIEW_vDropFullImage(void);
// The full name of the selected entry ("" when none) and its type.
const char* T_VIEW_pcCurrentThumbnail(THUMBNAIL_TYPE* peType);

// Card-task callbacks (any thread).
void T_VIEW_vDeleteComplete(void);
void T_VIEW_vDeleteAllComplete(void);
void T_VIEW_vSnapshotSaveComplete(void);
void T_VIEW_vRecordingSaveComplete(void);

// Recording and playback control.
void T_VIEW_vToggleRecordingState(void);
void T_VIEW_vStopPlayback(void);
// TRUE while the review plays a recording back.
BOOLEAN T_VIEW_bIsPlayingBack(void);
BOOLEAN T_VIEW_bUpdatePlaybackMode(BOOLEAN bFaster);
void T_VIEW_vUpdatePlaybackSpeedState(BOOLEAN bMenuChanged);
// Sets the sonar up for a playback from the recording's beam mask, saving what it changes.
void T_VIEW_vSetupPlaybackSonar(U32 u32BeamMask);
// The progress panel's icons for a playback mode ('CPSP').
void T_VIEW_vUpdateProgressIcons(U32 u32Mode);

// Screen capture and notices.
void T_VIEW_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_VIEW_vDrawRecordingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_VIEW_vDrawSnapshotPreviewBorder(BITMAP* pBitmap);
BOOLEAN T_VIEW_bRequestSnapshotImage(BITMAP** ppBitmap, const char* pName, SEMA sema);
// The view task's handlers (installed by T_VIEW_REVIEW_vInstall; tests call them directly).
void T_VIEW_REVIEW_vHandleMail(GENERIC_MESSAGE* pMail);
void T_VIEW_REVIEW_vHandleSemaphore(SEMA sema);
BOOLEAN T_VIEW_REVIEW_bFrozen(void);
// How many refresh-timer expiries a frozen picture waits for its save before it lets go.
enum { CAPTURE_RELEASE_TICKS = 20 };

// Between the review and the capture module (both in the view task).
void T_VIEW_REVIEW_vUpdateMenu(void);
void T_VIEW_REVIEW_vCardChanged(U8 u8Slot, BOOLEAN bPresent);
void T_VIEW_REVIEW_vPingStart(const MSG_PING_VIEW_START* pMsg);
void T_VIEW_REVIEW_vPlaybackModeChanged(U32 u32Mode);
BOOLEAN T_VIEW_REVIEW_bRecording(void);
BOOLEAN T_VIEW_REVIEW_bPlayback(void);
void T_VIEW_REVIEW_vSnapshotSaved(void);
