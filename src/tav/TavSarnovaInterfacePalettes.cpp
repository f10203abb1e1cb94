// The flat interface's depth shading and highlights: the built-in palettes, the user's choices,
// and the depth areas and highlights of the view options built from them before every render.
#include <QColor>

#include "TavSarnovaInterface.h"
#include "TavSarnovaInterfaceState.h"

using namespace TavLib;
using TavSarnova::DplColorPalette;
using TavSarnova::Lock;
using TavSarnova::State;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

struct Rgb {
  int r, g, b;
};

// n colours from shallow to deep, each channel rounded as the unit has always rounded them.
DplColorPalette Gradient(int n, Rgb shallow, Rgb deep)
{
  DplColorPalette out;
  const float step = n > 1 ? 1.0f / float(n - 1) : 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = float(i) * step;
    auto channel = [t](int a, int b) { return int(t * float(b) + 0.5f + (1.0f - t) * float(a)); };
    out.push_back(channel(shallow.r, deep.r) * 65536 + channel(shallow.g, deep.g) * 256 + channel(shallow.b, deep.b));
  }
  return out;
}

QColor Opaque(int rgb) { return QColor::fromRgb(QRgb(0xFF000000u | (unsigned(rgb) & 0xFFFFFFu))); }

void SetHighlight(int index, BOOLEAN bEnable)
{
  Guard g(Lock());
  State().m_bDepthHighlightN[index] = bEnable;
}
void SetHighlightColor(int index, int color)
{
  Guard g(Lock());
  State().m_s32DepthHighlightColor[index] = color;
}
void SetHighlightMin(int index, double meters)
{
  Guard g(Lock());
  State().m_dDepthHighlightMinRangeinMeter[index] = meters;
}
void SetHighlightMax(int index, double meters)
{
  Guard g(Lock());
  State().m_dDepthHighlightMaxRangeinMeter[index] = meters;
}

}  // namespace

