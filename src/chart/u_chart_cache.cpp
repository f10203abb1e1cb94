// Vendor chart block cache (see the header). Every read, open and close runs under one
// recursive mutex; the error path unlocks it exactly once and jumps, so nothing between the
// lock and the jump may own a destructor or another lock.
#include "u_chart_cache.h"

#include <pthread.h>
#include <atomic>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "h_memory.h"
#include "l_bytes.h"
#include "hp_path.h"
#include "l_task.h"
#include "l_utils.h"
#include "u_file.h"
#include "u_shutdown.h"

// Serves small reads at any file address from 16 KiB blocks kept in memory. A read takes the lock,
// may be turned to the file's held address block, and otherwise gets its block from the one used
// last, the file's hash chain or the disk, in that order. Opening fills a control in the table,
// and its index is the chart id that later reads carry in their context. Blocks move between a
// free pool and an age list, whose oldest entry is reused when the pool is empty.
// U_CHART_CACHE_vInit must run first, as it builds the pool.
enum { NAME_BYTES = 255, PATH_BYTES = 256, BLOCK_MASK = CHART_CACHE_BLOCK_BYTES - 1 };

// Outside a load, a block is either in the free pool or in the age list, not in both. While in the
// age list it can also be found through its owner's hash chain.
typedef struct tagCACHE_BLOCK {
  U32 nearestBlock;
  tagCACHE_BLOCK* pOlder;
  tagCACHE_BLOCK* pNewer;  // also the link of the free pool
  tagCACHE_BLOCK* pNext;   // hash chain
  // Needed at eviction: with nearestBlock it leads back to the chain that still points to this
  // block.
  U32 ownerIndex;
  U8 data[CHART_CACHE_BLOCK_BYTES];
} CACHE_BLOCK;

// A control is in use exactly when device is not DEVICE_NONE; the other fields may be left over
// from a closed file.
typedef struct {
  CHART_DEVICE device;
  int unit;
  FILE* pFile;
  U32 u32Size;
  // The bucket is the block number modulo 128, so addresses 0x8000 (block 2) and 0x208000 (block
  // 130) share bucket 2 and are told apart by nearestBlock.
  CACHE_BLOCK* pHashEntry[CHART_CACHE_HASH];
  char cFileName[NAME_BYTES];
  CHART_FILETYPE eChartFileType;
  U8* pAddressBlock;  // the held address block, or null
  U32 u32BlockFirst, u32BlockLast;
  S32 s32EchartIndex, s32BluePages2Index, s32PanphoIndex, s32PsgIndex, s32ApIndex;
} FILE_CONTROL;

// Remembers the block served last, so that a run of small reads skips the chain search. A
// chartIndex of 0xFFFFFFFF means none, as no table index reaches it.
typedef struct {
  U32 chartIndex;
  U32 nearestBlock;
  CACHE_BLOCK* pCacheBlock;
} LOADED_BLOCK;

static CACHE_BLOCK s_sBlocks[CHART_CACHE_BLOCKS];
static FILE_CONTROL s_sFileControl[CHART_CACHE_FILES];
static LOADED_BLOCK s_sLoadedBlock = {0xFFFFFFFFu, 0, nullptr};
static CACHE_BLOCK* s_psBlockPool = nullptr;
static CACHE_BLOCK* s_psOldest = nullptr;
static CACHE_BLOCK* s_psMostRecentlyUsed = nullptr;
static pthread_mutex_t g_U_CHART_CACHE_mutex = PTHREAD_MUTEX_INITIALIZER;  // every lock is in this file, none nested

// The mutex is a default one, so a thread holding it must not call the read, open or close
// functions here: they take it again.
void U_CHART_CACHE_vLock(void) { pthread_mutex_lock(&g_U_CHART_CACHE_mutex); }
void U_CHART_CACHE_vUnlock(void) { pthread_mutex_unlock(&g_U_CHART_CACHE_mutex); }

static jmp_buf s_ChartTaskJumpBuffer, s_ChartInfoTaskJumpBuffer, s_NavTaskJumpBuffer, s_ViewTaskJumpBuffer,
    s_HtmlTaskJumpBuffer, s_Chart3DTaskJumpBuffer, s_MenuTaskJumpBuffer;
