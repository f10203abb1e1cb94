// Task 38: the 3-D bird's-eye chart view. Each turn sets up a frame from the boat or cursor
// position and the settings (the data set under the view centre, the camera, the tile order) and
// runs rendering passes until the one-second frame timer, a setting or the cursor stops it; with
// nothing to draw it idles a second at a time.
#include <math.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "DamBlock.h"
#include "DamLib.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_chart_3d_int.h"
#include "t_view_nav_seam.h"
#include "t_view_split.h"
#include "tsDisplay.h"
#include "u_shutdown.h"

// One task owns everything here, and g_C3D carries its state between the steps. T_CHART_3D_vMain
// alternates between setting up a frame and s_renderLoop, or waits for mail when the set-up fails.
// bRenderInProgress links the parts: a successful set-up raises it, and the frame timer or a mail
// handler clears it, which ends the loop and leads to a new set-up with fresh values. Mail is
// handled in this task too, between passes or while idle, so a handler never runs in the middle of
// a pass.
CHART3D_TASK g_C3D;
alignas(16) U32 g_CHART3D_FrontBuffer[CHART3D_WIDTH * CHART3D_HEIGHT];
alignas(16) U32 g_CHART3D_BackBuffer[CHART3D_WIDTH * CHART3D_HEIGHT];

// Working memory handed to InitDamLib once at start-up; the 4096 by 4096 of the second block is
// also passed there as two numbers, so change them together.
static U8 s_u8DamLibBuffer[1 << 20];
static U8 s_u8BlockCache[4096 * 4096];
// Stays TRUE after the first wait, so a later run command doesn't wait for the signal again.
static BOOLEAN s_bChartsLoaded;  // the chart task has signalled that its charts are loaded

static const SEMA s_renderWait[] = {SEMA_MBOX_CHART3D, SEMA_TIMER_CHART3D_CURSOR, SEMA_TIMER_CHART3D_RENDER, 0};
static const FOURCHARID s_subscribed[] = {FCC("SNBS"), FCC("ICLT"), FCC("ICLN"), FCC("ICHD"), FCC("CVEW"),
                                          FCC("SZCB"), FCC("SZI2"), FCC("SP3O"), FCC("SPVT"), FCC("SCSL")};

// True only when the fetch worked and the value is marked valid; a caller has to test it before
// relying on *p.
static bool s_s32(FOURCHARID key, S32* p)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchS32(key, p, &valid, nullptr) && valid;
}
static bool s_float(FOURCHARID key, F32* p)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchFloat(key, p, &valid, nullptr) && valid;
}
static bool s_true(FOURCHARID key)
{
  BOOLEAN v = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(key, &v, &valid, nullptr) && valid && v;
}

// Runs once from T_CHART_3D_vMain before any mail is handled, so the handlers find the libraries,
// the texture cache and the display ready.
void T_CHART_3D_vInitState(void)
{
  g_C3D.pStack[0] = &g_C3D.NVI;
  for (int i = 1; i < CHART3D_STACK; i++) g_C3D.pStack[i] = nullptr;
  g_C3D.nStackPtr = 0;
  g_C3D.NVI.bSummitRender = TRUE;
  g_C3D.s32LastWidth = g_C3D.s32LastEyeOffsetMM = 0;
  g_C3D.nLastNumTiles = 0;
  g_C3D.bShutdown = g_C3D.bRenderInProgress = g_C3D.bGuiActivity = FALSE;
  g_C3D.b3DDataAvailable = FALSE;
  g_C3D.bActiveBufferValid = FALSE;
  InitDamLib(sizeof s_u8DamLibBuffer, s_u8DamLibBuffer, 4096, 4096, s_u8BlockCache);
  T_CHART_3D_vInitTextureCache();
  tsDisplay* m = &g_C3D.Display;
  tsDisplay_Init(m, CHART3D_WIDTH, CHART3D_HEIGHT, g_CHART3D_FrontBuffer, g_CHART3D_BackBuffer, nullptr);
  g_CurDisplay = m;
  m->RenderMode = tsRM_FLAT;
  tsDisplay_SetVertexBuffers(m, g_C3D.TransformVertices, g_C3D.ScreenVertices, 4);
  tsDisplay_MatrixMode(m, TS_PROJECTION);
  tsDisplay_LoadIdentity(m);
  tsDisplay_Perspective(m, 35.0f, 800.0f / 480.0f, 0.1f, 10000.0f);
  tsDisplay_MatrixMode(m, TS_MODELVIEW);
  tsDisplay_LoadIdentity(m);
  T_CHART_3D_vCreateColorMap(const_cast<U16*>(T_CHART_3D_pColorMap()), g_CHART3D_ElevationMap);
  // Hands the highway code a callback for the terrain tiles.
  T_CHART_HIGHWAY_vSetTerrainTiles(T_CHART_3D_vGetTilesInCurrentDataset);
}

