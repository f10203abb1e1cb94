// A render item's label and icon as images of the frame: the label cache (hits, the size
// limit, keys that collide), the shared font's size on every way out, the halo, the icon's
// sources in turn, depth figures, station flags and the icon's rectangle in the frame.
#include "TavException.h"
#include "TavFileSourceFile.h"
#include "TavFileWithBackground.h"
#include "TavFrame.h"
#include "TavPointDefinitionStruct.h"
#include "TavPresentation.h"
#include "TavViewOptions.h"
#include "gen_tavchart_present.h"
#include "tav_chart_fixture.h"
#include "tav_present_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;

namespace {

bool HasColour(const QImage& image, QRgb colour)
{
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) && qAlpha(image.pixel(x, y)) > 200) return true;
  return false;
}

class FrameImagesTest : public TavTest::ChartFixture {
 protected:
  void SetUp() override
  {
    TavTest::EnsurePinnedFontsGui();
    GenTavChart::Chart chart = GenTavChart::PresentationChart();
    file = TavFile::Create(TavFileSourceFile::Create(Write(chart, "present.tav")));
    set = TavFileWithBackground::Create();
    set->AddFile(file);
    frame.SetFile(set);
    frame.SetView(TavViewPtr::create(800, 480, 100.0, 0.0, TavMMPointF{0, 0}, 192));
    assets = frame.GetRenderAssets(file);
    ASSERT_FALSE(assets.isNull());
    assets->SetViewOptions(options);
  }
  TavRenderItem EncLabel(const QString& text, QPenPtr outline, float pointSize = 12)
  {
    const QFontPtr font(new QFont("DejaVu Sans"));
    font->setPointSizeF(pointSize);
    TavRenderItem item(1, 1, 0, file,
                       RenderTextInfoPtr::create(text, 1, 1, 10, 0, 0, 0, font, QPenPtr::create(Qt::black), outline), 127);
    item.AddRenderPosition({{0.5, 0.5}, 0.0f});
    return item;
  }
  TavFilePtr file;
  TavFileWithBackgroundPtr set;
  TavFrame frame;
  TavRenderAssetsPtr assets;
  TavViewOptionsPtr options = TavViewOptionsPtr::create();
};

}  // namespace

TEST_F(FrameImagesTest, TheSameLabelTwiceIsOneImage)
{
  TavRenderItem a = EncLabel("Harbour", QPenPtr::create(Qt::red)), b = EncLabel("Harbour", QPenPtr::create(Qt::red));
  const TavQImagePtr first = frame.GetTextImage({}, a);
  ASSERT_FALSE(first.isNull());
  const int cost = frame.textImageCacheCost();
  EXPECT_EQ(cost, int(first->sizeInBytes()));
  EXPECT_EQ(frame.GetTextImage({}, b), first);
  EXPECT_EQ(frame.textImageCacheCost(), cost) << "nothing painted or added the second time";
  EXPECT_TRUE(a.TextLocationSet());
  EXPECT_FALSE(a.GetTextRectangle().isNull());
  TavRenderItem c = EncLabel("Harbours", QPenPtr::create(Qt::red));
  EXPECT_NE(frame.GetTextImage({}, c), first);
}

TEST_F(FrameImagesTest, AnEntryUnderTheKeyOfAnotherLabelIsNotUsed)
{
  TavRenderItem a = EncLabel("Harbour", {});
  const TavQImagePtr first = frame.GetTextImage({}, a);
  // What a colliding key leaves in the cache: another label's picture under this key.
  first->setText("tavLabel", "another label");
  const TavQImagePtr again = frame.GetTextImage({}, a);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->size(), first->size());
}

TEST_F(FrameImagesTest, TheFontHasItsSizeAgainAfterEveryRequest)
{
  options->setTextScaleFactor(2.0f);
  TavRenderItem item = EncLabel("Harbour", {});
  const QFontPtr font = item.GetTextInfo()->font();
  const TavQImagePtr doubled = frame.GetTextImage({}, item);
  EXPECT_EQ(font->pointSizeF(), 12.0);
  options->setTextScaleFactor(1.0f);
  TavRenderItem plain = EncLabel("Harbour", {});
  EXPECT_GT(doubled->height(), frame.GetTextImage({}, plain)->height());
  // A request that throws half way (an unknown justification) restores the size as well.
  item.GetTextInfo()->m_textJustification = TavTextJustificationType(7);
  options->setTextScaleFactor(3.0f);
  ExpectThrow<TavException>([&] { frame.GetTextImage({}, item); }, "invalid text justification");
  EXPECT_EQ(font->pointSizeF(), 12.0);
}

