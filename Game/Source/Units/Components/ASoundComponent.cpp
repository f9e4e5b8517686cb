/*
 * Plays positional cues for a unit on request from scripts, but thins them out. PlaySound refuses
 * while its last cue is still in use, then tests a minimum interval, a budget and a random draw.
 * The last cue, the last play time and the budget carry over between calls.
 */
#include "Units/Components/ASoundComponent.h"

#include "ARandom.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

AFunctionTable ASoundComponent::ms_oFunctionTable(&TGetClass(ASoundComponent), &AUnitComponent::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(ASoundComponent)
TDEFINE_CLASS_RECORD(ASoundComponent, AUnitComponent, 0, 1)

namespace {

TFLOAT SoundComponentGetTotalTime()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetTotalTime() : 0.0f;
}

}  // namespace

void ASoundComponent::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&AUnitComponent::GetScriptInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("PlaySound", &ASoundComponent::PlaySound));
}

void ASoundComponent::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// Starting one second in the past gives a first call right after creation an elapsed time of about
// 1.
ASoundComponent::ASoundComponent() : m_pData(TNULL), m_iLastCue(-1), m_fLastPlayTime(SoundComponentGetTotalTime() - 1.0f), m_fBudget(0.0f) {}

AUnitComponentManager* ASoundComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

void ASoundComponent::PlaySound(TINT32 a_iCue, TFLOAT a_fChance, TFLOAT a_fMinInterval)
{
  ASoundService& rSound = ASoundService::Get();
  if (m_iLastCue != -1 && rSound.IsCueUsed(m_iLastCue)) return;
  const TFLOAT fNow = SoundComponentGetTotalTime();
  const TFLOAT fElapsed = fNow - m_fLastPlayTime;
  m_fBudget += fElapsed;
  if (!(fElapsed > a_fMinInterval) || !(m_fBudget > PLAY_COST)) return;
  ARandom* pRandom = ARandom::GetSingleton();
  // The upper bound is 10 divided by the elapsed seconds, so a cue grows likelier with silence.
  // For a chance of 0.5, the bound is 2 after 5 seconds and 0.5 after 20, where nearly any draw
  // passes. An interval of zero or more keeps the divisor positive.
  const TFLOAT fDraw = pRandom ? pRandom->m_oRandom.GetFloatMinMax(0.0f, 1.0f / (fElapsed * 0.1f)) : 0.0f;
  if (!(a_fChance > fDraw)) return;
  m_fBudget -= PLAY_COST;
  m_fLastPlayTime = fNow - 0.0001f;
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer) return;
  // Remembered for the in-use test at the top of the next call.
  m_iLastCue = rSound.PlayCueAtPosition(a_iCue, pSteer->GetPositionRef());
}