// ---- camera and tile order ----
void T_CHART_3D_vUpdate3DView(NAV_VIEW_INFO* pNVI)
{
  // Builds the projection and camera matrices for the view. Positions are taken relative to
  // ptDataOrigin and scaled by 256, so the origin must be set before the call. The longitude
  // difference is wrapped so that a view across the date line stays close to its data.
  tsDisplay* m = &g_C3D.Display;
  const S32 x = (S32)((S64)T_CHART_3D_s32Wrap((S64)pNVI->ptOffsetCenterMM.x - pNVI->ptDataOrigin.x) * 256);
  const S32 y = (S32)(((S64)pNVI->ptOffsetCenterMM.y - pNVI->ptDataOrigin.y) * 256);
  const S32 w = pNVI->nWindowWidth > 0 ? pNVI->nWindowWidth : CHART3D_WIDTH;
  const S32 h = pNVI->nWindowHeight > 0 ? pNVI->nWindowHeight : CHART3D_HEIGHT;
  if (m->Width != w || m->Height != h) tsDisplay_Resize(m, w, h);
  tsDisplay_MatrixMode(m, TS_PROJECTION);
  tsDisplay_LoadIdentity(m);
  // Moves the picture sideways when the view centre isn't the middle of the window, in 65536ths.
  // With w = 800 and a centre at 600 it is (1200 - 800) * 65536 / 800 = 32768; a centre at 400
  // gives 0.
  tsDisplay_Translatex(m, (S32)(((S64)(2 * pNVI->CenterOffset.x - w) << 16) / w), 0, 0);
  tsDisplay_Perspective(m, 35.0f, (F32)w / (F32)h, 0.1f, 10000.0f);
  tsDisplay_MatrixMode(m, TS_MODELVIEW);
  tsDisplay_LoadIdentity(m);
  const S32 eye = pNVI->nEyeOffsetMM;
  const double hr = pNVI->fHeading * M_PI / 180.0;
  // The camera stands nEyeOffsetMM behind the centre, against the heading, and half that distance
  // high. The two horizontal parts are its negated position: heading 0 and an eye distance of 1000
  // give -x, 128000 and 256000 - y.
  S32 ctr[3] = {(S32)((S64)trunc(sin(hr) * eye * 256) - x), (eye >> 1) << 8, (S32)((S64)trunc(cos(hr) * eye * 256) - y)};
  // Scales degrees so that 90 becomes 65536 and a full turn 262144.
  const S32 yaw = (S32)(pNVI->fHeading * 728.1778 + 0.5);
  tsMatrix mat;
  if (m->UpdateOpenGlMatrix) {
    S32 d = ctr[0] - m->vertOffsetX, e = ctr[2] - m->vertOffsetY;
    // The offset moves only when the camera is more than 0x40000, or 1024 position units, away
    // from it. Until then the local matrix carries just the small difference, and vertices placed
    // relative to the old offset still fit.
    if (d > 0x40000 || d < -0x40000 || e > 0x40000 || e < -0x40000) {
      m->vertOffsetX = ctr[0], m->vertOffsetY = ctr[2];
      d = e = 0;
    }
    const S32 local[3] = {d, ctr[1], e};
    tsMatrix_Set(&mat, yaw, CHART3D_PITCH, 0, local);
    tsDisplay_LoadMatrixx(m, &mat);
    tsDisplay_CombineMatrices(m);
    // Copied out here because the second tsDisplay_CombineMatrices below overwrites Combine.
    m->OpenGlMatrix = m->Combine;
    tsDisplay_LoadIdentity(m);
  }
  tsMatrix_Set(&mat, yaw, CHART3D_PITCH, 0, ctr);
  tsDisplay_LoadMatrixx(m, &mat);
  tsDisplay_CombineMatrices(m);
  T_CHART_3D_vCalculateClipFactors(pNVI->nWindowWidth, pNVI->nEyeOffsetMM);
}

