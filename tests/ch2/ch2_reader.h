// The chart access's tests read chart files from byte arrays: a reader registered as the
// chart's read callbacks that jumps on an unknown chart id or a read past the end, as the
// chart's block cache does, and serves reading type 1 (and 5 inside it) from an address block.
#pragma once

#include <setjmp.h>

#include <map>
#include <vector>

#include "gen_vendorchart.h"
#include "gp2chart.h"

namespace ch2_test {

using vendorchart::Bytes;

struct Read {
  SINT chart;
  UINT32 address;
  SINT type;
};

struct Files {
  std::map<SINT, Bytes> files;
  SINT blockChart = -1;  // the chart whose address block is held
  UINT32 blockStart = 0, blockEnd = 0;
  std::vector<Read> reads;  // every byte read
};

inline Files g_files;
inline jmp_buf g_jump;

inline uint8_t ReadOne(CHARTCONTEXT2* c)
{
  if (c->ReadingType == CH2_READ_AUTO && c->ChartId == g_files.blockChart && g_files.blockStart <= c->Address &&
      c->Address <= g_files.blockEnd) {
    c->ReadingType = CH2_READ_ADDRESS_BLOCK;
    c->Address -= g_files.blockStart;
  }
  g_files.reads.push_back(Read{c->ChartId, c->Address, c->ReadingType});
  auto f = g_files.files.find(c->ChartId);
  if (f == g_files.files.end()) longjmp(g_jump, 1);
  UINT32 at = c->Address;
  if (c->ReadingType == CH2_READ_ADDRESS_BLOCK) {
    if (c->ChartId != g_files.blockChart || at > g_files.blockEnd - g_files.blockStart) longjmp(g_jump, 1);
    at += g_files.blockStart;
  }
  if (at >= f->second.size()) longjmp(g_jump, 1);
  c->Address++;
  return f->second[at];
}

inline SINT ReadByte(CHARTCONTEXT2* c) { return ReadOne(c); }
inline SINT ReadWord(CHARTCONTEXT2* c)
{
  const SINT lo = ReadOne(c);
  return lo | ReadOne(c) << 8;
}
inline UINT32 ReadLong(CHARTCONTEXT2* c)
{
  const UINT32 lo = (UINT32)ReadWord(c);
  return lo | (UINT32)ReadWord(c) << 16;
}

inline const CH2_READCALLBACKS g_readers = {ReadByte, ReadWord, ReadLong};

// Installs the readers over the given files, forgetting earlier reads.
inline void Use(std::map<SINT, Bytes> files)
{
  g_files = Files{};
  g_files.files = std::move(files);
  ch2_SetReadCallbacks(&g_readers);
}

// Runs a chart-access call; TRUE when a read jumped out of it. The call must own nothing with
// a destructor (the jump passes over it).
template <class F>
bool Jumps(F&& f)
{
  if (setjmp(g_jump)) return true;
  f();
  return false;
}

// Whether any read fell outside [from, to).
inline bool ReadOutside(UINT32 from, UINT32 to)
{
  for (const Read& r : g_files.reads)
    if (r.address < from || r.address >= to) return true;
  return false;
}

}  // namespace ch2_test
