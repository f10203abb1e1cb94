// Snapshot previews (see the header).
#include "t_nav_snapshot.h"

#include <atomic>
#include <mutex>

#include "g_box.h"
#include "g_icon.h"
#include "h_display.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_info_readout.h"
#include "t_mmc_nbr.h"
#include "t_nav_cursor.h"
#include "t_nav_draw_int.h"
#include "t_view_review.h"
#include "t_viewkey_seam.h"
#include "u_keyboard.h"
#include "u_nav.h"

enum {
  FRAME_WIDTH = 214,
  FRAME_HEIGHT = 134,
  FRAME_COLOR = 128,
  BAND_COLOR = 131,
  PICTURE_INSET = 7,
  SCREEN_ROW_PIXELS = 800,
};

// ---- Full screen ----
// The image is read by the view task's draws and freed by whoever closes the preview: a draw
// holds the lock while it reads, so the free waits for a draw in progress.
static std::mutex s_imageLock;
static BITMAP* s_pSnapshotPreviewImage;
static std::atomic<bool> s_bSnapshotPreviewImage{false};

static const THUMBNAIL_HEADER_TYPE* s_thumbnail(void) { return (const THUMBNAIL_HEADER_TYPE*)T_NAV_CURSOR_pThumbnail(); }

void T_NAV_vViewSnapshot(void)
{
  const THUMBNAIL_HEADER_TYPE* t = s_thumbnail();
  BITMAP* image = nullptr;
  if (t && !t->bWrongSizeThumbnail && !s_bSnapshotPreviewImage.load()) {
    const LAYER_ID view = U_VIEW_eCurrentView();
    T_VIEW_bRequestSnapshotImage(&image, t->sName, 0);
    if (image) {
      {
        std::lock_guard<std::mutex> hold(s_imageLock);
        s_pSnapshotPreviewImage = image;
      }
      s_bSnapshotPreviewImage.store(true);
      U_VIEW_bRegisterLayer(T_NAV_vRenderViewSnapshot, SNAPSHOT_PREVIEW_LAYER, view, 0, 0, TRUE, nullptr, nullptr, nullptr);
      L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
      return;
    }
  }
  L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

void T_NAV_vRenderViewSnapshot(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  {
    std::lock_guard<std::mutex> hold(s_imageLock);
    if (s_pSnapshotPreviewImage) G_BMP_vCopyRegion(s_pSnapshotPreviewImage, pBitmap, 0, 0, SCREEN_ROW_PIXELS);
  }
  T_VIEW_vDrawSnapshotPreviewBorder(pBitmap);
}

void T_NAV_vUnRegisterSnapshotPreviewLayer(void)
{
  if (!s_bSnapshotPreviewImage.exchange(false)) return;
  U_VIEW_bUnRegisterLayer(SNAPSHOT_PREVIEW_LAYER);
  BITMAP* image;
  {
    std::lock_guard<std::mutex> hold(s_imageLock);
    image = s_pSnapshotPreviewImage;
    s_pSnapshotPreviewImage = nullptr;
  }
  if (!image) return;
  H_DISPLAY_vFreeDisplayBuffer((U32*)image->pBuffer);
  G_BUFFERS_vFreeFullScreenBitmapHeader(image);
}

BOOLEAN T_NAV_bSnapshotPreviewShown(void) { return s_bSnapshotPreviewImage.load() ? TRUE : FALSE; }

BOOLEAN T_NAV_SNAPSHOT_bHandleKey(const MSG_KEY_CHANGE* pMessage)
{
  if (!s_bSnapshotPreviewImage.load()) return FALSE;
  const bool exit = pMessage->key == KEY_BIT_EXIT;
  if (exit) T_NAV_vUnRegisterSnapshotPreviewLayer();
  L_SEMA_Signal(exit ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
  return TRUE;
}

// ---- Thumbnail ----
static NAV_VIEW_INFO s_SnapshotNVI;

void T_NAV_vKeepSnapshotThumbnailView(const NAV_VIEW_INFO* pNVI)
{
  if (!s_thumbnail()) return;
  s_SnapshotNVI.bOldEyes = FALSE;
  s_SnapshotNVI.RotContext = pNVI->RotContext;
  s_SnapshotNVI.CenterOffset = pNVI->CenterOffset;
  s_SnapshotNVI.ptCenterMM = pNVI->ptCenterMM;
  s_SnapshotNVI.nPixelsPerMMM = pNVI->nPixelsPerMMM;
  s_SnapshotNVI.GrContext = pNVI->GrContext;
  if (!T_NAV_CURSOR_bTakeThumbnailLayerRequest()) return;
  U_VIEW_bRegisterLayer(T_NAV_vDrawPreviewThumbnail, SNAPSHOT_THUMBNAIL_LAYER, U_VIEW_eCurrentView(), 0, 0, TRUE, nullptr,
                        nullptr, nullptr);
}

static void s_picture(BITMAP* pBitmap, const COLOR* pImage, POINT at)
{
  for (S32 i = 0; i < THUMB_HEIGHT; i++)
    for (S32 j = 0; j < THUMB_WIDTH; j++) G_PIXEL_vPut(pBitmap, at.x + j, at.y + i, pImage[i * THUMB_WIDTH + j]);
}

static void s_frame(BITMAP* pBitmap, POINT at)
{
  const POINT band = {at.x + 1, at.y + 1}, rim = {at.x + 6, at.y + 6};
  G_BOX_vDrawFilled(pBitmap, NAV_DRAW_color(FRAME_COLOR), &at, FRAME_WIDTH, FRAME_HEIGHT);
  G_BOX_vDrawFilled(pBitmap, NAV_DRAW_color(BAND_COLOR), &band, FRAME_WIDTH - 2, FRAME_HEIGHT - 2);
  G_BOX_vDrawFilled(pBitmap, NAV_DRAW_color(FRAME_COLOR), &rim, THUMB_WIDTH + 2, THUMB_HEIGHT + 2);
}

void T_NAV_vDrawPreviewThumbnail(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const THUMBNAIL_HEADER_TYPE* t = s_thumbnail();
  if (!t || !t->snapshot) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const S32 half = (S32)G_ICON_u32GetWidth(&Waypointcursor_icon) / 2;
  POINT p = NAV_ptRelative(&s_SnapshotNVI, t->snapshot->Header.Image_Waypoint.pt);
  U_NAV_vConvertMMToPixel(&p, &s_SnapshotNVI.RotContext, &s_SnapshotNVI.CenterOffset, s_SnapshotNVI.nPixelsPerMMM);
  POINT corner, start;
  if (NAV_DRAW_eCurrentView() == CHART_PLUS_SI_VIEW_PRIORITY) {
    // to the right of the waypoint, centred on it in height
    corner = POINT{p.x + half, p.y - FRAME_HEIGHT / 2};
    start = POINT{p.x + half + 1, p.y};
  } else {
    // below the waypoint, centred on it in width, moved in at the right edge
    corner = POINT{p.x - FRAME_WIDTH / 2, p.y - half - FRAME_HEIGHT};
    if (p.x + FRAME_WIDTH / 2 > pBitmap->s32ClipRight) corner.x = pBitmap->s32ClipRight - FRAME_WIDTH;
    start = POINT{p.x, p.y - half + 1};
  }
  s_frame(pBitmap, corner);
  s_picture(pBitmap, t->snapshot->ImageData, POINT{corner.x + PICTURE_INSET, corner.y + PICTURE_INSET});
  L_MUTEX_Unlock(RES_NAV_DATA);
  GR_CONTEXT* gc = &s_SnapshotNVI.GrContext;
  gr_SetDrawingTool(gc, BRUSH);
  gr_SetPixelSize(gc, 2);
  gr_SetColor(gc, NAV_DRAW_grColor(BAND_COLOR));
  gr_SetAbsPenPos(gc, start.x, start.y);
  gr_DrawAbsLine(gc, p.x, p.y);
}

// The view-key task closes the preview on a VIEW release.
[[maybe_unused]] static const bool s_bViewKeyCall = (T_VIEWKEY_SEAM_vSetCloseSnapshotPreview(T_NAV_vUnRegisterSnapshotPreviewLayer), true);
