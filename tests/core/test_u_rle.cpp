// Run-length codecs: decoding of hand-made streams, round trips, and malformed input.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "u_rle.h"

static std::vector<U8> s_Decode(const std::vector<U8>& stream, size_t n) {
  NIBBLE_RLE_STATE st;
  U_RLE_NIBBLE_vInit(&st, stream.data());
  std::vector<U8> out;
  for (size_t i = 0; i < n; i++) out.push_back(U_RLE_NIBBLE_u8GetNext(&st));
  return out;
}

TEST(NibbleDecode, HandMadeStreams) {
  struct Case {
    std::vector<U8> stream;
    std::vector<U8> values;
  } cases[] = {
      {{0xF1, 0x23}, {1, 2, 3}},
      {{0xF0, 0x54}, {0, 5, 4}},
      {{0x0F, 0x03, 0x70}, {15, 7, 7, 7, 7}},
      {{0x00, 0x01}, {0, 1}},
      {{0x00, 0x10}, {0, 0}},  // two literal zeros; the fourth nibble starts a new token
      {{0xFF, 0x93, 0x50}, std::vector<U8>(20, 5)},  // count nibble 9, 3: (1 * 16 + 3) + 1
  };
  for (const Case& c : cases) EXPECT_EQ(s_Decode(c.stream, c.values.size()), c.values);
}

TEST(NibbleDecode, FourthNibbleOfSecondStreamIsMarker) {
  // 0x00, 0x10, 0x32: marker 0; token 0,1 = two zeros; token 0,3,2 = four 2s
  EXPECT_EQ(s_Decode({0x00, 0x10, 0x32}, 6), (std::vector<U8>{0, 0, 2, 2, 2, 2}));
}

TEST(NibbleCompress, PartExamples) {
  std::vector<U8> in(16, 0x77), out(16, 0xAA);
  ASSERT_EQ(U_RLE_NIBBLE_nCompress(in.data(), out.data(), 16), 3);
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(out[1], 0x9F);
  EXPECT_EQ(out[2] >> 4, 7);
  EXPECT_EQ(out[2] & 0x0F, 0xA);  // spare half keeps what the buffer held
  U8 one = 0x12, o = 0;
  EXPECT_EQ(U_RLE_NIBBLE_nCompress(&one, &o, 1), -1);
  EXPECT_EQ(U_RLE_NIBBLE_nCompress(&one, &o, 0), 1);
}

TEST(NibbleCompress, RoundTripsRandomIconLikeData) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; trial++) {
    const int n = 1 + (int)(rng() % 300);
    std::vector<U8> in(n);
    // long runs of few values, like icon rows
    U8 v = rng() & 0xFF;
    for (int i = 0; i < n; i++) {
      if (rng() % 8 == 0) v = (U8)(rng() & 0xFF);
      in[i] = (rng() % 3 == 0) ? v : (U8)((v & 0xF0) | (v >> 4));
    }
    std::vector<U8> out(n, 0);
    const int size = U_RLE_NIBBLE_nCompress(in.data(), out.data(), n);
    if (size < 0) continue;
    ASSERT_LT(size, n);
    EXPECT_TRUE(U_RLE_NIBBLE_bVerify(in.data(), out.data(), n, size));
    std::vector<U8> back(n, 0xEE);
    U_RLE_NIBBLE_vDecompress(back.data(), out.data(), n, size);
    EXPECT_EQ(back, in);
  }
}

TEST(NibbleDecode, BoundedStreamNeverReadsPastItsEnd) {
  // a marker token cut off after the marker, and a run count with no symbol
  const std::vector<std::vector<U8>> truncated = {{0xF1, 0xF0}, {0x00, 0x09}, {0x00}};
  for (const auto& s : truncated) {
    std::vector<U8> heap(s);  // exact-size heap copy: ASan reports any read past it
    NIBBLE_RLE_STATE st;
    U_RLE_NIBBLE_vInitBounded(&st, heap.data(), (U32)heap.size());
    for (int i = 0; i < 50 && !st.bOverrun; i++) U_RLE_NIBBLE_u8GetNext(&st);
    EXPECT_TRUE(st.bOverrun);
  }
  std::vector<U8> out(8, 0xEE);
  std::vector<U8> s = {0x0F, 0x03};  // value 15, then a run without its symbol
  U_RLE_NIBBLE_vDecompress(out.data(), s.data(), 8, 2);
  EXPECT_EQ(out, std::vector<U8>(8, 0));  // the stream could not fill even the first byte
  EXPECT_FALSE(U_RLE_NIBBLE_bVerify(out.data(), s.data(), 8, 2));
}

