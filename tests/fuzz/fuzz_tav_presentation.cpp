// libFuzzer target of the presentation blocks: the first byte picks a presentation block id,
// the rest is its payload, processed by a fresh presentation after a small valid chain (so
// that patterns, themes and tables have something to meet), then every lookup asked. Engine
// exceptions are the expected answer to bad bytes; a crash, a leak or an out-of-bounds access
// is a fault.
#include <QBuffer>
#include <QGuiApplication>

#include "TavPresentation.h"
#include "gen_tavchart_present.h"
#include "tav_fuzz_guard.h"

using namespace TavLib;

namespace {

class ShortTexts : public TavDictionaryInterface {
 public:
  QString Lookup(Int32 index) override { return index >= 0 && index < 64 ? QString("t%1").arg(index) : QString(); }
  Int32 Count() override { return 64; }
  DictionaryLanguage Language() override { return DictionaryLanguage_Unknown; }
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32 index) override { return Lookup(index).toUtf8(); }
  QByteArray GetBytes(UInt32 index) override { return Lookup(Int32(index)).toUtf8(); }
};

TavBlockPtr Blk(int id, const QByteArray& payload)
{
  return TavBlockPtr(new TavBlock(payload, TavBlockId(id), TavBlockFlags_None, 0));
}

QByteArray Q(const GenTavChart::Bytes& b) { return QByteArray(b.data(), qsizetype(b.size())); }

void Ask(TavPresentation& p)
{
  for (int i = -1; i < 4; ++i) {
    TavFuzz::Guarded([&] { p.GetPointDefinition(i); });
    TavFuzz::Guarded([&] { p.GetLineDefinition(i); });
    TavFuzz::Guarded([&] { p.GetAreaDefinition(i); });
    TavFuzz::Guarded([&] { p.GetTextDefinition(i); });
    TavFuzz::Guarded([&] { p.GetPen(i, 0.5f); });
    TavFuzz::Guarded([&] {
      if (!p.m_textDefinitionTable.isNull()) {
        p.m_textDefinitionTable->GetFont(i, 3780);
        p.m_textDefinitionTable->GetPen(i, p.m_colorTable);
        p.m_textDefinitionTable->GetOutlinePen(i, p.m_colorTable);
      }
    });
    TavFuzz::Guarded([&] {
      if (!p.m_lineDefinitions.isNull()) p.m_lineDefinitions->GetBackgroundPen(i, p.m_colorTable, 1);
    });
    p.GetEncPen(UInt32(i));
    p.GetEncBrush(UInt32(i), 0x80);
  }
  p.GetChartBackgroundColor();
  p.GetChartBackgroundBrush();
  for (const char* name : {"t1", "t2", "t9"}) {
    TavFuzz::Guarded([&] { p.GetSvgVectorSymbol(QString(name)); });
    TavFuzz::Guarded([&] { p.GetSvgVectorLine(QString(name)); });
    TavFuzz::Guarded([&] { p.GetSvgVectorPattern(QString(name)); });
  }
  TavFuzz::Guarded([&] { p.GetSvgVectorSymbol(1); });
  p.EncColourIndex("t1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = [] {
    TavFuzz::QuietWithDebugLines();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_tav_presentation";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // the fonts of the text definitions
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  static const int ids[] = {0x300, 0x301, 0x303, 0x304, 0x305, 0x306, 0x308, 0x309, 0x30A,
                            0x30B, 0x30C, 0x30D, 0x310, 0x311, 0x312, 0x313, 0x314, 0x318};
  const int id = ids[data[0] % (sizeof(ids) / sizeof(ids[0]))];
  const QByteArray payload(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  TavPresentation p{TavDictionaryPtr(new ShortTexts)};
  using namespace GenTavChart;
  TavFuzz::Guarded([&] { p.ProcessBlock(Blk(0x304, Q(LineDefinitionsPayload({{.colorIndex = 1, .thickness = 2, .linePatternIndex = 0}}, 40))), 8, {}); });
  TavFuzz::Guarded([&] { p.ProcessBlock(Blk(0x300, Q(ColorTablePayload(1, {0xFF000000, 0xFF102030}))), 16, {}); });
  TavFuzz::Guarded([&] { p.ProcessBlock(Blk(id, payload), 24, {}); });
  TavFuzz::Guarded([&] { p.ProcessBlock(Blk(id, payload), 32, {}); });  // a second block of the kind
  Ask(p);
  return 0;
}
