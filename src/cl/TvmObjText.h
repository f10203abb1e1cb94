// Object text and depth at a point of a lake-map chart: the depth written in the depth image at
// or near the point (a single depth before a depth range), then the name of the largest lake
// near it, one text a call; and the depth at a point as a number.
#pragma once

#include "TvmObjects.h"

typedef struct {
  S32 x, y;
  double radius, scale;
  S32 radiusPixels;
  S32 level, cell, column, row;
  S32 kind;  // 1 a single depth, 2 a depth range, 0 anything else
  U8 colour[4];
  S32 first;
  OBJENUMREC* names;
  S32 depthOnly;  // no lake names wanted (the depth at a point, which no name changes)
} OBJTEXTENUMREC;

int TVMBeginEnumObjectsText(int x, int y, double radius, double scale, OBJTEXTENUMREC** out);
int TVMEnumNextObjectText(OBJTEXTENUMREC* h, char* text, int size);
void TVMEndEnumObjectsText(OBJTEXTENUMREC* h);
double GetDepthAtPoint(const double point[2]);
