// The radar data task, in its own table task, fed by mail to its mailbox: pulse sweeps into the
// control buffer and the store, the picture cycle and its 'CRDR' toggle on the real timer,
// sector blanking, chirp spokes raw and run-length coded, the clears that follow the radar's
// items and the recordings, one of which the pulse server then plays. Each case runs in a
// process of its own (the task's state is the module's).
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "model.h"
#include "radar_capture.h"
#include "t_radar_data.h"
#include "t_radar_server.h"
#include "t_startup.h"
#include "temp_dir.h"
#include "u_view.h"

namespace {

// Empties the data task's mailbox in the calling task: each mail goes through the task's own
// handler and is then released. Setters and senders here end with this call, so the effects of a
// value or packet are visible as soon as they return.
void PumpData()
{
  while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_DATA)) {
    T_RADAR_DATA_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

// Writes a database value and has the task handle the notice at once. The key is read as exactly
// four characters, so a shorter string would be read past its end.
void SetU32(const char* key, U32 v)
{
  H_DATABASE_bUpdateValueU32(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL);
  PumpData();
}
void SetBool(const char* key, BOOLEAN v)
{
  H_DATABASE_bUpdateValueBoolean(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL);
  PumpData();
}

BOOLEAN Ready()
{
  // Starts at a value that is neither TRUE nor FALSE, so a fetch that leaves it untouched fails
  // the comparisons below instead of passing as "not ready".
  BOOLEAN v = 0xFF;
  H_DATABASE_bFetchBoolean(FCC("CRDR"), &v, nullptr, nullptr);
  return v;
}

// A reference to the task's live store, not a copy, so a later mail or picture cycle changes what
// it shows.
const RADAR_RAW_DATA_STRUCT& Store() { return *T_RADAR_DATA_pStoreForTest(); }

// A pulse packet: sweep j of `sweeps`, byte b is fill(j, b); the data length as the radar sends it.
MSG_RADAR_DATA Pulse(U32 first, U32 sweeps, U32 bytesPerSweep, std::function<U8(U32, U32)> fill)
{
  MSG_RADAR_DATA m;
  memset(&m, 0, sizeof m);
  m.header.Cmd = CMD_ID_RADAR_DATA;
  m.u32Step = 4, m.u32SweepPosition = first, m.u32SweepsPerRevolution = 1024, m.u32SweepsPerPacket = sweeps;
  // The length covers the 44 bytes ahead of the sweeps: 4 sweeps of 256 bytes give 44 + 1024 =
  // 1068. It isn't limited to the data area, whereas the fill loop below stops at the area's end.
  m.u32DataLen = 44 + sweeps * bytesPerSweep, m.u32RangeIdx = 3, m.u32Gain = 77;
  for (U32 i = 0; i < 44; ++i) m.u32Data[i] = (U8)(0xA0 + i);
  for (U32 j = 0; j < sweeps; ++j)
    for (U32 b = 0; b < bytesPerSweep && 44 + j * bytesPerSweep + b < RADAR_DATA_BYTES; ++b)
      m.u32Data[44 + j * bytesPerSweep + b] = fill(j, b);
  return m;
}

// Sends a heap copy, because PumpData releases the mail after handling it and the caller's message
// lives on the stack. T must begin with the message header, since the mailbox hands the block back
// as a plain message. A failed send leaves only this helper, not the calling test.
template <typename T>
void Mail(const T& m)
{
  T* copy = (T*)H_MEMORY_pvMalloc(sizeof m);
  memcpy(copy, &m, sizeof m);
  ASSERT_EQ(L_MBOX_Send(M_RADAR_DATA, &copy->header.msghdr, NORMAL_PRIORITY, 0), 0);
  PumpData();
}

// Builds a mail with all its spokes packed one after another in `data`. The length field is the
// size of the whole vector, whatever `spokes` says, so a test can announce more spokes than it
// delivers. The copy is cut at the mail's data area.
MSG_RADAR_DATA_CHIRP Chirp(U32 spoke, const std::vector<U8>& data, U32 samplesPerSpoke, U8 compression,
                           U32 spokes = 1)
{
  MSG_RADAR_DATA_CHIRP m;
  memset(&m, 0, sizeof m);
  m.header.Cmd = CMD_ID_RADAR_DATA_CHIRP;
  m.u32SweepPosition = spoke, m.u32DataLen = (U32)data.size(), m.u32SweepsPerRevolution = 250;
  m.u32SweepsPerPacket = spokes, m.u32RangeIdx = 5, m.u32Gain = 60, m.u32SamplesPerSweep = samplesPerSpoke;
  m.u8BitsPerSample = 8, m.u32SamplesForRange = 240, m.u8CompressionFormat = compression;
  memcpy(m.u8Data, data.data(), data.size() < sizeof m.u8Data ? data.size() : sizeof m.u8Data);
  return m;
}

void MailSector(U32 start, U32 end)
{
  MSG_SECTOR_BLANK_DATA m = {};
  m.header.Cmd = CMD_ID_SECTOR_BLANK_DATA;
  m.u32SectorBlankStart = start, m.u32SectorBlankEnd = end;
  Mail(m);
}

// Takes a snapshot of all 256 samples, so the tests can also check that samples behind the sent
// data are 0.
std::vector<U8> Spoke(U32 p) { return std::vector<U8>(Store().u8ChirpData[p], Store().u8ChirpData[p] + 256); }

std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> CopyOut()
{
  std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> p(new RADAR_IMAGE_DATA_STRUCT);
  // The fill makes any byte the task fails to write stand out: it would be neither a drawn sample
  // nor the 0 that AllZero looks for. The structure is on the heap because the chirp picture alone
  // is 1280 by 1280 bytes.
  memset(p.get(), 0xEE, sizeof *p);
  EXPECT_TRUE(T_RADAR_DATA_bCopyRadarData(p.get()));
  return p;
}

// Looks at the picture bytes only; the sample count stored beside them may be non-zero in a
// cleared picture.
bool AllZero(const RADAR_IMAGE_DATA_STRUCT& p)
{
  const U8* b = (const U8*)&p.Data;
  for (size_t i = 0; i < sizeof p.Data; ++i)
    if (b[i]) return false;
  return true;
}

// Runs body in the data task (its timers are the task's own) after the task's start, with a
// radar view shown unless told otherwise.
void InDataTask(std::function<void()> body, U32 view = RADAR_VIEW_PRIORITY)
{
  lsvc_test::InitServiceLayer();
  db_test::EmptyDatabase();
  // The lambda holds `body` and `view` by reference, which is sound because WaitFinished below
  // keeps this function alive until the task ends. The view is set after the task's start, so the
  // task learns of it through its mailbox. Code after InDataTask in a test runs once the task is
  // over.
  ASSERT_EQ(lsvc_test::StartTask(RADARDATATASK, [&] {
              T_RADAR_DATA_vStart();
              SetU32("CVEW", view);
              body();
            }),
            0);
  ASSERT_TRUE(lsvc_test::WaitFinished(RADARDATATASK));
}

// A file that can't be opened gives the same empty string as an empty file.
std::string Slurp(const std::string& path)
{
  std::string s;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char b[4096];
    for (size_t n; (n = fread(b, 1, sizeof b, f)) > 0;) s.append(b, n);
    fclose(f);
  }
  return s;
}

