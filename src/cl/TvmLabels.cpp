// The name table and the near-label filter of the lake-map library.
#include "TvmLabels.h"

#include <stdlib.h>
#include <string.h>

#include "ClMalloc.h"
#include "TvmConvert.h"

// Decides which lettering a picture can take, with one table for names and one for depth labels.
// RoomForNameOnScreen tests a text box against the names already admitted and adds, swaps or
// refuses it, while FilterNearbyText measures a depth label against those kept before it. Each
// Init frees the table of an earlier run first, so it can be called again without a Free.
S32 MinDistBetweenShields;

static NAMEONSCREEN* s_names;
static int s_nNames, s_maxNames;

typedef struct {
  S32 x, y, depth;
} TEXTINIMAGE;
static TEXTINIMAGE* s_texts;
static int s_nTexts;

int NamesOnScreenInit(int max)
{
  NamesOnScreenFree();
  s_maxNames = max > 0 ? max : 0;
  if (s_maxNames) s_names = (NAMEONSCREEN*)cl_malloc((unsigned)s_maxNames * sizeof(NAMEONSCREEN));
  if (!s_names) s_maxNames = 0;
  return s_names ? 1 : 0;
}

void NamesOnScreenFree(void)
{
  if (s_names) cl_free(s_names);
  s_names = nullptr;
  s_nNames = s_maxNames = 0;
}

int NamesOnScreenCount(void) { return s_nNames; }
const NAMEONSCREEN* NamesOnScreenEntry(int i) { return i >= 0 && i < s_nNames ? &s_names[i] : nullptr; }

static bool s_overlap(const MNMXCORL& a, const MNMXCORL& b)
{
  // Edges count as part of a box, so boxes that merely touch overlap.
  return a.xmx >= b.xmn && b.xmx >= a.xmn && a.ymx >= b.ymn && b.ymx >= a.ymn;
}

static void s_fill(NAMEONSCREEN* e, const char* name, int length, int kind, int priority, int size, int colour,
                   int halo, const MNMXCORL* box)
{
  e->box = *box;
  e->priority = priority;
  e->size = size;
  e->colour = colour;
  e->haloColour = halo;
  e->kind = kind;
  const size_t n = length < 0 ? 0 : strnlen(name, (size_t)length < NAME_TEXT_MAX - 1 ? (size_t)length : NAME_TEXT_MAX - 1);
  memcpy(e->name, name, n);
  e->name[n] = 0;
}

int RoomForNameOnScreen(const char* name, int length, int kind, int priority, int size, int colour, int halo,
                        const MNMXCORL* box)
{
  NAMEONSCREEN offered;
  s_fill(&offered, name, length, kind, priority, size, colour, halo, box);
  for (int i = 0; i < s_nNames; ++i) {
    NAMEONSCREEN& e = s_names[i];
    if (s_overlap(*box, e.box)) {
      // The first overlapping entry settles the matter: priority 5 offered against 3 takes over
      // that entry, while 5 against 5 is refused.
      if (e.priority >= priority) return 0;
      e = offered;
      return 0;
    }
    if (e.kind == kind && strcmp(e.name, offered.name) == 0) {
      MNMXCORL a = *box, b = e.box;
      InflateMnMxL(&a, MinDistBetweenShields);
      InflateMnMxL(&b, MinDistBetweenShields);
      if (s_overlap(a, b)) return 0;
    }
  }
  if (s_nNames >= s_maxNames) return 0;
  s_names[s_nNames++] = offered;
  return 1;
}

int TextInImageInit(void)
{
  TextInImageFree();
  s_texts = (TEXTINIMAGE*)cl_malloc(TEXT_IN_IMAGE_MAX * sizeof(TEXTINIMAGE));
  return s_texts ? 1 : 0;
}

void TextInImageClear(void) { s_nTexts = 0; }

void TextInImageFree(void)
{
  if (s_texts) cl_free(s_texts);
  s_texts = nullptr;
  s_nTexts = 0;
}

int FilterNearbyText(int depth, S32 x, S32 y)
{
  // A label outside the picture is not remembered, so it cannot suppress one inside.
  if (!PointInBound(x, y, &QZImageBounds)) return 1;
  for (int i = 0; i < s_nTexts; ++i) {
    // Steps along both axes are added, not a straight line: 30 east and 40 north make 70. The
    // 64-bit sum cannot overflow for far-apart points.
    const S64 d = llabs((S64)y - s_texts[i].y) + llabs((S64)x - s_texts[i].x);
    if (d < (s_texts[i].depth == depth ? SameDepthFilter : DiffDepthFilter)) return 1;
  }
  if (s_texts && s_nTexts < TEXT_IN_IMAGE_MAX) s_texts[s_nTexts++] = {x, y, depth};
  return 0;
}
