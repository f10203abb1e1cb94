// Calls of the playback control into the sonar menus above this library: the CHIRP and imaging
// CHIRP frequency menus are rebuilt when a playback sets the sonar up and when it ends. The
// sonar library installs them at start-up; until then there are no such menus to rebuild.
#pragma once

#include "l_types.h"

typedef struct {
  void (*pfnUpdateChirpFreqMenu)(void);                 // the 2-D CHIRP frequency menu
  void (*pfnUpdateImagingDIFreqMenu)(U32 u32Transducer);  // down-looking imaging CHIRP
  void (*pfnUpdateImagingSIFreqMenu)(U32 u32Transducer);  // side-looking imaging CHIRP
  void (*pfnUpdateImaging360FreqMenu)(U32 u32Transducer); // 360-degree CHIRP
} VIEW_SONAR_MENU_CALLS;

// Installs the calls (null: back to none); the table must outlive its use.
void T_VIEW_SEAM_vSetSonarMenus(const VIEW_SONAR_MENU_CALLS* pCalls);

void T_VIEW_SEAM_vUpdateChirpFreqMenu(void);
void T_VIEW_SEAM_vUpdateImagingDIFreqMenu(U32 u32Transducer);
void T_VIEW_SEAM_vUpdateImagingSIFreqMenu(U32 u32Transducer);
void T_VIEW_SEAM_vUpdateImaging360FreqMenu(U32 u32Transducer);
