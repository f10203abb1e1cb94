// The sonar view model: the seven beams, the nine windows with their history bitmaps, the raw
// column stores of the data beams and the newest colour columns. Nothing is allocated per
// ping: everything here lives as long as the process.
#include <string.h>

#include "g_color.h"
#include "l_mutex.h"
#include "t_n_history_int.h"

SONAR_VIEW_INFO SonarViewInfo;
BEAM_INFO s_sBeamInfo[NUM_BEAMS];
FULL_SCREEN_TSU TSUStore[NUM_DATA_BEAMS];
U32 s_beamSelect = BEAM_2D_BLEND;
BOOLEAN s_bIsTrueDI = FALSE;
BOOLEAN s_bReverseScroll = FALSE, s_bEndFill = FALSE, s_bWaitEndFillDone = FALSE, bForceResample = FALSE;
BOOLEAN s_bCursorActive = FALSE, s_bCompositeDIMode = FALSE, s_bClearSIBuffer = FALSE;
COLOR s_aColorColumnMain[NUM_DATA_BEAMS][COLOR_COLUMN_LENGTH];
COLOR s_aColorColumnZoom[NUM_DATA_BEAMS][COLOR_COLUMN_LENGTH];
COLOR s_aColorColumnMainUpper[NUM_DATA_BEAMS][COLOR_COLUMN_LENGTH];
COLOR s_aColorColumnMainLower[NUM_DATA_BEAMS][COLOR_COLUMN_LENGTH];
COLOR s_aColorColumnDownScanvue[COLOR_COLUMN_LENGTH];

// Nine pictures of 820 x 480 pixels, one after the other; the layout reshapes them in place.
enum { HISTORY_PICTURE_WORDS = HISTORY_COLUMNS * HISTORY_ROWS / 2 };
static U32 au32HistoryBuffer[NUM_SONAR_WINDOWS][HISTORY_PICTURE_WORDS];
static BITMAP s_aHistoryBitmap[NUM_SONAR_WINDOWS];

// Raw column data: 2048 bytes a column; beams 0 and 1 share TSUData, 2 and 3 TSUSIData.
static U8 TSUData[2][TSU_COLUMNS][TSU_DATA_LENGTH];
static U8 TSUSIData[2][TSU_COLUMNS][TSU_DATA_LENGTH];
static U8 TSUSTData[TSU_COLUMNS][TSU_DATA_LENGTH];

static U8* s_pu8ColumnSlot(U32 u32Beam, U32 u32Column)
{
  switch (u32Beam) {
    case BEAM_LOW_FREQUENCY:
    case BEAM_HIGH_FREQUENCY: return TSUData[u32Beam][u32Column];
    case BEAM_SIDE_LEFT:
    case BEAM_SIDE_RIGHT: return TSUSIData[u32Beam - BEAM_SIDE_LEFT][u32Column];
    default: return TSUSTData[u32Column];
  }
}

static void s_vResetStore(U32 u32Beam)
{
  FULL_SCREEN_TSU* store = &TSUStore[u32Beam];
  for (U32 c = 0; c < TSU_COLUMNS; c++) {
    store->aTsuStore[c].au8Data = s_pu8ColumnSlot(u32Beam, c);
    store->aTsuStore[c].u32TSUDataLength = TSU_DATA_LENGTH;  // the clear keeps the slot's size
    S_TSU_vResetColumn(&store->aTsuStore[c]);
  }
  store->u32NextFreeColumn = 0;
  store->u32ColumnsInUse = 0;
}

static void s_vInitBeams(void)
{
  for (U32 b = 0; b < NUM_BEAMS; b++) {
    BEAM_INFO* beam = &s_sBeamInfo[b];
    beam->bPinging = FALSE;
    beam->beamBlend = BEAM_NONE;
    beam->bFishListDirty = FALSE;
    beam->pfBlend = nullptr;
    beam->pMain = beam->pZoom = beam->pLowerMain = beam->pUpperMain = nullptr;
    beam->s8Gain = 0;
    memset(&beam->FishList, 0, sizeof beam->FishList);
    beam->pTSUStore = b < NUM_DATA_BEAMS ? &TSUStore[b] : nullptr;
    S_FISHID_vInitialiseHistory(&beam->FishHistory);
  }
  L_MUTEX_LockWait(RES_TSU);
  for (U32 b = 0; b < NUM_DATA_BEAMS; b++) s_vResetStore(b);
  L_MUTEX_Unlock(RES_TSU);
  s_sBeamInfo[BEAM_LOW_FREQUENCY].beamBlend = BEAM_2D_BLEND;
  s_sBeamInfo[BEAM_LOW_FREQUENCY].pfBlend = colorBlend83;
  s_sBeamInfo[BEAM_HIGH_FREQUENCY].beamBlend = BEAM_2D_BLEND;
  s_sBeamInfo[BEAM_HIGH_FREQUENCY].pfBlend = colorBlend200;
  // The down image is composed from the side beams until a true down-looking element is chosen.
  s_sBeamInfo[BEAM_SIDE_LEFT].pfBlend = colorBlendDILeft;
  s_sBeamInfo[BEAM_SIDE_RIGHT].pfBlend = colorBlendDIRight;
  s_sBeamInfo[BEAM_DOWN_IMAGING].pfBlend = colorBlendDIRight;
  if (s_bIsTrueDI)
    s_sBeamInfo[BEAM_DOWN_IMAGING].beamBlend = BEAM_DI_DISPLAY;
  else
    s_sBeamInfo[BEAM_SIDE_LEFT].beamBlend = s_sBeamInfo[BEAM_SIDE_RIGHT].beamBlend = BEAM_DI_DISPLAY;
}

static void s_vInitHistories(void)
{
  const COLOR empty = T_N_HISTORY_colorEmptyHistory();
  for (U32 w = 0; w < NUM_SONAR_WINDOWS; w++) {
    SONAR_WINDOW* win = &SonarViewInfo.Window[w];
    BITMAP* bmp = G_BUFFERS_pCreateBitmap(HISTORY_COLUMNS, HISTORY_ROWS, &s_aHistoryBitmap[w], au32HistoryBuffer[w]);
    G_BMP_vSet(bmp, empty);
    win->ScreenHistory.pBmp = bmp;
    win->ScreenHistory.u16NextFreeColumn = 0;
    win->ScreenHistory.Resource = RES_HISTORY;
    win->Beam = SONAR_WINDOW_FREE;
  }
}

COLOR T_N_HISTORY_colorEmptyHistory(void) { return gCOLOR_pcolColorTable[0]; }

void T_N_HISTORY_vInitSonarViewModel(void)
{
  s_vInitBeams();
  s_vInitHistories();
  for (U32 b = 0; b < NUM_DATA_BEAMS; b++)
    for (U32 i = 0; i < COLOR_COLUMN_LENGTH; i++) s_aColorColumnMain[b][i] = s_aColorColumnZoom[b][i] = BackGroundColor;
  SonarViewInfo.RTSBeam = BEAM_NONE;
}

void vTriggerAllTotalScreenUpdate(void)
{
  L_MUTEX_LockWait(RES_S_INFO);
  for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = TRUE;
  L_MUTEX_Unlock(RES_S_INFO);
}

BOOLEAN T_N_HISTORY_bGetCompositeDIMode(void) { return s_bCompositeDIMode; }

void T_N_HISTORY_vClearSIBuffer(void) { s_bClearSIBuffer = TRUE; }
