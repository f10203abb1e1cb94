// The colour scheme of the lake-map library: the display colours a depth tile's palette codes
// become for a render, the card's depth-symbol table that decodes them, the card's parameter
// file, and the texts of depth labels in the user's unit.
#pragma once

#include "tvmveltr.h"

typedef struct {
  S16 d0, d1;  // d1 != 0: a band from d0 to d1; d1 == 0: a contour line at d0
} SYMDEP;

enum { SYMDEP_MAX = 4096, SYMLST_MAX = 2500 };

extern S32 AllowDbug;
extern S32 ChartTextSize, CityTextSize, LakeTextSize;
extern S32 ChartTextColor, CityTextColor, LakeTextColor;
extern CL_RGBQUAD HazardDepthColor, DepthOffsetColor, StandardResColor, VavazuColor;
extern S32 MAX_CHARTOBJECT_SCALE, MAX_CHARTTEXT_SCALE, MIN_LAKENAME_TEXT_SCALE, MIN_CITY_TEXT_SCALE;
extern S32 MAX_CONTOURLINE_SCALE, MAX_CONTOURTEXT_SCALE;
extern S32 FlipText;
extern S32 DepthOffset, DepthFactor, ShowHazardAreas, HazardDepth, HighlightDepthRange;
extern S16 minsym, maxsym;

// The table entry of a depth code, NULL outside minsym..maxsym.
const SYMDEP* TVMSymbolOf(int code);
int ConvertVeltrColors(int count, CL_RGBQUAD palette[]);
U32 DepthColor(int low, int high, int highlightDepth, int highlightRange, int depthColours);
U32 ColorOfDepth(int depth);
// The text of a depth label of `value` card units in the user's unit ("" for none).
void TVMDepthLabelText(int value, char* text, int size);
int LoadQZSymList(const char* cardDirectory);
int LoadQZParms(const char* cardDirectory);
// Back to the defaults of a unit just started (tests).
void TVMResetParmsForTest(void);
