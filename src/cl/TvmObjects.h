// Chart objects, names and texts of a lake-map card: the cell files (records per cell of one of
// the card's grids, found through a multi-level index at the file's end), the walk over the cells
// around a point that hands out the objects or names of one type inside a square, object texts
// from "text.bin" and object-type names from "objlst.txt". Records handed out come from the
// library heap and are freed by the caller with cl_free.
#pragma once

#include <stdio.h>

#include "tvmveltr.h"

typedef struct {
  S32 ID;
  S16 Symbol, Extended, Type, X, Y;
  char Text[64];
} POINTOBJ;

typedef struct {
  S32 Population;
  S16 NameType, TextLength, X, Y;
  char Code[2];
  char Name[68];
} NAMEOBJ;

// A contour-label record.
typedef struct {
  S16 Start;
  U8 Char, Unused;
  S16 X, Y;
  U16 Size;
  S16 Angle;
} TEXTREC;

typedef struct {
  S32 Type, Symbol, Rank, Code, X, Y, TextLength;
  char Text[1];  // TextLength + 1 bytes
} CHARTOBJREC;

enum { POINTREC_SIZE = 76, NAMEREC_SIZE = 84, TEXTREC_SIZE = 12, CELL_HEADER_SIZE = 20 };

typedef struct {
  S32 cell, count, cursor, named;
  MNMXCORL rect;
  S32 length;  // record bytes, count * record size at most
  U8* records;
} CELLDATA;

// A cell file open for a walk: its 20-byte trailer (grid id, NumPerIndexRec, NumIndexLevs,
// FirstIndexLoc, NumRecs), length and walk position.
typedef struct {
  FILE* file;
  long fileLength;
  S32 header[5];
  S32 grid;
  S64 walk[2];
  S32 steps;
} CELLWALK;

typedef struct {
  S32 cx, cy;
  MNMXCORL square;
  S32 type;
  CELLWALK w;
  CELLDATA* block;
} OBJENUMREC;

extern S32 MinPopulation, MaxNamesPerTile, WantExtendedText;

int TVMBeginEnumObjects(int x, int y, double radius, double scale, int type, OBJENUMREC** out);
int TVMEnumNextObject(OBJENUMREC* e, CHARTOBJREC** out);
int TVMEnumNextName(OBJENUMREC* e, CHARTOBJREC** out);
void TVMEndEnumObjects(OBJENUMREC* e);
int GetObjectText(const POINTOBJ* p, char** out);
int TVMGetObjectNameFromID(int id, char* name, int size);
int TVMGetNavaidData(const CHARTOBJREC* o, int* x, int* y, int* symbol);
int TVMGetChartText(const CHARTOBJREC* o, int type, int* x, int* y, char* text, int size);
int TVMGetHighwayShieldData(void);
void DecodePointRec(POINTOBJ* out, const U8* record);
void DecodeNameRec(NAMEOBJ* out, const U8* record);
void DecodeTextRec(TEXTREC* out, const U8* record);
// The shield grid of a scale: the first grid of at most min(scale, 800) m/px, else the last.
int TVMShieldGrid(double scale);

// ---- the cell walk shared with the contour labels

// Opens a cell file through the file table, reads its trailer and finds its grid (index into
// GridDefs); false (nothing left open) when any of that fails or the index cannot fit the file.
bool TVMCellFileOpen(CELLWALK* w, const char* path);
void TVMCellFileClose(CELLWALK* w);
// The index search: 1 found (the stream after the IDLength, *length set), 0 absent (*larger the
// larger identifier met, -1 none), -1 a failed read or a location outside the file.
int TVMCellSearch(CELLWALK* w, S32 key, S32* larger, S32* length);
// The next cell of the walk over `square` (rows started at the view's west edge) that the file
// holds, with its block read into a new CELLDATA of `recordSize` records; NULL at the end.
CELLDATA* TVMCellNext(CELLWALK* w, const MNMXCORL* square, int recordSize);
void TVMCellFree(CELLDATA* d);
