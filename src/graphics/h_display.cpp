// Display hardware layer over the LCD driver.
#include "h_display.h"

#include "dd_lcd.h"

void H_DISPLAY_vInitScreen(MBOX)
{
  DD_LCD_vInit();
  DD_LCD_vDisplayPowerOn();
}

void H_DISPLAY_vDisplayBitmap(BITMAP* pBitmap)
{
  if (pBitmap == nullptr || pBitmap->pBuffer == nullptr) return;
  // a buffer that is no page is copied a whole page long: a smaller one would be read past its end
  if ((U64)pBitmap->__u32PixelWidthOfBuffer * pBitmap->__u32PixelHeightOfBuffer * 2 < DD_LCD_SCREEN_DUMP_BYTES) return;
  DD_LCD_vDisplayScreen(pBitmap->pBuffer);
}

U32* H_DISPLAY_psbGetFrameBufferPointer(void) { return DD_LCD_pu32GetFrameBufferPointer(); }

U32* H_DISPLAY_pu32GetDisplayBuffer(void) { return DD_LCD_pu32GetDisplayBuffer(); }

void H_DISPLAY_vFreeDisplayBuffer(U32* pu32Buffer) { DD_LCD_vFreeDisplayBuffer(pu32Buffer); }

void H_DISPLAY_vScreenDump(void* pvDest) { DD_LCD_vScreenDump(pvDest); }

void H_DISPLAY_vPowerDown(void)
{
  DD_LCD_vCLS();
  DD_LCD_vDisplayOff();
  DD_LCD_vDisplayPowerOff();
  DD_LCD_vLCDPowerOff();
}
