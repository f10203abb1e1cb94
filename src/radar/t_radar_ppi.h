// The radar picture on screen: the palettes of both radar families and the transfer of the radar
// data task's square picture onto the radar window, one picture sample per screen pixel,
// centred on the window (or 80 pixels right of it beside the data boxes), over the window's
// pre-drawn background. The radar view's draw function calls these in the view task.
#pragma once

#include "g_bmp.h"
#include "t_radar_data_picture.h"

enum : U32 {
  RADAR_PULSE_PALETTES = 3,  // 'SRRC' 1 .. 3 for the pulse radar
  RADAR_CHIRP_PALETTES = 5,  // 'SRRC' 1 .. 5 for the chirp radar
};

// The range dial about the boat: the selected range, 240 pixels, where the outer range ring and
// the bearing scale's circle lie (both 480 pixels across). The picture holds echoes farther out,
// which are not shown.
enum : S32 { RADAR_DIAL_RADIUS = 240 };

// The colour of a pulse sample in palette 1 .. 3 (another number reads palette 1). Samples 9 to
// 15 take the colour of 7; 8, the blanked sector, is 0xC618 in every palette.
COLOR T_RADAR_colorPulseSample(U32 u32Palette, U8 u8Sample);
// The 256 colours of chirp palette 1 .. 5 (another number reads palette 1), entry 0 unused.
const COLOR* T_RADAR_pChirpPalette(U32 u32Palette);

// Where the picture goes: the radar window and its centre, in the frame's logical coordinates.
typedef struct {
  PIXEL s32Left, s32Bottom;
  S32 s32Width, s32Height;        // of the window
  PIXEL s32CentreX, s32CentreY;   // the boat: left + W / 2 (+ 80 beside the data boxes), bottom + H / 2
  BOOLEAN bBesideDataBoxes;       // the centre moved 80 pixels right of the window's middle
} RADAR_PPI_PLACE;

// The background's parts, about the boat at pCentre: N range rings of diameters (480 / N) x i,
// each drawn at d - 1 and d in white, and the heading line, two vertical lines in 0x0700 at
// centre x - 1 and x from the centre up to row s32Top.
void T_RADAR_vDrawRangeRings(BITMAP* pBitmap, const POINT* pCentre, U32 u32Rings);
void T_RADAR_vDrawHeadingLine(BITMAP* pBitmap, const POINT* pCentre, PIXEL s32Top);

typedef struct {
  POINT Centre;
  PIXEL s32Top;               // the window's top row
  BOOLEAN bChirp;
  BOOLEAN bRangeRingsOn;      // 'SRRR'
  U32 u32Rings;               // for the range index
  BOOLEAN bHeadingVectorOn;   // 'SRHV'
} RADAR_BACKGROUND;
// Clears the background bitmap and draws what lies under the echoes: the pulse radar's rings (the
// chirp radar's go over them) and its heading line, the chirp radar's heading line when its
// heading vector is on. The bearing scale's picture is not among them.
void T_RADAR_vDrawBackground(BITMAP* pBitmap, const RADAR_BACKGROUND* pBackground);

// Copies the background's columns left .. right into the frame (the whole buffer at once when
// the window spans the frame from column 0). Both bitmaps have the frame's size.
void T_RADAR_vCopyBackground(BITMAP* pFrame, const BITMAP* pBackground, PIXEL s32Left, PIXEL s32Right);

// Writes every non-zero sample of the picture within the range dial about the place's centre
// (dx * dx + dy * dy at most 240 * 240 picture pixels from the boat) in the palette's colour;
// samples of 0 leave what is there. Nothing is written outside the dial, past screen column
// 799, outside the frame or from outside the picture.
void T_RADAR_vDrawPicture(BITMAP* pFrame, const RADAR_PPI_PLACE* pPlace, const RADAR_IMAGE_DATA_STRUCT* pPicture,
                          BOOLEAN bChirp, U32 u32Palette);
