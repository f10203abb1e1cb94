// Light descriptions such as "Fl(3)WR 10s12m15M": composed from a light's category,
// characteristic, signal groups, colours, period, height, range and status into a buffer of
// 29 characters and a terminator. Every composition buffer is bounded: a longer part is cut.
#pragma once

namespace TavLib {

constexpr int LitdsnLength = 29;

// colour: the COLOUR codes; litchr, sigper, height and valnmr may be null (absent). LITDSN
// must hold LitdsnLength + 1 characters.
void litdsn01_ex(const char* catlit, const int* litchr, const char* siggrp, const unsigned char* colour,
                 int colourCount, const float* sigper, const float* height, const float* valnmr, const char* status,
                 char* litdsn);
// The same with COLOUR as its comma-separated text.
void litdsn01(const char* catlit, const int* litchr, const char* siggrp, const char* colour, const float* sigper,
              const float* height, const float* valnmr, const char* status, char* litdsn);

// The steps; each writes at most size - 1 characters and a terminator.
void get_category(const char* catlit, char* category, int size);
void get_characteristic(int litchr, char* characteristic, int size);
// Returns the number of groups written (at most two).
int get_sig_group(const char* siggrp, char groups[2][10]);
void get_colour(const char* colour, char colours[5][3]);
void get_colour_ex(const unsigned char* colour, int colourCount, char colours[5][3]);
void get_status(const char* status, char statuses[2][10]);

}  // namespace TavLib