// Appends the lowest byte first whatever the host's byte order: 65 becomes 41 00 00 00 in hex.
void PutLe32(std::string& s, U32 v)
{
  for (int i = 0; i < 4; ++i) s += (char)(v >> 8 * i);
}

}  // namespace

TEST(RadarDataTask, PulseSweepsWrapAroundTheTurnAndFillWholeSweeps)
{
  InDataTask([] {
    EXPECT_FALSE(T_RADAR_DATA_bTimerRunning());
    // Each byte holds two samples, the high half first. Sweep j begins with the samples j + 1 and
    // 0, and its byte 255 gives sample 510 = j + 1 and sample 511 = 15. The positions count on
    // from 1022 and wrap at 1024.
    Mail(Pulse(1022, 4, 256, [](U32 j, U32 b) { return (U8)((j + 1) << 4 | (b & 15)); }));
    EXPECT_TRUE(T_RADAR_DATA_bTimerRunning());
    ASSERT_EQ(Store().s32Line, 4);
    const U32 expected[] = {1022, 1023, 0, 1};
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(Store().BufLine[j].u32SweepPosition, expected[j]);
      EXPECT_EQ(Store().BufLine[j].s32BytesInLine, 256);
      EXPECT_EQ(Store().BufLine[j].u32RangeIdx, 3u);
    }
    T_RADAR_DATA_vGenerateRadarImageData();
    // Building the image data moves the buffered lines into the store and empties the buffer, so
    // the lines mailed next start again at index 0.
    EXPECT_EQ(Store().s32Line, 0);
    for (int j = 0; j < 4; ++j) {
      const U8* s = Store().u8Data[expected[j]];
      EXPECT_EQ(s[0], j + 1);
      EXPECT_EQ(s[1], 0);
      EXPECT_EQ(s[510], j + 1) << "a 256-byte line fills all 512 samples";
      EXPECT_EQ(s[511], 15);
    }
    EXPECT_EQ(Store().u8Data[2][0], 0);
    // One sweep of 300 bytes: 512 samples, the rest dropped; the log tells of the clipping only
    // past the line's 512 bytes.
    testing::internal::CaptureStdout();
    // Bytes 0 to 255 fill the 512 samples, so sample 511 is the low half of 0x12. A 4 there would
    // mean that the surplus 0x34 bytes had got in.
    Mail(Pulse(700, 1, 300, [](U32, U32 b) { return (U8)(b < 256 ? 0x12 : 0x34); }));
    Mail(Pulse(701, 1, 600, [](U32, U32) { return (U8)0x56; }));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Store().BufLine[1].s32BytesInLine, 512);
    EXPECT_NE(log.find("wdx WARNING: received radar data larger than buffer, data will be clipped"), std::string::npos);
    T_RADAR_DATA_vGenerateRadarImageData();
    EXPECT_EQ(Store().u8Data[700][511], 2);
    EXPECT_EQ(Store().u8Data[701][511], 6);
    // The sweep after the clipped one must stay empty: 600 bytes would make 1200 samples, enough
    // to run on into the following rows.
    EXPECT_EQ(Store().u8Data[702][0], 0);
  });
}