static jmp_buf s_TestThreadJumpBuffer;
// Atomic because s_jumpBufferOf reads it in the reading thread while the setter writes it without
// the mutex.
static std::atomic<bool> s_bTestThreadReads{false};

// ---- lists

static U32 s_bucket(U32 u32Address) { return (u32Address >> 14) & (CHART_CACHE_HASH - 1); }

// The pool is a stack linked through pNewer, so the block must already be out of the age list,
// which uses the same link.
static void s_toPool(CACHE_BLOCK* b)
{
  b->pNewer = s_psBlockPool;
  b->pOlder = b->pNext = nullptr;
  s_psBlockPool = b;
}

// A missing neighbour means the block is at that end of the list, so the end pointer moves
// instead. A lone block leaves both ends null.
static void s_unlinkAge(CACHE_BLOCK* b)
{
  if (b->pOlder) b->pOlder->pNewer = b->pNewer;
  else s_psOldest = b->pNewer;
  if (b->pNewer) b->pNewer->pOlder = b->pOlder;
  else s_psMostRecentlyUsed = b->pOlder;
  b->pOlder = b->pNewer = nullptr;
}

static void s_pushNewest(CACHE_BLOCK* b)
{
  b->pOlder = s_psMostRecentlyUsed;
  b->pNewer = nullptr;
  if (s_psMostRecentlyUsed) s_psMostRecentlyUsed->pNewer = b;
  else s_psOldest = b;
  s_psMostRecentlyUsed = b;
}

// Must run while ownerIndex and nearestBlock still hold the old values, since they select the
// chain. Walking a pointer to the link treats the chain's head and its middle alike.
static void s_unlinkHash(CACHE_BLOCK* b)
{
  CACHE_BLOCK** pp = &s_sFileControl[b->ownerIndex].pHashEntry[s_bucket(b->nearestBlock)];
  while (*pp && *pp != b) pp = &(*pp)->pNext;
  if (*pp) *pp = b->pNext;
  b->pNext = nullptr;
}

static CACHE_BLOCK* s_findInChain(U32 u32ChartId, U32 u32Start)
{
  CACHE_BLOCK* b = s_sFileControl[u32ChartId].pHashEntry[s_bucket(u32Start)];
  while (b && b->nearestBlock != u32Start) b = b->pNext;
  return b;
}

// ---- the jump

static jmp_buf* s_jumpBufferOf(TASK task)
{
  switch (task) {
    case CHARTTASK: return &s_ChartTaskJumpBuffer;
    case CHARTINFOTASK: return &s_ChartInfoTaskJumpBuffer;
    case NAVTASK: return &s_NavTaskJumpBuffer;
    case VIEWTASK: return &s_ViewTaskJumpBuffer;
    case HTMLTASK: return &s_HtmlTaskJumpBuffer;
    case CHART3DTASK: return &s_Chart3DTaskJumpBuffer;
    case MENUTASK: return &s_MenuTaskJumpBuffer;
    case MAINTHREAD: return s_bTestThreadReads.load() ? &s_TestThreadJumpBuffer : nullptr;
    default: return nullptr;
  }
}

// The caller arms the returned buffer with setjmp before it enters the vendor library; s_failRead
// fetches the same one through the task id, so both must run in the same task.
jmp_buf* U_CHART_CACHE_pJumpBuffer(void)
{
  jmp_buf* p = s_jumpBufferOf(L_TASK_GetID(0));
  if (!p) {
    ERROR_error(__FILE__, __LINE__, "Unknown task requested jump buffer.");
    U_RESET_vReset(FALSE, FALSE);
  }
  return p;
}

// Called with the mutex held once by this read: released before the jump.
[[noreturn]] static void s_failRead(void)
{
  jmp_buf* p = U_CHART_CACHE_pJumpBuffer();
  pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
  longjmp(*p, 1);
}

// ---- blocks

static bool s_readFile(FILE_CONTROL* fc, CACHE_BLOCK* b, U32 u32Start)
{
  // Unsigned: a block starting past the end asks for a whole block and comes up short.
  const U32 u32Left = fc->u32Size - u32Start;
  // Example: with a file of 20,000 bytes, the block at 16,384 asks for 3,616 bytes, and the
  // remaining 12,768 are zeroed so that nothing of the block's former content shows.
  const U32 u32Ask = u32Left < (U32)CHART_CACHE_BLOCK_BYTES ? u32Left : (U32)CHART_CACHE_BLOCK_BYTES;
  if (fseek(fc->pFile, (long)u32Start, SEEK_SET) != 0) return false;
  if (fread(b->data, 1, u32Ask, fc->pFile) != u32Ask) return false;
  memset(b->data + u32Ask, 0, CHART_CACHE_BLOCK_BYTES - u32Ask);
  return true;
}

