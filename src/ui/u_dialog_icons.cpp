// Pictures of the dialog toolkit, drawn from simple shapes at compile time: the choice arrows,
// the message and phone icons and the footer arrows of the message pop-up.
#include <array>

#include "g_iconart.h"
#include "u_dialog.h"

namespace {
enum Shape { LEFT, RIGHT, UP, DOWN, UPDOWN, ENVELOPE, CLIP_ENVELOPE, HANDSET };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }

// Whether pixel (x, y) (y from the bottom) of a w x h picture belongs to the shape.
constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  switch (s) {
    case LEFT: return x * (h - 1) >= iabs(2 * y - (h - 1)) * (w - 1);
    case RIGHT: return (w - 1 - x) * (h - 1) >= iabs(2 * y - (h - 1)) * (w - 1);
    case UP: return (h - 1 - y) * (w - 1) >= iabs(2 * x - (w - 1)) * (h - 1) / 2 && y >= h / 2 - 1;
    case DOWN: return y * (w - 1) >= iabs(2 * x - (w - 1)) * (h - 1) / 2 && y <= h / 2;
    case UPDOWN: return inside(UP, x, y, w, h) || inside(DOWN, x, y, w, h);
    case ENVELOPE:
    case CLIP_ENVELOPE: {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const bool flap = y >= h / 2 && iabs(iabs(2 * x - (w - 1)) * (h - 1) / (w - 1) - (2 * y - (h - 1))) <= 1;
      const bool clip = s == CLIP_ENVELOPE && x >= w - 5 && x <= w - 3 && y >= 2 && y <= h - 3;
      return edge || flap || clip;
    }
    case HANDSET: return (y < 5 && x < 7) || (y >= h - 5 && x >= w - 7) || iabs(x - y * w / h) <= 2;
  }
  return false;
}

template <int W, int H>
constexpr auto picture(Shape s, U8 r, U8 g, U8 b)
{
  return G_ICONART_Picture<W, H>([s](int x, int y, int w, int h) { return inside(s, x, y, w, h); }, r, g, b);
}

constexpr auto s_left = picture<22, 22>(LEFT, 255, 255, 255);
constexpr auto s_right = picture<22, 22>(RIGHT, 255, 255, 255);
constexpr auto s_up = picture<20, 12>(UP, 255, 255, 255);
constexpr auto s_down = picture<20, 12>(DOWN, 255, 255, 255);
constexpr auto s_updown = picture<20, 12>(UPDOWN, 255, 255, 255);
constexpr auto s_message = picture<20, 14>(ENVELOPE, 255, 255, 255);
constexpr auto s_attachment = picture<20, 14>(CLIP_ENVELOPE, 255, 255, 255);
constexpr auto s_incoming = picture<18, 18>(HANDSET, 0, 200, 0);
constexpr auto s_missed = picture<18, 18>(HANDSET, 230, 0, 0);
}  // namespace

#define PICTURE_ICON(name, px, w, h) G_ICONART_ICON(name, px, w, h)

PICTURE_ICON(Ornax_Action_Left_icon, s_left, 22, 22);
PICTURE_ICON(Ornax_Action_Right_icon, s_right, 22, 22);
PICTURE_ICON(Footer_Up_icon, s_up, 20, 12);
PICTURE_ICON(Footer_Down_icon, s_down, 20, 12);
PICTURE_ICON(Footer_UpDown_icon, s_updown, 20, 12);
PICTURE_ICON(Message_icon, s_message, 20, 14);
PICTURE_ICON(Message_Attachment_icon, s_attachment, 20, 14);
PICTURE_ICON(Incoming_Call_icon, s_incoming, 18, 18);
PICTURE_ICON(Missed_Call_icon, s_missed, 18, 18);
