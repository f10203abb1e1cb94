// One chart frame rendered from nothing into PNG bytes: the chart file at a path, a position,
// a tile level, a frame size and a rotation. Keeps nothing between calls.
#pragma once

#include <QSharedPointer>

#include "TavRenderProgressCallbackInterface.h"

namespace TavLib {

// The whole-frame renderer's progress: nothing is reported.
class RenderProgressRenderAllFrames : public TavRenderProgressCallbackInterface {
 public:
  void RenderProgressCallback() override {}
};

class TavView;
using TavViewPtr = QSharedPointer<TavView>;

class TavFrameRenderer {
 public:
  // The view of a picture: the level's scale at 256-pixel tiles, the rotation in radians.
  static TavViewPtr WholeFrameView(double lat, double lon, int level, int frameWidth, int frameHeight,
                                   double rotationDegrees);
  // The number of PNG bytes written to buffer; -1, writing nothing, when the chart file does not
  // open, the PNG does not fit in capacity bytes, or the drawing fails.
  static int RenderWholeFrame(unsigned char* buffer, const char* tavFilePath, double lat, double lon, int level,
                              int frameWidth, int frameHeight, double rotationDegrees, int capacity);
};

}  // namespace TavLib
