// Texts of the message boxes and the display task as 27-language tables: the English text in
// the 22 narrow languages and its 16-bit form (high byte first) in the five wide ones.
#pragma once

#include "u_wstring.h"

// Defines the table `name` of the text `text`.
#define T_MESSAGEBOX_TEXT27(name, text) static const char* const name[27] = U_WSTRING_TEXT27(text)
