// Flag bits of a block header: how the header is laid out on disk and how the payload is stored.
#pragma once

#include "TavTypes.h"

namespace TavLib {

enum TavBlockFlags : byte {
  TavBlockFlags_None = 0,
  TavBlockFlags_Compressed = 1,
  TavBlockFlags_Signed = 2,
  TavBlockFlags_CompressedAndSigned = 3,
  TavBlockFlags_CompactHeader = 4,
  TavBlockFlags_Encrypted = 8,
  TavBlockFlags_CipherTextStealing = 16,
  TavBlockFlags_Default = 25,  // compressed, encrypted, ciphertext stealing
  TavBlockFlags_IncludesUuid = 32,
  TavBlockFlags_Dictionary = 56,  // encrypted, ciphertext stealing, with Uuid
  TavBlockFlags_Opaque = 64,
  TavBlockFlags_Footer = 128,
};

}  // namespace TavLib
