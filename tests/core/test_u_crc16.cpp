/*
 * Checks two 16-bit CRCs over the digits "123456789". U_CRC16_vCrc16 shifts message bytes into the
 * low end of its register, so two zero bytes must follow before the usual XMODEM value appears,
 * and its last argument restarts the register. The ccittcrc functions start from 0xFFFF and need
 * no such flush.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "u_crc16.h"

namespace {

const U8 kCheck[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST(UCrc16, AugmentedRegisterGivesXmodemValueAfterTwoZeroBytes)
{
  // The odd starting value must not matter, because TRUE resets the register before the first
  // byte.
  U16 crc = 0x1234;
  U_CRC16_vCrc16(&crc, kCheck, sizeof kCheck, TRUE);
  EXPECT_EQ(crc, 0xBEEF);
  const U8 zeros[2] = {0, 0};
  U_CRC16_vCrc16(&crc, zeros, 2, FALSE);
  EXPECT_EQ(crc, 0x31C3);
}

TEST(UCrc16, ContinuingInPiecesEqualsOnePass)
{
  U16 whole = 0;
  U_CRC16_vCrc16(&whole, kCheck, sizeof kCheck, TRUE);
  U16 parts = 0xFFFF;
  U_CRC16_vCrc16(&parts, kCheck, 4, TRUE);
  U_CRC16_vCrc16(&parts, kCheck + 4, sizeof kCheck - 4, FALSE);
  EXPECT_EQ(parts, whole);
  U16 none = 0xABCD;
  U_CRC16_vCrc16(&none, kCheck, 0, FALSE);
  EXPECT_EQ(none, 0xABCD);
}

TEST(UCrc16, ByteStepUsesTheTable)
{
  // With a register of 0x0100 the leaving byte is 1, so the step gives entry 1.
  EXPECT_EQ(U_CRC16_u16CrcByte(0x00, 0x0100), 0x1021);
  // With a zero register the leaving byte selects entry 0, so the new byte simply lands in the low
  // half.
  EXPECT_EQ(U_CRC16_u16CrcByte(0x5A, 0x0000), 0x005A);
}

TEST(UCrc16, HighLowWordFromZeroIsTheValueItself)
{
  const U16 value = 0xA55A;
  U16 crc = 0x7777;
  // Starting from zero, nothing but zero bits leaves the register while the two bytes enter, so it
  // ends up holding the word itself.
  U_CRC16_vCrcU16HighLow(&crc, &value, TRUE);
  EXPECT_EQ(crc, 0xA55A);
  // Without init it feeds high then low byte.
  U16 a = 0x1D0F, b = 0x1D0F;
  U_CRC16_vCrcU16HighLow(&a, &value, FALSE);
  const U8 bytes[2] = {0xA5, 0x5A};
  U_CRC16_vCrc16(&b, bytes, 2, FALSE);
  EXPECT_EQ(a, b);
}

TEST(CcittCrc, CheckValuesAndContinuation)
{
  EXPECT_EQ(ccittcrc_Calculate(kCheck, sizeof kCheck), 0x29B1);
  EXPECT_EQ(ccittcrc_Calculate(kCheck, 0), 0xFFFF);
  const U16 first = ccittcrc_Calculate(kCheck, 5);
  // The result of the first five bytes serves directly as the start for the other four, as no
  // final inversion is applied.
  EXPECT_EQ(ccittcrc_Update(kCheck + 5, 4, first), 0x29B1);
  const U8 a = 'A';
  EXPECT_EQ(ccittcrc_Calculate(&a, 1), 0xB915);
}

}  // namespace
