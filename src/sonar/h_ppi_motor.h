// The position model of the 360 sweep transducer's stepper motor: where it points within one
// turn, which way it turns, and an optional sector it sweeps back and forth. No device input
// or output: in simulation and point of sale the ping cycles step the model once per ping, and
// the sonar history task sets the steps per turn and starts and ends sector sweeps.
// Every call is serialised by RES_PPI_MOTOR.
#pragma once

#include "l_types.h"

// Moves s32Steps in the current direction, reversing when the step leaves the sweep area,
// and returns the new position (0 .. steps per turn - 1); *pbClockwise receives the direction.
// The first call initialises the model.
S32 H_PPI_MOTOR_s32Step(S32 s32Steps, BOOLEAN* pbClockwise);
// A sector from s32StartSweep, s32SweepRange steps anticlockwise; the motor starts at its start.
void H_PPI_MOTOR_vSetSweepArea(S32 s32StartSweep, S32 s32SweepRange);
void H_PPI_MOTOR_vSweepAreaStart(void);     // reverses the direction
void H_PPI_MOTOR_vReturnFullSweep(void);    // ends the sector and re-initialises
// Clockwise from 1200 (3200 steps per turn) or 2400; reads 'SSPA' and the step factor 'YSPS'.
void H_PPI_MOTOR_vInitialize(void);
void H_PPI_MOTOR_vMoveToSidePosition(void);
void H_PPI_MOTOR_vSetMaxPPISectors(U32 u32Sectors);  // steps per turn: 1600 or 3200
// Walks the modelled position to the nearer edge of the sector ending at s32RightEdge,
// s32Range steps wide (2 ms per step), and keeps the sector's edges.
void H_PPI_MOTOR_vSetPositionAndLimit(S32 s32RightEdge, S32 s32Range);
void H_PPI_MOTOR_vTurningDirection(BOOLEAN bClockwise);
BOOLEAN H_PPI_MOTOR_bIsTurningClockwise(void);
void H_PPI_MOTOR_vStartSweeping(BOOLEAN bStatus);