TEST(RadarDataTask, AFullControlBufferDropsSweepsUntilThePictureCycle)
{
  InDataTask([] {
    SetU32("SRMC", 6);
    // 256 packets of 4 sweeps make 1024 lines, which fills the buffer exactly. Nothing empties it
    // meanwhile, because the body occupies the task and a picture cycle runs only when it calls
    // one.
    for (U32 i = 0; i < 256; ++i) Mail(Pulse(i * 4, 4, 256, [](U32, U32) { return (U8)0x11; }));
    ASSERT_EQ(Store().s32Line, 1024);
    testing::internal::CaptureStdout();
    Mail(Pulse(0, 1, 256, [](U32, U32) { return (U8)0x22; }));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("wdx WARNING: Control buffer full, discarding data"), std::string::npos);
    EXPECT_EQ(Store().s32Line, 1024);
    T_RADAR_DATA_vPictureCycle();
    EXPECT_EQ(Store().s32Line, 0);
    EXPECT_EQ(Store().u8Data[0][0], 1) << "the dropped sweep left sweep 0 as buffered before";
    Mail(Pulse(0, 1, 256, [](U32, U32) { return (U8)0x22; }));
    EXPECT_EQ(Store().s32Line, 1);
  });
}

TEST(RadarDataTask, PacketsOfImpossibleLengthsAreDropped)
{
  InDataTask([] {
    struct Case {
      U32 dataLen, sweeps;
      S32 lines;
    };
    const Case cases[] = {
        {43, 4, 0},       // shorter than the packet's header: the sweep length would wrap
        {4273, 4, 0},     // more than the mail's data area
        {44, 4, 0},       // no bytes a sweep
        {44 + 1024, 0, 0},  // no sweeps
        {47, 3, 3},       // one byte a sweep, all at the same place (stride 0)
    };
    for (const Case& c : cases) {
      // A valid packet of one 4-byte sweep, whose length and sweep count are then overwritten. In
      // the last case 47 - 44 = 3 bytes over 3 sweeps leave one byte each, stored at sweeps 8, 9
      // and 10.
      MSG_RADAR_DATA m = Pulse(8, 1, 4, [](U32, U32) { return (U8)0x77; });
      m.u32DataLen = c.dataLen, m.u32SweepsPerPacket = c.sweeps;
      Mail(m);
      EXPECT_EQ(Store().s32Line, c.lines) << c.dataLen << " bytes, " << c.sweeps << " sweeps";
      // Empties the buffer, so the next case's line count starts from 0.
      T_RADAR_DATA_vGenerateRadarImageData();
    }
    EXPECT_EQ(Store().u8Data[10][0], 7);
    // One byte a sweep gives two samples, so sample 2 is already past the data.
    EXPECT_EQ(Store().u8Data[10][2], 0);
  });
}

TEST(RadarDataTask, EveryPictureCycleTogglesReadyOnce)
{
  InDataTask([] {
    SetU32("SRMC", 6);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CRDR"), M_RADAR, TRUE, FALSE, TRUE);
    EXPECT_FALSE(Ready());
    // This mail also starts the data timer, which the wait in the loop depends on.
    Mail(Pulse(0, 4, 256, [](U32, U32) { return (U8)0x99; }));
    // The data timer's own expiries, 500 ms apart.
    static const SEMA timer[] = {SEMA_TIMER_RADAR_DATA, 0};
    for (BOOLEAN expected : {TRUE, FALSE, TRUE}) {
      ASSERT_EQ(L_SEMA_WaitMultiple(timer), SEMA_TIMER_RADAR_DATA);
      T_RADAR_DATA_vPictureCycle();
      EXPECT_EQ(Ready(), expected);
    }
    // The values alone can't show a cycle that toggles three times, since it would end on the
    // expected value as well. Counting the notices does: three cycles must leave exactly three.
    int notices = 0;
    while (RTXCMSG* m = L_MBOX_Receive(M_RADAR)) {
      ++notices;
      H_MEMORY_vDumpMail(m);
    }
    EXPECT_EQ(notices, 3);
    H_DATABASE_vUnregisterMailbox(FCC("CRDR"), M_RADAR);
    // The picture of the sweeps: straight up at distance 100 is sweep 0's sample 100.
    EXPECT_EQ(CopyOut()->Data.u8ImageLayout[511][611], 9);
    // No chirp mail has come, so the count is 0. CopyOut's fill shows that this 0 was really
    // copied.
    EXPECT_EQ(CopyOut()->u32SamplesForRange, 0u);
  });
}

