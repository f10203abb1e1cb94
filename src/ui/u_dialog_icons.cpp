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

}  // namespace

G_ICONART_SHAPE_ICON(Ornax_Action_Left_icon, inside, LEFT, 22, 22, 255, 255, 255);
G_ICONART_SHAPE_ICON(Ornax_Action_Right_icon, inside, RIGHT, 22, 22, 255, 255, 255);
G_ICONART_SHAPE_ICON(Footer_Up_icon, inside, UP, 20, 12, 255, 255, 255);
G_ICONART_SHAPE_ICON(Footer_Down_icon, inside, DOWN, 20, 12, 255, 255, 255);
G_ICONART_SHAPE_ICON(Footer_UpDown_icon, inside, UPDOWN, 20, 12, 255, 255, 255);
G_ICONART_SHAPE_ICON(Message_icon, inside, ENVELOPE, 20, 14, 255, 255, 255);
G_ICONART_SHAPE_ICON(Message_Attachment_icon, inside, CLIP_ENVELOPE, 20, 14, 255, 255, 255);
G_ICONART_SHAPE_ICON(Incoming_Call_icon, inside, HANDSET, 18, 18, 0, 200, 0);
G_ICONART_SHAPE_ICON(Missed_Call_icon, inside, HANDSET, 18, 18, 230, 0, 0);