// With the pool empty, the blocks are in the age list, so s_psOldest is not null. The block comes
// back in no list, and the caller must either link it or return it to the pool.
static CACHE_BLOCK* s_takeBlock(void)
{
  CACHE_BLOCK* b = s_psBlockPool;
  if (b) {
    s_psBlockPool = b->pNewer;
    b->pNewer = nullptr;
    return b;
  }
  b = s_psOldest;
  s_unlinkAge(b);
  s_unlinkHash(b);
  return b;
}

// Expects the mutex to be held. A hit is taken out of the age list and pushed again as newest; a
// miss fills a free or evicted block first.
static CACHE_BLOCK* s_loadBlock(U32 u32ChartId, U32 u32Address)
{
  const U32 u32Start = u32Address & ~(U32)BLOCK_MASK;
  CACHE_BLOCK* b = s_findInChain(u32ChartId, u32Start);
  if (b) {
    s_unlinkAge(b);
  } else {
    FILE_CONTROL* fc = &s_sFileControl[u32ChartId];
    b = s_takeBlock();
    b->ownerIndex = u32ChartId;
    if ((fc->device == DEVICE_MMC || fc->device == DEVICE_MOVINAND) && !s_readFile(fc, b, u32Start)) {
      // s_failRead does not return, so the block has to go back to the pool before it, or it would
      // be lost to the cache.
      s_toPool(b);
      s_sLoadedBlock.chartIndex = 0xFFFFFFFFu;
      s_failRead();
    }
    // The block enters the hash chain only after a good read, so a failed one can't be found
    // later.
    b->nearestBlock = u32Start;
    b->pNext = fc->pHashEntry[s_bucket(u32Start)];
    fc->pHashEntry[s_bucket(u32Start)] = b;
  }
  s_pushNewest(b);
  s_sLoadedBlock = LOADED_BLOCK{u32ChartId, u32Start, b};
  return b;
}

// Locks, checks the id and gives the block of the address; jumps on an error.
static CACHE_BLOCK* s_blockFor(const CHARTCONTEXT2* c)
{
  // A negative id becomes a huge unsigned value and fails the range test as well.
  const U32 u32Id = (U32)c->ChartId;
  if (u32Id >= CHART_CACHE_FILES || s_sFileControl[u32Id].device == DEVICE_NONE) s_failRead();
  const U32 u32Start = c->Address & ~(U32)BLOCK_MASK;
  // No age update is needed: the block served last is already the newest.
  if (s_sLoadedBlock.chartIndex == u32Id && s_sLoadedBlock.nearestBlock == u32Start) return s_sLoadedBlock.pCacheBlock;
  return s_loadBlock(u32Id, c->Address);
}

// Reading type 5 inside the held address block becomes type 1 (the address made relative).
static void s_chooseSource(CHARTCONTEXT2* c)
{
  const U32 u32Id = (U32)c->ChartId;
  if (c->ReadingType != CH2_READ_AUTO || u32Id >= CHART_CACHE_FILES) return;
  const FILE_CONTROL& fc = s_sFileControl[u32Id];
  if (fc.device == DEVICE_NONE || !fc.pAddressBlock || c->Address < fc.u32BlockFirst || c->Address > fc.u32BlockLast) return;
  // The change stays in the caller's context, so later reads with it keep to the held block.
  // Example: with bytes 1000 to 1999 held, address 1200 becomes 200.
  c->ReadingType = CH2_READ_ADDRESS_BLOCK;
  c->Address -= fc.u32BlockFirst;
}

