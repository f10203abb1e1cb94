// Compiled alone: added to the batches, it would move files whose helpers share names (test_TavFeature.cpp, test_TavFeatureDrawing.cpp) into one batch.
// Blend pictures: a light sector's parts hold all its paint in a fraction of it; drawn through
// them a picture leaves the pixels of the whole drawn, wherever it lies (half-pixel places and
// the page's edges included), an ARGB32 one drawn as it is too; its premultiplied copy stays
// within two steps a channel of it; placed at a point as on a painter moved there; a turned
// painter draws Qt's own turned drawing, kept.
#include <QPainter>

#include <cstdlib>

#include <gtest/gtest.h>

#include "TavBlendPicture.h"
#include "TavS52SymbologyLights05.h"

using namespace TavLib;

namespace {

QImage page()
{
  QImage p(400, 300, QImage::Format_RGB16);
  p.fill(QColor(10, 80, 160));
  return p;
}

// The largest difference of two RGB16 pages in steps of a channel.
int steps(const QImage& a, const QImage& b)
{
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const int p = reinterpret_cast<const quint16*>(a.constScanLine(y))[x];
      const int q = reinterpret_cast<const quint16*>(b.constScanLine(y))[x];
      most = std::max({most, std::abs((p >> 11) - (q >> 11)), std::abs(((p >> 5) & 63) - ((q >> 5) & 63)),
                       std::abs((p & 31) - (q & 31))});
    }
  return most;
}

TEST(TavBlendPicture, ASectorsPartsHoldAllItsPaintInAFractionOfIt)
{
  const TavQImagePtr sector = TavS52SymbologyLights05::drawLightSector(90, 180, 65, 130, QColor(255, 0, 0), true);
  const TavBlendPicturePtr blend = BlendPictureOf(*sector, true);
  EXPECT_EQ(blend->image.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(BlendPictureOf(*sector, false)->image.format(), sector->format()) << "as it is";
  const std::vector<QRect>& parts = blend->parts();
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(BlendPictureOf(*sector, true), blend) << "kept";
  qsizetype area = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    area += qsizetype(parts[i].width()) * parts[i].height();
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(parts[i].intersects(parts[j])) << i << " " << j;
  }
  EXPECT_LT(area, qsizetype(sector->width()) * sector->height() / 8);
  const auto inPart = [&](int x, int y) {
    if (!sector->rect().contains(x, y)) return true;
    for (const QRect& part : parts)
      if (part.contains(x, y)) return true;
    return false;
  };
  for (int y = 0; y < sector->height(); ++y)
    for (int x = 0; x < sector->width(); ++x)
      if (qAlpha(sector->pixel(x, y)) != 0) {
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-2, -2}, {2, 2}, {-2, 2}, {2, -2}})
          ASSERT_TRUE(inPart(x + dx, y + dy)) << x << "," << y << " " << dx << "," << dy;
      }
  EXPECT_TRUE(BlendPictureOf(QImage(32, 32, QImage::Format_ARGB32), true)->parts().empty()) << "small: whole";
}

