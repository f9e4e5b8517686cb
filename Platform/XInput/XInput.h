// XInput stand-in: the records and the two calls the engine takes from the
// XInput library, which it loads by name at run time ("xinput1_4.dll",
// "xinput1_3.dll", "xinput9_1_0.dll" are libraries inside the program, see
// XInputLayer.h). Pads are SDL2 game controllers of the Xbox kinds.
#pragma once

#include "Win32/Win32.h"

#ifndef SHORT_DEFINED
#define SHORT_DEFINED
typedef short SHORT;
#endif

#define XUSER_MAX_COUNT 4

#define XINPUT_GAMEPAD_DPAD_UP 0x0001
#define XINPUT_GAMEPAD_DPAD_DOWN 0x0002
#define XINPUT_GAMEPAD_DPAD_LEFT 0x0004
#define XINPUT_GAMEPAD_DPAD_RIGHT 0x0008
#define XINPUT_GAMEPAD_START 0x0010
#define XINPUT_GAMEPAD_BACK 0x0020
#define XINPUT_GAMEPAD_LEFT_THUMB 0x0040
#define XINPUT_GAMEPAD_RIGHT_THUMB 0x0080
#define XINPUT_GAMEPAD_LEFT_SHOULDER 0x0100
#define XINPUT_GAMEPAD_RIGHT_SHOULDER 0x0200
#define XINPUT_GAMEPAD_A 0x1000
#define XINPUT_GAMEPAD_B 0x2000
#define XINPUT_GAMEPAD_X 0x4000
#define XINPUT_GAMEPAD_Y 0x8000

#ifndef ERROR_BAD_ARGUMENTS
#define ERROR_BAD_ARGUMENTS 160
#endif
#ifndef ERROR_DEVICE_NOT_CONNECTED
#define ERROR_DEVICE_NOT_CONNECTED 1167
#endif

struct XINPUT_GAMEPAD
{
  WORD wButtons;
  BYTE bLeftTrigger;
  BYTE bRightTrigger;
  SHORT sThumbLX;
  SHORT sThumbLY;  // up is positive
  SHORT sThumbRX;
  SHORT sThumbRY;
};
static_assert(sizeof(XINPUT_GAMEPAD) == 12, "XINPUT_GAMEPAD is 12 bytes");

struct XINPUT_STATE
{
  DWORD dwPacketNumber;  // changes when the state changes
  XINPUT_GAMEPAD Gamepad;
};
static_assert(sizeof(XINPUT_STATE) == 16, "XINPUT_STATE is 16 bytes");

struct XINPUT_VIBRATION
{
  WORD wLeftMotorSpeed;   // the low-frequency motor
  WORD wRightMotorSpeed;  // the high-frequency motor
};

// ERROR_SUCCESS, ERROR_DEVICE_NOT_CONNECTED, or ERROR_BAD_ARGUMENTS for a
// user index of 4 or more.
typedef DWORD(WINAPI* PFN_XInputGetState)(DWORD dwUserIndex, XINPUT_STATE* pState);
typedef DWORD(WINAPI* PFN_XInputSetState)(DWORD dwUserIndex, XINPUT_VIBRATION* pVibration);