static S32 s_abs(S64 v) { return (S32)(v < 0 ? -v : v); }

// Sets the terrain library's camera and lists the tiles around the view centre, nearest first, in
// u32TileIdxArray. nNumTiles tells T_CHART_3D_bSetUpFrame whether there is anything to draw.
void T_CHART_3D_vUpdateDamView(NAV_VIEW_INFO* pNVI)
{
  const S32 lon = T_CHART_3D_s32Wrap((S64)pNVI->ptOffsetCenterMM.x - pNVI->ptDataOrigin.x);
  const S32 lat = (S32)((S64)pNVI->ptOffsetCenterMM.y - pNVI->ptDataOrigin.y);
  SetVerticalExageration((F32)pNVI->u32VerticalExaggeration);
  SetScreenError(10.0f);
  SetFieldOfViewParams(160.0f, 160.0f, 800);
  SetCameraPos((F32)lon, (F32)lat, (F32)(pNVI->nEyeOffsetMM / 2));
  SetCameraViewDirection(0.0f, 0.0f, -1.0f);
  // Reaches 16384 units each way. Both longitudes are wrapped, so near the date line west can be
  // the larger number.
  const DamRect view = {(F64)T_CHART_3D_s32Wrap((S64)lon - 16384), (F64)lat - 16384,
                        (F64)T_CHART_3D_s32Wrap((S64)lon + 16384), (F64)lat + 16384};
  int list[CHART3D_FRAME_TILES];
  int n = GetTilesInRect(&view, 1, list, CHART3D_FRAME_TILES);
  if (n < 0) n = 0;
  if (n > CHART3D_FRAME_TILES) n = CHART3D_FRAME_TILES;
  static S32 s_nLastPlaced;  // tiles the last ordering placed (rings 8 on are left out)
  // The same tiles in the same sequence as last time keep the order already in u32TileIdxArray,
  // which saves asking for their extents again.
  bool same = n == g_C3D.nLastNumTiles;
  for (int i = 0; same && i < n; i++) same = (U32)list[i] == g_C3D.u32LastTileIdxArray[i];
  if (same && n > 0) {
    pNVI->nNumTiles = s_nLastPlaced;
    return;
  }
  S32 ring[CHART3D_FRAME_TILES];
  bool centre = false;
  for (int i = 0; i < n; i++) {
    DamRect r;
    // Ring 8 means left out; a tile whose extents are missing, not finite or too large to convert
    // keeps it.
    ring[i] = 8;
    if (GetTileExtents(list[i], &r) <= 0 || !isfinite(r.west) || !isfinite(r.east) || !isfinite(r.south) ||
        !isfinite(r.north) || fabs(r.west) > 1e9 || fabs(r.east) > 1e9 || fabs(r.south) > 1e9 || fabs(r.north) > 1e9)
      continue;
    const S32 dW = s_abs(T_CHART_3D_s32Wrap((S64)trunc(r.west) - lon)) / 2048;
    const S32 dE = s_abs(T_CHART_3D_s32Wrap((S64)trunc(r.east) - lon)) / 2048;
    const S32 dS = s_abs((S64)trunc(r.south) - lat) / 2048, dN = s_abs((S64)trunc(r.north) - lat) / 2048;
    const S32 a = dW < dE ? dW : dE, b = dS < dN ? dS : dN;
    // Rings are steps of 2048 units from the view centre to the tile's nearer edge, on the axis
    // where that is farther. With edges 3000 and 5000 east, 0 and 1000 north, a is 1 and b is 0,
    // so the ring is 1.
    ring[i] = a > b ? a : b;
    // At least one tile must have all four edges within two steps of the centre; otherwise the
    // data doesn't cover the view point and nothing is drawn.
    if (dW < 2 && dE < 2 && dS < 2 && dN < 2) centre = true;
  }
  if (!centre) {
    pNVI->nNumTiles = 0;
    // Forgets the last list, so the next call with tiles orders them anew instead of reusing an
    // old order.
    g_C3D.nLastNumTiles = 0;
    s_nLastPlaced = 0;
    return;
  }
  // Collects ring by ring, which puts near tiles first and keeps the library's order within a
  // ring.
  int placed = 0;
  for (S32 k = 0; k < 8; k++)
    for (int i = 0; i < n; i++)
      if (ring[i] == k) g_C3D.u32TileIdxArray[placed++] = (U32)list[i];
  pNVI->nNumTiles = placed;
  // Stores the list as the library gave it, not the sorted one, because the next call compares
  // against the unsorted list.
  for (int i = 0; i < n; i++) g_C3D.u32LastTileIdxArray[i] = (U32)list[i];
  g_C3D.nLastNumTiles = n;
  s_nLastPlaced = placed;
}