// Qt rounds a picture's place half away from zero: a part placed by its own place would move a
// pixel where the whole lies across the page's left or top edge at a half pixel.
TEST(TavBlendPicture, DrawnThroughItsPartsAPictureKeepsThePixelsOfTheWhole)
{
  const TavQImagePtr sector = TavS52SymbologyLights05::drawLightSector(30, 250, 90, 110, QColor(0, 200, 40), true);
  QImage small(20, 12, QImage::Format_ARGB32);
  small.fill(QColor(250, 200, 0, 90));
  const auto draw = [](const QImage& picture, QPointF place, int form, bool smooth, QRect source = QRect()) {
    QImage p = page();
    QPainter painter(&p);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.translate(place);
    const QPointF at(-picture.width() / 2, -picture.height() / 2);
    const QRect from = source.isNull() ? picture.rect() : source;
    if (form >= 0) EXPECT_TRUE(DrawBlendPicture(painter, at, picture, form == 1, source));
    else painter.drawImage(QRectF(at, QSizeF(from.size())), picture, QRectF(from));
    return p;
  };
  const QImage premultiplied = sector->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // ARGB32 pictures drawn as they are, which Qt blends through its general path: every alpha
  // and colour mixed, and a large one drawn by its parts
  QImage varied(23, 17, QImage::Format_ARGB32);
  for (int y = 0; y < varied.height(); ++y)
    for (int x = 0; x < varied.width(); ++x)
      varied.setPixel(x, y, qRgba(x * 11, y * 15, (x * y * 7) & 255, x < 3 ? 255 * (y & 1) : (x * 37 + y * 53) & 255));
  const QImage straight = sector->convertToFormat(QImage::Format_ARGB32);
  // rows of opaque stretches of every length from 1 to 11 between translucent and transparent
  // pixels, cut by the cell and the page's edges as the places fall
  QImage stretches(96, 40, QImage::Format_ARGB32);
  stretches.fill(Qt::transparent);
  for (int y = 0; y < stretches.height(); ++y)
    for (int x = 0, length = 1 + y % 11; x + length + 2 < stretches.width(); x += length + 3) {
      stretches.setPixel(x, y, qRgba(200, 40, 90, 120));
      for (int i = 1; i <= length; ++i) stretches.setPixel(x + i, y, qRgba((x * 7 + y) & 255, i * 20, y * 6, 255));
      stretches.setPixel(x + length + 1, y, qRgba(30, 250, 60, 200));
    }
  const QImage stretchesPremultiplied = stretches.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // whole places too: there the frame blends a premultiplied picture itself, as Qt would, smooth
  // or not
  for (const QPointF place : {QPointF(200.37, 150.62), QPointF(40.5, 98.5), QPointF(129.5, 200.5),
                              QPointF(-20.7, -30.5), QPointF(390.5, 290.5), QPointF(200, 150), QPointF(-20, -31),
                              QPointF(391, 289)})
    for (const bool smooth : {false, true}) {
      EXPECT_EQ(draw(*sector, place, 0, smooth), draw(*sector, place, -1, smooth)) << place.x() << "," << place.y();
      EXPECT_EQ(draw(*sector, place, 1, smooth), draw(premultiplied, place, -1, smooth)) << place.x();
      EXPECT_LE(steps(draw(*sector, place, 1, smooth), draw(*sector, place, -1, smooth)), 2) << place.x();
      EXPECT_LE(steps(draw(small, place, 1, smooth), draw(small, place, -1, smooth)), 2) << place.x();
      const QRect cell(60, 50, 30, 20);
      EXPECT_LE(steps(draw(*sector, place, 1, smooth, cell), draw(*sector, place, -1, smooth, cell)), 2) << place.x();
      EXPECT_EQ(draw(*sector, place, 1, smooth, cell), draw(premultiplied, place, -1, smooth, cell)) << place.x();
      EXPECT_EQ(draw(varied, place, 0, smooth), draw(varied, place, -1, smooth)) << place.x() << "," << place.y();
      EXPECT_EQ(draw(straight, place, 0, smooth), draw(straight, place, -1, smooth)) << place.x() << "," << place.y();
      EXPECT_EQ(draw(straight, place, 0, smooth, cell), draw(straight, place, -1, smooth, cell)) << place.x();
      EXPECT_EQ(draw(stretches, place, 0, smooth), draw(stretches, place, -1, smooth)) << place.x() << "," << place.y();
      EXPECT_EQ(draw(stretches, place, 1, smooth), draw(stretchesPremultiplied, place, -1, smooth)) << place.x();
      const QRect cut(13, 5, 41, 20);  // through stretches at both sides
      EXPECT_EQ(draw(stretches, place, 1, smooth, cut), draw(stretchesPremultiplied, place, -1, smooth, cut))
          << place.x() << "," << place.y();
    }
  EXPECT_NE(draw(*sector, QPointF(200, 150), 1, false), page()) << "drawn";
}

