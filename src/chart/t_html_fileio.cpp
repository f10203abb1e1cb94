// File callbacks of the HTML page kit (see the header). Pages live on the SD cards: a board
// path maps to the host root on a PC.
#include "t_html_fileio.h"

#include "hp_path.h"
#include "l_bytes.h"

static void s_after(ht_file* f)
{
  f->offset = ftell(f->fileid);
  f->start = f->offset == 0;
  f->end = feof(f->fileid) ? TRUE : FALSE;
}

int pb_fileopen(ht_file* f, const char* pName)
{
  f->fileid = pName ? fopen(HP_Path(pName).c_str(), "rb") : nullptr;
  if (!f->fileid) {
    f->offset = 0;
    f->start = f->end = FALSE;
    return -1;
  }
  f->end = FALSE;
  f->offset = ftell(f->fileid);
  f->start = f->offset == 0;
  return 0;
}

int pb_fileclose(ht_file* f)
{
  if (!f->fileid) return -1;
  const int r = fclose(f->fileid);
  f->fileid = nullptr;
  return r == 0 ? 0 : -1;
}

// Reads n bytes at offset; missing bytes read as 0.
static void s_read(ht_file* f, U8* pOut, size_t n)
{
  for (size_t i = 0; i < n; i++) pOut[i] = 0;
  if (!f->fileid || fseek(f->fileid, f->offset, SEEK_SET) != 0) {
    f->end = TRUE;
    return;
  }
  (void)fread(pOut, 1, n, f->fileid);
  s_after(f);
}

int pb_readbyte(ht_file* f)
{
  U8 b[1];
  s_read(f, b, 1);
  return b[0];
}

int pb_readword(ht_file* f)
{
  U8 b[2];
  s_read(f, b, 2);
  return L_BYTES_u16GetLE(b);
}

U32 pb_readlong(ht_file* f)
{
  U8 b[4];
  s_read(f, b, 4);
  return L_BYTES_u32GetLE(b);
}

BOOLEAN pb_readblock(ht_file* f, U8* pBuffer, U32* pu32Count)
{
  if (!f->fileid || fseek(f->fileid, f->offset, SEEK_SET) != 0) {
    *pu32Count = 0;
    f->end = TRUE;
    return TRUE;
  }
  *pu32Count = (U32)fread(pBuffer, 1, *pu32Count, f->fileid);
  s_after(f);
  return f->end;
}