namespace TavSarnova {

void vInitColorPalette()
{
  ModuleState& s = State();
  s.m_DepthShadingDq1Day = {0xAF4B00, 0xC86400, 0xE17D00, 0xFF9600, 0xFFAF00, 0xFFC800, 0xFFE100,
                            0xFFFF00, 0xC8FF32, 0x96FF64, 0x64FF96, 0x32FFC8, 0x00FFFF, 0x00E1FF,
                            0x00BEFF, 0x0096FF, 0x0073FF, 0x004BFF, 0x0032E1, 0x0032AF};
  s.m_DepthShadingDq1Night = {0x713000, 0x824100, 0x925100, 0xA56100, 0xA57100, 0xA58200, 0xA59200,
                              0xA5A500, 0x82A520, 0x61A541, 0x41A561, 0x20A582, 0x00A5A5, 0x0092A5,
                              0x007BA5, 0x0061A5, 0x004AA5, 0x0030A5, 0x002092, 0x002071};
  s.m_DepthShadingDq2Day = {0x00FFFF, 0x00DFFF, 0x00C9FF, 0x00B5D1, 0x009E93, 0x00AF7B, 0x00BE64,
                            0x00CA49, 0x00D432, 0x5CDD10, 0x91E900, 0xC2F500, 0xFBFF00, 0xFFF900,
                            0xFFE100, 0xFFC400, 0xFFA300, 0xFF8100, 0xF05700, 0xD01B00};
  s.m_DepthShadingDq2Night = {0x00A5A5, 0x0090A5, 0x0082A5, 0x007587, 0x00665F, 0x00714F, 0x007B41,
                              0x00832F, 0x008920, 0x3B8F0A, 0x5E9700, 0x7E9F00, 0xA3A500, 0xA5A100,
                              0xA59200, 0xA57F00, 0xA56900, 0xA55300, 0x9C3800, 0x871100};
  s.m_DepthShadingTraditionDay = {0x7BC1F1, 0x98D3EF, 0xB9E1DE, 0xD8F4E1};
  s.m_DepthShadingTraditionNight.clear();  // no night colours: no shading at night
  vUpdateBlueColorPalette();
}

void vUpdateBlueColorPalette()
{
  ModuleState& s = State();
  const int n = s.m_s32DepthShadingColorBlue;
  if (n < 1) {
    s.m_DepthShadingBlueDay.clear();
    s.m_DepthShadingBlueNight.clear();
    s.m_DepthShadingBlueInvertedDay.clear();
    s.m_DepthShadingBlueInvertedNight.clear();
    return;
  }
  const Rgb dayShallow{220, 235, 247}, dayDeep{39, 116, 175}, nightShallow{143, 153, 161}, nightDeep{25, 75, 114};
  s.m_DepthShadingBlueDay = Gradient(n, dayShallow, dayDeep);
  s.m_DepthShadingBlueNight = Gradient(n, nightShallow, nightDeep);
  s.m_DepthShadingBlueInvertedDay = Gradient(n, dayDeep, dayShallow);
  s.m_DepthShadingBlueInvertedNight = Gradient(n, nightDeep, nightShallow);
}

void vUpdateActiveDepthShadingColorPalette()
{
  ModuleState& s = State();
  const bool night = s.m_bNightMode;
  switch (s.m_s32DepthShadingColor) {
    case BRENMAR_DEPTH_SHADING_DQ2:
      s.m_ActiveDepthShadingColorPalette = night ? s.m_DepthShadingDq2Night : s.m_DepthShadingDq2Day;
      break;
    case BRENMAR_DEPTH_SHADING_TRADITION:
      s.m_ActiveDepthShadingColorPalette = night ? s.m_DepthShadingTraditionNight : s.m_DepthShadingTraditionDay;
      break;
    case BRENMAR_DEPTH_SHADING_BLUE:
      s.m_ActiveDepthShadingColorPalette = night ? s.m_DepthShadingBlueNight : s.m_DepthShadingBlueDay;
      break;
    case BRENMAR_DEPTH_SHADING_BLUE_INVERTED:
      s.m_ActiveDepthShadingColorPalette = night ? s.m_DepthShadingBlueInvertedNight : s.m_DepthShadingBlueInvertedDay;
      break;
    default:
      s.m_ActiveDepthShadingColorPalette = night ? s.m_DepthShadingDq1Night : s.m_DepthShadingDq1Day;
      break;
  }
}

void vUpdateDepthShadingPalette()
{
  ModuleState& s = State();
  if (!s.m_viewOptions) return;
  vUpdateActiveDepthShadingColorPalette();
  const DplColorPalette& palette = s.m_ActiveDepthShadingColorPalette;
  const double min = s.m_dDepthShadingMinRangeinMeter, max = s.m_dDepthShadingMaxRangeinMeter;
  DepthShadingInputs& built = s.m_depthShadingBuiltFrom;
  if (built.options == s.m_viewOptions && built.min == min && built.max == max && built.palette == palette) return;
  built = DepthShadingInputs{s.m_viewOptions, min, max, palette};
  TavViewOptions& o = *s.m_viewOptions;
  o.clearDepthAreas();
  const int n = int(palette.size());
  if (n == 0) return;
  if (min > 0) o.addDepthAreaMeters(0, min, Opaque(palette.front()));
  const double w = (max - min) / n;
  for (int i = 0; i < n; ++i) o.addDepthAreaMeters(min + i * w, min + (i + 1) * w, Opaque(palette[size_t(i)]));
  o.addDepthAreaMeters(max, 10000, Opaque(palette.back()));
}

void vUpdateDepthHighlightPalette()
{
  ModuleState& s = State();
  if (!s.m_viewOptions) return;
  DepthHighlightInputs wanted{s.m_viewOptions, {}, 0};
  for (int k = 0; k < 4; ++k) {
    if (!s.m_bDepthHighlight || !s.m_bDepthHighlightN[k]) continue;
    wanted.bands[size_t(wanted.count++)] = {s.m_dDepthHighlightMinRangeinMeter[k],
                                            s.m_dDepthHighlightMaxRangeinMeter[k],
                                            s32GetDepthHightlightColor(s.m_s32DepthHighlightColor[k])};
  }
  if (wanted == s.m_depthHighlightsBuiltFrom) return;
  s.m_depthHighlightsBuiltFrom = wanted;
  s.m_viewOptions->clearDepthHighlights();
  for (int k = 0; k < wanted.count; ++k) {
    const DepthHighlightBand& band = wanted.bands[size_t(k)];
    s.m_viewOptions->addDepthHighlightMeters(band.min, band.max, Opaque(band.rgb));
  }
}

}  // namespace TavSarnova

