// A text line laid out once draws the pixels of QPainter::drawText(rect, flags, text): every
// alignment, rectangles that clip, turned and fractional painters, trailing blanks, mixed
// directions; texts drawText lays out otherwise are refused.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <bitset>
#include <functional>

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

namespace {

// An RGB16 page of noise, or of one colour, so that every blend of a pixel's channels is met.
QImage Ground(int kind)
{
  QImage page(140, 50, QImage::Format_RGB16);
  if (kind < 3) {
    page.fill(std::array{QColor(255, 255, 255), QColor(10, 90, 200), QColor(0, 0, 0)}[size_t(kind)]);
    return page;
  }
  quint32 state = 2463534242u * quint32(kind);
  for (int y = 0; y < page.height(); ++y) {
    quint16* row = reinterpret_cast<quint16*>(page.scanLine(y));
    for (int x = 0; x < page.width(); ++x) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      row[x] = quint16(state);
    }
  }
  return page;
}

}  // namespace

// A label's nine passes blended by the line onto the RGB16 page give the pixels of Qt's own
// drawing of them (the eight steps around in the outline pen, then the text), over grounds of
// every colour, at every coverage a glyph gives a pixel, at fractions of a pixel, glyphs that
// overlap, a page edge that cuts the label or
// leaves it wholly off the page on any side;
// a painter or pen the blend does not stand for is refused with the page untouched.
TEST(TavTextLine, BlendsTheNinePassesOntoThePageAsQtDraws)
{
  TavTest::EnsurePinnedFontsGui();
  QFont italic("DejaVu Sans", 11);
  italic.setItalic(true);
  const QFont fonts[] = {QFont("DejaVu Sans", 7), QFont("DejaVu Sans", 9, QFont::Bold), italic};
  // "il|": narrow glyphs a pixel or two apart, blended in groups that take in the gaps; the
  // last: a coverage of a few pixels, whose eight-pixel steps reach past its own bytes
  const QString texts[] = {"Fl(3)WR 10s12m15M", "AVAWAy ffj eo", "Wk 23.5", "il|i:l.t!i", "."};
  // {134.3, 20.7}: "." on the page but within a group's eight pixels of its right edge
  const QPointF places[] = {{20.3, 20.7}, {1.0, 1.0},     {33.984375, 9.015625}, {100.61, 40.37}, {7.77, 44.2},
                            {134.3, 20.7}, {150.5, 60.25}, {-200.5, 20.3},        {20.3, -40.7}};
  const QColor colours[][2] = {{QColor(255, 255, 255), QColor(0, 0, 0)}, {QColor(250, 230, 20), QColor(160, 20, 170)}};
  int blended = 0;
  std::bitset<256> coverages;  // the glyphs' coverages the labels meet, by Qt's own drawing of them
  for (const QFont& font : fonts)
    for (const QString& text : texts)
      for (const QPointF& at : places) {
        QImage glyphs(600, 200, QImage::Format_ARGB32_Premultiplied);
        glyphs.fill(0);
        QPainter white(&glyphs);
        white.setFont(font);
        white.setPen(Qt::white);
        white.drawText(QRectF(at + QPointF(250, 60), QSizeF(300, 80)), Qt::AlignLeft | Qt::AlignTop, text);
        white.end();
        for (int y = 0; y < glyphs.height(); ++y)
          for (int x = 0; x < glyphs.width(); ++x) coverages.set(size_t(qAlpha(glyphs.pixel(x, y))));
        for (const auto& colour : colours)
          for (const bool outlined : {true, false})
            for (int ground = 0; ground < 5; ++ground) {
              QImage byQt = Ground(ground), byLine = Ground(ground);
              QPainter qt(&byQt), own(&byLine);
              qt.setFont(font);
              own.setFont(font);
              const std::shared_ptr<TavTextLine> line =
                  TavTextLine::Create(text, own.font(), &byLine, own.layoutDirection());
              const QRectF rect(at, QSizeF(300, 80));  // holds the text: drawText does not clip
              const int flags = Qt::AlignLeft | Qt::AlignTop;
              const QPen outline(colour[0]), pen(colour[1]);
              ASSERT_TRUE(line->DrawOnPage(own, rect, flags, outlined ? &outline : nullptr, pen))
                  << text.toStdString() << " at " << at.x() << "," << at.y();
              if (outlined) {
                qt.setPen(outline);
                for (int dx = -1; dx <= 1; ++dx)
                  for (int dy = -1; dy <= 1; ++dy)
                    if (dx != 0 || dy != 0) qt.drawText(rect.translated(dx, dy), flags | Qt::TextDontClip, text);
              }
              qt.setPen(pen);
              qt.drawText(rect, flags | Qt::TextDontClip, text);
              qt.end();
              own.end();
              ASSERT_EQ(byQt, byLine) << text.toStdString() << " at " << at.x() << "," << at.y() << " ground "
                                      << ground << (outlined ? " outlined" : "");
              ++blended;
            }
      }
  EXPECT_EQ(blended, 3 * 5 * 9 * 2 * 2 * 5);
  EXPECT_EQ(coverages.count(), 256u) << "every coverage of a glyph over a page pixel";

  QLinearGradient gradient(0, 0, 10, 0);
  gradient.setColorAt(0, Qt::red);
  gradient.setColorAt(1, Qt::blue);
  const QPen plain(Qt::black), outline(Qt::white);
  struct Refused {
    const char* what;
    QImage::Format format;
    std::function<void(QPainter&)> set;
    QPen pen;
    QPointF at;
  };
  const Refused refused[] = {
      {"turned painter", QImage::Format_RGB16, [](QPainter& p) { p.rotate(10); }, plain, {20, 20}},
      {"clip", QImage::Format_RGB16, [](QPainter& p) { p.setClipRect(0, 0, 50, 50); }, plain, {20, 20}},
      {"half opacity", QImage::Format_RGB16, [](QPainter& p) { p.setOpacity(0.5); }, plain, {20, 20}},
      {"another device", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}, plain, {20, 20}},
      {"translucent pen", QImage::Format_RGB16, [](QPainter&) {}, QPen(QColor(0, 0, 0, 128)), {20, 20}},
      {"gradient pen", QImage::Format_RGB16, [](QPainter&) {}, QPen(QBrush(gradient), 1), {20, 20}},
      {"outline left of the page", QImage::Format_RGB16, [](QPainter&) {}, plain, {0.5, 20}},
      {"above the page", QImage::Format_RGB16, [](QPainter&) {}, plain, {20, -3.25}},
  };
  for (const Refused& r : refused) {
    QImage page(140, 50, r.format);
    page.fill(Qt::gray);
    const QImage before = page.copy();
    QPainter painter(&page);
    painter.setFont(fonts[1]);
    r.set(painter);
    const std::shared_ptr<TavTextLine> line = TavTextLine::Create("Wk 23", painter.font(), &page, painter.layoutDirection());
    EXPECT_FALSE(line->DrawOnPage(painter, QRectF(r.at, QSizeF(1, 1)), Qt::AlignLeft | Qt::AlignTop, &outline, r.pen))
        << r.what;
    painter.end();
    EXPECT_EQ(page, before) << r.what;
  }
}

