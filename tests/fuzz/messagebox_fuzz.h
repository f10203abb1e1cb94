// Support of the targets whose inputs queue message boxes: nothing draws or times them out here,
// so each input's boxes are removed after it (left, they would fill the memory pool's partition
// and the next box would wait for room for ever).
#pragma once

#include <string>
#include <vector>

#include "t_messagebox.h"

namespace messagebox_fuzz {

inline void ClearBoxes(void)
{
  std::vector<std::string> texts;
  T_MESSAGEBOX_vVisit(
      [](void* ctx, int, const char* s, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION, MESSAGEBOX_FUNCTION) {
        ((std::vector<std::string>*)ctx)->push_back(s ? s : "");
      },
      &texts);
  for (const std::string& t : texts) {
    T_MESSAGEBOX_vRemoveAllMatching(t.c_str());
    T_MESSAGEBOX_vRemoveAllMatchingInfo(t.c_str());
  }
}

}  // namespace messagebox_fuzz
