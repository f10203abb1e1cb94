// A one-file chart set, a view and a frame made for one picture, drawn in one call and encoded
// as PNG into the caller's buffer.
#include "TavFrameRenderer.h"

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QImage>

#include <cstring>
#include <exception>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavFileWithBackground.h"
#include "TavFrame.h"
#include "TavLogging.h"
#include "TavView.h"
#include "WebMercator.h"

namespace TavLib {

TavViewPtr TavFrameRenderer::WholeFrameView(double lat, double lon, int level, int frameWidth, int frameHeight,
                                            double rotationDegrees)
{
  const TavLocation location{lat, lon};
  return TavViewPtr(new TavView(frameWidth, frameHeight, WebMercator::TileMMPerPixel(level, 256),
                                rotationDegrees * 0.017453292519943295, location, 256));
}

int TavFrameRenderer::RenderWholeFrame(unsigned char* buffer, const char* tavFilePath, double lat, double lon,
                                       int level, int frameWidth, int frameHeight, double rotationDegrees, int capacity)
{
  if (buffer == nullptr || tavFilePath == nullptr || frameWidth < 1 || frameHeight < 1) return -1;
  try {
    const TavFilePtr tavFile = TavFile::Create(TavFileSourceFile::Create(QString::fromLatin1(tavFilePath)));
    if (tavFile.isNull()) throw std::runtime_error("the chart file did not open");
    const TavFileWithBackgroundPtr backgroundFile = TavFileWithBackground::Create();
    backgroundFile->AddFile(tavFile);
    const TavViewPtr view = WholeFrameView(lat, lon, level, frameWidth, frameHeight, rotationDegrees);
    const TavRenderProgressCallbackPtr progress(new RenderProgressRenderAllFrames());
    const TavQImagePtr image(new QImage(frameWidth, frameHeight, QImage::Format_RGB32));
    TavFrame frame(backgroundFile, view);
    frame.SetImage(image);
    frame.RenderChartToFrame(TavViewOptionsPtr(), progress, true);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image->save(&out, "PNG")) throw std::runtime_error("the picture did not encode");
    if (png.size() > capacity) {
      qCDebug(tavLog) << "RenderWholeFrame" << "PNG of" << png.size() << "bytes does not fit" << capacity;
      return -1;
    }
    std::memcpy(buffer, png.constData(), size_t(png.size()));
    return int(png.size());
  } catch (const std::exception& e) {
    qCWarning(tavLog) << "RenderWholeFrame" << tavFilePath << "failed:" << e.what();
    return -1;
  }
}

}  // namespace TavLib