// A line already blended on the page and then placed left of or above it: wholly off the page it
// draws nothing, as Qt does; reaching onto the page, or too near to tell, it is left to Qt.
TEST(TavTextLine, LeavesALabelLeftOfOrAboveThePageToQtUnlessWhollyOff)
{
  TavTest::EnsurePinnedFontsGui();
  const QPen outline(QColor(255, 255, 255)), pen(QColor(160, 20, 170));
  struct Place {
    QPointF at;
    bool drawsNothing;  // wholly off the page by more than the blend's margin
  };
  const Place places[] = {{{-200.5, 20.3}, true}, {{20.3, -40.7}, true}, {{-60.25, -30.5}, true},
                          {{-20.5, 20.3}, false}, {{-3.75, 20.3}, false}, {{20.3, -8.7}, false}};
  for (const bool outlined : {true, false})
    for (const Place& place : places) {
      QImage byQt = Ground(3), byLine = Ground(3);
      QPainter qt(&byQt), own(&byLine);
      qt.setFont(QFont("DejaVu Sans", 9, QFont::Bold));
      own.setFont(qt.font());
      const std::shared_ptr<TavTextLine> line = TavTextLine::Create("Wk 23.5", own.font(), &byLine, own.layoutDirection());
      const int flags = Qt::AlignLeft | Qt::AlignTop;
      const QPen* outlinePen = outlined ? &outline : nullptr;
      for (const QPointF at : {QPointF(30.3, 20.7), place.at}) {
        const QRectF rect(at, QSizeF(300, 80));
        const bool blended = line->DrawOnPage(own, rect, flags, outlinePen, pen);
        EXPECT_EQ(blended, at != place.at || place.drawsNothing)
            << "at " << at.x() << "," << at.y() << (outlined ? " outlined" : "");
        if (!blended) {
          if (outlined) {
            own.setPen(outline);
            for (int dx = -1; dx <= 1; ++dx)
              for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0) own.drawText(rect.translated(dx, dy), flags, "Wk 23.5");
          }
          own.setPen(pen);
          own.drawText(rect, flags, "Wk 23.5");
        }
        if (outlined) {
          qt.setPen(outline);
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
              if (dx != 0 || dy != 0) qt.drawText(rect.translated(dx, dy), flags, "Wk 23.5");
        }
        qt.setPen(pen);
        qt.drawText(rect, flags, "Wk 23.5");
      }
      qt.end();
      own.end();
      ASSERT_EQ(byQt, byLine) << "at " << place.at.x() << "," << place.at.y() << (outlined ? " outlined" : "");
    }
}

