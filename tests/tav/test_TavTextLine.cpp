// A text line laid out once draws the pixels of QPainter::drawText(rect, flags, text): every
// alignment, rectangles that clip, turned and fractional painters, trailing blanks, mixed
// directions; texts drawText lays out otherwise are refused.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "TavTextLine.h"
#include "tav_present_fixture.h"

using namespace TavLib;

namespace {

struct Placement {
  double x, y, degrees;
  double narrower;  // the rectangle's width times this: below 1, drawText clips
};

QImage Drawn(QImage::Format format, Qt::LayoutDirection direction, const QFont& font, const Placement& at, int flags,
             const QString& text, bool byLine)
{
  QImage image(160, 60, format);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setLayoutDirection(direction);
  painter.translate(at.x, at.y);
  painter.rotate(at.degrees);
  painter.setFont(font);
  QRectF rect = QRectF(QFontMetrics(painter.font(), &image).boundingRect(QRect(), flags, text)).translated(-2, -3);
  rect.setWidth(rect.width() * at.narrower);
  const std::shared_ptr<TavTextLine> line = TavTextLine::Create(text, painter.font(), &image, painter.layoutDirection());
  EXPECT_TRUE(line->Drawable(painter, flags));
  for (const QColor& colour : {QColor(255, 255, 255), QColor(200, 20, 30)}) {
    painter.setPen(colour);
    for (const QPointF d : {QPointF(-1, 1), QPointF(1, 0), QPointF(0, 0)}) {
      if (byLine)
        line->Draw(painter, rect.translated(d), flags);
      else
        painter.drawText(rect.translated(d), flags, text);
    }
  }
  return image;
}

}  // namespace

TEST(TavTextLine, DrawsWhatDrawTextDraws)
{
  TavTest::EnsurePinnedFontsGui();
  const QString texts[] = {"Fl(3)WR 10s12m15M", "FlR ", "  045 deg", "abc \u05E9\u05DC\u05D5\u05DD 12", "3.5"};
  const Placement placements[] = {{30.3, 20.7, 0, 1}, {-5.55, 33.1, 0, 1}, {70.125, 40.9, 33, 1}, {40.6, 30.2, 0, 0.6}};
  const int horizontal[] = {0, Qt::AlignHCenter, Qt::AlignRight};
  const int vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  int compared = 0;
  const std::pair<QImage::Format, Qt::LayoutDirection> targets[] = {
      {QImage::Format_RGB16, Qt::LayoutDirectionAuto}, {QImage::Format_ARGB32_Premultiplied, Qt::LeftToRight}};
  for (const auto& [format, direction] : targets)
    for (const QFont& font : {QFont("DejaVu Sans", 9), QFont("DejaVu Sans", 12, QFont::Bold)})
      for (const QString& text : texts)
        for (const Placement& at : placements)
          for (const int h : horizontal)
            for (const int v : vertical) {
              const QImage byText = Drawn(format, direction, font, at, h | v, text, false);
              const QImage byLine = Drawn(format, direction, font, at, h | v, text, true);
              ASSERT_EQ(byText, byLine) << text.toStdString() << " flags " << (h | v) << " at " << at.x << ","
                                        << at.y << " turned " << at.degrees << " narrower " << at.narrower;
              ++compared;
            }
  EXPECT_EQ(compared, 2 * 2 * 5 * 4 * 9);
}

// The eight steps around in one call draw what eight drawings at the moved rectangles draw,
// in their order; a rectangle that clips, a turned painter or a line of several runs is left to
// those.
TEST(TavTextLine, DrawsTheEightStepsAroundAsEightDrawings)
{
  TavTest::EnsurePinnedFontsGui();
  const QString texts[] = {"Fl(3)WR 10s12m15M", "  045 deg", "abc \u05E9\u05DC\u05D5\u05DD 12", "3.5"};
  const Placement placements[] = {{30.3, 20.7, 0, 1}, {-5.55, 33.1, 0, 1}, {70.125, 40.9, 33, 1}, {40.6, 30.2, 0, 0.6}};
  int around = 0;
  for (const QString& text : texts)
    for (const Placement& at : placements)
      for (const int flags :
           {Qt::AlignLeft | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignBottom}) {
        QImage once(160, 60, QImage::Format_RGB16), eight(160, 60, QImage::Format_RGB16);
        once.fill(Qt::white);
        eight.fill(Qt::white);
        bool drawn = false;
        for (QImage* image : {&once, &eight}) {
          QPainter painter(image);
          painter.translate(at.x, at.y);
          painter.rotate(at.degrees);
          painter.setFont(QFont("DejaVu Sans", 12, QFont::Bold));
          painter.setPen(QColor(40, 40, 200));
          QRectF rect = QRectF(QFontMetrics(painter.font(), image).boundingRect(QRect(), flags, text));
          rect.setWidth(rect.width() * at.narrower);
          const std::shared_ptr<TavTextLine> line =
              TavTextLine::Create(text, painter.font(), image, painter.layoutDirection());
          if (image == &once) {
            drawn = line->DrawAround(painter, rect, flags);
            continue;
          }
          if (!drawn) continue;
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
              if (dx != 0 || dy != 0) line->Draw(painter, rect.translated(dx, dy), flags);
        }
        if (at.narrower < 1 || at.degrees != 0) {
          EXPECT_FALSE(drawn) << text.toStdString();
        }
        if (!drawn) {
          EXPECT_EQ(once, eight) << "nothing drawn";
          continue;
        }
        ++around;
        ASSERT_EQ(once, eight) << text.toStdString() << " flags " << flags << " at " << at.x << "," << at.y;
      }
  EXPECT_GE(around, 3 * 2 * 3) << "the plain texts at the placements that neither clip nor turn";
}

TEST(TavTextLine, RefusesWhatDrawTextLaysOutOtherwise)
{
  TavTest::EnsurePinnedFontsGui();
  for (const QString& text : {QString(), QString("two\nlines"), QString("a\rb"), QString("tab\there"),
                              QString("R&D"), QString("long") + QChar(ushort(0x9c)) + "short"})
    EXPECT_EQ(TavTextLine::Create(text, QFont("DejaVu Sans", 9), nullptr, Qt::LayoutDirectionAuto), nullptr) << text.toStdString();
  QFont underlined("DejaVu Sans", 9);
  underlined.setUnderline(true);
  EXPECT_EQ(TavTextLine::Create("x", underlined, nullptr, Qt::LayoutDirectionAuto), nullptr);
  EXPECT_EQ(TavTextLine::Create("x", QFont("DejaVu Sans", 9), nullptr, Qt::RightToLeft), nullptr);

  QImage image(10, 10, QImage::Format_RGB16);
  QPainter painter(&image);
  const std::shared_ptr<TavTextLine> line = TavTextLine::Create("x", painter.font(), &image, painter.layoutDirection());
  EXPECT_TRUE(line->Drawable(painter, Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_FALSE(line->Drawable(painter, Qt::AlignLeft | Qt::TextWordWrap));
  EXPECT_FALSE(line->Drawable(painter, Qt::AlignJustify));
  painter.setPen(Qt::NoPen);
  EXPECT_FALSE(line->Drawable(painter, Qt::AlignLeft));
  painter.setPen(Qt::black);
  painter.setLayoutDirection(Qt::LeftToRight);  // laid out for the painter's first direction
  EXPECT_FALSE(line->Drawable(painter, Qt::AlignLeft));
}
