// What render item drawing takes from the chart file and its presentation besides the render
// assets: icons of a texture map, icons rendered from SVG symbols, sounding digit textures and
// the station values of a tide or current station. Each lookup is the chart file's own (its
// presentation's icon tables, SVG symbols and sounding textures; the stations' predictions);
// tests set doubles.
#pragma once

#include <QColor>
#include <QImage>
#include <QSharedPointer>
#include <QUuid>

#include <functional>
#include <optional>

#include "TavDateTime.h"
#include "TavQtPointers.h"
#include "TavRenderItem.h"
#include "TavSoundingsTextureInfo.h"
#include "TextureInfoStruct.h"

namespace TavLib {

class TavSoundingTexture;

// A digit texture: the cell of a character (fractional choosing the small glyphs) and the image.
struct TavDigitTexture {
  TavRenderItem::DigitCell cell;
  QImage image;
  // What the cell reads, held as long as the texture: the cell itself keeps only its address,
  // so that it fits inside the std::function (a shared pointer there was a block each sounding).
  QSharedPointer<const TavSoundingTexture> kept;
  bool isNull() const { return !cell || image.isNull(); }
};

struct TavRenderItemSources {
  // The file's icon of the texture map uuid and its placement.
  std::function<TavQImagePtr(const TavFilePtr& file, const QUuid& uuid, Int32 index, TextureInfoStruct& placement)>
      icon;
  // The presentation's GetIconImageFromSvg.
  std::function<TavQImagePtr(const TavPresentationPtr& presentation, UInt32 index, float scaleFactor, bool trimmed,
                             bool offset)>
      svgIcon;
  // The presentation's GetSoundingTextureUuid and its texture of that uuid.
  std::function<QUuid(const TavPresentationPtr& presentation, Int32 textStyle, float scaleFactor, QColor color)>
      soundingTextureUuid;
  std::function<TavDigitTexture(const TavPresentationPtr& presentation, const QUuid& uuid)> soundingTexture;
  // The station's values at the time; nothing for a station the file does not have.
  std::function<std::optional<TavTideFigureValues>(const TavFilePtr& file, int station, TavDateTime dateTime)>
      tideValues;
  std::function<std::optional<TavCurrentFigureValues>(const TavFilePtr& file, int station, TavDateTime dateTime)>
      currentValues;

  static TavRenderItemSources& instance();
  // Back to the chart file's own lookups.
  static void reset();
};

}  // namespace TavLib
