// Snapshot previews at the cursor waypoint: the thumbnail in a frame beside the waypoint, and
// "View Snapshot", the whole snapshot over the current view until EXIT or the VIEW key.
#pragma once

#include "u_keyboard.h"
#include "t_nav_view.h"
#include "u_view.h"

void T_NAV_vViewSnapshot(void);
void T_NAV_vRenderViewSnapshot(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// Closes the preview when it is shown (silently; the view-key task calls it on VIEW release).
void T_NAV_vUnRegisterSnapshotPreviewLayer(void);
BOOLEAN T_NAV_bSnapshotPreviewShown(void);
// While the preview is shown every key is taken here: EXIT closes it with the good click, any
// other key gets the bad click. FALSE when not shown: the key is the dispatcher's.
BOOLEAN T_NAV_SNAPSHOT_bHandleKey(const MSG_KEY_CHANGE* pMessage);

// The overlay of a pane that draws the cursor waypoint keeps its view for the thumbnail and
// registers the thumbnail layer when the cursor code asked for it.
void T_NAV_vKeepSnapshotThumbnailView(const NAV_VIEW_INFO* pNVI);
void T_NAV_vDrawPreviewThumbnail(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
