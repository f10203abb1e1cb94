// The S-52 instructions' font, pens and placeholder symbol.
#include "TavS52SymbologyConstants.h"

#include <QPen>

#include <cmath>

namespace TavLib {

namespace {

QPenPtr MakePen(Qt::GlobalColor colour)
{
  return QPenPtr::create(QBrush(colour, Qt::SolidPattern), 0.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

}  // namespace

QFontPtr ENC_FONT(float pixelsPerPoint)
{
  static const QFontPtr font = [pixelsPerPoint] {
    QFontPtr f = QFontPtr::create(QStringLiteral("Myriad Pro"));
    f->setPointSize(std::max(1, int(std::lround(pixelsPerPoint * 10.0f))));
    f->setWeight(QFont::Normal);
    f->setItalic(false);
    return f;
  }();
  return font;
}

QPenPtr ENC_FOREGROUND_PEN()
{
  static const QPenPtr pen = MakePen(Qt::black);
  return pen;
}

QPenPtr ENC_OUTLINE_PEN()
{
  static const QPenPtr pen = MakePen(Qt::white);
  return pen;
}

const QByteArray& ENC_SYMBOL_DEFAULT()
{
  // Eight teeth reaching the edges around a ring with a hole of radius 7, and a small ring of
  // radii 5.53 and 2.7 inside it.
  static const QByteArray svg(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25\" height=\"25\" viewBox=\"0 0 25 25\">"
      "<title>Asset 3</title><g id=\"Layer_2\"><g id=\"Layer_1-2\" fill=\"#f1ac1e\">"
      "<g transform=\"translate(12.5 12.5)\">"
      "<path d=\"M-1.6 -12.5h3.2v3.6h-3.2zM-1.6 8.9h3.2v3.6h-3.2z\"/>"
      "<path d=\"M-1.6 -12.5h3.2v3.6h-3.2zM-1.6 8.9h3.2v3.6h-3.2z\" transform=\"rotate(45)\"/>"
      "<path d=\"M-1.6 -12.5h3.2v3.6h-3.2zM-1.6 8.9h3.2v3.6h-3.2z\" transform=\"rotate(90)\"/>"
      "<path d=\"M-1.6 -12.5h3.2v3.6h-3.2zM-1.6 8.9h3.2v3.6h-3.2z\" transform=\"rotate(135)\"/>"
      "</g>"
      "<path fill-rule=\"evenodd\" d=\"M12.5 2.5a10 10 0 1 0 0.001 0zM12.5 5.5a7 7 0 1 1 -0.001 0z\"/>"
      "<path fill-rule=\"evenodd\" d=\"M12.5 6.97a5.53 5.53 0 1 0 0.001 0zM12.5 9.8a2.7 2.7 0 1 1 -0.001 0z\"/>"
      "</g></g></svg>");
  return svg;
}

}  // namespace TavLib
