// Label placement of the lake-map library: the name table that admits a name, chart text or
// shield only where no text of equal or higher priority stands and the same shield does not
// repeat nearby, and the near-label filter of the depth labels along the contours.
#pragma once

#include "tvmveltr.h"

enum { NAME_TEXT_MAX = 68, TEXT_IN_IMAGE_MAX = 2048 };

typedef struct {
  MNMXCORL box;
  S32 priority;
  S32 size;
  S32 colour;
  S32 haloColour;
  S32 kind;
  char name[NAME_TEXT_MAX];
} NAMEONSCREEN;

extern S32 MinDistBetweenShields;

// The name table of one render: room for `max` entries on the library heap (0 on failure).
int NamesOnScreenInit(int max);
void NamesOnScreenFree(void);
int NamesOnScreenCount(void);
const NAMEONSCREEN* NamesOnScreenEntry(int i);
// 1 when the text was added as a new entry; 0 when refused or when it replaced an entry.
int RoomForNameOnScreen(const char* name, int length, int kind, int priority, int size, int colour, int haloColour,
                        const MNMXCORL* box);

// The near-label table (2048 labels) on the library heap, emptied per contour-text file.
int TextInImageInit(void);
void TextInImageClear(void);
void TextInImageFree(void);
// 1: drop the label at world (x, y); 0: draw it (and it is remembered while there is room).
int FilterNearbyText(int depth, S32 x, S32 y);