TEST(RadarDataTask, LeavingTheRadarViewsDropsSpokesAndStopsTheTimer)
{
  InDataTask([] {
    Mail(Pulse(0, 4, 256, [](U32, U32) { return (U8)0x11; }));
    EXPECT_TRUE(T_RADAR_DATA_bTimerRunning());
    SetU32("CVEW", 20);
    EXPECT_FALSE(T_RADAR_DATA_bTimerRunning());
    Mail(Pulse(4, 4, 256, [](U32, U32) { return (U8)0x11; }));
    Mail(Chirp(3, std::vector<U8>(10, 5), 10, 0));
    // Still the four sweeps from before the view changed: leaving the radar views keeps what is
    // buffered and refuses only what arrives later.
    EXPECT_EQ(Store().s32Line, 4);
    EXPECT_EQ(Spoke(3)[0], 0);
    EXPECT_FALSE(T_RADAR_DATA_bTimerRunning());
    // The chart and radar view is a radar view too.
    SetU32("CVEW", RADAR_PLUS_CHART_VIEW_PRIORITY);
    Mail(Chirp(3, std::vector<U8>(10, 5), 10, 0));
    EXPECT_EQ(Spoke(3)[0], 5);
    EXPECT_TRUE(T_RADAR_DATA_bTimerRunning());
  });
}

