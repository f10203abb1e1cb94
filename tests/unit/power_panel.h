// The power-key panel of a running unit (with 'SQCD' the power key opens it at once) walked to
// the trolling motor's "Stow" or "Deploy" entry as a person does, each key pressed once and its
// sign awaited on the screen or in the unit's items.
#pragma once

#include <functional>
#include <string>

#include "unit_run.h"
#include "unit_screen.h"

namespace power_panel {

using Item = std::function<std::string(const std::string&)>;
// A key tapped once; true once the unit has taken it.
using Key = std::function<bool(const std::string&)>;

// The panel's row of the motor's "Stow" or "Deploy" entry, after the rows the panel puts before
// it: with the propeller allowed and not locked out, the combined propeller row (a newer motor,
// 'IP30') and the propeller's own row, with its speed row on an older motor outside cruise
// control; then the trim row of a deployed Vespril on a newer motor.
inline int MotorRow(const Item& item)
{
  const bool prop = item("IPNE") == "1" && item("IPPL") == "0", newer = item("IP30") == "1";
  int row = 0;
  if (prop) row += (newer ? 1 : 0) + 1 + (!newer && item("IPCA") != "1" ? 1 : 0);
  if (item("IPMS") == "3" && newer) row += 1;
  return row;
}

// The panel over the view: the grey box of its rows between black edges across row 200, `left`
// and `right` (its rows' highlight frame runs down inside the left edge), above the notification
// bar along the bottom.
struct Panel {
  bool shown = false;
  int left = -1, right = -1;
};
inline Panel PanelOn(const unit_run::UnitScreen& s)
{
  static const unsigned char grey[3] = {90, 89, 90}, black[3] = {0, 0, 0};
  Panel p;
  if (s.width != 800 || s.height != 480) return p;
  for (int x : {5, 600, 795})
    if (!s.Same(x, 470, grey)) return p;
  for (int x = 0; x + 1 < 800 && p.left < 0; x++)
    if (s.Same(x, 200, black) && s.Same(x + 1, 200, grey)) p.left = x;
  for (int x = p.left + 1; p.left >= 0 && x < 800 && p.right < 0; x++)
    if (s.Same(x, 200, black)) p.right = x;
  p.shown = p.right - p.left > 200;
  return p;
}

// The panel's picture between its edges above the bottom bar, unchanged from `a` to `b`.
inline bool SamePanel(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b, const Panel& p)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = 0; y < 446; y++)
    for (int x = p.left; x <= p.right; x++)
      if (!a.Same(x, y, b.at(x, y))) return false;
  return true;
}

// The top of the highlighted row's gold frame inside the panel's left edge; -1 for none.
inline int HighlightTop(const unit_run::UnitScreen& s, const Panel& p)
{
  static const unsigned char gold[3] = {255, 186, 33};
  for (int y = 0; p.shown && y < 446; y++)
    if (s.Same(p.left + 2, y, gold)) return y;
  return -1;
}

// The panel opened by the power key, Down to the motor's row and Right on it, each key pressed
// once and its sign awaited: the panel drawn and its keys taken by the keyboard task (the panel
// asks for them by mail before it is drawn), each Down moving the panel's picture, Right showing
// `chosen`. Then EXIT until the panel has closed: the first takes the highlight back to the top
// row when it is lower, the next closes it. What failed ("" when none did); the last screenshot
// is ROOT/panel.png.
inline std::string ChooseMotorRow(const std::string& root, const Key& key, const Item& item,
                                  const std::function<bool()>& chosen)
{
  unit_run::UnitScreen s;
  Panel panel;
  const auto shot = [&] { return unit_run::TakeScreenshot(root, "panel.png", &s) && ((panel = PanelOn(s)), true); };
  const auto pressed = [&](const std::string& k, const std::function<bool()>& sign) {
    return key(k) && unit_run::Within(30, sign);
  };
  const int row = MotorRow(item);
  if (!pressed("power", [&] { return shot() && panel.shown; })) return "no panel";
  if (!unit_run::Within(30, [&] { return unit_run::Status(root, "pending:TKBD")["pending:TKBD"] == "0"; }))
    return "the keyboard task does not take the panel's keys";
  for (int i = 0; i < row; i++) {
    unit_run::UnitScreen before;
    if (!unit_run::Within(30, [&] {
          if (!shot() || !panel.shown) return false;
          const bool still = SamePanel(s, before, panel);
          before.CopyFrom(s);
          return still;
        }))
      return "the panel never holds still";
    if (!pressed("south", [&] { return shot() && panel.shown && !SamePanel(s, before, panel); }))
      return "Down " + std::to_string(i) + " does not move the highlight";
  }
  if (!pressed("east", chosen)) return "Right on row " + std::to_string(row) + " has no effect";
  for (int i = 0; i < 2 && shot() && panel.shown; i++) {
    const int top = HighlightTop(s, panel);
    if (!pressed("exit", [&] { return shot() && (!panel.shown || HighlightTop(s, panel) != top); }))
      return "EXIT " + std::to_string(i) + " neither closes the panel nor moves its highlight";
  }
  return shot() && !panel.shown ? "" : "the panel stays";
}

}  // namespace power_panel
