/*
 * Accepts any element number and does nothing with it.
 */
#include "h_recselect.h"

void H_RECSELECT_vConnectElementToReceiver(U32) {}