// Every alpha over pages of every kind of colour blends as Qt blends it, in both of its
// arithmetics (a premultiplied picture's own, and the general one of a smooth painter or an
// ARGB32 picture): in rows of paint of every length from 1 to 23 with gaps of 0 between them
// (a step of eight pixels, its overlap at a run's end, a short run's step reaching into the 0s
// beside it), by the page's edges, and in pictures or rectangles of them narrower than a step;
// and over every page pixel there is.
TEST(TavBlendPicture, EveryAlphaBlendsAsQtBlendsIt)
{
  // each row's runs of `length` pixels with gaps of `gap` 0s, the alphas running through all
  // 256 over the picture; premultiplied, a channel is at most its alpha
  const auto picture = [](int width, int height, bool premultiplied) {
    QImage p(width, height, premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    p.fill(0);
    int alpha = 0;
    for (int y = 0; y < height; ++y) {
      const int length = 1 + y % 23, gap = 1 + (y * 5) % 19;
      for (int x = y % 3; x < width; x += length + gap)
        for (int i = x; i < std::min(width, x + length); ++i, alpha = (alpha + 1) % 256) {
          const int top = premultiplied ? alpha : 255;
          const int r = (i * 37 + y * 11) % (top + 1), g = (i * 53 + y * 7 + 101) % (top + 1);
          const int b = (i * 17 + y * 29 + 13) % (top + 1);
          reinterpret_cast<QRgb*>(p.scanLine(y))[i] = qRgba(r, g, b, alpha);
        }
    }
    return p;
  };
  QImage noise(400, 300, QImage::Format_RGB16);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x)
      reinterpret_cast<quint16*>(noise.scanLine(y))[x] = quint16((x * 7919 + y * 104729 + x * y * 31) ^ (y << 9));
  // a rectangle of the picture too (a glyph of a sheet): narrower than a step, and cutting the
  // runs at its sides, on the page and by its edges
  struct Case {
    int width, height;
    bool premultiplied, smooth;
    QPoint place;
    QRect source = QRect();
  };
  const Case cases[] = {
      {120, 90, true, false, {140, 100}}, {120, 90, true, true, {140, 100}},   {120, 90, false, false, {140, 100}},
      {120, 90, false, true, {140, 100}}, {120, 90, true, false, {-37, 250}},  {120, 90, false, true, {333, -41}},
      {7, 300, true, false, {20, 0}},     {5, 300, false, true, {395, 0}},     {11, 280, true, true, {-4, 10}},
      {120, 90, true, false, {140, 100}, {37, 3, 5, 80}},   {120, 90, false, true, {140, 100}, {61, 9, 7, 70}},
      {120, 90, true, true, {140, 100}, {13, 2, 29, 85}},   {120, 90, true, false, {390, 100}, {40, 0, 30, 90}},
      {120, 90, false, false, {-9, -20}, {20, 10, 13, 60}},
  };
  for (const Case& c : cases) {
    const QImage drawn = picture(c.width, c.height, c.premultiplied);
    const QRect source = c.source.isNull() ? drawn.rect() : c.source;
    QImage byQt = noise, ours = noise;
    {
      QPainter painter(&byQt);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, c.smooth);
      painter.drawImage(QRectF(c.place, QSizeF(source.size())), drawn, QRectF(source));
    }
    {
      QPainter painter(&ours);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, c.smooth);
      EXPECT_TRUE(DrawBlendPicture(painter, c.place, drawn, c.premultiplied, c.source));
    }
    EXPECT_EQ(ours, byQt) << c.width << "x" << c.height << " " << c.premultiplied << " " << c.smooth << " at "
                          << c.place.x() << "," << c.place.y() << " from " << source.x() << "," << source.y();
  }
  // every page pixel there is, under a picture of one colour of a few alphas, in both arithmetics
  QImage every(256, 256, QImage::Format_RGB16);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) reinterpret_cast<quint16*>(every.scanLine(y))[x] = quint16(y << 8 | x);
  for (const int alpha : {1, 77, 128, 200, 254})
    for (const bool smooth : {false, true}) {
      QImage flat(256, 256, QImage::Format_ARGB32_Premultiplied);
      flat.fill(qPremultiply(qRgba(250, 130, 9, alpha)));
      QImage byQt = every, ours = every;
      {
        QPainter painter(&byQt);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(0, 0, flat);
      }
      {
        QPainter painter(&ours);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        EXPECT_TRUE(DrawBlendPicture(painter, QPointF(0, 0), flat, true));
      }
      EXPECT_EQ(ours, byQt) << alpha << " " << smooth;
    }
}

// Placed at a point of a painter that does not move gives the pixels of the painter moved there,
// where the frame blends and where Qt draws (a smooth painter between whole pixels, a clip, a
// turned painter), and leaves the painter's transform as it was.
TEST(TavBlendPicture, PlacedAtAPointAsOnAPainterMovedThere)
{
  const TavQImagePtr sector = TavS52SymbologyLights05::drawLightSector(30, 250, 90, 110, QColor(0, 200, 40), true);
  QImage small(20, 12, QImage::Format_ARGB32);
  small.fill(QColor(250, 200, 0, 90));
  const QImage opaque = small.convertToFormat(QImage::Format_RGB32);
  const auto draw = [](const QImage& picture, QPointF place, bool premultiplied, int setting, bool moved) {
    QImage p = page();
    QPainter painter(&p);
    if (setting == 1) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (setting == 2) painter.setClipRect(QRect(150, 100, 120, 90));
    if (setting == 3) painter.rotate(10);
    const QTransform before = painter.transform();
    const QPointF at(-picture.width() / 2, -picture.height() / 2);
    bool drawn = false;
    if (moved) {
      painter.translate(place);
      drawn = DrawBlendPicture(painter, at, picture, premultiplied);
    } else {
      drawn = DrawBlendPictureAt(painter, place, at, picture, premultiplied);
      EXPECT_EQ(painter.transform(), before);
    }
    return drawn ? p : QImage();
  };
  const QImage* const pictures[] = {sector.data(), &small, &opaque};
  for (const QPointF place : {QPointF(200.37, 150.62), QPointF(40.5, 98.5), QPointF(200, 150), QPointF(-20.7, -30.5),
                              QPointF(391, 289)})
    for (const QImage* picture : pictures)
      for (const bool premultiplied : {false, true})
        for (int setting = 0; setting < 4; ++setting)
          EXPECT_EQ(draw(*picture, place, premultiplied, setting, false), draw(*picture, place, premultiplied, setting, true))
              << place.x() << "," << place.y() << " " << picture->width() << " " << premultiplied << " " << setting;
  EXPECT_NE(draw(small, QPointF(200, 150), true, 0, false), page()) << "drawn";
}