int s32GetDepthHightlightColor(int s32ColorIndex)
{
  Guard g(Lock());
  static const int s_forms[][2] = {
      {BRENMAR_DEPTH_HIGHLIGHT_COLOR1, 0x990003}, {BRENMAR_DEPTH_HIGHLIGHT_COLOR2, 0xA17815},
      {BRENMAR_DEPTH_HIGHLIGHT_COLOR3, 0x059E00}, {BRENMAR_DEPTH_HIGHLIGHT_COLOR4, 0x340062},
      {BRENMAR_DEPTH_HIGHLIGHT_COLOR5, 0xA600A6}, {BRENMAR_DEPTH_HIGHLIGHT_COLOR6, 0x0000A6},
      {BRENMAR_DEPTH_HIGHLIGHT_COLOR7, 0xA6A600}, {BRENMAR_DEPTH_HIGHLIGHT_COLOR8, 0x00A6A6},
  };
  const int night = State().m_bNightMode ? 1 : 0;
  for (const auto& form : s_forms)
    if (form[0] == s32ColorIndex) return form[night];
  return s_forms[0][night];
}

void vSetDepthShading(BOOLEAN bEnable)
{
  Guard g(Lock());
  if (!State().m_viewOptions) return;
  if (bEnable)
    State().m_viewOptions->enableDepthShading();
  else
    State().m_viewOptions->disableDepthShading();
}

void vSetDepthShadingColor(int s32ColorPalette)
{
  Guard g(Lock());
  if (State().m_s32DepthShadingColor == s32ColorPalette) return;
  State().m_s32DepthShadingColor = s32ColorPalette;
  State().m_ActiveDepthShadingColorPalette.clear();
}

void vSetDepthShadingColorBlue(int s32ColorBlue)
{
  Guard g(Lock());
  if (State().m_s32DepthShadingColorBlue == s32ColorBlue) return;
  State().m_s32DepthShadingColorBlue = s32ColorBlue;
  TavSarnova::vUpdateBlueColorPalette();
}

void vSetDepthShadingMinRange(double dRangeinMeter)
{
  Guard g(Lock());
  State().m_dDepthShadingMinRangeinMeter = dRangeinMeter;
}

void vSetDepthShadingMaxRange(double dRangeinMeter)
{
  Guard g(Lock());
  State().m_dDepthShadingMaxRangeinMeter = dRangeinMeter;
}

void vSetDepthHighlight(BOOLEAN bEnable)
{
  Guard g(Lock());
  State().m_bDepthHighlight = bEnable;
  if (!State().m_viewOptions) return;
  if (bEnable)
    State().m_viewOptions->enableDepthHighlights();
  else
    State().m_viewOptions->disableDepthHighlights();
}

void vSetDepthHighlight1(BOOLEAN b) { SetHighlight(0, b); }
void vSetDepthHighlight2(BOOLEAN b) { SetHighlight(1, b); }
void vSetDepthHighlight3(BOOLEAN b) { SetHighlight(2, b); }
void vSetDepthHighlight4(BOOLEAN b) { SetHighlight(3, b); }
void vSetDepthHighlight1Color(int c) { SetHighlightColor(0, c); }
void vSetDepthHighlight2Color(int c) { SetHighlightColor(1, c); }
void vSetDepthHighlight3Color(int c) { SetHighlightColor(2, c); }
void vSetDepthHighlight4Color(int c) { SetHighlightColor(3, c); }
void vSetDepthHighlight1MinRange(double m) { SetHighlightMin(0, m); }
void vSetDepthHighlight2MinRange(double m) { SetHighlightMin(1, m); }
void vSetDepthHighlight3MinRange(double m) { SetHighlightMin(2, m); }
void vSetDepthHighlight4MinRange(double m) { SetHighlightMin(3, m); }
void vSetDepthHighlight1MaxRange(double m) { SetHighlightMax(0, m); }
void vSetDepthHighlight2MaxRange(double m) { SetHighlightMax(1, m); }
void vSetDepthHighlight3MaxRange(double m) { SetHighlightMax(2, m); }
void vSetDepthHighlight4MaxRange(double m) { SetHighlightMax(3, m); }

void vSetShallowWaterHighlight(BOOLEAN bEnable)
{
  Guard g(Lock());
  State().m_bShallowWaterHighlight = bEnable;
  if (!State().m_viewOptions) return;
  // Shown only while the depth highlights as a whole are on.
  if (bEnable && State().m_bDepthHighlight)
    State().m_viewOptions->enableShallowWaterHighlight();
  else
    State().m_viewOptions->disableShallowWaterHighlight();
}

void vSetShallowWaterColor(int s32RgbaColor)
{
  Guard g(Lock());
  if (State().m_viewOptions) State().m_viewOptions->setShallowWaterColor(s32RgbaColor & 0xFFFFFF);
}
