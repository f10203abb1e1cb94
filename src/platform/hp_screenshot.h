// The screen of a unit running on a host root, read from outside the unit (korvel-hostctl
// screenshot, the whole-unit tests): the frame buffer file of four pages and the number of the
// shown page in the pan file beside it. Plain file reads: callable from any thread, never blocks
// on the unit.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

enum HP_SCREENSHOT {
  HP_SCREENSHOT_TAKEN,      // the shown page was read
  HP_SCREENSHOT_NO_PAGE,    // no pan file, or one that names no page: none shown yet
  HP_SCREENSHOT_NOT_PAGES,  // the frame buffer file is missing or shorter than four pages
};

// Whether a unit runs on the host root, from its first moment to its end: a reader on its status
// FIFO (statusFifo, a real path: all its tasks have started), or the lock it holds on its data
// directory (dataDir, a real path) from its first moment, read from /proc/locks: looked at,
// never taken, so a unit starting meanwhile never finds it taken by the caller. A frame buffer
// with no unit holds the last picture of one that has ended.
bool HP_SCREENSHOT_bUnitRuns(const std::string& statusFifo, const std::string& dataDir);

// The shown page of the frame buffer file fb (a real path; the page's number in fb + ".pan"):
// OMAPFB_WIDTH x OMAPFB_HEIGHT RGB565 pixels, top row first, into *page, left untouched unless
// the result is HP_SCREENSHOT_TAKEN.
HP_SCREENSHOT HP_SCREENSHOT_eReadShownPage(const std::string& fb, std::vector<uint16_t>* page);