// Where the frame does not blend itself (a clip, an opacity, another composition, a page of
// another format) Qt's drawing stands.
TEST(TavBlendPicture, AClippedOrFadedPainterOrAnotherPageKeepsQtsPixels)
{
  const TavQImagePtr sector = TavS52SymbologyLights05::drawLightSector(30, 250, 90, 110, QColor(0, 200, 40), true);
  const QImage premultiplied = sector->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const auto draw = [&](QImage p, int setting, bool ours) {
    QPainter painter(&p);
    painter.translate(200, 150);
    if (setting == 0) painter.setClipRect(QRect(-40, -30, 90, 70));
    if (setting == 1) painter.setOpacity(0.5);
    if (setting == 2) painter.setCompositionMode(QPainter::CompositionMode_Plus);
    const QPointF at(-sector->width() / 2, -sector->height() / 2);
    if (ours) EXPECT_TRUE(DrawBlendPicture(painter, at, *sector, true));
    else painter.drawImage(at, premultiplied);
    painter.end();
    return p;
  };
  for (int setting = 0; setting < 3; ++setting)
    EXPECT_EQ(draw(page(), setting, true), draw(page(), setting, false)) << setting;
  QImage argb(400, 300, QImage::Format_ARGB32_Premultiplied);
  argb.fill(QColor(10, 80, 160));
  EXPECT_EQ(draw(argb, -1, true), draw(argb, -1, false));
}

