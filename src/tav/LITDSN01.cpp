// Composing light descriptions.
#include "LITDSN01.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace TavLib {

namespace {

void Copy(char* to, int size, const std::string& text)
{
  if (size <= 0) return;
  const size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(to, text.data(), n);
  to[n] = '\0';
}

// The comma-separated decimal tokens of a text.
template <class F>
void EachToken(const char* text, F f)
{
  if (text == nullptr) return;
  std::string token;
  for (const char* p = text;; ++p) {
    if (*p == ',' || *p == '\0') {
      if (!token.empty()) f(std::atoi(token.c_str()));
      token.clear();
      if (*p == '\0') break;
    } else {
      token += *p;
    }
  }
}

const char* ColourLetter(int code)
{
  switch (code) {
    case 1: return "W";
    case 3: return "R";
    case 4: return "G";
    case 6: return "Y";
    default: return "";
  }
}

void Compose(const char* catlit, const int* litchr, const char* siggrp, char colours[5][3], const float* sigper,
             const float* height, const float* valnmr, const char* status, char* litdsn)
{
  char category[5], characteristic[10], groups[2][10] = {}, statuses[2][10] = {};
  get_category(catlit, category, sizeof category);
  get_characteristic(litchr == nullptr ? 0 : *litchr, characteristic, sizeof characteristic);
  const int count = get_sig_group(siggrp, groups);
  get_status(status, statuses);
  std::string out;
  if (category[0] != '\0') out += std::string(category) + " ";
  const std::string c = characteristic;
  const size_t plus = c.find('+');
  const auto shown = [](const char* g) { return std::strncmp(g, "()", 2) != 0; };
  if (count > 0 && plus != std::string::npos) {
    out += c.substr(0, plus);
    if (shown(groups[0])) out += groups[0];
    out += '+';
    out.append(c, plus + 1, std::string::npos);
    if (count > 1) out += groups[1];
  } else if (count > 0) {
    out += c;
    for (int i = 0; i < count; ++i)
      if (shown(groups[i])) out += groups[i];
  } else {
    out += c;
  }
  for (int i = 0; i < 5; ++i) out += colours[i];
  out += " ";
  char number[64];
  if (sigper != nullptr && *sigper > 0 && std::isfinite(*sigper)) {
    std::snprintf(number, sizeof number, "%ds", int(std::min(*sigper, 1e9f)));
    out += number;
  }
  if (height != nullptr && *height > 0 && std::isfinite(*height)) {
    std::snprintf(number, sizeof number, "%.0fm", double(std::min(*height, 1e9f)));
    out += number;
  }
  if (valnmr != nullptr && *valnmr > 0 && std::isfinite(*valnmr)) {
    std::snprintf(number, sizeof number, "%.0fM", double(std::min(*valnmr, 1e9f)));
    out += number;
  }
  for (int i = 0; i < 2; ++i)
    if (statuses[i][0] != '\0') out += std::string(" ") + statuses[i];
  Copy(litdsn, LitdsnLength + 1, out);
}

}  // namespace

void get_category(const char* catlit, char* category, int size)
{
  std::string text;
  EachToken(catlit, [&](int code) { text = code == 1 ? "Dir" : code == 5 ? "Aero" : ""; });
  Copy(category, size, text);
}

void get_characteristic(int litchr, char* characteristic, int size)
{
  static const char* const names[] = {"",     "F",      "Fl",    "LFl",     "Q",    "VQ",    "UQ",     "Iso",
                                      "Oc",   "IQ",     "IVQ",   "IUQ",     "Mo",   "FFl",   "Fl+LFl", "AlOc Fl",
                                      "FLFl", "AlOc",   "AlLFl", "AlFl",    "Al",   "",      "",       "",
                                      "",     "Q+LFl",  "VQ+LFl", "UQ+LFl", "Al",   "AlF Fl"};
  Copy(characteristic, size, litchr >= 0 && litchr < int(std::size(names)) ? names[litchr] : "");
}

int get_sig_group(const char* siggrp, char groups[2][10])
{
  int count = 0;
  std::string group;
  for (const char* p = siggrp; p != nullptr && *p != '\0'; ++p) {
    group += *p;
    if (*p != ')') continue;
    if (count < 2) Copy(groups[count], 10, group);
    ++count;
    group.clear();
  }
  return std::min(count, 2);
}

void get_colour(const char* colour, char colours[5][3])
{
  for (int i = 0; i < 5; ++i) colours[i][0] = '\0';
  int i = 0;
  EachToken(colour, [&](int code) {
    if (i < 5) Copy(colours[i++], 3, ColourLetter(code));
  });
}

void get_colour_ex(const unsigned char* colour, int colourCount, char colours[5][3])
{
  for (int i = 0; i < 5; ++i) colours[i][0] = '\0';
  int n = 0;
  for (int i = 0; colour != nullptr && i < colourCount && n < 5; ++i)
    if (ColourLetter(colour[i])[0] != '\0') Copy(colours[n++], 3, ColourLetter(colour[i]));
}

void get_status(const char* status, char statuses[2][10])
{
  statuses[0][0] = statuses[1][0] = '\0';
  int i = 0;
  EachToken(status, [&](int code) {
    const char* text = code == 2 ? "(occas)" : code == 7 ? "(temp)" : code == 8 ? "(priv)" : code == 11 ? "(exting)" : "";
    if (i < 2) Copy(statuses[i++], 10, text);
  });
}

void litdsn01_ex(const char* catlit, const int* litchr, const char* siggrp, const unsigned char* colour,
                 int colourCount, const float* sigper, const float* height, const float* valnmr, const char* status,
                 char* litdsn)
{
  char colours[5][3];
  get_colour_ex(colour, colourCount, colours);
  Compose(catlit, litchr, siggrp, colours, sigper, height, valnmr, status, litdsn);
}

void litdsn01(const char* catlit, const int* litchr, const char* siggrp, const char* colour, const float* sigper,
              const float* height, const float* valnmr, const char* status, char* litdsn)
{
  char colours[5][3];
  get_colour(colour, colours);
  Compose(catlit, litchr, siggrp, colours, sigper, height, valnmr, status, litdsn);
}

}  // namespace TavLib
