// The game's commands, which input maps make of input events, and the
// commands one event produced.
#pragma once

#include "Core/Types.h"

// Gives each command a fixed number and collects the commands of one event in a fixed-size array.
// Numbers run from 0 to 80 with 9 unused, and -1 stands for an unknown command, so a loop over the
// range must allow for the gap. The array is filled through Add, read by index and emptied with
// Clear for reuse. Between calls, each slot at or beyond the count holds AInputCommand_None.
enum AInputCommand : Vorlen::TINT32
{
  AInputCommand_Unknown = -1,
  AInputCommand_None = 0,
  AInputCommand_OK = 1,
  AInputCommand_Cancel = 2,
  AInputCommand_Retry = 3,
  AInputCommand_Back = 4,
  AInputCommand_Close = 5,
  AInputCommand_Quit = 6,
  AInputCommand_Start = 7,
  AInputCommand_Select = 8,
  AInputCommand_Yes = 10,
  AInputCommand_No = 11,
  AInputCommand_Restart = 12,
  AInputCommand_Leave = 13,
  AInputCommand_Save = 14,
  AInputCommand_Move = 15,
  AInputCommand_Up = 16,
  AInputCommand_Down = 17,
  AInputCommand_Left = 18,
  AInputCommand_Right = 19,
  AInputCommand_LeftWithUp = 20,
  AInputCommand_RightWithUp = 21,
  AInputCommand_Forward = 22,
  AInputCommand_ForwardWithUp = 23,
  AInputCommand_SuperSpeed_Forward_Debug = 24,
  AInputCommand_SuperSpeed = 25,
  AInputCommand_Backward = 26,
  AInputCommand_BackwardWithUp = 27,
  AInputCommand_PanLeft = 28,
  AInputCommand_PanRight = 29,
  AInputCommand_ZoomIn = 30,
  AInputCommand_ZoomOut = 31,
  AInputCommand_Look = 32,
  AInputCommand_LookUp = 33,
  AInputCommand_LookDown = 34,
  AInputCommand_LookLeft = 35,
  AInputCommand_LookRight = 36,
  AInputCommand_LookUpWithUp = 37,
  AInputCommand_LookDownWithUp = 38,
  AInputCommand_LookLeftWithUp = 39,
  AInputCommand_LookRightWithUp = 40,
  AInputCommand_Context1 = 41,
  AInputCommand_Context2 = 42,
  AInputCommand_Context3 = 43,
  AInputCommand_Context4 = 44,
  AInputCommand_SelectUp = 45,
  AInputCommand_SelectDown = 46,
  AInputCommand_SelectLeft = 47,
  AInputCommand_SelectRight = 48,
  AInputCommand_SelectPrevious = 49,
  AInputCommand_SelectNext = 50,
  AInputCommand_Menu = 51,
  AInputCommand_DebugMenu = 52,
  AInputCommand_Interact = 53,
  AInputCommand_Use = 54,
  AInputCommand_Shoot = 55,
  AInputCommand_ShootAlt = 56,
  AInputCommand_Jump = 57,
  AInputCommand_Speed = 58,
  AInputCommand_Brake = 59,
  AInputCommand_Accelerator = 60,
  AInputCommand_Bell = 61,
  AInputCommand_Trick1 = 62,
  AInputCommand_Trick2 = 63,
  AInputCommand_Trick3 = 64,
  AInputCommand_Trick4 = 65,
  AInputCommand_SideStep = 66,
  AInputCommand_Switch = 67,
  AInputCommand_Reload = 68,
  AInputCommand_Dodge = 69,
  AInputCommand_ElevateCameraCCW = 70,
  AInputCommand_ElevateCameraCW = 71,
  AInputCommand_RotateCameraCW = 72,
  AInputCommand_RotateCamera = 73,
  AInputCommand_RotateCameraCCW = 74,
  AInputCommand_Inventory = 75,
  AInputCommand_Icons = 76,
  AInputCommand_CustomCommand = 77,
  AInputCommand_ZLock = 78,
  AInputCommand_Quad = 79,
  AInputCommand_Horn = 80,
};

// The commands of one event, in controls-file order; a command beyond the
// 40 is dropped.
class AInputCommandArray
{
public:
  static constexpr Vorlen::TINT32 MAX_COMMANDS = 40;

  AInputCommandArray() : m_iNumCommands(0)
  {
    // Fills all 40 slots, because GetCommand may read beyond the count and Clear later resets just
    // the slots that were used.
    for (AInputCommand& rCommand : m_aCommands) rCommand = AInputCommand_None;
  }

  // Resets only the slots in use; the rest are None already. After three Add calls, slots 0 to 2
  // are written and the count returns to 0. The loop needs the old count, so the count is cleared
  // last.
  void Clear()
  {
    for (Vorlen::TINT32 i = 0; i < m_iNumCommands; i++) m_aCommands[i] = AInputCommand_None;
    m_iNumCommands = 0;
  }

  void Add(AInputCommand a_eCommand)
  {
    if (m_iNumCommands < MAX_COMMANDS) m_aCommands[m_iNumCommands++] = a_eCommand;
  }

  Vorlen::TINT32 GetNumCommands() const { return m_iNumCommands; }
  // Checks the index against the capacity, not the count. With two commands stored, index 5 is a
  // valid slot that still holds None, and index 40 or -1 gives None without touching the array.
  AInputCommand GetCommand(Vorlen::TINT32 a_iIndex) const
  {
    return a_iIndex >= 0 && a_iIndex < MAX_COMMANDS ? m_aCommands[a_iIndex] : AInputCommand_None;
  }

private:
  Vorlen::TINT32 m_iNumCommands;
  AInputCommand m_aCommands[MAX_COMMANDS];
};