// Reading type 1: n bytes of the held block (a block copy when pOut is set, else a
// little-endian value); a read past its end, or of a file with none, fails.
static U32 s_readHeld(CHARTCONTEXT2* c, U32 n, U8* pOut)
{
  const U32 u32Id = (U32)c->ChartId;
  if (u32Id >= CHART_CACHE_FILES || s_sFileControl[u32Id].device == DEVICE_NONE) s_failRead();
  const FILE_CONTROL& fc = s_sFileControl[u32Id];
  const U32 u32Size = fc.u32BlockLast - fc.u32BlockFirst + 1;
  // The address is tested first so that the subtraction can't wrap. Example: with 100 bytes held,
  // 4 bytes at address 98 fail because only 2 are left.
  if (!fc.pAddressBlock || c->Address > u32Size || n > u32Size - c->Address) s_failRead();
  const U8* p = fc.pAddressBlock + c->Address;
  U32 v = 0;
  if (pOut) memcpy(pOut, p, n);
  else
    v = L_BYTES_u32GetLEn(p, n);
  c->Address += n;
  return v;
}

// n bytes (1 to 4) little-endian, crossing into the next block when they must.
static U32 s_readLE(CHARTCONTEXT2* c, int n)
{
  // Each way out below unlocks by hand, except a failure, where s_failRead has already done so.
  pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
  s_chooseSource(c);
  if (c->ReadingType == CH2_READ_ADDRESS_BLOCK) {
    const U32 v = s_readHeld(c, (U32)n, nullptr);
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return v;
  }
  U32 v = 0;
  // the common case: all bytes in the block read last (a closed file is never that block)
  const U32 first = c->Address & BLOCK_MASK;
  // Example: 4 bytes at address 16382 would end at 16386, beyond the block, so they take the slow
  // way: two bytes from this block and two from the next.
  if (s_sLoadedBlock.chartIndex == (U32)c->ChartId && s_sLoadedBlock.nearestBlock == (c->Address & ~(U32)BLOCK_MASK) &&
      first + (U32)n <= (U32)CHART_CACHE_BLOCK_BYTES) {
    const U8* p = s_sLoadedBlock.pCacheBlock->data + first;
    v = L_BYTES_u32GetLEn(p, (U32)n);
    c->Address += (U32)n;
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return v;
  }
  U8 bytes[4] = {};
  for (int i = 0; i < n;) {
    // Fetched anew on each pass, because the address has moved into another block by then. If that
    // block fails, the address stays advanced by the bytes already taken.
    const CACHE_BLOCK* b = s_blockFor(c);
    for (U32 off = c->Address & BLOCK_MASK; i < n && off < CHART_CACHE_BLOCK_BYTES; off++, i++, c->Address++)
      bytes[i] = b->data[off];
  }
  pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
  return L_BYTES_u32GetLEn(bytes, (U32)n);
}

// ---- public

void U_CHART_CACHE_vInit(void)
{
  pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
  s_psBlockPool = s_psOldest = s_psMostRecentlyUsed = nullptr;
  // Runs downwards because the pool is a stack: block 0 is then handed out first.
  for (int i = CHART_CACHE_BLOCKS - 1; i >= 0; i--) s_toPool(&s_sBlocks[i]);
  for (FILE_CONTROL& fc : s_sFileControl) {
    if (fc.pFile) fclose(fc.pFile);
    free(fc.pAddressBlock);
    // Also empties the hash chains, which would otherwise point to blocks now in the pool.
    fc = FILE_CONTROL{};
  }
  s_sLoadedBlock = LOADED_BLOCK{0xFFFFFFFFu, 0, nullptr};
  pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
  // Done after the unlock, so the vendor library is not entered with the mutex held.
  ch2_SetReadCallbacks(U_CHART_CACHE_pReadCallbacks());
}

