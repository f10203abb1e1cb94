// One render assets object per chart file of a set.
#include "RenderAssetsMapFactory.h"

#include "TavFileWithBackground.h"

namespace TavLib {

TavRenderAssetsMapPtr RenderAssetsMapFactory::Create(const TavFileWithBackgroundPtr& file)
{
  const TavSettingsPtr settings = file.isNull() ? TavSettingsPtr() : file->GetTavSettings();
  const int dotsPerMeter = settings.isNull() ? -1 : settings->displayPixelsPerMeter();
  QImage dpiImage(1, 1, QImage::Format_RGB32);
  if (dotsPerMeter != -1) {
    dpiImage.setDotsPerMeterX(dotsPerMeter);
    dpiImage.setDotsPerMeterY(dotsPerMeter);
  }
  TavRenderAssetsMapPtr result(new TavRenderAssetsMap());
  for (int i = 0; !file.isNull() && i < file->GetFileCount(); ++i) {
    const TavFilePtr each = file->GetFile(i);
    (*result)[each] = TavRenderAssetsPtr(new TavRenderAssets(each->GetPresentation(), settings, dpiImage.copy()));
  }
  return result;
}

}  // namespace TavLib
