// Plain pictures of the 2-D views until their artwork exists: the manual-range mark, the
// side-imaging-by-360 mark, the six ice CHIRP interference marks and the four downrigger
// weight markers.
#include "g_iconart.h"
#include "t_n_history_view.h"

namespace {

constexpr bool frame(int x, int y, int w, int h) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; }
// The letter M inside a frame.
constexpr bool letterM(int x, int y, int w, int h)
{
  return frame(x, y, w, h) || ((x == 3 || x == w - 4) && y > 2 && y < h - 3) ||
         (y > h / 2 && y < h - 3 && G_ICONART_iAbs(x - w / 2) == h - 4 - y);
}
// A frame with n short bars: the interference-rejection level.
template <int N>
constexpr bool bars(int x, int y, int w, int h)
{
  return frame(x, y, w, h) || (y > 2 && y < h - 3 && x > 2 && x < 3 + 3 * N && (x - 3) % 3 != 2);
}
// An arrow pointing left with n dots: downrigger n.
template <int N>
constexpr bool weight(int x, int y, int w, int h)
{
  const int half = h / 2;
  return (x < half && G_ICONART_iAbs(y - half) <= x) || (x >= half && x < w - 1 && G_ICONART_iAbs(y - half) <= 2 &&
                                                         !(x > half + 1 && (x - half - 2) % 3 == 0 && (x - half - 2) / 3 < N));
}

constexpr auto manualPx = G_ICONART_Picture<16, 16>(letterM, 255, 255, 255);
constexpr auto sidiPx = G_ICONART_Picture<22, 22>(frame, 255, 200, 0);
constexpr auto ice1 = G_ICONART_Picture<24, 16>(bars<1>, 255, 255, 255);
constexpr auto ice2 = G_ICONART_Picture<24, 16>(bars<2>, 255, 255, 255);
constexpr auto ice3 = G_ICONART_Picture<24, 16>(bars<3>, 255, 255, 255);
constexpr auto ice4 = G_ICONART_Picture<24, 16>(bars<4>, 255, 255, 255);
constexpr auto ice5 = G_ICONART_Picture<24, 16>(bars<5>, 255, 255, 255);
constexpr auto ice6 = G_ICONART_Picture<24, 16>(bars<6>, 255, 255, 255);
constexpr auto pellor1 = G_ICONART_Picture<30, 22>(weight<1>, 255, 128, 0);
constexpr auto pellor2 = G_ICONART_Picture<30, 22>(weight<2>, 255, 128, 0);
constexpr auto pellor3 = G_ICONART_Picture<30, 22>(weight<3>, 255, 128, 0);
constexpr auto pellor4 = G_ICONART_Picture<30, 22>(weight<4>, 255, 128, 0);

G_ICONART_ICON(ice_1, ice1, 24, 16);
G_ICONART_ICON(ice_2, ice2, 24, 16);
G_ICONART_ICON(ice_3, ice3, 24, 16);
G_ICONART_ICON(ice_4, ice4, 24, 16);
G_ICONART_ICON(ice_5, ice5, 24, 16);
G_ICONART_ICON(ice_6, ice6, 24, 16);
G_ICONART_ICON(pellor_1, pellor1, 30, 22);
G_ICONART_ICON(pellor_2, pellor2, 30, 22);
G_ICONART_ICON(pellor_3, pellor3, 30, 22);
G_ICONART_ICON(pellor_4, pellor4, 30, 22);

}  // namespace

extern const ICON manual_icon = {manualPx.data(), nullptr, 16, 16, ICON_PNG_IMAGE32, (U32)manualPx.size(), 0};
extern const ICON SIDI_icon = {sidiPx.data(), nullptr, 22, 22, ICON_PNG_IMAGE32, (U32)sidiPx.size(), 0};
extern const ICON* const Ice_Flasher_CHIRP_Icon_2D[6] = {&ice_1, &ice_2, &ice_3, &ice_4, &ice_5, &ice_6};
extern const ICON* const WSVGA_Pellor_Depth_Indicator[PELLORS] = {&pellor_1, &pellor_2, &pellor_3, &pellor_4};
