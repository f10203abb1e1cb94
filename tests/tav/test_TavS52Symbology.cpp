// S-52 instruction objects: one per instruction index in the store, CS records as CS objects,
// and the conditional procedures driven through PreRender and Render.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "TavS52SymbologyDepare02.h"
#include "TavS52SymbologyLights05.h"
#include "TavS52SymbologyObstrn06.h"
#include "TavS52SymbologyQualin01.h"
#include "TavS52SymbologyResarea03.h"
#include "TavS52SymbologySlcons03.h"
#include "TavS52SymbologyStore.h"
#include "TavS52SymbologyTopmar01.h"
#include "TavS52SymbologyWrecks04.h"

using namespace TavLib;

namespace {

TavS52SymbologyStruct Instruction(byte command, UInt32 index)
{
  TavS52SymbologyStruct s;
  s.Command = command;
  s.InstructionIndex = index;
  return s;
}

}  // namespace

TEST(TavS52Symbology, TheStoreMakesEachInstructionOnce)
{
  const QSharedPointer<TavS52SymbologyStore> store = TavS52SymbologyStore::instance();
  store->Clear();
  const TavS52SymbologyPtr cs = store->Get(Instruction(TavS52SymbologyCommand_CS, 7), {});
  EXPECT_EQ(store->Get(Instruction(TavS52SymbologyCommand_CS, 7), {}), cs);
  EXPECT_FALSE(cs.dynamicCast<TavS52SymbologyCS>().isNull());
  const TavS52SymbologyPtr ac = store->Get(Instruction(TavS52SymbologyCommand_AC, 8), {});
  EXPECT_NE(ac, cs);
  EXPECT_TRUE(ac.dynamicCast<TavS52SymbologyCS>().isNull());
  EXPECT_EQ(store->Count(), 2);
  store->Clear();
  EXPECT_EQ(store->Count(), 0);
  EXPECT_NE(store->Get(Instruction(TavS52SymbologyCommand_CS, 7), {}), cs);
  store->Clear();
}

TEST(TavS52Symbology, ConditionalProceduresRecordTheirCalls)
{
  const std::vector<TavS52SymbologyPtr> procedures = {
      TavS52SymbologyPtr(new TavS52SymbologyDepare02), TavS52SymbologyPtr(new TavS52SymbologyQualin01),
      TavS52SymbologyPtr(new TavS52SymbologySlcons03), TavS52SymbologyPtr(new TavS52SymbologyResarea03),
      TavS52SymbologyPtr(new TavS52SymbologyObstrn06), TavS52SymbologyPtr(new TavS52SymbologyWrecks04),
      TavS52SymbologyPtr(new TavS52SymbologyTopmar01), TavS52SymbologyPtr(new TavS52SymbologyLights05)};
  QImage image(4, 4, QImage::Format_ARGB32);
  QPainter painter(&image);
  for (const TavS52SymbologyPtr& p : procedures) {
    p->PreRender(41, {}, {}, {}, {}, 1.0);
    EXPECT_TRUE(p->Render(painter, 1.0, {}, {}, {}, {}, {}));
    EXPECT_EQ(p->preRenderCalls(), 1);
    EXPECT_EQ(p->renderCalls(), 1);
    EXPECT_EQ(p->lastFeatureId(), 41);
  }
}
