// The readout engine's texts; every language shows the English text until translations come.
#include "t_info_text.h"
#include "u_wstring.h"

#define T_INFO_TEXT27(s) U_WSTRING_TEXT27(s)
#define T_INFO_TEXT_DEFINE(name, text) const char* const T_INFO_TEXT_##name[27] = T_INFO_TEXT27(text);
T_INFO_TEXT_LIST(T_INFO_TEXT_DEFINE)
