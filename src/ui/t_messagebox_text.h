// Texts of the message boxes and the display task as 27-language tables: the English text in
// the 22 narrow languages and its 16-bit form (high byte first) in the five wide ones.
#pragma once

#include <stddef.h>

template <size_t N>
struct T_MESSAGEBOX_WIDE_TEXT {
  char s[2 * N];
  constexpr T_MESSAGEBOX_WIDE_TEXT(const char (&narrow)[N]) : s{}
  {
    for (size_t i = 0; i < N; i++) {
      s[2 * i] = 0;
      s[2 * i + 1] = narrow[i];
    }
  }
};

// Defines the table `name` of the text `text`.
#define T_MESSAGEBOX_TEXT27(name, text)                                                                       \
  static constexpr T_MESSAGEBOX_WIDE_TEXT s_w##name(text);                                                    \
  static const char* const name[27] = {text,       text,       text,       text,       text,       text,       \
                                       text,       text,       text,       text,       text,       text,       \
                                       text,       text,       text,       text,       text,       text,       \
                                       text,       text,       text,       text,       s_w##name.s, s_w##name.s, \
                                       s_w##name.s, s_w##name.s, s_w##name.s}
