// The buffered card file layer (see the header).
#include "u_mmc_buffer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "hp_path.h"

enum { MODE_READ = 1, MODE_WRITE = 2, MODE_APPEND = 4 };

typedef struct {
  const char* pcMode;
  U8 u8Flags;
} ACCESS_MODE;

static const ACCESS_MODE s_AccessModes[] = {
    {"r", MODE_READ}, {"rb", MODE_READ}, {"w", MODE_WRITE}, {"wb", MODE_WRITE},
    {"a", MODE_WRITE | MODE_APPEND}, {"ab", MODE_WRITE | MODE_APPEND},
};

static U8 s_u8ModeFlags(const char* pcMode)
{
  for (const ACCESS_MODE& m : s_AccessModes)
    if (pcMode && strcmp(pcMode, m.pcMode) == 0) return m.u8Flags;
  return 0;
}

// The control's buffer: the caller's, or one of the size asked (4096 when none) the layer owns.
static BOOLEAN s_bSetBuffer(BUFFERED_IO_CONTROL* c, char* pData, int numByteCount)
{
  c->numBufferSize = numByteCount > 0 ? numByteCount : MMC_BUFFER_DEFAULT_BYTES;
  c->bAllocated = pData == nullptr;
  c->pcBuffer = pData ? pData : (char*)malloc((size_t)c->numBufferSize);
  c->pcCurrentPointer = c->pcBuffer;
  c->numCount = 0;
  return c->pcBuffer != nullptr;
}

static void s_vReleaseBuffer(BUFFERED_IO_CONTROL* c)
{
  if (c->bAllocated) free(c->pcBuffer);
  c->pcBuffer = c->pcCurrentPointer = nullptr;
  c->bAllocated = FALSE;
  c->numCount = 0;
}

// Refills the whole buffer from the file: the bytes read.
static int s_nFill(BUFFERED_IO_CONTROL* c, FS_FILE* f)
{
  const size_t n = f ? fread(c->pcBuffer, 1, (size_t)c->numBufferSize, f) : 0;
  c->pcCurrentPointer = c->pcBuffer;
  c->numCount = (int)n;
  return (int)n;
}

// Writes n bytes of the buffer: TRUE only when all went out (a short write loses data).
static BOOLEAN s_bWriteOut(const BUFFERED_IO_CONTROL* c, FS_FILE* f, int n)
{
  return n <= 0 || (f && fwrite(c->pcBuffer, 1, (size_t)n, f) == (size_t)n) ? TRUE : FALSE;
}

// ---- the command interface

static BOOLEAN s_bCommandRead(BUFFERED_IO_CONTROL* c, char* pData, int n, FS_FILE* f)
{
  while (n > 0) {
    if (c->numCount == 0 && s_nFill(c, f) == 0) return FALSE;
    const int take = n < c->numCount ? n : c->numCount;
    memcpy(pData, c->pcCurrentPointer, (size_t)take);
    pData += take, n -= take;
    c->pcCurrentPointer += take, c->numCount -= take;
  }
  return TRUE;
}

static BOOLEAN s_bCommandWrite(BUFFERED_IO_CONTROL* c, const char* pData, int n, FS_FILE* f)
{
  while (n > 0) {
    const int take = n < c->numCount ? n : c->numCount;
    memcpy(c->pcCurrentPointer, pData, (size_t)take);
    pData += take, n -= take;
    c->pcCurrentPointer += take, c->numCount -= take;
    if (c->numCount == 0) {
      if (!s_bWriteOut(c, f, c->numBufferSize)) return FALSE;
      c->pcCurrentPointer = c->pcBuffer, c->numCount = c->numBufferSize;
    }
  }
  return TRUE;
}

BOOLEAN U_MMC_bBufferedIO(BUFFERED_IO_COMMAND eCommand, BUFFERED_IO_CONTROL* c, char* pData, int numByteCount,
                          FS_FILE* pFile)
{
  if (!c) return FALSE;
  switch (eCommand) {
    case INITIALIZE_READ:
      return s_bSetBuffer(c, pData, numByteCount) && s_nFill(c, pFile) > 0 ? TRUE : FALSE;
    case INITIALIZE_WRITE:
      if (!s_bSetBuffer(c, pData, numByteCount)) return FALSE;
      c->numCount = c->numBufferSize;
      return TRUE;
    case BUFFERED_READ: return c->pcBuffer ? s_bCommandRead(c, pData, numByteCount, pFile) : FALSE;
    case BUFFERED_WRITE: return c->pcBuffer ? s_bCommandWrite(c, pData, numByteCount, pFile) : FALSE;
    case CLOSE_READ:
      if (pFile) fclose(pFile);
      if (c->pcBuffer) s_vReleaseBuffer(c);
      return TRUE;
    case CLOSE_WRITE: {
      const BOOLEAN bOk = c->pcBuffer ? s_bWriteOut(c, pFile, c->numBufferSize - c->numCount) : TRUE;
      if (c->pcBuffer) s_vReleaseBuffer(c);
      const BOOLEAN bClosed = pFile ? (fclose(pFile) == 0 ? TRUE : FALSE) : TRUE;
      return bOk && bClosed ? TRUE : FALSE;
    }
  }
  return TRUE;
}

// ---- the stream interface