TEST(RadarDataTask, SectorBlankingMarksTheSweepsFromStartToBeforeEnd)
{
  InDataTask([] {
    struct Case {
      U32 start, end;
      std::vector<U32> blanked;
    };
    // The last sweep marked is end - 2: 10 to 20 marks 10 to 18, and 1020 to 4 runs over the wrap
    // up to 2. Equal bounds mark nothing.
    const Case cases[] = {
        {10, 20, {10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {1020, 4, {1020, 1021, 1022, 1023, 0, 1, 2}},
        {300, 300, {}},
    };
    for (const Case& c : cases) {
      MailSector(0, 0);
      SetU32("CRSE", RADAR_STATE_NOT_PRESENT);  // a clear, and no sector to blank again
      SetU32("CRSE", RADAR_STATE_ACTIVE);
      MailSector(c.start, c.end);
      std::vector<U32> got;
      for (U32 s = 0; s < 1024; ++s) {
        const U8* sw = Store().u8Data[s];
        if (sw[0] == 8) got.push_back(s);
        // The first and last samples must agree, so a sweep is marked over its full length or not
        // at all.
        EXPECT_EQ(sw[0], sw[511]);
      }
      std::vector<U32> want = c.blanked;
      // `got` is collected in ascending order, while the wrapping case lists its sweeps from 1020
      // onwards.
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << c.start << ".." << c.end;
    }
    // While active, the sector is blanked again over new data at every picture cycle.
    SetU32("SRMC", 6);
    MailSector(10, 12);
    // Covers sweeps 8 to 11. Of these the sector 10 to 12 marks only sweep 10, so both its
    // neighbours keep the new value 3.
    Mail(Pulse(8, 4, 256, [](U32, U32) { return (U8)0x33; }));
    T_RADAR_DATA_vPictureCycle();
    EXPECT_EQ(Store().u8Data[9][0], 3);
    EXPECT_EQ(Store().u8Data[10][0], 8);
    EXPECT_EQ(Store().u8Data[11][0], 3);
  });
}

TEST(RadarDataTask, ChirpSpokesRawAndRunLengthCoded)
{
  InDataTask([] {
    struct Case {
      std::vector<U8> data;
      U32 samplesPerSpoke;
      std::vector<U8> first;  // the spoke's first samples; the rest are 0
    };
    // 0x5C starts a run and is followed by a count and a value: 5C 03 07 gives three samples of 7.
    // A count of 0 gives no sample, but its value byte is still consumed, as the case ending in
    // 0x44 shows.
    const Case cases[] = {
        {{0x10, 0x5C, 0x03, 0x07, 0x20}, 256, {0x10, 0x07, 0x07, 0x07, 0x20}},
        {{0x5C, 0x00, 0x07}, 256, {}},
        {{0x5C, 0x00, 0x07, 0x44}, 256, {0x44}},
        {{0x01, 0x02, 0x5C, 0x09}, 256, {0x01, 0x02}},        // an escape cut short by the data's end
        {{0x01, 0x02, 0x03, 0x04, 0x05}, 3, {0x01, 0x02, 0x03}},  // decoding stops at the spoke's size
    };
    for (const Case& c : cases) {
      Mail(Chirp(7, c.data, c.samplesPerSpoke, 1));
      // Every case reuses spoke 7, so comparing all 256 samples also proves that a shorter spoke
      // leaves nothing of the longer one before it.
      std::vector<U8> want(256, 0);
      std::copy(c.first.begin(), c.first.end(), want.begin());
      EXPECT_EQ(Spoke(7), want);
      EXPECT_EQ(Store().s32BytesInLine, (S32)c.samplesPerSpoke);
    }
    EXPECT_EQ(T_RADAR_DATA_u32SweepForTest(), 7u);
    // A run never passes sample 255, and the next spoke keeps its samples.
    Mail(Chirp(249, {0x02}, 1, 0));
    Mail(Chirp(0, {0x03}, 1, 0));
    // 250 single samples and then a run of 255 would reach sample 504. Only samples 250 to 255 may
    // take the 9.
    std::vector<U8> runs(250, 0x01);
    runs.insert(runs.end(), {0x5C, 0xFF, 0x09});
    Mail(Chirp(249, runs, 256, 1));
    EXPECT_EQ(Spoke(249)[249], 0x01);
    EXPECT_EQ(Spoke(249)[250], 0x09);
    EXPECT_EQ(Spoke(249)[255], 0x09);
    EXPECT_EQ(Spoke(0)[0], 0x03);
    // Raw spokes: two in one mail after each other, wrapping past spoke 249.
    std::vector<U8> two(200);
    for (size_t i = 0; i < two.size(); ++i) two[i] = (U8)i;
    // Bytes 0 to 99 go to spoke 249 and bytes 100 to 199 to spoke 0, which then counts as the
    // newest spoke.
    Mail(Chirp(249, two, 100, 0, 2));
    EXPECT_EQ(Spoke(249)[99], 99);
    EXPECT_EQ(Spoke(249)[100], 0);
    EXPECT_EQ(Spoke(0)[0], 100);
    EXPECT_EQ(T_RADAR_DATA_u32SweepForTest(), 0u);
    EXPECT_EQ(Store().u32SamplesForRange, 240u);
    EXPECT_EQ(Store().u32SpokesPerRev, 250u);
    // A spoke whose data would begin past the mail's is not stored; a mail of no spokes stores none.
    Mail(Chirp(20, std::vector<U8>(100, 4), 100, 0, 3));
    // Three spokes of 100 samples are announced but only 100 bytes sent, so the data is used up
    // after spoke 20, which also stays the newest.
    EXPECT_EQ(Spoke(20)[0], 4);
    EXPECT_EQ(Spoke(21)[0], 0);
    EXPECT_EQ(T_RADAR_DATA_u32SweepForTest(), 20u);
    Mail(Chirp(40, std::vector<U8>(100, 4), 100, 0, 0));
    EXPECT_EQ(Spoke(40)[0], 0);
    EXPECT_EQ(T_RADAR_DATA_u32SweepForTest(), 0u);
    // More than 256 samples a spoke: the first 256 kept, logged.
    testing::internal::CaptureStdout();
    Mail(Chirp(30, std::vector<U8>(600, 6), 600, 0));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("data will be clipped"), std::string::npos);
    EXPECT_EQ(Spoke(30)[255], 6);
    EXPECT_EQ(Store().s32BytesInLine, 256);
  });
}

TEST(RadarDataTask, AfterARangeChangeChirpSpokesWaitForSpoke125)
{
  InDataTask([] {
    SetU32("SRMC", RADAR_MODEL_CHIRP);
    Mail(Chirp(3, std::vector<U8>(256, 5), 256, 0));
    T_RADAR_DATA_vPictureCycle();
    // The picture must show something first, or the check for an empty one after the range change
    // would prove nothing.
    EXPECT_FALSE(AllZero(*CopyOut()));
    // The ready flag toggles, so an announcement can only be recognised by comparing it with its
    // earlier value.
    const BOOLEAN before = Ready();
    H_DATABASE_bUpdateValueFloat(FCC("CRRG"), 1.5f, P_NORMAL);
    PumpData();
    EXPECT_NE(Ready(), before) << "the clear is announced";
    EXPECT_TRUE(AllZero(*CopyOut()));
    EXPECT_EQ(Spoke(3)[0], 0);
    // Both neighbours of spoke 125 and both ends of the turn: spokes are refused by their exact
    // number, not for coming before or after it.
    for (U32 s : {0u, 124u, 126u, 249u}) {
      Mail(Chirp(s, std::vector<U8>(10, 5), 10, 0));
      EXPECT_EQ(Spoke(s)[0], 0) << s;
    }
    Mail(Chirp(125, std::vector<U8>(10, 6), 10, 0));
    Mail(Chirp(126, std::vector<U8>(10, 7), 10, 0));
    EXPECT_EQ(Spoke(125)[0], 6);
    EXPECT_EQ(Spoke(126)[0], 7);
    // A new preset mode waits the same way.
    SetU32("SRMO", 2);
    // Spoke 0 would have been taken a moment ago, as spoke 125 had already arrived. The mode
    // change starts the wait anew.
    Mail(Chirp(0, std::vector<U8>(10, 5), 10, 0));
    EXPECT_EQ(Spoke(0)[0], 0);
  });
}

TEST(RadarDataTask, ChirpPictureFollowsTheNewestSpokes)
{
  InDataTask([] {
    SetU32("SRMC", RADAR_MODEL_CHIRP);
    Mail(Chirp(125, std::vector<U8>(256, 50), 256, 0));
    T_RADAR_DATA_vPictureCycle();
    EXPECT_EQ(T_RADAR_DATA_u32LastSweepForTest(), 125u);
    auto p = CopyOut();
    EXPECT_EQ(p->u32SamplesForRange, 240u);
    // Indexed by row, then column, around the centre 639. With 240 samples over the range one
    // sample is one pixel, so row 739 shows sample 100.
    EXPECT_EQ(p->Data.u8ChirpImageLayout[739][639], 50);  // straight up, spoke 125
    // Spoke 0 is drawn from the first octant only once a spoke there is the newest.
    Mail(Chirp(0, std::vector<U8>(256, 90), 256, 0));
    T_RADAR_DATA_vPictureCycle();
    p = CopyOut();
    EXPECT_EQ(p->Data.u8ChirpImageLayout[439][638], 90);  // just left of straight down, sector 0
  });
}

TEST(RadarDataTask, StatesWithoutEchoesClearThePicture)
{
  InDataTask([] {
    SetU32("SRMC", RADAR_MODEL_CHIRP);
    auto drawn = [] {
      Mail(Chirp(125, std::vector<U8>(256, 50), 256, 0));
      T_RADAR_DATA_vPictureCycle();
      return !AllZero(*CopyOut());
    };
    struct Case {
      U32 crse;
      BOOLEAN timed;
      bool kept;
    };
    const Case cases[] = {
        {0, FALSE, false},  // chirp standby
        {0, TRUE, true},    // timed-transmission standby
        {1, FALSE, true},   // transmitting
        {3, FALSE, false},  // powered down
        {5, FALSE, false},  // asleep
        {2, FALSE, false},  // taken as the same number: the pulse radar's standby
        {6, FALSE, true},   // the same number: a tuning start keeps the picture
        {7, FALSE, false},  // stalled
    };
    for (const Case& c : cases) {
      // A state outside the table, so that each case is a real change, even where two in a row use
      // the same number. The timed flag is set before the state because it decides whether state 0
      // clears the picture.
      SetU32("CRSE", 99);
      SetBool("CRXT", c.timed);
      ASSERT_TRUE(drawn());
      SetU32("CRSE", c.crse);
      EXPECT_EQ(!AllZero(*CopyOut()), c.kept) << c.crse << (c.timed ? " timed" : "");
      // The timer follows the picture: a state that clears it also stops the timer, and one that
      // keeps it leaves the timer running.
      EXPECT_EQ(T_RADAR_DATA_bTimerRunning(), c.kept ? TRUE : FALSE);
    }
    // A transmission pause clears once as it begins.
    SetU32("CRSE", 99);
    ASSERT_TRUE(drawn());
    SetU32("CRTP", 30);
    EXPECT_TRUE(AllZero(*CopyOut()));
    ASSERT_TRUE(drawn());
    // The pause counting down from 30 to 29 isn't a new beginning, so the picture drawn during the
    // pause survives.
    SetU32("CRTP", 29);
    EXPECT_FALSE(AllZero(*CopyOut()));
  });
}

TEST(RadarDataTask, ModelCodeZeroKeepsThePreviousFamily)
{
  InDataTask([] {
    SetU32("SRMC", 6);
    testing::internal::CaptureStdout();
    SetU32("SRMC", 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("wdx ["), std::string::npos);
    EXPECT_NE(log.find("T_RADAR_DATA_vHandleNewData model code 0 breaking"), std::string::npos);
    // A pulse packet that still ends up in the pulse picture shows that the family chosen by code
    // 6 is in force.
    Mail(Pulse(0, 4, 256, [](U32, U32) { return (U8)0x44; }));
    T_RADAR_DATA_vPictureCycle();
    EXPECT_EQ(CopyOut()->Data.u8ImageLayout[511][611], 4);
  });
}

namespace {

// A record of the pulse message's 32-bit layout, made here field by field.
std::string PulseRecord(const MSG_RADAR_DATA& m)
{
  std::string r = "CRDR" + std::string(16, '\0');
  for (U32 v : {(U32)CMD_ID_RADAR_DATA, m.u32Step, m.u32SweepPosition, m.u32DataLen, m.u32SweepsPerRevolution,
                m.u32SweepsPerPacket, m.u32RangeIdx, m.u32Gain})
    PutLe32(r, v);
  r.append((const char*)m.u32Data, m.u32DataLen);
  r.append(RADAR_DATA_BYTES - m.u32DataLen, '\0');
  return r;
}

}  // namespace

TEST(RadarDataTask, RecordingsHoldTheMessagesLayout)
{
  test_support::TempDir dir("radar-rec");
  const MSG_RADAR_DATA a = Pulse(8, 4, 256, [](U32 j, U32 b) { return (U8)(j * 31 + b); });
  // Shorter than the first packet, 244 bytes against 1068, so bytes left over from that one would
  // show up in the zero padding.
  const MSG_RADAR_DATA b = Pulse(12, 2, 100, [](U32 j, U32 k) { return (U8)(j + k * 3); });
  InDataTask([&] {
    T_RADAR_DATA_vSetRecordingDirectory(dir.c_str());
    testing::internal::CaptureStdout();
    SetBool("CRRD", TRUE);
    Mail(a);
    Mail(b);
    SetBool("CRRD", FALSE);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("T_RADAR_DATA_vRadarRecord Recording File RadarRecording1 opened"), std::string::npos);
    // The next period records into the next file; the chirp record holds its data and 3 more bytes.
    SetBool("CRRD", TRUE);
    MSG_RADAR_DATA_CHIRP c = Chirp(33, {1, 2, 3, 4, 5}, 5, 0);
    // Only the first three of these four bytes belong in the record; 0xF8 marks where it must
    // stop.
    c.u8Data[5] = 0xF5, c.u8Data[6] = 0xF6, c.u8Data[7] = 0xF7, c.u8Data[8] = 0xF8;
    Mail(c);
    // Shutdown arrives while the second recording is still running, and its file must be complete
    // all the same. The message is static because its address is used after the inner lambda has
    // returned.
    T_RADAR_DATA_vHandleMail(
        [] {
          static GENERIC_MESSAGE g = {};
          g.Cmd = CMD_ID_SHUTDOWN;
          return &g;
        }());
    T_RADAR_DATA_vSetRecordingDirectory(nullptr);
  });
  EXPECT_EQ(Slurp(dir.path() + "/RadarRecording1"), PulseRecord(a) + PulseRecord(b));
  std::string chirp = "CRDR";
  // 65 bytes follow: 16 zeros, eight fields of 4 bytes, 4 for the sample width with its padding, 4
  // for the range's sample count, and 9 for the compression byte, five data bytes and three more.
  PutLe32(chirp, 65);
  chirp += std::string(16, '\0');
  for (U32 v : {(U32)CMD_ID_RADAR_DATA_CHIRP, 33u, 5u, 250u, 1u, 5u, 60u, 5u}) PutLe32(chirp, v);
  // The explicit length is needed because a plain C string would end at its first zero byte.
  chirp += std::string("\x08\0\0\0", 4);
  PutLe32(chirp, 240);
  chirp += std::string("\0\x01\x02\x03\x04\x05\xF5\xF6\xF7", 9);
  EXPECT_EQ(Slurp(dir.path() + "/RadarRecording2"), chirp);
}