// ---- frame set-up ----
BOOLEAN T_CHART_3D_bSetUpFrame(void)
{
  // Each return of FALSE comes before the timer starts and before bRenderInProgress is raised, so
  // a failed set-up leaves nothing to undo and T_CHART_3D_vMain goes on to idle.
  NAV_VIEW_INFO* v = T_CHART_3D_pTopView();
  tsDisplay* m = &g_C3D.Display;
  m->UpdateOpenGlMatrix = FALSE;
  if (T_CHART_3D_u32Num3dCharts() == 0 || !s_true(FCC("SP3E")) || !T_VIEW_SEAM_bIsMyBirdsEyeView(UNKNOWN_VIEW))
    return FALSE;
  S32 lat, lon;
  F32 heading, gpsHeading;
  if (!s_s32(FCC("ILAT"), &lat) || !s_s32(FCC("ILON"), &lon) || !s_float(FCC("IHDG"), &heading)) return FALSE;
  v->ptBoatMM = POINT{lon, lat};
  v->fBoatHeading = heading;
  // The IHDC heading, when valid, replaces the IHDG one; IHDG is required all the same.
  if (s_float(FCC("IHDC"), &gpsHeading)) v->fBoatHeading = gpsHeading;
  S32 cLat, cLon;
  F32 cHeading;
  // The cursor view needs the flag, both coordinates and the heading; if one is missing the frame
  // follows the boat.
  if (T_VIEW_SEAM_bIsMyBirdsEyeCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT) && s_true(FCC("ICAC")) && s_s32(FCC("ICLT"), &cLat) &&
      s_s32(FCC("ICLN"), &cLon) && s_float(FCC("ICHD"), &cHeading)) {
    v->bCursorActive = TRUE;
    v->ptCenterMM = POINT{cLon, cLat};
    v->fHeading = cHeading;
  } else {
    v->bCursorActive = FALSE;
    v->ptCenterMM = v->ptBoatMM;
    v->fHeading = v->fBoatHeading;
  }
  S32 offN, offE;
  if (s_s32(FCC("SCOT"), &offN) && s_s32(FCC("SCON"), &offE)) {
    // Added in S64 so the sum can't overflow. The north value stops at a fixed limit, while the
    // east value wraps round.
    S64 y = (S64)v->ptCenterMM.y + offN;
    if (y > 15433198) y = 15433198;
    if (y < -15433198) y = -15433198;
    v->ptOffsetCenterMM = POINT{T_CHART_3D_s32Wrap((S64)v->ptCenterMM.x + offE), (S32)y};
  } else {
    v->ptOffsetCenterMM = v->ptCenterMM;
  }
  const CHART_3D_DIR_ENTRY* chart = T_CHART_3D_pGetCurrentChart(v);
  if (!chart) return FALSE;
  // A scale outside 16 to 21 ends the set-up.
  if (!s_s32(FCC("SNBS"), &v->nChartScale) || v->nChartScale < 16 || v->nChartScale > 21) return FALSE;
  v->u32VerticalExaggeration = 1;
  const LAYER_ID view = U_VIEW_eCurrentView();
  S32 clipL = 0, clipR = CHART3D_WIDTH - 1;
  v->nWindowWidth = CHART3D_WIDTH, v->nWindowHeight = CHART3D_HEIGHT;
  if (view == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY || view == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY) {
    const bool instrument = view == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY;
    // Starting value for the split position when the setting can't be fetched.
    S32 pos = 50;
    s_s32(instrument ? FCC("SZI2") : FCC("SZCB"), &pos);
    v->nWindowWidth = T_VIEW_s32SplitViewLeftWidth(CHART3D_WIDTH, pos);
    v->nWindowHeight = instrument ? 449 : CHART3D_HEIGHT;
    clipL = T_VIEW_s32SplitViewClipLeft(CHART3D_WIDTH, pos, SPLIT_LEFT_WINDOW);
    clipR = T_VIEW_s32SplitViewClipRight(CHART3D_WIDTH, pos, SPLIT_LEFT_WINDOW);
  }
  T_CHART_vCalculateHighwayParameters(v, clipL, clipR, view);
  gr_ResetRotationContext(&v->RotContext);
  gr_SetRotationAngle(&v->RotContext, (DOUBLE)v->fHeading);
  // Must come before the two updates below, which measure every position from this origin.
  v->ptDataOrigin = chart->ptOrigin;
  // TRUE only around these two updates, so that this call also refreshes the separate
  // OpenGlMatrix.
  m->UpdateOpenGlMatrix = TRUE;
  T_CHART_3D_vUpdate3DView(v);
  T_CHART_3D_vUpdateDamView(v);
  m->UpdateOpenGlMatrix = FALSE;
  if (v->nNumTiles < 1) return FALSE;
  BeginNewRefinement();
  T_CHART_3D_vBeginFrame();
  g_C3D.bRenderInProgress = TRUE;
  L_TIMER_Start(g_C3D.pNewRenderTimer, CHART3D_FRAME_TICKS, 0, SEMA_TIMER_CHART3D_RENDER);
  g_C3D.b3DDataAvailable = TRUE;
  return TRUE;
}

