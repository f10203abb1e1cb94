// The renderer record: view size, buffers, clearing and the two matrix stacks.
#include <string.h>

#include "ts_fixture.h"

namespace {

using tsDisplayState = TsDisplayFixture;

// The scales are half the view, 800 / 2 and 480 / 2, and the translations are the same values in
// 16.16: 400 x 65536 = 26214400. The pitch is in bytes, 800 pixels of 2 bytes, while DispSize
// counts pixels. Drawing starts on the back buffer.
TEST_F(tsDisplayState, InitSetsTheViewOfTheChartView) {
  EXPECT_EQ(d()->ViewScaleX, 400);
  EXPECT_EQ(d()->ViewScaleY, 240);
  EXPECT_EQ(d()->ViewTransX, 26214400);
  EXPECT_EQ(d()->ViewTransY, 15728640);
  EXPECT_EQ(d()->RenderPitch, 1600);
  EXPECT_EQ(d()->DispSize, 384000);
  EXPECT_EQ(d()->RenderSurface, back_.data());
  EXPECT_EQ(d()->BackBuffer, back_.data());
  EXPECT_EQ(d()->FrontBuffer, front_.data());
  EXPECT_EQ(d()->RenderMode, tsRM_FLAT);
  EXPECT_EQ(d()->MatrixMode, TS_MODELVIEW);
  EXPECT_EQ(d()->Error, TS_OK);
  EXPECT_EQ(d()->Texture[127], nullptr);
  EXPECT_EQ(d()->ModelView[0].m[0][0], 0);  // zero until the user loads one
}

// The translation comes from the already halved width, so it is 400.0 and not 400.5. DispSize
// still uses the full 801 columns.
TEST_F(tsDisplayState, OddWidthHalvesDown) {
  tsDisplay_Resize(d(), 801, 480);
  EXPECT_EQ(d()->ViewScaleX, 400);
  EXPECT_EQ(d()->ViewTransX, 400 * 65536);
  EXPECT_EQ(d()->DispSize, 801 * 480);
}

// Scans has 480 entries, one for each row, so a taller view would run past its end. Resize rejects
// such a size as a whole: the valid width 640 is not taken over either. Init instead limits the
// height, and 600 becomes 480.
TEST_F(tsDisplayState, HeightBeyondTheSpanTableIsRefused) {
  tsDisplay_Resize(d(), 640, 481);
  EXPECT_EQ(d()->Width, 800);
  EXPECT_EQ(d()->Height, 480);
  tsDisplay_Resize(d(), 640, 360);
  EXPECT_EQ(d()->Width, 640);
  EXPECT_EQ(d()->Height, 360);
  tsDisplay_Init(d(), 800, 600, front_.data(), back_.data(), nullptr);
  EXPECT_EQ(d()->Height, 480);
  EXPECT_EQ(d()->DispSize, 800 * 480);
}

TEST_F(tsDisplayState, ResizeKeepsMatricesAndBuffers) {
  tsDisplay_LoadIdentity(d());
  // Set by hand so that a Resize which cleared the error would be noticed. The identity serves the
  // same purpose for the matrices, which are zero after Init.
  d()->Error = TS_ERR_MVStackUnderflow;
  tsDisplay_Resize(d(), 640, 360);
  EXPECT_EQ(d()->ModelView[0].m[3][3], 65536);
  EXPECT_EQ(d()->Error, TS_ERR_MVStackUnderflow);
  EXPECT_EQ(d()->RenderSurface, back_.data());
}

// One matrix stack: the mode that selects it and the two error codes it must report.
struct StackCase {
  S32 mode;
  S32 overflow, underflow;
};

// Lets the same tests run on either stack. index() and stack() follow the test parameter, not the
// renderer's current mode, so each test must first call tsDisplay_MatrixMode with that parameter.
class tsDisplayStacks : public TsDisplayFixture, public ::testing::WithParamInterface<StackCase> {
 protected:
  S32 index() { return GetParam().mode == TS_MODELVIEW ? d()->MVStackPtr : d()->ProjStackPtr; }
  tsMatrix* stack() { return GetParam().mode == TS_MODELVIEW ? d()->ModelView : d()->Projection; }
};

TEST_P(tsDisplayStacks, FifteenLevelsThenOverflow) {
  tsDisplay_MatrixMode(d(), GetParam().mode);
  tsDisplay_LoadIdentity(d());
  tsDisplay_Translatex(d(), 7 << 16, 0, 0);
  // The pointer starts at 0, so 14 pushes reach index 14, the fifteenth and last usable level.
  for (int i = 0; i < 14; ++i) tsDisplay_PushMatrix(d());
  EXPECT_EQ(index(), 14);
  EXPECT_EQ(d()->Error, TS_OK);
  EXPECT_EQ(stack()[14].m[3][0], 7 << 16);  // each push copies the former top
  tsDisplay_PushMatrix(d());
  EXPECT_EQ(d()->Error, GetParam().overflow);
  EXPECT_EQ(index(), 14);
  // A refused push must not copy either: a copied top would leave 65536 here, the 1.0 from the
  // identity.
  EXPECT_EQ(stack()[15].m[3][3], 0);
}

// The first pop matches the push and is legal. The second finds index 0, sets the error and leaves
// the pointer there instead of letting it go to -1.
TEST_P(tsDisplayStacks, PopAtTheBottomUnderflows) {
  tsDisplay_MatrixMode(d(), GetParam().mode);
  tsDisplay_PushMatrix(d());
  tsDisplay_PopMatrix(d());
  EXPECT_EQ(index(), 0);
  EXPECT_EQ(d()->Error, TS_OK);
  tsDisplay_PopMatrix(d());
  EXPECT_EQ(d()->Error, GetParam().underflow);
  EXPECT_EQ(index(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothStacks, tsDisplayStacks,
                         ::testing::Values(StackCase{TS_MODELVIEW, TS_ERR_MVStackOverflow,
                                                     TS_ERR_MVStackUnderflow},
                                           StackCase{TS_PROJECTION, TS_ERR_ProjStackOverflow,
                                                     TS_ERR_ProjStackUnderflow}));

TEST_F(tsDisplayState, TextureModeLeavesEveryMatrixAlone) {
  tsDisplay_LoadIdentity(d());
  // The copy is taken while the mode is still TS_MODELVIEW, so the mode has to be set back before
  // the comparison. As the whole record is compared, an error code set by the unmatched second pop
  // would show up too.
  const std::unique_ptr<tsDisplay> before = std::make_unique<tsDisplay>(*d());
  tsDisplay_MatrixMode(d(), TS_TEXTURE);
  tsDisplay_PushMatrix(d());
  tsDisplay_PopMatrix(d());
  tsDisplay_PopMatrix(d());
  tsDisplay_LoadIdentity(d());
  tsDisplay_Translatex(d(), 1, 2, 3);
  tsDisplay_Perspective(d(), 35.0f, 1.0f, 0.1f, 10.0f);
  tsDisplay_MatrixMode(d(), TS_MODELVIEW);
  EXPECT_EQ(memcmp(before.get(), d(), sizeof(tsDisplay)), 0);
}

TEST_F(tsDisplayState, TranslationActsBeforeTheExistingMatrix) {
  // scale 2 then translate by 1: the origin lands at 1, not 2
  tsMatrix scale;
  tsMatrix_Identity(&scale);
  scale.m[0][0] = 2 * 65536;
  tsDisplay_LoadMatrixx(d(), &scale);
  tsDisplay_Translatex(d(), 65536, 0, 0);
  // The translation is multiplied in from the left, so its 1.0 goes through row 0 of the scale:
  // 1.0 x 2.0 + 0 = 2.0 in row 3. A translation applied after the scale would leave 1.0.
  EXPECT_EQ(d()->ModelView[0].m[3][0], 2 * 65536);
  EXPECT_EQ(d()->ModelView[0].m[0][0], 2 * 65536);
}

TEST_F(tsDisplayState, CombineIsModelViewThenProjection) {
  tsDisplay_MatrixMode(d(), TS_PROJECTION);
  tsDisplay_LoadIdentity(d());
  tsDisplay_Perspective(d(), 35.0f, 800.0f / 480.0f, 0.1f, 10000.0f);
  tsDisplay_MatrixMode(d(), TS_MODELVIEW);
  tsDisplay_LoadIdentity(d());
  tsDisplay_Translatex(d(), 0, 0, 10 << 16);
  tsDisplay_CombineMatrices(d());
  // the depth 10 reaches clip w as 10, and clip z as 10 x q - zn x q
  EXPECT_EQ(d()->Combine.m[3][3], 10 << 16);
  // The product is 655360 x 65536, far beyond 32 bits, hence S64. With q just above 1 it gives
  // 655360, and zn x q is 0.1 in 16.16, rounded down to 6553.
  EXPECT_EQ(d()->Combine.m[3][2], ((10 << 16) * S64{65536} >> 16) - 6553);
  // The cotangent of half the 35 degree angle divided by the aspect ratio: 3.1716 / 1.6667 =
  // 1.903, times 65536.
  EXPECT_EQ(d()->Combine.m[0][0], 124712);
}

// Flat mode packs two 16-bit pixels into a word, so the colour is doubled and five pixels give 5 /
// 2 = 2 words. The alpha argument leaves no trace here.
TEST_F(tsDisplayState, FlatClearWritesWholeWordsOnly) {
  tsDisplay_Resize(d(), 5, 1);
  tsDisplay_ClearColorx(d(), 0x1234, 0xFFFF);
  EXPECT_EQ(back_[0], 0x12341234u);
  EXPECT_EQ(back_[1], 0x12341234u);
  EXPECT_EQ(back_[2], 0xDEADBEEFu);  // the odd fifth pixel is left
  EXPECT_EQ(front_[0], 0xDEADBEEFu);
}

// In full mode a pixel takes a whole word, so an odd width loses nothing: three pixels fill words
// 0 to 2 and word 3 keeps its filler.
TEST_F(tsDisplayState, FullClearWritesAlphaInTheHighHalf) {
  d()->RenderMode = tsRM_FULL;
  tsDisplay_Resize(d(), 3, 1);
  tsDisplay_ClearColorx(d(), 0x001F, 0xFFFF);
  EXPECT_EQ(back_[2], 0xFFFF001Fu);
  EXPECT_EQ(back_[3], 0xDEADBEEFu);
}

TEST_F(tsDisplayState, SwapsExchangeBuffersAndEmptyTheSpans) {
  for (tsScanInfo& s : d()->Scans) s.points = 2;
  tsDisplay_SwapBuffers(d());
  EXPECT_EQ(d()->BackBuffer, front_.data());
  EXPECT_EQ(d()->FrontBuffer, back_.data());
  EXPECT_EQ(d()->RenderSurface, front_.data());
  for (const tsScanInfo& s : d()->Scans) ASSERT_EQ(s.points, 0);
  // The second swap checks that whole entries are cleared, not just points, and that clearing
  // reaches the last row.
  d()->Scans[479].x2 = 5;
  tsDisplay_SwapBuffers(d());
  EXPECT_EQ(d()->BackBuffer, back_.data());
  EXPECT_EQ(d()->RenderSurface, back_.data());
  EXPECT_EQ(d()->Scans[479].x2, 0);
}

// The vertex and texture pointers are stored as they are, without copying the data, so the arrays
// must live until the vertices have been processed.
TEST_F(tsDisplayState, PointersAndStateBitsAreRecorded) {
  const S32 verts[12] = {};
  const S32 tex[8] = {};
  tsTVertex tv[4];
  tsVertex sv[4];
  tsDisplay_VertexPointer(d(), 3, 5, 12, verts);
  tsDisplay_TexCoordPointer(d(), 2, 5, 8, tex);
  tsDisplay_SetVertexBuffers(d(), tv, sv, 4);
  EXPECT_EQ(d()->VertexArray, verts);
  EXPECT_EQ(d()->VertexStride, 12);
  EXPECT_EQ(d()->TexCoordArray, tex);
  EXPECT_EQ(d()->TexCoordSize, 2);
  EXPECT_EQ(d()->TVerts, tv);
  EXPECT_EQ(d()->SVertCount, 4);
  // 0x5 sets bits 0 and 2; disabling 0x1 clears bit 0 only and leaves 0x4.
  tsDisplay_Enable(d(), 0x5);
  tsDisplay_Disable(d(), 0x1);
  EXPECT_EQ(d()->GeneralState, 0x4u);
}

}  // namespace