// Append mode: the file's last partial block comes back into the buffer as filled bytes and the
// file is written from that block's start, so that the next buffer write puts the completed
// block in its place. (A file opened with "a" would append every write after the old partial
// block instead, storing its bytes twice.)
static FS_FILE* s_pOpenAppend(BUFFERED_IO_CONTROL* c, const std::string& real)
{
  FS_FILE* f = fopen(real.c_str(), "r+be");
  if (!f) return fopen(real.c_str(), "wbe");
  if (fseek(f, 0, SEEK_END) != 0) return fclose(f), nullptr;
  const long size = ftell(f);
  const long partial = size < 0 ? 0 : size % c->numBufferSize;
  if (size < 0 || fseek(f, size - partial, SEEK_SET) != 0 ||
      fread(c->pcBuffer, 1, (size_t)partial, f) != (size_t)partial || fseek(f, size - partial, SEEK_SET) != 0)
    return fclose(f), nullptr;
  c->numCount = (int)partial;
  c->pcCurrentPointer = c->pcBuffer + partial;
  return f;
}

BUFFERED_IO_CONTROL* U_MMC_psBufferedOpen(const char* pcName, const char* pcMode, char* pBuffer, int nBufferLength)
{
  const U8 flags = s_u8ModeFlags(pcMode);
  if (!flags || !pcName) return nullptr;
  BUFFERED_IO_CONTROL* c = (BUFFERED_IO_CONTROL*)calloc(1, sizeof *c);
  if (!c) return nullptr;
  if (!s_bSetBuffer(c, pBuffer, nBufferLength)) return free(c), nullptr;
  c->u8ModeFlags = flags;
  const std::string real = HP_Path(pcName);
  // close-on-exec: the card task starts child programs
  c->pFile = flags & MODE_APPEND ? s_pOpenAppend(c, real)
                                 : fopen(real.c_str(), flags & MODE_READ ? "rbe" : "wbe");
  if (!c->pFile) {
    s_vReleaseBuffer(c);
    free(c);
    return nullptr;
  }
  return c;
}

static bool s_bUsable(const BUFFERED_IO_CONTROL* c, U8 mode) { return c && c->pcBuffer && (c->u8ModeFlags & mode); }

int U_MMC_nBufferedRead(void* pBuffer, int nSize, BUFFERED_IO_CONTROL* c)
{
  if (!s_bUsable(c, MODE_READ)) return 0;
  char* out = (char*)pBuffer;
  int done = 0;
  while (done < nSize) {
    if (c->numCount == 0 && s_nFill(c, c->pFile) == 0) break;
    const int take = nSize - done < c->numCount ? nSize - done : c->numCount;
    memcpy(out + done, c->pcCurrentPointer, (size_t)take);
    done += take;
    c->pcCurrentPointer += take, c->numCount -= take;
  }
  return done;
}

int U_MMC_nBufferedWrite(const U8* pBuffer, int nSize, BUFFERED_IO_CONTROL* c)
{
  if (!s_bUsable(c, MODE_WRITE) || nSize < 1) return 0;
  int done = 0;
  while (done < nSize) {
    const int room = c->numBufferSize - c->numCount;
    const int take = nSize - done < room ? nSize - done : room;
    memcpy(c->pcBuffer + c->numCount, pBuffer + done, (size_t)take);
    c->numCount += take;
    if (c->numCount == c->numBufferSize) {
      c->numCount = 0;
      if (!s_bWriteOut(c, c->pFile, c->numBufferSize)) return done;
    }
    done += take;
  }
  c->pcCurrentPointer = c->pcBuffer + c->numCount;
  return done;
}

int U_MMC_nBufferedTell(BUFFERED_IO_CONTROL* c)
{
  if (!c || !c->pcBuffer || !c->pFile) return -1;
  const long at = ftell(c->pFile);
  if (at < 0) return -1;
  return (int)(c->u8ModeFlags & MODE_READ ? at - c->numCount : at + c->numCount);
}

int U_MMC_nBufferedSeek(BUFFERED_IO_CONTROL* c, int nOffset, int nOrigin)
{
  if (!s_bUsable(c, MODE_READ)) return -1;
  const long at = ftell(c->pFile);
  if (at < 0) return -1;
  const long held = (long)(c->pcCurrentPointer - c->pcBuffer) + c->numCount;  // bytes of the buffered block
  const long blockStart = at - held;
  long target = nOffset;
  if (nOrigin == 1) target += at - c->numCount;
  if (nOrigin == 2) {
    if (fseek(c->pFile, 0, SEEK_END) != 0) return -1;
    target += ftell(c->pFile);
    if (fseek(c->pFile, at, SEEK_SET) != 0) return -1;
  }
  if (target < 0) return -1;
  if (held > 0 && target >= blockStart && target < blockStart + held) {
    c->pcCurrentPointer = c->pcBuffer + (target - blockStart);
    c->numCount = (int)(held - (target - blockStart));
    return 0;
  }
  const long block = target - target % c->numBufferSize;
  if (fseek(c->pFile, block, SEEK_SET) != 0) return -1;
  const int n = s_nFill(c, c->pFile);
  if (n == 0 || target - block > n) return -1;
  c->pcCurrentPointer = c->pcBuffer + (target - block);
  c->numCount -= (int)(target - block);
  return 0;
}

int U_MMC_nBufferedFlush(BUFFERED_IO_CONTROL*) { return 0; }

int U_MMC_nBufferedClose(BUFFERED_IO_CONTROL* c)
{
  if (!c || !c->pcBuffer) return -1;
  const bool bOk = !(c->u8ModeFlags & MODE_WRITE) || s_bWriteOut(c, c->pFile, c->numCount);
  s_vReleaseBuffer(c);
  const int closed = fclose(c->pFile);
  free(c);
  return bOk ? closed : -1;
}