// ---- mail and settings ----
void T_CHART_3D_vHandleNewData(FOURCHARID key)
{
  // Clearing bRenderInProgress doesn't interrupt a pass; s_renderLoop sees it after the mailbox is
  // empty, and the next set-up reads the new settings.
  switch (key) {
    case FCC("CSD0"): case FCC("CSD1"): case FCC("SCSL"):
      g_C3D.bRenderInProgress = FALSE;
      g_C3D.bActiveBufferValid = FALSE;
      // The data set may have changed, so the charts are scanned again before the next frame looks
      // for one.
      T_CHART_3D_vSetup3dCharts();
      break;
    case FCC("SZI2"): case FCC("SZCB"): case FCC("CVEW"):
      g_C3D.bRenderInProgress = FALSE;
      g_C3D.bActiveBufferValid = FALSE;
      break;
    case FCC("ICHD"): case FCC("ICLN"): case FCC("SNBS"): case FCC("ICLT"):
      if (!T_VIEW_SEAM_bIsMyBirdsEyeCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) break;
      g_C3D.bRenderInProgress = FALSE;
      // Cursor changes come in bursts. The first one starts the timer with its semaphore and
      // raises bGuiActivity; later ones only restart the running timer, passing -1 for the
      // semaphore. The flag drops again in s_renderLoop when the timer signals.
      if (g_C3D.bGuiActivity) {
        L_TIMER_Start(g_C3D.pCursorTimer, CHART3D_CURSOR_TICKS, 0, -1);
      } else {
        L_TIMER_Start(g_C3D.pCursorTimer, CHART3D_CURSOR_TICKS, 0, SEMA_TIMER_CHART3D_CURSOR);
        g_C3D.u32IterTile = 0;
        g_C3D.bGuiActivity = TRUE;
      }
      break;
    case FCC("SP3O"):
      g_C3D.bRenderInProgress = FALSE;
      T_CHART_3D_vInitTextureCache();
      break;
    case FCC("SPVT"): g_C3D.bRenderInProgress = FALSE; break;
    default: break;
  }
}

