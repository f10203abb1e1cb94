// The internal flash map install: a service card's "movinand.inf" names a card object (FILE),
// a method (METHOD: COPY, COMPARE or IMAGE) and a map set's signature (SIGNATURE). When the
// signature differs from the internal store's marker "movinand.sig" a COPY applies, when it
// equals it a COMPARE or an IMAGE does; the unit is then taken over for it. Also which map set
// the store holds. The store is the image "/dev/movinand.img" (read and written block by block
// at its own positions) and the directory tree of the data directory.
#pragma once

#include "l_types.h"
#include "t_movinand_seam.h"
#include "u_view.h"

typedef enum {
  MOVINAND_METHOD_UNDEFINED = 0,
  MOVINAND_METHOD_COPY = 1,
  MOVINAND_METHOD_COMPARE = 2,
  MOVINAND_METHOD_IMAGE = 3,
} MOVINAND_METHOD;

typedef struct {
  char* pFileName;   // allocated (malloc), the caller's
  char* pSignature;  // allocated (malloc), the caller's
  MOVINAND_METHOD eMethod;
} MOVINAND_INF_DATA;

// Card task, after a card of slot nDevice was mounted. FALSE when the card holds no valid
// instruction or it does not apply; when it applies the call does not come back (the unit is
// reset after a COPY; after a COMPARE or an IMAGE the result stays on the screen).
BOOLEAN U_MOVINAND_bUpdateMoviNAND(int nDevice);

// The instruction file (a board path; its first 512 bytes, at most 10 lines): TRUE with the
// three fields filled when FILE, METHOD and SIGNATURE all have values and the method is known.
BOOLEAN U_MOVINAND_bParseMovinandInf(const char* pcPath, MOVINAND_INF_DATA* pData);
// The value of key in one "key = value" line (key exact, value trimmed), allocated (malloc);
// null when the line does not give one.
char* U_MOVINAND_psParseMovinandInfLine(const char* pcLine, const char* pcKey);
void U_MOVINAND_vFreeInf(MOVINAND_INF_DATA* pData);

// Steps of U_MOVINAND_bUpdateMoviNAND the tests drive: whether the card's instruction applies
// (pData filled then), and the method itself on the card of slot nDevice, TRUE on success; the
// outcome is U_MOVINAND_pcMessage ("DONE: ..." or "ERROR: ...").
BOOLEAN U_MOVINAND_bInstructionApplies(int nDevice, MOVINAND_INF_DATA* pData);
BOOLEAN U_MOVINAND_bRunMethod(int nDevice, const MOVINAND_INF_DATA* pData);
const char* U_MOVINAND_pcMessage(void);

// The map set installed (read once from the marker, then kept); nUnit is always 0.
MOVINAND_STATE U_MOVINAND_eGetMovinandState(U32 u32Unit);
const char* U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE eState);
// Tests: the next state query reads the marker again.
void U_MOVINAND_vForgetStateForTest(void);

// TRUE when every file under the first directory (board paths) has an equal counterpart under
// the second; links are not followed. Entries only in the second are not looked at.
BOOLEAN U_MOVINAND_bCompareDirectory(const char* pcFirst, const char* pcSecond);

// Draw function of the progress layer (view task).
void U_MOVINAND_vDrawProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
