// Cow tipping: the level's program (its interpreter and the 18 handlers) and
// the targets' movement.
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"

using namespace Vorlen;

// The opcode is the index into this table, and RunProgram uses it with no range test of its own. A
// handler's place must therefore equal its opcode number, and a new one needs its slot here and
// its number in the data at the same time.
const ACowTippingMiniGameState::t_Handler ACowTippingMiniGameState::ms_apHandlers[ACowTippingData::NUM_OPCODES] = {
    &ACowTippingMiniGameState::OpNop,          &ACowTippingMiniGameState::OpPlace,       &ACowTippingMiniGameState::OpLob,
    &ACowTippingMiniGameState::OpHide,         &ACowTippingMiniGameState::OpWait,        &ACowTippingMiniGameState::OpWaitHit,
    &ACowTippingMiniGameState::OpJump,         &ACowTippingMiniGameState::OpJumpIfTipped, &ACowTippingMiniGameState::OpJumpIfScore,
    &ACowTippingMiniGameState::OpArrow,        &ACowTippingMiniGameState::OpMark,        &ACowTippingMiniGameState::OpPopup,
    &ACowTippingMiniGameState::OpPowerBar,     &ACowTippingMiniGameState::OpPower,       &ACowTippingMiniGameState::OpScore,
    &ACowTippingMiniGameState::OpTimeLimit,    &ACowTippingMiniGameState::OpWin,         &ACowTippingMiniGameState::OpLose,
};

// SetProgram keeps the pointer that GetProgram hands out, so those instructions must stay alive
// and in place for as long as the program runs.
TBOOL ACowTippingMiniGameState::LoadData(const ACowTippingData& a_rData, TINT32 a_iLevel)
{
  TINT32 iCount = 0;
  const Instruction* pProgram = a_rData.GetProgram(a_iLevel, iCount);
  return SetProgram(pProgram, iCount);
}

// A program that fails the check leaves a null pointer and length 0, so RunProgram then runs
// nothing and returns 0. Only the interpreter's place is reset; the targets, points and outcome
// stay as they are.
TBOOL ACowTippingMiniGameState::SetProgram(const Instruction* a_pProgram, TINT32 a_iCount)
{
  const TBOOL bValid = ACowTippingData::CheckProgram(a_pProgram, a_iCount);
  m_pProgram = bValid ? a_pProgram : TNULL;
  m_iProgramLength = bValid ? a_iCount : 0;
  m_iProgramCounter = 0;
  m_iCurrentInstruction = -1;
  m_bWaiting = TFALSE;
  return bValid;
}

TINT32 ACowTippingMiniGameState::RunProgram(TFLOAT a_fDeltaTime)
{
  // The time comes off once per update and before any handler, so a wait begun in this update
  // keeps its full length. A wait of 1.0 with updates of 0.5 stops at 1.0, then at 0.5, and goes
  // on in the third update at 0.0.
  if (m_bWaiting) m_fWaitLeft -= a_fDeltaTime;
  TINT32 iRun = 0;
  // The <= lets 81 instructions run: the first and 80 more. A program that jumps in a circle
  // without a wait thus gives control back and resumes at the same place in the next update.
  while (m_pProgram && m_eOutcome == OUTCOME_PLAYING && iRun <= MAX_FURTHER_INSTRUCTIONS && m_iProgramCounter >= 0 && m_iProgramCounter < m_iProgramLength)
  {
    // A handler may move the counter (a jump) or set it back (a wait).
    const Instruction& rInstruction = m_pProgram[m_iProgramCounter];
    // The counter moves on before the handler is called, so a jump can simply overwrite it and
    // WaitFor can put it back to m_iCurrentInstruction. Moving it afterwards would spoil both.
    m_iCurrentInstruction = m_iProgramCounter++;
    iRun++;
    if (!(this->*ms_apHandlers[rInstruction.m_uiOpcode])(rInstruction)) break;
  }
  return iRun;
}