// One line blended at every fraction of a row, at several of a column, in turn: where it serves
// one fraction from a coverage taken at another, the pixels are still Qt's.
TEST(TavTextLine, BlendsOneLineAtEveryFractionAsQtDraws)
{
  TavTest::EnsurePinnedFontsGui();
  const QPen outline(QColor(250, 230, 20)), pen(QColor(10, 20, 170));
  for (const QFont& font : {QFont("DejaVu Sans", 8), QFont("DejaVu Sans", 13, QFont::Bold)})
    for (const bool outlined : {true, false}) {
      QImage probe(1, 1, QImage::Format_RGB16);
      QPainter measure(&probe);
      measure.setFont(font);
      const std::shared_ptr<TavTextLine> line =
          TavTextLine::Create("Red 2 gyj", measure.font(), &probe, measure.layoutDirection());
      measure.end();
      for (const double fx : {0.0, 0.328125, 0.65625})
        for (int fy = 0; fy < 64; ++fy) {
          QImage byQt = Ground(4), byLine = Ground(4);
          QPainter qt(&byQt), own(&byLine);
          qt.setFont(font);
          own.setFont(font);
          const QRectF rect(QPointF(10 + fx, 10 + fy / 64.0), QSizeF(300, 80));
          const int flags = Qt::AlignLeft | Qt::AlignTop;
          ASSERT_TRUE(line->DrawOnPage(own, rect, flags, outlined ? &outline : nullptr, pen));
          if (outlined) {
            qt.setPen(outline);
            for (int dx = -1; dx <= 1; ++dx)
              for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0) qt.drawText(rect.translated(dx, dy), flags, "Red 2 gyj");
          }
          qt.setPen(pen);
          qt.drawText(rect, flags, "Red 2 gyj");
          qt.end();
          own.end();
          ASSERT_EQ(byQt, byLine) << "at " << fx << ", " << fy << "/64" << (outlined ? " outlined" : "");
        }
    }
}