TEST(RadarDataTask, ARecordingThatCannotOpenSkipsItsNumber)
{
  test_support::TempDir dir("radar-rec");
  InDataTask([&] {
    T_RADAR_DATA_vSetRecordingDirectory((dir.path() + "/missing").c_str());
    SetBool("CRRD", TRUE);
    Mail(Pulse(8, 4, 256, [](U32, U32) { return (U8)1; }));
    T_RADAR_DATA_vSetRecordingDirectory(dir.c_str());
    // The failed open used up number 1, so this packet goes to RadarRecording2 although the
    // recording was never switched off in between.
    Mail(Pulse(8, 4, 256, [](U32, U32) { return (U8)2; }));
    SetBool("CRRD", FALSE);
    EXPECT_EQ(Store().s32Line, 8) << "the sweeps are kept whatever the recording does";
    T_RADAR_DATA_vSetRecordingDirectory(nullptr);
  });
  EXPECT_EQ(Slurp(dir.path() + "/RadarRecording1"), "");
  EXPECT_EQ(Slurp(dir.path() + "/RadarRecording2").size(), 4u + RADAR_DATA_RECORD_BYTES);
}

TEST(RadarDataTask, AFailedRecordingWriteIsLoggedAndTheTaskGoesOn)
{
  test_support::TempDir dir("radar-rec");
  // The first file a device that takes no byte.
  ASSERT_EQ(symlink("/dev/full", (dir.path() + "/RadarRecording1").c_str()), 0);
  InDataTask([&] {
    T_RADAR_DATA_vSetRecordingDirectory(dir.c_str());
    testing::internal::CaptureStdout();
    SetBool("CRRD", TRUE);
    Mail(Pulse(8, 4, 256, [](U32, U32) { return (U8)1; }));
    Mail(Pulse(12, 4, 256, [](U32, U32) { return (U8)1; }));
    SetBool("CRRD", FALSE);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(" wdx T_RADAR_DATA_vRadarRecord MSG_RADAR_DATA write error"),
              std::string::npos);
    EXPECT_EQ(Store().s32Line, 8);
    SetBool("CRRD", TRUE);
    Mail(Pulse(16, 4, 256, [](U32, U32) { return (U8)1; }));
    SetBool("CRRD", FALSE);
    T_RADAR_DATA_vSetRecordingDirectory(nullptr);
  });
  EXPECT_EQ(Slurp(dir.path() + "/RadarRecording2").size(), 4u + RADAR_DATA_RECORD_BYTES);
}

