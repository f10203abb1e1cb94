// Charts of several named themes for the theme and icon tests, and a file source that counts
// the blocks it is asked for.
#pragma once

#include <QBuffer>
#include <QImage>

#include <string>
#include <vector>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavPresentation.h"
#include "tav_present_fixture.h"

namespace TavTest {

// Counts GetBlock calls: what the presentation reads on demand.
class CountingSource : public TavLib::TavFileSourceFile {
 public:
  using TavLib::TavFileSourceFile::TavFileSourceFile;
  TavLib::TavBlockPtr GetBlock(TavLib::Int64 offset, TavLib::TavBlockId id) override
  {
    ++reads;
    return TavLib::TavFileSourceFile::GetBlock(offset, id);
  }
  int reads = 0;
};

// An 8 x 4 PNG: the left half red, the right half blue.
inline GenTavChart::Bytes TwoColourPng()
{
  QImage image(8, 4, QImage::Format_ARGB32);
  image.fill(Qt::red);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) image.setPixel(x, y, 0xFF0000FFu);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

struct ThemeBlocks {
  std::string name;
  bool textureMap = true;         // with three icons: left half, right half, empty
  GenTavChart::Bytes picture{};   // TwoColourPng when empty
};

// Main dictionary entry i is theme i's name. Each theme has, in theme order, a colour table
// whose colour 1 is 0xFF0000(i + 1) * 16, a texture map carrying a uuid (first byte i + 1),
// text definitions and point, line and area vector symbol tables; then vector options with
// background colour 1 and sounding text 0.
inline GenTavChart::Chart ThemeChart(const std::vector<ThemeBlocks>& themes)
{
  using namespace GenTavChart;
  auto block = [](uint16_t id, const Bytes& payload, uint8_t flags = 0) {
    Block b;
    b.id = id;
    b.flags = flags;
    b.payload = payload;
    return b;
  };
  Dictionary main;
  main.language = 0;
  for (const ThemeBlocks& t : themes) main.entries.push_back(t.name);
  Chart chart;
  chart.blocks.push_back(block(3, DictionaryPayload(main)));
  for (uint32_t i = 0; i < themes.size(); ++i) {
    chart.blocks.push_back(block(768, ColorTablePayload(int32_t(i), {0xFF000000u, 0xFF000000u | ((i + 1) * 16)})));
    if (themes[i].textureMap) {
      const Bytes picture = themes[i].picture.empty() ? TwoColourPng() : themes[i].picture;
      chart.blocks.push_back(block(769, TextureMapPayload(i, {{0, 0, 4, 4, 0, 0}, {4, 0, 4, 4, 0, 0}, {}}, picture), 0x20));
      chart.blocks.back().uuid = {uint8_t(i + 1), 0xB2, 0xC3, 0xD4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }
    chart.blocks.push_back(block(776, TextDefinitionsPayload(i, {{.sarnovaFont = int32_t(i + 1), .colorIndex = 1}}, 28)));
    for (uint8_t type = 1; type <= 3; ++type)
      chart.blocks.push_back(block(779, VectorSymbolTablePayload(i, type, {{i, 40 + i}})));
  }
  chart.blocks.push_back(block(774, VectorOptionsPayload(1, 0)));
  return chart;
}

// The file offset of the nth block of id.
inline TavLib::Int64 OffsetOf(const GenTavChart::Chart& chart, uint16_t id, int nth = 0)
{
  for (const GenTavChart::Block& b : chart.blocks)
    if (b.id == id && nth-- == 0) return b.offset;
  return -1;
}

// A chart written and opened, and a counting source over the same file for the lookups.
class ThemeFixture : public ChartFixture {
 protected:
  void SetUp() override { EnsurePinnedFontsGui(); }
  TavLib::TavPresentationPtr Open(GenTavChart::Chart& chart)
  {
    m_chart = chart;
    Write(m_chart);
    m_file = TavLib::TavFile::Create(TavLib::TavFileSourceFile::Create(Path()));
    m_source.reset(new CountingSource(Path()));
    return m_file->GetPresentation();
  }
  QString CurrentName(const TavLib::TavPresentation& p) const { return p.m_indexToThemeName.at(p.m_themeNameIndex); }

  GenTavChart::Chart m_chart;
  TavLib::TavFilePtr m_file;
  QSharedPointer<CountingSource> m_source;
};

}  // namespace TavTest