// A turned painter draws through Qt's own drawing of the
// picture under the same transform onto a transparent picture, kept: the pixels Qt draws straight
// onto the page, over a ground of noise, at any angle and place, drawn once and again. A
// premultiplied picture on a painter that does not sample smoothly, an antialiased, scaled or
// clipped painter, a picture the page's edge cuts, are Qt's to draw: nothing is drawn through it.
TEST(TavBlendPicture, ATurnedPainterDrawsThroughQtsOwnDrawingOfThePicture)
{
  const TavQImagePtr sector = TavS52SymbologyLights05::drawLightSector(90, 180, 65, 130, QColor(255, 0, 0), true);
  QImage varied(23, 17, QImage::Format_ARGB32);
  for (int y = 0; y < varied.height(); ++y)
    for (int x = 0; x < varied.width(); ++x)
      varied.setPixel(x, y, qRgba(x * 11, y * 15, (x * y * 7) & 255, x < 3 ? 255 * (y & 1) : (x * 37 + y * 53) & 255));
  const QImage variedPremultiplied = varied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage noise = page();
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x)
      reinterpret_cast<quint16*>(noise.scanLine(y))[x] = quint16((x * 7919 + y * 104729 + x * y * 31) ^ (y << 9));
  struct Case {
    const QImage* picture;
    QRect source;
    bool smooth;
  };
  const QRect cell(3, 2, 15, 11);
  const std::vector<Case> cases = {
      {sector.data(), QRect(), true}, {&varied, QRect(), false},           {&varied, QRect(), true},
      {&varied, cell, false},         {&variedPremultiplied, QRect(), true}, {&variedPremultiplied, cell, true},
  };
  const auto draw = [&](const Case& c, QPointF place, double angle, bool ours, bool& drawn) {
    QImage p = noise;
    QPainter painter(&p);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, c.smooth);
    painter.translate(place);
    painter.rotate(angle);
    const QRect from = c.source.isNull() ? c.picture->rect() : c.source;
    const QPointF at(-from.width() / 2, -from.height() / 2);
    if (ours)
      drawn = DrawBlendPicture(painter, at, *c.picture, c.picture->format() == QImage::Format_ARGB32_Premultiplied,
                               c.source);
    else painter.drawImage(QRectF(at, QSizeF(from.size())), *c.picture, QRectF(from));
    return p;
  };
  int turned = 0;
  for (size_t k = 0; k < cases.size(); ++k)
    for (const QPointF place : {QPointF(200.37, 150.62), QPointF(40.5, 98.25), QPointF(3.8, 290.1), QPointF(398.6, 2.3)})
      for (const double angle : {0.0, 30.0, 90.0, 211.7, -47.25}) {
        bool drawn = false;
        const QImage qt = draw(cases[k], place, angle, false, drawn);
        const QImage once = draw(cases[k], place, angle, true, drawn);
        if (!drawn) continue;
        if (angle != 0.0) ++turned;
        EXPECT_EQ(once, qt) << k << " " << place.x() << "," << place.y() << " " << angle;
        EXPECT_EQ(draw(cases[k], place, angle, true, drawn), qt) << "kept: " << k << " " << angle;
      }
  // a picture the page's edge cuts is Qt's to draw: the places by the edges, and the large
  // sector's but at 90 degrees in the middle; the rest turned are drawn through the kept drawing
  EXPECT_EQ(turned, int(cases.size()) * 2 * 4 - 7);
  // what Qt draws itself: nothing drawn here
  const auto refused = [&](const QImage& picture, bool smooth, int setting) {
    QImage p = page();
    QPainter painter(&p);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.setRenderHint(QPainter::Antialiasing, setting == 3);
    painter.translate(200, 150);
    painter.rotate(30);
    if (setting == 1) painter.scale(1.5, 1.5);
    if (setting == 2) painter.setClipRect(QRect(-40, -30, 90, 70));
    const bool done = DrawBlendPicture(painter, QPointF(-10, -8), picture, true);
    painter.end();
    return !done && p == page();
  };
  EXPECT_TRUE(refused(*sector, false, 0)) << "premultiplied, not smooth";
  EXPECT_TRUE(refused(variedPremultiplied, false, 0)) << "premultiplied, not smooth";
  EXPECT_TRUE(refused(varied, true, 1)) << "scaled";
  EXPECT_TRUE(refused(varied, true, 2)) << "clipped";
  EXPECT_TRUE(refused(varied, false, 3)) << "antialiased";
  {
    QImage p = page();
    QPainter painter(&p);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(5.5, 150);
    painter.rotate(30);
    EXPECT_FALSE(DrawBlendPicture(painter, QPointF(-11, -8), varied, false)) << "cut by the page's edge";
    painter.end();
    EXPECT_EQ(p, page());
  }
}

// The caches' bounds are in bytes: a blend keeps its picture alive, and the pictures it keeps
// count, so that pictures their owners let go (a text's picture made anew) are not kept past
// the bound; the sector pictures, up to 300 px a side, are kept by their bytes too.
TEST(TavBlendPicture, KeptPicturesAreBoundedByTheirBytes)
{
  QImage first(512, 512, QImage::Format_ARGB32_Premultiplied);  // 1 MiB
  first.fill(qRgba(0, 0, 0, 0));
  first.setPixel(5, 5, qRgba(90, 0, 0, 90));
  BlendPictureOf(first, true);
  EXPECT_FALSE(first.isDetached()) << "shared with its blend";
  for (int i = 0; i < 24; ++i) {
    QImage other(512, 512, QImage::Format_ARGB32_Premultiplied);
    other.fill(qRgba(0, 0, 0, 0));
    other.setPixel(i, 7, qRgba(0, 90, 0, 90));
    BlendPictureOf(other, true);  // let go at once by its owner
  }
  EXPECT_TRUE(first.isDetached()) << "24 MiB of pictures past its 16 MiB: the blend let go";

  const int painted = TavS52SymbologyLights05::paintedSectors();
  TavS52SymbologyLights05::drawLightSector(10, 100, 75, 150, QColor(255, 0, 0), true);
  // 300 x 300 pictures of 360,000 bytes each: 60 of them are 21.6 MB
  for (int i = 0; i < 60; ++i) TavS52SymbologyLights05::drawLightSector(20 + i, 200, 75, 150, QColor(0, 255, 0), true);
  EXPECT_EQ(TavS52SymbologyLights05::paintedSectors(), painted + 61);
  TavS52SymbologyLights05::drawLightSector(10, 100, 75, 150, QColor(255, 0, 0), true);
  EXPECT_EQ(TavS52SymbologyLights05::paintedSectors(), painted + 62) << "the first sector let go and painted again";
  TavS52SymbologyLights05::drawLightSector(79, 200, 75, 150, QColor(0, 255, 0), true);
  EXPECT_EQ(TavS52SymbologyLights05::paintedSectors(), painted + 62) << "the latest kept";
}

}  // namespace