TEST(RadarDataTask, APulseRecordingPlaysThroughThePulseServer)
{
  test_support::TempDir dir("radar-rec");
  const MSG_RADAR_DATA a = Pulse(8, 4, 256, [](U32 j, U32 b) { return (U8)(j * 31 + b); });
  const MSG_RADAR_DATA b = Pulse(12, 4, 256, [](U32 j, U32 k) { return (U8)(j + k * 3); });
  InDataTask([&] {
    T_RADAR_DATA_vSetRecordingDirectory(dir.c_str());
    SetBool("CRRD", TRUE);
    Mail(a);
    Mail(b);
    SetBool("CRRD", FALSE);
    T_RADAR_DATA_vSetRecordingDirectory(nullptr);
  });
  // The server is given a recording without a number in its name, so the first file is renamed
  // once the data task has finished with it.
  ASSERT_EQ(rename((dir.path() + "/RadarRecording1").c_str(), (dir.path() + "/RadarRecording").c_str()), 0);
  db_test::EmptyDatabase();
  std::vector<MSG_RADAR_DATA> played;
  ASSERT_EQ(lsvc_test::StartTask(RADARSERVERTASK, [&] {
              radar_test::Capture cap;
              T_RADAR_SERVER_vSetMulticastForTest([](void* block, U32) -> BOOLEAN {
                H_MEMORY_vFree(block);
                return TRUE;
              });
              T_RADAR_SERVER_vStart();
              T_RADAR_SERVER_vSetRecordingDirectory(dir.c_str());
              H_DATABASE_bUpdateValueU32(FCC("SMDL"), MODEL_SKUA_10_SI_GPS, P_NORMAL);
              T_RADAR_SERVER_vRunAsMasterForTest(STATE_SIMULATION);
              auto pump = [] {
                while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_SERVER)) {
                  T_RADAR_SERVER_vHandleMail(M_RADAR_SERVER, (GENERIC_MESSAGE*)m);
                  H_MEMORY_vDumpMail(m);
                }
              };
              pump();
              T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_WARMUP);  // transmit
              pump();
              while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_DATA)) H_MEMORY_vDumpMail(m);
              // Each playback tick sends one record, so two ticks must bring back both packets in
              // order.
              for (int i = 0; i < 2; ++i) T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_PLAYBACK);
              while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_DATA)) {
                // Copies the packet out before the mail is released on the next line.
                if (((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_RADAR_DATA) played.push_back(*(MSG_RADAR_DATA*)m);
                H_MEMORY_vDumpMail(m);
              }
              T_RADAR_SERVER_vSetRecordingDirectory(nullptr);
            }),
            0);
  ASSERT_TRUE(lsvc_test::WaitFinished(RADARSERVERTASK));
  ASSERT_EQ(played.size(), 2u);
  const MSG_RADAR_DATA* want[] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(played[i].u32SweepPosition, want[i]->u32SweepPosition);
    EXPECT_EQ(played[i].u32DataLen, want[i]->u32DataLen);
    EXPECT_EQ(played[i].u32SweepsPerPacket, want[i]->u32SweepsPerPacket);
    EXPECT_EQ(memcmp(played[i].u32Data, want[i]->u32Data, want[i]->u32DataLen), 0);
  }
}
