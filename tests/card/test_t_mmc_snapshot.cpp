// Snapshots and pictures on a card: the PNG and thumbnail of a screen byte by byte, the
// snapshot numbers, the autopilot's pictures, and the pictures the review loads back.
#include <gtest/gtest.h>

#include <string.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "card_contents.h"
#include "card_task_fixture.h"
#include "g_bmp.h"
#include "g_color.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_png.h"
#include "t_mmc.h"
#include "t_mmc_message.h"
#include "t_mmc_snapshot.h"

using namespace card_test;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// PNG numbers stand high byte first: 00 00 03 20 gives 0x320 = 800. The caller must have four
// bytes left at this offset, as nothing is checked here.
unsigned Be32At(const Bytes& b, size_t at)
{
  return (unsigned)b[at] << 24 | (unsigned)b[at + 1] << 16 | (unsigned)b[at + 2] << 8 | b[at + 3];
}

// Steps by the buffer's own width in pixels, which need not be the visible width, so rows must be
// compared one at a time and not as one block.
U16* Row(BITMAP* b, int y) { return (U16*)b->pBuffer + (size_t)y * b->__u32PixelWidthOfBuffer; }

// A screen of changing colours, a pure red pixel first.
void Paint(BITMAP* b)
{
  // The sum is cut to 16 bits, so the colours run through all three channels and a shifted row or
  // column shows up as wrong pixels.
  for (int y = 0; y < SCREEN_HEIGHT; y++)
    for (int x = 0; x < SCREEN_WIDTH; x++) Row(b, y)[x] = (U16)(x * 7 + y * 131 + (x * y) % 23);
  // Pure red has a different value in each byte order and channel order, so the first pixel alone
  // tells red from blue: it must come out as F8 00 00.
  Row(b, 0)[0] = 0xF800;
}

// The defaults are what a file too short to parse gives back, so the checks on size and end fail
// instead of reading stray values.
struct Png {
  unsigned width = 0, height = 0, depth = 0, type = 0;
  std::vector<unsigned> idat;  // the chunks' lengths
  Bytes raw;                   // the inflated rows
  bool bEnd = false;
};

// Takes a PNG apart without the unit's own reader, so that an error shared by writer and reader
// cannot hide. Chunk checksums are skipped.
Png ReadPng(const Bytes& f)
{
  Png p;
  // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk: length 4, type 4, data 13,
  // checksum 4. The width therefore stands at 8 + 4 + 4 = 16.
  if (f.size() < 33) return p;
  p.width = Be32At(f, 16), p.height = Be32At(f, 20), p.depth = f[24], p.type = f[25];
  Bytes z;
  // A chunk takes 12 bytes besides its data, so an empty IEND still moves the offset on by 12.
  for (size_t at = 33; at + 12 <= f.size();) {
    const unsigned len = Be32At(f, at);
    const std::string type((const char*)f.data() + at + 4, 4);
    // The IDAT chunks are pieces of one zlib stream, so they are joined first and inflated once.
    if (type == "IDAT") p.idat.push_back(len), z.insert(z.end(), f.begin() + (long)at + 8, f.begin() + (long)(at + 8 + len));
    if (type == "IEND") p.bEnd = true;
    at += 12 + len;
  }
  // One byte more than the picture needs: a stream that is one byte too long then shows as a wrong
  // size. A stream that fails to inflate leaves raw empty, which the size check catches too.
  p.raw.resize((size_t)PNG_ROW_BYTES * SCREEN_HEIGHT + 1);
  uLongf n = (uLongf)p.raw.size();
  if (uncompress(p.raw.data(), &n, z.data(), (uLong)z.size()) != Z_OK) n = 0;
  p.raw.resize(n);
  return p;
}

// Calls the task's mail handler directly, so the status and the files can be checked as soon as
// this returns. The bitmap stays with the fixture; the message is freed here.
void Dump(BITMAP* b)
{
  MSG_GET_SCREEN_DUMP* d = (MSG_GET_SCREEN_DUMP*)H_MEMORY_pvCalloc(1, sizeof *d);
  d->header.Cmd = CMD_ID_SCREEN_DUMP;
  d->pBitmap = b;
  T_MMC_vHandleMail(&d->header);
  H_MEMORY_vFree(d);
}

