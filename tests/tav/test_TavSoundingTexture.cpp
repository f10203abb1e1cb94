// The sounding digit texture: the two rows laid into one power-of-two picture with the
// subscript cells moved below the digit row, the character lookups, and the texture of a
// generated chart's text definition against its reviewed picture.
#include <QDir>
#include <QPainter>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavPresentation.h"
#include "TavSoundingTexture.h"
#include "tav_present_fixture.h"
#include "source_path.h"

using namespace TavLib;
using namespace TavTest;

namespace {

QImage Filled(int w, int h, QRgb rgba)
{
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(rgba);
  return image;
}

// Every character's cell at x = 5 times its position, y = 2.
TavSoundingsTextureInfo Cell(const QString& c)
{
  const int i = int(QString(TavSoundingTexture::Characters).indexOf(c));
  return TavSoundingsTextureInfo(5 * i, 2, 5, 9, 6);
}

class SoundingTextureTest : public ChartFixture {
 protected:
  void SetUp() override { EnsurePinnedFontsGui(); }
};

}  // namespace

TEST_F(SoundingTextureTest, TheRowsMakeOnePowerOfTwoPictureWithTheSubscriptRowBelow)
{
  struct Case {
    QSize digits, subscripts, texture;
  };
  for (const Case& c : {Case{{90, 20}, {63, 14}, {128, 64}}, Case{{64, 16}, {32, 16}, {64, 64}},
                        Case{{1, 0}, {0, 0}, {1, 1}}, Case{{129, 31}, {2, 2}, {256, 64}}}) {
    EXPECT_EQ(TavSoundingTexture::TextureSize(c.digits, c.subscripts), c.texture) << c.digits.width();
  }

  GenTavChart::Chart chart = GenTavChart::PresentationChart();
  Write(chart);
  const TavPresentationPtr p = TavFile::Create(TavFileSourceFile::Create(Path()))->GetPresentation();
  TavSoundingTexture texture(*p, 0, 1.0f, QPenPtr(), QPenPtr());
  texture.compose(Filled(90, 20, 0xFFFF0000), Cell, Filled(63, 14, 0xFF0000FF), Cell);
  const QImage image = *texture.GetImage();
  EXPECT_EQ(image.size(), QSize(128, 64));
  EXPECT_EQ(image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(image.pixel(89, 19), 0xFFFF0000u);
  EXPECT_EQ(qAlpha(image.pixel(0, 20)), 0);  // the row between stays transparent
  EXPECT_EQ(image.pixel(0, 21), 0xFF0000FFu);
  EXPECT_EQ(qAlpha(image.pixel(63, 21)), 0);
  EXPECT_EQ(texture.GetTextureInfo("7", false), TavSoundingsTextureInfo(35, 2, 5, 9, 6));
  EXPECT_EQ(texture.GetTextureInfo("7", true), TavSoundingsTextureInfo(35, 23, 5, 9, 6));
  EXPECT_EQ(texture.GetTextureInfo("-", true).OriginX, 50);
  EXPECT_TRUE(texture.HasTextureInfo("5", true));
  EXPECT_FALSE(texture.HasTextureInfo(".", false));
  EXPECT_EQ(texture.GetTextureInfo(".", false), TavSoundingsTextureInfo());
}

TEST_F(SoundingTextureTest, TheTextureOfATextDefinitionMatchesItsReviewedPicture)
{
  GenTavChart::Chart chart = GenTavChart::PresentationChart();
  Write(chart);
  const TavPresentationPtr p = TavFile::Create(TavFileSourceFile::Create(Path()))->GetPresentation();
  const TavSoundingTexturePtr texture = p->GetSoundingTexture(0, 1.5f, QColor());
  const QImage image = *texture->GetImage();
  // Every character has a cell in both rows; the subscript digits are the smaller ones.
  for (const QChar c : QString(TavSoundingTexture::Characters)) {
    const TavSoundingsTextureInfo digit = texture->GetTextureInfo(c, false), small = texture->GetTextureInfo(c, true);
    EXPECT_GT(digit.Width, 1) << c.toLatin1();
    EXPECT_LT(small.Height, digit.Height) << c.toLatin1();
    EXPECT_GT(small.OriginY, digit.OriginY + digit.Height - 1) << c.toLatin1();
    EXPECT_LE(small.OriginY + small.Height, image.height()) << c.toLatin1();
  }
  const QString golden = QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)) + "/sounding_texture.png";
  if (qEnvironmentVariableIntValue("ORNAX_UPDATE_GOLDEN") == 1) {
    QDir().mkpath(QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)));
    ASSERT_TRUE(image.save(golden, "PNG"));
  }
  const QImage reference(golden);
  ASSERT_FALSE(reference.isNull()) << qPrintable(golden);
  EXPECT_EQ(image, reference.convertToFormat(image.format()));
}