BOOLEAN U_CHART_CACHE_bHoldAddressBlock(U32 u32ChartId, U32 u32First, U32 u32Last)
{
  // Comparing the difference avoids an overflow from adding 1: 0 to 16383 is accepted as a full
  // block, 0 to 16384 is refused.
  if (u32ChartId >= CHART_CACHE_FILES || u32Last < u32First || u32Last - u32First >= (U32)CHART_CACHE_BLOCK_BYTES) return FALSE;
  pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
  FILE_CONTROL& fc = s_sFileControl[u32ChartId];
  bool bHeld = false;
  // A buffer the file already holds is reused, so a replacement allocates nothing.
  U8* p = fc.device != DEVICE_NONE && fc.pFile ? fc.pAddressBlock ? fc.pAddressBlock : (U8*)malloc(CHART_CACHE_BLOCK_BYTES) : nullptr;
  if (p) {
    const U32 n = u32Last - u32First + 1;
    memset(p, 0, CHART_CACHE_BLOCK_BYTES);
    const U32 u32Have = u32First < fc.u32Size ? fc.u32Size - u32First : 0;
    const U32 u32Ask = u32Have < n ? u32Have : n;
    // Example: for a file of 1,000 bytes, the range 900 to 1099 reads 100 bytes and leaves 100
    // zeros. A range wholly past the end reads nothing and still counts as held.
    bHeld = u32Ask == 0 || (fseek(fc.pFile, (long)u32First, SEEK_SET) == 0 && fread(p, 1, u32Ask, fc.pFile) == u32Ask);
    if (bHeld) {
      fc.pAddressBlock = p;
      fc.u32BlockFirst = u32First;
      fc.u32BlockLast = u32Last;
    } else {
      // The read may have overwritten the former block, so that one is given up too.
      free(p);
      fc.pAddressBlock = nullptr;
    }
  }
  pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
  return bHeld ? TRUE : FALSE;
}

// The slot number counts only when a slash follows it: "/mnt/mmc1/a" gives 1, while "/mnt/mmc1"
// and other paths give 0.
static int s_slotOf(const char* pcPath)
{
  int unit = 0;
  char slash = 0;
  return sscanf(pcPath, "/mnt/mmc%d%c", &unit, &slash) == 2 && slash == '/' ? unit : 0;
}

static void s_setupControl(FILE_CONTROL* fc, CHART_DEVICE eDevice, FILE* f, const char* pcPath, CHART_FILETYPE eType)
{
  *fc = FILE_CONTROL{};
  fc->device = eDevice;
  fc->unit = eDevice == DEVICE_MMC ? s_slotOf(pcPath) : 0;
  fc->pFile = f;
  fseek(f, 0, SEEK_END);
  const long size = ftell(f);
  // Addresses are 32 bits wide, so a larger file is cut to what they can reach; a failed ftell
  // counts as an empty file.
  fc->u32Size = size < 0 ? 0 : size > 0xFFFFFFFFL ? 0xFFFFFFFFu : (U32)size;
  fc->eChartFileType = eType;
  // Zero is a valid chart id, so "no pairing" needs -1 rather than the zero from the reset.
  fc->s32EchartIndex = fc->s32BluePages2Index = fc->s32PanphoIndex = fc->s32PsgIndex = fc->s32ApIndex = -1;
  const char* slash = strrchr(pcPath, '/');
  snprintf(fc->cFileName, sizeof fc->cFileName, "%s", slash ? slash + 1 : pcPath);
}

U32 U_CHART_CACHE_u32OpenChartFile(CHART_DEVICE eDevice, const char* pcPath, CHART_FILETYPE eType)
{
  if (!pcPath || (eDevice != DEVICE_MMC && eDevice != DEVICE_MOVINAND)) return 0xFFFFFFFFu;
  // The search for a free control and its filling share one lock, so two tasks can't be given the
  // same id.
  pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
  U32 id = 0;
  while (id < CHART_CACHE_FILES && s_sFileControl[id].device != DEVICE_NONE) id++;
  FILE* f = id < CHART_CACHE_FILES ? fopen(HP_Path(pcPath).c_str(), "rb") : nullptr;
  if (f) s_setupControl(&s_sFileControl[id], eDevice, f, pcPath, eType);
  pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
  return f ? id : 0xFFFFFFFFu;
}

void U_CHART_CACHE_vCloseChartFile(U32 u32ChartId)
{
  if (u32ChartId >= CHART_CACHE_FILES) return;
  pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
  // Forgotten before the blocks go, because the quick path in s_readLE trusts this entry without
  // looking at the device.
  s_sLoadedBlock.chartIndex = 0xFFFFFFFFu;
  for (CACHE_BLOCK* b = s_psOldest; b;) {
    // Saved first: s_toPool reuses pNewer for the pool, and the walk would otherwise wander into
    // it.
    CACHE_BLOCK* newer = b->pNewer;
    if (b->ownerIndex == u32ChartId) {
      // The hash chains are left as they are: with device at DEVICE_NONE no lookup reaches them,
      // and s_setupControl clears them when the control is used again.
      s_unlinkAge(b);
      s_toPool(b);
    }
    b = newer;
  }
  FILE_CONTROL& fc = s_sFileControl[u32ChartId];
  if (fc.pFile) fclose(fc.pFile);
  fc.pFile = nullptr;
  free(fc.pAddressBlock);
  fc.pAddressBlock = nullptr;
  fc.device = DEVICE_NONE;
  pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
}