void Load(const std::string& board, BITMAP* b)
{
  MSG_LOAD_BITMAP* m = (MSG_LOAD_BITMAP*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = CMD_ID_LOAD_BMP;
  m->pBitmap = b;
  // The name gets its own heap block with room for the closing zero, apart from the message.
  m->pFileName = (char*)H_MEMORY_pvMalloc(board.size() + 1);
  strcpy(m->pFileName, board.c_str());
  T_MMC_vHandleMail(&m->header);
  H_MEMORY_vFree(m);
}

void SetSfid(S32 n) { H_DATABASE_bUpdateEverythingS32(FCC("SFID"), n, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

S32 Sfid()
{
  // Starts at -1, so a fetch that leaves n alone cannot pass for one of the numbers the tests
  // expect.
  S32 n = -1;
  H_DATABASE_bFetchS32(FCC("SFID"), &n, nullptr, nullptr);
  return n;
}

// A PNG of the unit's size whose rows use the five filter types in turn.
Bytes FilteredPng(const std::vector<Bytes>& rgbRows)
{
  // PNG filters treat the row above the first one as zeros, hence the zero-filled prev.
  Bytes raw, prev(SCREEN_WIDTH * 3, 0);
  for (size_t y = 0; y < rgbRows.size(); y++) {
    const Bytes& r = rgbRows[y];
    const int type = (int)(y % 5);
    raw.push_back((unsigned char)type);
    for (size_t i = 0; i < r.size(); i++) {
      // Left, above and above-left neighbours. Left means the same colour of the pixel before, so
      // 3 bytes back, and 0 for the first pixel of a row.
      const int a = i >= 3 ? r[i - 3] : 0, up = prev[i], c = i >= 3 ? prev[i - 3] : 0;
      const int p = a + up - c, pa = abs(p - a), pb = abs(p - up), pc = abs(p - c);
      // The order of the comparisons matters: on a tie PNG takes left, then above, then
      // above-left. Another order would give rows that decode wrongly.
      const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? up : c;
      const int pred[] = {0, a, up, (a + up) / 2, paeth};
      // The difference wraps at 256: a byte of 10 with a prediction of 20 is stored as 246, and
      // 246 + 20 = 266 gives 10 again.
      raw.push_back((unsigned char)(r[i] - pred[type]));
    }
    // Keeps the plain row, not the filtered one, because the predictions are made from decoded
    // bytes.
    prev = r;
  }
  Bytes z(compressBound((uLong)raw.size()));
  uLongf zn = (uLongf)z.size();
  compress(z.data(), &zn, raw.data(), (uLong)raw.size());
  z.resize(zn);
  Bytes f = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto chunk = [&](const char* type, const Bytes& d) {
    for (int s = 24; s >= 0; s -= 8) f.push_back((unsigned char)(d.size() >> s));
    f.insert(f.end(), type, type + 4);
    f.insert(f.end(), d.begin(), d.end());
    for (int i = 0; i < 4; i++) f.push_back(0);  // not checked
  };
  // 0x0320 is 800 and 0x01E0 is 480; then depth 8, colour type 2 (RGB), and zeros for compression,
  // filter method and no interlacing.
  chunk("IHDR", {0, 0, 3, 0x20, 0, 0, 1, 0xE0, 8, 2, 0, 0, 0});
  chunk("IDAT", z);
  chunk("IEND", {});
  return f;
}

// Gives each test a started card task with a writable card in slot 0, a painted screen to save and
// a second bitmap to load into.
class Snapshots : public ::testing::Test {
 protected:
  void SetUp() override
  {
    FreshCards();
    TakeCard(0), TakeCard(1);
    // Without waits the handlers can be called back to back in the test's own thread.
    T_MMC_vSetDelaysForTest(0);
    DD_SD_vSetDelaysForTest(0, 0);
    H_DATABASE_vDeleteEntry(FCC("CCST"));
    T_MMC_vStart();
    PutCard(0);
    // The scan has to follow PutCard, as it is what makes the task take the card; the check below
    // then stops a test whose card was not accepted.
    T_MMC_vCardTimer();
    ASSERT_TRUE(T_MMC_bIsCardWriteable(0));
    screen = G_BUFFERS_pCreateFullScreenBitmap();
    back = G_BUFFERS_pCreateFullScreenBitmap();
    Paint(screen);
  }
  void TearDown() override
  {
    G_BUFFERS_vFreeFullScreenBitmap(screen);
    G_BUFFERS_vFreeFullScreenBitmap(back);
    // The card is taken out and scanned once more, so the task does not carry it into the next
    // test, and the message is closed last.
    TakeCard(0);
    T_MMC_vCardTimer();
    T_MMC_MESSAGE_vExitKey();
  }
  BITMAP* screen = nullptr;
  BITMAP* back = nullptr;
};

}  // namespace

// The compressor's pool holds what zlib asks for: more than the 38,584 bytes the old fixed
// pool had, which made every snapshot on Debian's zlib fail.
TEST_F(Snapshots, ThePoolHoldsWhatZlibAsksFor) { EXPECT_GT(T_MMC_numCompressorPoolBytes(), 38584u); }

// The PNG: 800 x 480 8-bit RGB in IDAT chunks of 16,384 bytes but the last, its pixels the
// screen's by the RGB565 formula; the thumbnail every fourth pixel of every fourth row from
// the bottom. 'SFID' 99999 gives S00001.
TEST_F(Snapshots, PictureAndThumbnailByteByByte)
{
  // The highest five-digit number, so the next one has to wrap to 1 and not grow to six digits.
  SetSfid(99999);
  Dump(screen);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), SUCCESS);
  EXPECT_EQ(Sfid(), 1);
  const Png p = ReadPng(Contents("/mnt/mmc0/SNAPSHOT/S00001.PNG"));
  EXPECT_EQ(p.width, 800u);
  EXPECT_EQ(p.height, 480u);
  EXPECT_EQ(p.depth, 8u);
  EXPECT_EQ(p.type, 2u);
  EXPECT_TRUE(p.bEnd);
  ASSERT_GE(p.idat.size(), 2u);
  // The loop leaves out the last chunk, which holds the rest and may be shorter.
  for (size_t i = 0; i + 1 < p.idat.size(); i++) EXPECT_EQ(p.idat[i], 16384u) << i;
  EXPECT_LE(p.idat.back(), 16384u);
  ASSERT_EQ(p.raw.size(), (size_t)PNG_ROW_BYTES * SCREEN_HEIGHT);
  size_t wrong = 0;
  for (int y = 0; y < SCREEN_HEIGHT; y++) {
    const unsigned char* r = p.raw.data() + (size_t)y * PNG_ROW_BYTES;
    // The first byte of a row is its filter type; 0 means the pixels follow unfiltered and can be
    // compared directly.
    wrong += r[0] != 0;
    for (int x = 0; x < SCREEN_WIDTH; x++) {
      const U16 v = Row(screen, y)[x];
      // The five or six bits of a channel move to the top of the byte and the low bits stay 0:
      // full red 31 becomes 31 * 8 = 248, not 255.
      wrong += r[1 + 3 * x] != ((v >> 11) << 3) || r[2 + 3 * x] != (((v >> 5) & 0x3F) << 2) || r[3 + 3 * x] != ((v & 0x1F) << 3);
    }
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(p.raw[1], 0xF8);
  EXPECT_EQ(p.raw[2], 0x00);
  EXPECT_EQ(p.raw[3], 0x00);

  const Bytes t = Contents("/mnt/mmc0/SNAPSHOT/S00001.DAT");
  // A 32-byte header and 200 * 120 pixels of 2 bytes: 32 + 48,000 = 48,032.
  ASSERT_EQ(t.size(), 48032u);
  wrong = 0;
  for (int r = 0; r < 120; r++)
    for (int c = 0; c < 200; c++) {
      // Thumbnail row 0 is screen row 479 and row 119 is 479 - 476 = 3, so screen row 0 with its
      // red pixel is not in the thumbnail.
      const U16 v = Row(screen, 479 - 4 * r)[4 * c];
      // Thumbnail pixels are stored high byte first, unlike the screen's words on a little-endian
      // host.
      wrong += t[32 + 2 * (r * 200 + c)] != (v >> 8) || t[33 + 2 * (r * 200 + c)] != (v & 0xFF);
    }
  EXPECT_EQ(wrong, 0u);

  Load("/mnt/mmc0/SNAPSHOT/S00001.PNG", back);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), SUCCESS);
  wrong = 0;
  // Equality is possible because the PNG keeps all 16 bits of a pixel; the widened low bits drop
  // out again on loading.
  for (int y = 0; y < SCREEN_HEIGHT; y++) wrong += memcmp(Row(back, y), Row(screen, y), SCREEN_WIDTH * 2) != 0;
  EXPECT_EQ(wrong, 0u) << "a saved snapshot loads back pixel for pixel";
}

