// Least forms of the neighbouring subsystems' calls made by the view task, for the modules not
// built yet.
#include "t_view_nbr.h"

// Weak so that a test can supply its own; whoever builds the real call deletes its least form
// here, so that no least form ever hides a real definition left out of the link.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_CORVIO_REMOTE_vResetSplitControls(void) {}

// Both menu icons are a plain 16 x 16 square until the menu artwork exists.
static const U8 s_squareIcon[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x5A, 0xFF, 0x00, 0x00};
LEAST_FORM extern const ICON select_active_side = {s_squareIcon, nullptr, 16, 16, ICON_PNG_IMAGE32, sizeof s_squareIcon, 0};
LEAST_FORM extern const ICON adjust_screen_size = {s_squareIcon, nullptr, 16, 16, ICON_PNG_IMAGE32, sizeof s_squareIcon, 0};