static void s_runSystem(void)
{
  if (!s_bChartsLoaded) {  // the cards are scanned once the chart task has loaded its charts
    L_SEMA_Wait(SEMA_CHART3D_SETUP);
    s_bChartsLoaded = TRUE;
  }
  T_CHART_3D_vSetup3dCharts();
  // Registered only after the first scan, so the task asks for no card changes before its own
  // chart list exists.
  H_DATABASE_bRegisterForDataWithConditions(FCC("CSD0"), M_CHART3D, TRUE, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CSD1"), M_CHART3D, TRUE, FALSE, FALSE);
}

// Empties the whole mailbox, so one signal can stand for several mails. Each mail is released
// right after its handler, which must not keep a pointer to it.
void T_CHART_3D_vDrainMailbox(void)
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_CHART3D)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)mail;
    switch (g->Cmd) {
      case CMD_ID_NEW_DATA: T_CHART_3D_vHandleNewData(((const MESSAGE_NEW_DATA*)mail)->FourCharId); break;
      case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
      case CMD_ID_SHUTDOWN:
        ShutDownDamLib();
        T_CHART_3D_vShutdownImageToolkit();
        // Stops T_CHART_3D_vMain from setting up further frames, which would use the libraries
        // just shut down; the task itself goes on reading mail.
        g_C3D.bShutdown = TRUE;
        g_C3D.bRenderInProgress = FALSE;
        break;
      default: break;
    }
    H_MEMORY_vDumpMail(mail);
  }
}

static void s_renderLoop(void)
{
  while (g_C3D.bRenderInProgress) {
    T_CHART_3D_vRenderFrame(T_CHART_3D_pTopView());
    const SEMA s = L_SEMA_WaitMultiple(s_renderWait);
    if (s == SEMA_TIMER_CHART3D_RENDER) {
      // Made pending again by hand, so that this expiry doesn't end the next frame at once.
      L_SEMA_SetPending(SEMA_TIMER_CHART3D_RENDER);
      g_C3D.bRenderInProgress = FALSE;
      T_CHART_3D_vDrainMailbox();
      break;
    }
    if (s == SEMA_TIMER_CHART3D_CURSOR) {
      L_TIMER_Stop(g_C3D.pCursorTimer);
      L_SEMA_SetPending(SEMA_TIMER_CHART3D_CURSOR);
      g_C3D.bGuiActivity = FALSE;
    }
    T_CHART_3D_vDrainMailbox();
  }
  // Reached on every way out, so a frame ended early by a setting doesn't leave its timer running
  // into the next one.
  L_TIMER_Stop(g_C3D.pNewRenderTimer);
}

static TIMER_INFO* s_timer(void)
{
  TIMER_INFO* t = L_TIMER_Allocate();
  if (!t) {
    ERROR_error(__FILE__, __LINE__, "No timers available");
    U_RESET_vReset(FALSE, FALSE);
  }
  return t;
}

// The mailbox gets its semaphore before the task registers for data, the timers exist before the
// state is initialised, and the first mail is handled only inside the loop, when all of this is
// ready.
void T_CHART_3D_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", 357, "T_CHART_3D_vMain", (long)syscall(SYS_gettid));
  L_MBOX_DefineSema(M_CHART3D, SEMA_MBOX_CHART3D);
  L_SEMA_Signal(SEMA_MBOX_CHART3D);  // mail that came before the binding raised no signal
  // TRUE here means another owner already holds the key, and two tasks can't share this mailbox,
  // so the unit is reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TC3D"), M_CHART3D, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Chart 3D Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  for (FOURCHARID key : s_subscribed) H_DATABASE_bRegisterForDataWithConditions(key, M_CHART3D, TRUE, FALSE, FALSE);
  g_C3D.pNewRenderTimer = s_timer();
  g_C3D.pCursorTimer = s_timer();
  T_CHART_3D_vInitState();
  for (;;) {
    if (!g_C3D.bShutdown && T_CHART_3D_bSetUpFrame()) {
      s_renderLoop();
      continue;
    }
    g_C3D.b3DDataAvailable = FALSE;
    // Wakes early for mail, so a setting that makes drawing possible takes effect without the full
    // wait.
    L_SEMA_WaitTicks(SEMA_MBOX_CHART3D, 1000);
    T_CHART_3D_vDrainMailbox();
    // Clears a frame timer signal left from the last frame, which would otherwise cut the next one
    // short after its first pass.
    L_SEMA_SetPending(SEMA_TIMER_CHART3D_RENDER);
  }
}