// A number is free when no file of the directory begins with it, in any case.
TEST_F(Snapshots, NumbersSkipNamesOnTheCardInAnyCase)
{
  fs::create_directories(CardFiles(0) + "/SNAPSHOT");
  std::ofstream(CardFiles(0) + "/SNAPSHOT/S00004.PNG") << "x";
  std::ofstream(CardFiles(0) + "/SNAPSHOT/s00005.dat") << "x";
  // From 3 the next number is 4, taken by the PNG; 5 is taken by the lower-case name although it
  // has just a .dat; so 6 is used.
  SetSfid(3);
  Dump(screen);
  EXPECT_EQ(Sfid(), 6);
  EXPECT_TRUE(fs::exists(CardFiles(0) + "/SNAPSHOT/S00006.PNG"));
  EXPECT_TRUE(fs::exists(CardFiles(0) + "/SNAPSHOT/S00006.DAT"));
}

// Without a writable card nothing is written and the status says so.
TEST_F(Snapshots, NoCardNoSnapshot)
{
  TakeCard(0);
  // Scans again so that the task knows the card is gone before the dump is asked for.
  T_MMC_vCardTimer();
  Dump(screen);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), NO_MMC);
}

// The autopilot's picture is stored as received, numbered from 'SFID'.
TEST_F(Snapshots, AutopilotPicturesAreStoredUnchanged)
{
  SetSfid(41);
  // The zero and the 0xFF would show a copy that stops at a string's end, and the bytes are no
  // valid PNG, so a decoding step would fail.
  const Bytes bytes = {1, 2, 3, 0, 0xFF, 'P', 'N', 'G'};
  MSG_CORVIO_SCREENSHOT* m = (MSG_CORVIO_SCREENSHOT*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = CMD_ID_CORVIO_SCREENSHOT;
  m->u32Length = (U32)bytes.size();
  m->pData = (U8*)H_MEMORY_pvMalloc(bytes.size());
  memcpy(m->pData, bytes.data(), bytes.size());
  T_MMC_vHandleMail(&m->header);
  H_MEMORY_vFree(m);
  EXPECT_EQ(Contents("/mnt/mmc0/CORVIO/S00042.PNG"), bytes);
  EXPECT_EQ(Sfid(), 42);
}

// The review takes the unit's PNG with any of the five row filters, refuses another size, and
// shows a BMP of the same name and exact size when the PNG is missing.
TEST_F(Snapshots, ReviewPicturesFiltersOtherSizesAndBmps)
{
  std::vector<Bytes> rows(SCREEN_HEIGHT, Bytes(SCREEN_WIDTH * 3));
  // The mask clears the two low bits; red and blue lose one more bit when the loader packs them
  // into RGB565.
  for (int y = 0; y < SCREEN_HEIGHT; y++)
    for (int i = 0; i < SCREEN_WIDTH * 3; i++) rows[y][i] = (unsigned char)((i * 13 + y * 7 + (i * y) % 17) & 0xFC);
  fs::create_directories(CardFiles(0) + "/SNAPSHOT");
  const Bytes png = FilteredPng(rows);
  std::ofstream(CardFiles(0) + "/SNAPSHOT/S00007.PNG", std::ios::binary).write((const char*)png.data(), (long)png.size());
  Load("/mnt/mmc0/SNAPSHOT/S00007.PNG", back);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), SUCCESS);
  size_t wrong = 0;
  for (int y = 0; y < SCREEN_HEIGHT; y++)
    for (int x = 0; x < SCREEN_WIDTH; x++) {
      const unsigned char* p = rows[y].data() + 3 * x;
      // The expected pixel, packed from the unfiltered rows: 5 bits of red, 6 of green, 5 of blue.
      wrong += Row(back, y)[x] != (U16)(((p[0] & 0xF8) << 8) | ((p[1] & 0xFC) << 3) | (p[2] >> 3));
    }
  EXPECT_EQ(wrong, 0u) << "none, sub, up, average and paeth rows";
  struct Broken {
    const char* what;
    Bytes bytes;
  } broken[] = {{"cut short", Bytes(png.begin(), png.begin() + (long)png.size() / 2)},
                {"interlaced", png},
                {"no PNG", Bytes(png.begin() + 1, png.end())}};
  // Byte 28 is the interlace field: the IHDR data starts at 16 and the field is its 13th byte. The
  // checksum needs no change, as FilteredPng writes zeros there anyway.
  broken[1].bytes[28] = 1;
  for (const Broken& b : broken) {
    std::ofstream(CardFiles(0) + "/SNAPSHOT/S00010.PNG", std::ios::binary).write((const char*)b.bytes.data(), (long)b.bytes.size());
    Load("/mnt/mmc0/SNAPSHOT/S00010.PNG", back);
    EXPECT_EQ(T_MMC_MESSAGE_eStatus(), FAILURE) << b.what;
  }

  // A well-formed PNG this time, so the size alone is the reason for the refusal.
  std::vector<uint16_t> small(640 * 480, 0xFFFF);
  ASSERT_TRUE(HP_PNG_bWriteRGB565(CardFiles(0) + "/SNAPSHOT/S00008.PNG", small.data(), 640, 480, 640 * 2));
  Load("/mnt/mmc0/SNAPSHOT/S00008.PNG", back);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), FAILURE);

  // 54 header bytes and 1,152,000 of pixels. The header is left as zeros, so the picture is
  // accepted by its length of 1,152,054. A row of 2,400 bytes divides by 4 and needs no padding.
  Bytes bmp(54 + 800 * 3 * 480, 0);
  for (int r = 0; r < 480; r++)  // bottom row first: blue, green, red
    for (int x = 0; x < 800; x++) bmp[54 + (size_t)r * 2400 + 3 * x + 2] = r == 0 ? 0xF8 : 0;
  std::ofstream(CardFiles(0) + "/SNAPSHOT/S00009.BMP", std::ios::binary).write((const char*)bmp.data(), (long)bmp.size());
  // Asks for the PNG name, which is not on the card, to make the loader turn to the BMP.
  Load("/mnt/mmc0/SNAPSHOT/S00009.PNG", back);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), SUCCESS);
  EXPECT_EQ(Row(back, 479)[3], 0xF800) << "the BMP's first row is the bottom one";
  EXPECT_EQ(Row(back, 0)[3], 0x0000);
  bmp.pop_back();
  std::ofstream(CardFiles(0) + "/SNAPSHOT/S00009.BMP", std::ios::binary).write((const char*)bmp.data(), (long)bmp.size());
  Load("/mnt/mmc0/SNAPSHOT/S00009.PNG", back);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), FAILURE) << "a BMP of another size";
}

