// Test support for the card tests: the bytes of a card file as the host root holds them.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "card_fixture.h"

// The bytes of the card file at board, none when it is not there.
inline std::vector<unsigned char> Contents(const std::string& board)
{
  std::vector<unsigned char> b;
  if (FILE* f = fopen(card_test::Real(board).c_str(), "rb")) {
    for (int c; (c = fgetc(f)) != EOF;) b.push_back((unsigned char)c);
    fclose(f);
  }
  return b;
}