TEST_F(FrameImagesTest, ALabelImageAboveTheCacheIsReturnedButNotKept)
{
  TavRenderItem huge = EncLabel(QString(40, QChar('W')), {}, 200);
  const TavQImagePtr image = frame.GetTextImage({}, huge);
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image->sizeInBytes(), 1048576);
  EXPECT_EQ(frame.textImageCacheCost(), 0);
}

TEST_F(FrameImagesTest, ANullOutlinePenDrawsNoHalo)
{
  TavRenderItem halo = EncLabel("Harbour", QPenPtr::create(Qt::red)), bare = EncLabel("Harbour", {});
  EXPECT_TRUE(HasColour(*frame.GetTextImage({}, halo), qRgb(255, 0, 0)));
  const TavQImagePtr plain = frame.GetTextImage({}, bare);
  EXPECT_FALSE(HasColour(*plain, qRgb(255, 0, 0)));
  EXPECT_TRUE(HasColour(*plain, qRgb(0, 0, 0)));
}

TEST_F(FrameImagesTest, TheIconTableImageWinsWithTheSvgOffset)
{
  TavRenderItem item(1, 1, 0);
  item.SetFile(file);
  item.SetSvgSymbolIndex(GenTavChart::SquareDocument);
  item.SetIconIndex(0);
  item.AddRenderPosition({{0.5, 0.5}, 0.0f});
  const TavQImagePtr svg = file->GetPresentation()->GetIconImageFromSvg(GenTavChart::SquareDocument, 1.0f, true, true);
  ASSERT_FALSE(svg.isNull());
  const TavQImagePtr icon = frame.GetIcon(item);
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon->size(), QSize(8, 8)) << "the icon table's";
  EXPECT_EQ(item.GetIconPixelOffset().x, svg->width() / 2);
  EXPECT_EQ(item.GetIconPixelOffset().y, svg->height() / 2);
}

TEST_F(FrameImagesTest, ADepthFigureSpendsTheItemsDepth)
{
  TavRenderItem item(1, 1, 1);
  item.SetFile(file);
  item.SetSvgSymbolIndex(GenTavChart::SquareDocument);
  item.SetDepthInMeters(12.5);
  item.SetTextureMapUuid(file->GetPresentation()->GetSoundingTextureUuid(0, 1.0f, QColor()));
  const TavQImagePtr symbol = file->GetPresentation()->GetIconImageFromSvg(GenTavChart::SquareDocument, 1.0f, true, true);
  const TavQImagePtr icon = frame.GetIcon(item);
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon->size(), symbol->size());
  EXPECT_NE(icon->copy(), symbol->copy()) << "the depth's digits over the symbol";
  EXPECT_FALSE(item.GetDepth().IsValid());
  EXPECT_TRUE(item.HasDepth());
}

TEST_F(FrameImagesTest, CurrentStationsTurnNorthUpAndTideStationsKeepTheirFlags)
{
  const struct {
    TavFeatureTypes type;
    Int32 flags;
  } cases[] = {{TavFeatureTypes_CurrentStation, TavPointFlags_ORIENTATION_NORTH_UP},
               {TavFeatureTypes_TideCurrentStation, TavPointFlags_ORIENTATION_NORTH_UP},
               {TavFeatureTypes_TideStation, 0x40}};
  for (const auto& c : cases) {
    TavRenderItem station(1, 1, int(c.type));
    station.SetFile(file);
    station.SetTideStationId(0);
    station.SetPointFlags(0x40);
    const TavQImagePtr image = frame.GetIcon(station);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(station.GetPointFlags(), c.flags) << c.type;
    EXPECT_EQ(station.GetIconPixelOffset().x, image->width() / 2);
  }
}

TEST_F(FrameImagesTest, TheIconRectangleSitsOnThePosition)
{
  TavRenderItem item(1, 1, 0);
  item.SetFile(file);
  item.SetIconIndex(0);
  item.AddRenderPosition({{0.25, 0.5}, 0.0f});
  const QRect r = frame.GetIconRectangle(item, QTransform::fromScale(256, 256));
  EXPECT_EQ(r, QRect(QPoint(64, 120), QPoint(72, 128)));
  ExpectThrow<TavNotImplementedException>([&] { frame.GetIconRectangle(item); }, "Not implemented yet!");
  item.SetIconIndex(99);
  EXPECT_TRUE(frame.GetIconRectangle(item, QTransform()).isNull()) << "an icon the table lacks";
}
