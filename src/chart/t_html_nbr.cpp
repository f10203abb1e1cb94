// Least forms of the pilot-book view's button icons (src/standins.txt lists them): a plain
// 16 x 16 square each, told apart by its shade.
#include "t_html_nbr.h"

#include "l_types.h"

#define LEAST_FORM __attribute__((weak))

// 16 x 16 nibbles of one palette index; index 0 would be transparent (unused).
struct Square {
  U8 b[128];
};
static constexpr Square s_square(U8 v)
{
  Square q{};
  for (U8& c : q.b) c = v;
  return q;
}
static constexpr Square s_normal = s_square(0xFF), s_unavail = s_square(0x88), s_sel = s_square(0xCC);
static const U8 s_transparent = 0;
#define SQUARE(name, data) \
  LEAST_FORM extern const ICON name = {data.b, &s_transparent, 16, 16, ICON_TRANSPARENT_COLOR, sizeof data.b, 1};
SQUARE(previous_arrow_icon, s_normal)
SQUARE(previous_arrow_unavail_icon, s_unavail)
SQUARE(previous_arrow_sel_icon, s_sel)
SQUARE(Home_icon, s_normal)
SQUARE(Home_unavail_icon, s_unavail)
SQUARE(Home_sel_icon, s_sel)
SQUARE(next_arrow_icon, s_normal)
SQUARE(next_arrow_unavail_icon, s_unavail)
SQUARE(next_arrow_sel_icon, s_sel)
#undef SQUARE