void ACowTippingMiniGameState::PlayAgain()
{
  // The units are kept in their slots and only made inactive; when the program places a cow again,
  // PlaceTargetUnit reuses the one that is there.
  for (TINT32 i = 0; i < MAX_TARGETS; i++)
  {
    m_aTargets[i] = Target();
    ShowTargetUnit(i, TFALSE);
  }
  m_iProgramCounter = 0;
  // Without this a wait cut off by the end of the last round would lend its remaining time to the
  // first wait of the new one.
  m_bWaiting = TFALSE;
  m_iMarkedTarget = -1;
  m_iNumTipped = m_iNumShots = m_iPoints = 0;
  m_eOutcome = OUTCOME_PLAYING;
  m_bGameOverHandled = m_bResultTextShown = m_bEnded = TFALSE;
  m_oPopup.Hide();
  PlaceCamera();
  PlayAgainFromCountdown();
}

// The handlers: true goes on to the next instruction in the same update.

TBOOL ACowTippingMiniGameState::OpNop(const Instruction&)
{
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpPlace(const Instruction& a_rInstruction)
{
  Target& rTarget = m_aTargets[a_rInstruction.m_uiTarget];
  // Starting from an empty Target drops an earlier tip or lob, so a cow placed a second time
  // counts as standing and untipped.
  rTarget = Target();
  if (!FindTargetPlace(a_rInstruction.m_iArg, rTarget.m_vPosition))
    rTarget.m_vPosition = TVector4(TFLOAT(a_rInstruction.m_iArg - 1) * 3.0f - 10.0f, 0.0f, 12.0f, 1.0f);
  // The height at placing is where MoveTargets lets a lobbed cow land. Without a locator the cows
  // stand 3 apart at z 12: argument 1 gives x -10, argument 4 gives x -1.
  rTarget.m_fGround = rTarget.m_vPosition.y;
  rTarget.m_bPlaced = rTarget.m_bShown = TTRUE;
  PlaceTargetUnit(a_rInstruction.m_uiTarget);
  return TTRUE;
}

// This only sets the speed; MoveTargets does the moving. A lob of a cow already in the air
// replaces its speed and keeps its ground height.
TBOOL ACowTippingMiniGameState::OpLob(const Instruction& a_rInstruction)
{
  Target& rTarget = m_aTargets[a_rInstruction.m_uiTarget];
  rTarget.m_fRise = a_rInstruction.m_fValue;
  rTarget.m_bInAir = TTRUE;
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpHide(const Instruction& a_rInstruction)
{
  m_aTargets[a_rInstruction.m_uiTarget].m_bShown = TFALSE;
  ShowTargetUnit(a_rInstruction.m_uiTarget, TFALSE);
  // The mark goes with the cow, or the arrow would go on pointing at one that is no longer shown.
  if (m_iMarkedTarget == a_rInstruction.m_uiTarget) m_iMarkedTarget = -1;
  return TTRUE;
}

// The same handler calls this in update after update: the first call stores the time, the later
// ones only test what RunProgram has left of it. Zero or negative seconds pass at once.
TBOOL ACowTippingMiniGameState::WaitFor(TFLOAT a_fSeconds)
{
  if (!m_bWaiting)
  {
    m_bWaiting = TTRUE;
    m_fWaitLeft = a_fSeconds;
  }
  if (m_fWaitLeft > 0.0f)
  {
    m_iProgramCounter = m_iCurrentInstruction;
    return TFALSE;
  }
  m_bWaiting = TFALSE;
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpWait(const Instruction& a_rInstruction)
{
  return WaitFor(a_rInstruction.m_fValue);
}

// Goes on to the next instruction when the cow is tipped, and jumps to m_iArg when the time runs
// out first. At instruction 7 with argument 12, a tip leads to 8 and a timeout to 12.
TBOOL ACowTippingMiniGameState::OpWaitHit(const Instruction& a_rInstruction)
{
  if (m_aTargets[a_rInstruction.m_uiTarget].m_bTipped)
  {
    // The tip can come in the middle of the wait; left set, the flag would make the next wait use
    // up this one's remaining time.
    m_bWaiting = TFALSE;
    return TTRUE;
  }
  if (WaitFor(a_rInstruction.m_fValue)) m_iProgramCounter = a_rInstruction.m_iArg;
  // WaitFor puts the counter back to this instruction while time is left, so equality means still
  // waiting and ends the update's run.
  return m_iProgramCounter != m_iCurrentInstruction;
}

TBOOL ACowTippingMiniGameState::OpJump(const Instruction& a_rInstruction)
{
  m_iProgramCounter = a_rInstruction.m_iArg;
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpJumpIfTipped(const Instruction& a_rInstruction)
{
  if (m_aTargets[a_rInstruction.m_uiTarget].m_bTipped) m_iProgramCounter = a_rInstruction.m_iArg;
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpJumpIfScore(const Instruction& a_rInstruction)
{
  // m_uiTarget is a number of cows here, not a slot, and it is compared with the cows tipped;
  // points given by OpScore have no effect on it.
  if (m_iNumTipped >= a_rInstruction.m_uiTarget) m_iProgramCounter = a_rInstruction.m_iArg;
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpArrow(const Instruction& a_rInstruction)
{
  m_iArrowMode = a_rInstruction.m_uiTarget;
  m_oArrow.SetMode(m_iArrowMode);
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpMark(const Instruction& a_rInstruction)
{
  m_iMarkedTarget = a_rInstruction.m_uiTarget;
  return TTRUE;
}

// Only stores the text and its time; UpdateHud opens the box and counts the time down.
TBOOL ACowTippingMiniGameState::OpPopup(const Instruction& a_rInstruction)
{
  m_iPopupText = a_rInstruction.m_iArg;
  m_fPopupLeft = a_rInstruction.m_fValue;
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpPowerBar(const Instruction& a_rInstruction)
{
  m_bPowerBarShown = a_rInstruction.m_uiTarget != 0;
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpPower(const Instruction& a_rInstruction)
{
  m_fPower = a_rInstruction.m_fValue;
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpScore(const Instruction& a_rInstruction)
{
  m_iPoints += a_rInstruction.m_iArg;
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpTimeLimit(const Instruction& a_rInstruction)
{
  // The limit is a moment on the game's clock while the display wants a length: with 30 seconds
  // elapsed and a value of 60, the limit is 90 and the clock's total 60.
  SetTimeLimit(GetElapsedTime() + a_rInstruction.m_fValue);
  GetTimeLeftHud().SetTotalTime(a_rInstruction.m_fValue);
  GetTimeLeftHud().SetHidden(TFALSE);
  return TTRUE;
}

TBOOL ACowTippingMiniGameState::OpWin(const Instruction&)
{
  m_eOutcome = OUTCOME_WON;
  return TFALSE;
}

TBOOL ACowTippingMiniGameState::OpLose(const Instruction&)
{
  m_eOutcome = OUTCOME_LOST;
  return TFALSE;
}

// Targets in the air rise and fall back under the game's gravity (up is
// -y).

void ACowTippingMiniGameState::MoveTargets(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < MAX_TARGETS; i++)
  {
    Target& rTarget = m_aTargets[i];
    // A unit just made takes its pose once its animations are there.
    if (rTarget.m_bShown) PoseTargetUnit(i);
    if (!rTarget.m_bInAir) continue;
    // The height moves by the old speed before gravity lowers it: a rise of 5 over 0.1 seconds
    // lifts the cow by 0.5, and at gravity 9.8 leaves a rise of 4.02.
    rTarget.m_vPosition.y -= rTarget.m_fRise * a_fDeltaTime;
    rTarget.m_fRise -= ms_fGravity * a_fDeltaTime;
    // As up is -y, a y at or beyond the ground value means landed. The cow is set exactly on the
    // ground so that a long step can't leave it below.
    if (rTarget.m_vPosition.y >= rTarget.m_fGround)
    {
      rTarget.m_vPosition.y = rTarget.m_fGround;
      rTarget.m_bInAir = TFALSE;
    }
    PlaceTargetUnit(i);
  }
}