void U_CHART_CACHE_vCloseAllChartFiles(void)
{
  // Runs without the lock, since U_CHART_CACHE_vCloseChartFile takes it for each file.
  for (U32 i = 0; i < CHART_CACHE_FILES; i++)
    if (s_sFileControl[i].device != DEVICE_NONE) U_CHART_CACHE_vCloseChartFile(i);
}

// When several files of one type match, the last index wins, as the caller goes upwards. Types
// without a case leave the pairings unchanged.
static void s_pairWith(FILE_CONTROL* fc, S32 j)
{
  switch (s_sFileControl[j].eChartFileType) {
    case CHART_FILETYPE_NV2: fc->s32EchartIndex = j; break;
    case CHART_FILETYPE_BP2: fc->s32BluePages2Index = j; break;
    case CHART_FILETYPE_PSG: fc->s32PsgIndex = j; break;
    case CHART_FILETYPE_PP: fc->s32PanphoIndex = j; break;
    case CHART_FILETYPE_AP: fc->s32ApIndex = j; break;
    default: break;
  }
}

BOOLEAN U_CHART_CACHE_bSetupSummitCharts(void)
{
  // Counts up to the first free control, so files behind a gap in the table are not paired.
  S32 n = 0;
  while (n < CHART_CACHE_FILES && s_sFileControl[n].device != DEVICE_NONE) n++;
  BOOLEAN bPhotos = FALSE;
  for (S32 i = 0; i < n; i++) {
    FILE_CONTROL* fc = &s_sFileControl[i];
    // Relies on the order of the enum: the values above CHART_FILETYPE_PSG are the photo types.
    if (fc->eChartFileType > CHART_FILETYPE_PSG) bPhotos = TRUE;
    const char* dot = strchr(fc->cFileName, '.');
    if (fc->device != DEVICE_MMC || !dot) {
      // A file that is not on a card, or has no dot in its name, is not compared with others and
      // serves as its own chart, whatever its type.
      fc->s32EchartIndex = i;
      continue;
    }
    const size_t base = (size_t)(dot - fc->cFileName);
    // The loop also meets file i itself, so a lone NV2 file on a card gets its own id as
    // s32EchartIndex.
    for (S32 j = 0; j < n; j++)
      if (s_sFileControl[j].device == DEVICE_MMC && strncmp(fc->cFileName, s_sFileControl[j].cFileName, base) == 0)
        s_pairWith(fc, j);
  }
  return bPhotos;
}

// Never gives null, so the getters can read through the result without a test.
static const FILE_CONTROL* s_control(S32 id)
{
  static const FILE_CONTROL s_free = {.device = DEVICE_NONE,
                                      .unit = 0,
                                      .pFile = nullptr,
                                      .u32Size = 0,
                                      .pHashEntry = {},
                                      .cFileName = {},
                                      .eChartFileType = CHART_FILETYPE_UNKNOWN,
                                      .pAddressBlock = nullptr,
                                      .u32BlockFirst = 0,
                                      .u32BlockLast = 0,
                                      .s32EchartIndex = -1,
                                      .s32BluePages2Index = -1,
                                      .s32PanphoIndex = -1,
                                      .s32PsgIndex = -1,
                                      .s32ApIndex = -1};
  // a closed control is free: its pairings are gone with it
  return id >= 0 && id < CHART_CACHE_FILES && s_sFileControl[id].device != DEVICE_NONE ? &s_sFileControl[id] : &s_free;
}

