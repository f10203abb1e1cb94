// The engine's exception classes stand apart: a handler for one catches no other.
#include "TavException.h"

#include <QString>
#include <gtest/gtest.h>

using namespace TavLib;

TEST(TavException, EachClassCarriesItsOwnCopyOfTheMessage)
{
  std::string built = "Theme " + std::to_string(7) + " color block not found.";
  TavException e(built);
  built.assign("changed");
  EXPECT_STREQ(e.what(), "Theme 7 color block not found.");
  EXPECT_STREQ(TavCryptoException(QString("Missing encryption key.")).what(), "Missing encryption key.");
}

TEST(TavException, AHandlerForOneClassDoesNotCatchAnother)
{
  auto throwsCrypto = [] { throw TavCryptoException("x"); };
  bool caughtAsTav = false, caughtAsCrypto = false;
  try {
    try {
      throwsCrypto();
    } catch (const TavException&) {
      caughtAsTav = true;
    }
  } catch (const TavCryptoException&) {
    caughtAsCrypto = true;
  }
  EXPECT_FALSE(caughtAsTav);
  EXPECT_TRUE(caughtAsCrypto);
}
