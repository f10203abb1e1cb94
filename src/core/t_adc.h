// The analogue-input task: in this configuration it only keeps its mailbox empty.
#pragma once

void T_ADC_vMain(void);
