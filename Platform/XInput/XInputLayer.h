// Controls of the XInput stand-in that XInput has no equivalent for: which
// XInput libraries the program can load, and the pads.
//
// Without a script, "xinput1_4.dll" can be loaded and exports both calls,
// and the pads are the SDL game controllers of the Xbox kinds, in the order
// they were found (slots 0 to 3). In scripted mode (tests) nothing of SDL is
// touched: the test connects pads and sets their state here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "XInput/XInput.h"

namespace XInputLayer {

// One of the library names the program asks for, and what it exports.
struct Library
{
  std::string oFileName;
  bool bGetState;
  bool bSetState;
};

// The libraries that can be loaded (others fail to load). Only the names
// "xinput1_4.dll", "xinput1_3.dll" and "xinput9_1_0.dll" are known.
void SetLibraries(const std::vector<Library>& a_rLibraries);

// Scripted mode on (tests) or off; switching resets the pads. Also resets
// the libraries and the rumble times to the default and forgets the
// vibration record.
void SetScripted(bool a_bScripted);
bool IsScripted();
void Reset();

// Scripted pads (user index 0 to 3).
void ConnectPad(DWORD a_uiUser, const XINPUT_GAMEPAD& a_rState = {});
void DisconnectPad(DWORD a_uiUser);
// A new state; the packet number changes.
void SetPadState(DWORD a_uiUser, const XINPUT_GAMEPAD& a_rState);

// Every XInputSetState that reached a connected pad, in order; recorded in
// scripted mode only.
struct Vibration
{
  DWORD uiUser;
  WORD uiLeftMotor;
  WORD uiRightMotor;
};
const std::vector<Vibration>& GetVibrations();
void ClearVibrations();

// Calls of XInputGetState so far (all users).
int GetNumStatePolls();

// A controller rumbles for a_uiDuration milliseconds at most (by default
// 65,535, the longest SDL takes); while a vibration is set, a poll of its
// pad tells the controller again once a_uiRenewal milliseconds (by default
// 30,000) have passed since it was last told.
void SetRumbleTimes(uint32_t a_uiDuration, uint32_t a_uiRenewal);

}  // namespace XInputLayer