CHART_FILETYPE U_CHART_CACHE_eGetChartFileType(S32 id) { return s_control(id)->eChartFileType; }
// Gives the slot number, not the CHART_DEVICE value; it is 0 for the internal store and for a
// closed file.
S32 U_CHART_CACHE_s32GetChartDevice(S32 id) { return s_control(id)->unit; }
S32 U_CHART_CACHE_s32GetNV2ChartId(S32 id) { return s_control(id)->s32EchartIndex; }
S32 U_CHART_CACHE_s32GetBP2ChartId(S32 id) { return s_control(id)->s32BluePages2Index; }
S32 U_CHART_CACHE_s32GetPPChartId(S32 id) { return s_control(id)->s32PanphoIndex; }
S32 U_CHART_CACHE_s32GetPSGChartId(S32 id) { return s_control(id)->s32PsgIndex; }
S32 U_CHART_CACHE_s32GetAPChartId(S32 id) { return s_control(id)->s32ApIndex; }

// The buffer must have room for 255 bytes. An id with no open file gives an empty name, and the
// result is still TRUE.
BOOLEAN U_CHART_CACHE_bGetChartFilename(S32 id, char* pcName)
{
  snprintf(pcName, NAME_BYTES, "%s", s_control(id)->cFileName);
  return TRUE;
}

char* U_CHART_CACHE_pComposeAerialPhotoName(S32 id, const char* pcName)
{
  char* p = (char*)H_MEMORY_pvMalloc(PATH_BYTES);
  snprintf(p, PATH_BYTES, "/mnt/mmc%1d/VAVUDIZIZ/CHARTS/TOPDOWN/%s", s_control(id)->unit, pcName);
  return p;
}

// Tests by opening for reading, so a file that exists but can't be opened counts as absent.
BOOL ap_CheckFile(SINT iChartId, const char* pcName)
{
  char* p = U_CHART_CACHE_pComposeAerialPhotoName(iChartId, pcName);
  FILE* f = fopen(HP_Path(p).c_str(), "r");
  H_MEMORY_vFree(p);
  if (f) fclose(f);
  return f ? 1 : 0;
}

void ch2_ReadBlock(void* pBuffer, SINT nBytes, CHARTCONTEXT2* c)
{
  pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
  s_chooseSource(c);
  if (c->ReadingType == CH2_READ_ADDRESS_BLOCK) {
    // A count of zero or less copies nothing, here and in the loop below.
    if (nBytes > 0) s_readHeld(c, (U32)nBytes, (U8*)pBuffer);
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return;
  }
  U8* out = (U8*)pBuffer;
  for (S32 left = nBytes; left > 0;) {
    const CACHE_BLOCK* b = s_blockFor(c);
    const U32 off = c->Address & BLOCK_MASK;
    // Example: 1,000 bytes from address 16000 are copied as 384 from the first block and 616 from
    // the next.
    const U32 n = CHART_CACHE_BLOCK_BYTES - off < (U32)left ? CHART_CACHE_BLOCK_BYTES - off : (U32)left;
    memcpy(out, b->data + off, n);
    out += n, left -= (S32)n, c->Address += n;
  }
  pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
}

SINT ch2_ReadByte(CHARTCONTEXT2* c) { return (SINT)s_readLE(c, 1); }
// The value is built unsigned, so the bytes FE FF give 65534 and not -2.
SINT ch2_ReadWord(CHARTCONTEXT2* c) { return (SINT)s_readLE(c, 2); }
UINT32 ch2_ReadLong(CHARTCONTEXT2* c) { return s_readLE(c, 4); }

const CH2_READCALLBACKS* U_CHART_CACHE_pReadCallbacks(void)
{
  static const CH2_READCALLBACKS s_callbacks = {ch2_ReadByte, ch2_ReadWord, ch2_ReadLong};
  return &s_callbacks;
}

// Only searches the chain: it loads nothing and leaves the block's age unchanged.
BOOLEAN U_CHART_CACHE_bIsCachedForTest(U32 u32ChartId, U32 u32Address)
{
  pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
  const bool b = u32ChartId < CHART_CACHE_FILES && s_sFileControl[u32ChartId].device != DEVICE_NONE &&
                 s_findInChain(u32ChartId, u32Address & ~(U32)BLOCK_MASK);
  pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
  return b ? TRUE : FALSE;
}

U32 U_CHART_CACHE_u32FreeBlocksForTest(void)
{
  pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
  U32 n = 0;
  for (const CACHE_BLOCK* b = s_psBlockPool; b; b = b->pNewer) n++;
  pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
  return n;
}

void U_CHART_CACHE_vLetTestThreadReadForTest(BOOLEAN bAllowed) { s_bTestThreadReads.store(bAllowed); }