// The built-in lake-map picture fills a screen and, clipped, a small window.
TEST_F(Snapshots, TheBuiltInLakeMapPicture)
{
  EXPECT_GT(U_MMC_nTarnvaleImageSize(), 0);
  MSG_LOAD_TARNVALE_IMAGE m = {};
  m.header.Cmd = CMD_ID_LOAD_TARNVALE_IMAGE;
  m.pBitmap = back;
  // A known colour first, so a pixel the picture did not reach can be told from one it did.
  G_BMP_vSet(back, 0x1234);
  T_MMC_vHandleMail(&m.header);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), SUCCESS);
  EXPECT_NE(Row(back, 240)[400], 0x1234);
  EXPECT_NE(Row(back, 240)[400], Row(back, 240)[5]) << "a lake on land";
  // Two 16-bit pixels share a U32: 64 * 40 / 2 = 1,280 words, which also keeps the buffer aligned.
  std::vector<U32> pixels(64 * 40 / 2, 0);
  BITMAP small = {};
  G_BUFFERS_pCreateBitmap(64, 40, &small, pixels.data());
  m.pBitmap = &small;
  T_MMC_vHandleMail(&m.header);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), SUCCESS);
  // A request without a bitmap must report a failure, and the status must not stay at the success
  // before it.
  m.pBitmap = nullptr;
  T_MMC_vHandleMail(&m.header);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), FAILURE);
  // Three bytes before the end: a read of 16 returns the 3 that are left and moves the offset to
  // the end, where the next read returns 0.
  int at = U_MMC_nTarnvaleImageSize() - 3;
  char buf[16];
  EXPECT_EQ(U_MMC_nTarnvaleImageRead(buf, 16, &at), 3);
  EXPECT_EQ(U_MMC_nTarnvaleImageRead(buf, 16, &at), 0);
}