TEST(ByteCodec, PartExamples) {
  std::vector<U8> in = {5, 5, 5, 5, 5}, out(16);
  ASSERT_EQ(U_RLE_Compress(in.data(), out.data(), 5), 4);
  EXPECT_EQ(std::vector<U8>(out.begin(), out.begin() + 4), (std::vector<U8>{0, 0, 4, 5}));
  EXPECT_EQ(U_RLE_Compress(in.data(), out.data(), 0), 0);
}

TEST(ByteCodec, MarkerOccurringInInput) {
  // every value occurs; 0 occurs least (once, then 3 and 4 times in runs below) -> marker tokens
  std::vector<U8> in;
  for (int v = 0; v < 256; v++)
    for (int k = 0; k < (v == 0 ? 1 : 8); k++) in.push_back((U8)v);
  std::vector<U8> out(in.size() + in.size() / 256 + 1);
  const int n = U_RLE_Compress(in.data(), out.data(), (unsigned)in.size());
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);  // single marker: M, 0
  EXPECT_EQ(out[2], 0);
  std::vector<U8> back(in.size());
  EXPECT_EQ(U_RLE_Uncompress(out.data(), back.data(), (unsigned)n, (unsigned)back.size()), in.size());
  EXPECT_EQ(back, in);

  struct Case {
    int runOfMarkers;
    std::vector<U8> tokens;
  } cases[] = {{3, {0, 2}}, {4, {0, 3, 0}}};
  for (const Case& c : cases) {
    std::vector<U8> v;
    for (int k = 1; k < 256; k++) v.insert(v.end(), 6, (U8)k);
    v.insert(v.begin(), c.runOfMarkers, 0);
    std::vector<U8> o(v.size() * 2);
    U_RLE_Compress(v.data(), o.data(), (unsigned)v.size());
    EXPECT_EQ(std::vector<U8>(o.begin() + 1, o.begin() + 1 + c.tokens.size()), c.tokens);
  }
}

TEST(ByteCodec, RoundTripsLongRuns) {
  std::vector<U8> in(100000, 9);
  in[500] = 1;
  in.insert(in.end(), 300, 4);
  std::vector<U8> out(in.size() + in.size() / 256 + 1), back(in.size());
  const int n = U_RLE_Compress(in.data(), out.data(), (unsigned)in.size());
  EXPECT_LT(n, 40);
  EXPECT_EQ(U_RLE_Uncompress(out.data(), back.data(), (unsigned)n, (unsigned)back.size()), in.size());
  EXPECT_EQ(back, in);
}

TEST(ByteCodec, MalformedStreamsStayInsideBuffers) {
  struct Case {
    std::vector<U8> stream;
    unsigned outsize;
    unsigned expected;
  } cases[] = {
      {{0, 0, 0xFF, 0xFF, 7}, 64, 0},  // run of 32768 into 64 bytes: stops before it
      {{0, 1, 2, 0}, 64, 2},           // marker as the last byte: no count
      {{0, 0, 0x85}, 64, 0},           // two-byte count cut off
      {{0, 0, 5}, 64, 0},              // run without its symbol
      {{0, 1, 2, 3, 4, 5}, 3, 3},      // literals beyond the output are dropped
  };
  for (const Case& c : cases) {
    std::vector<U8> in(c.stream), out(c.outsize);
    EXPECT_EQ(U_RLE_Uncompress(in.data(), out.data(), (unsigned)in.size(), c.outsize), c.expected);
  }
}
