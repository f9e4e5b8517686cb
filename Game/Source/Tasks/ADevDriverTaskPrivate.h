// What the development driver's files share: its names and small helpers.
#pragma once

#include <cstdio>
#include <cstring>

#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

namespace ADevDriverPrivate {

using namespace Vorlen;

const char* const kSunglasses = "sunglasses";

// Tiers of acts 1 to 3, at index act - 1. Dev_GetNumTiersInAct falls back on them while the quest
// manager has no count to give.
constexpr TINT32 kFixedTiersPerAct[3] = {16, 20, 18};
constexpr const char* kDevSaveFileName = "Quelbrook_devsave.pz";
// NameMainProfile copies this into 16 characters with the closing zero, so it may have 15 at most.
constexpr const char* kDefaultName = "Crispin";
constexpr const char* kGameLoaderDevPlayerStartGoal = "park2_goals_playerstart";

inline TINT32 GameLoaderDevClamp(TINT32 a_iValue, TINT32 a_iMin, TINT32 a_iMax)
{
  return a_iValue < a_iMin ? a_iMin : a_iValue > a_iMax ? a_iMax : a_iValue;
}

// Without a scheduler the step is 0, so clocks fed from it stand still.
inline TFLOAT SchedulerDelta()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f;
}

inline AUnit* GameLoaderDevPlayerUnit()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

// The current state; a mini-game's result screen, which runs as the game
// state's child, stands for it.
inline AGameState* GameLoaderDevCurrentState()
{
  AGameStateController* pController = AGameStateController::GetSingleton();
  AGameState* pState = pController ? pController->GetCurrentState() : TNULL;
  AGameState* pResults = pState ? pState->FindChildState(&TGetClass(AAnticGameOverState)) : TNULL;
  return pResults ? pResults : pState;
}

// Compares the exact class name, so a derived class does not match. While a result screen stands
// for the state, its name is the one compared.
inline TBOOL IsCurrentClassNamed(const char* a_szName)
{
  AGameState* pState = GameLoaderDevCurrentState();
  return pState && strcmp(pState->GetClass()->GetName(), a_szName) == 0;
}

inline APlayerSimProfile* GameLoaderDevMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

// A main gender of 2 (not chosen) becomes 0.
inline void FixMainGender()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (pProfiles && pProfiles->GetMainGender() == 2) pProfiles->SetMainGender(0);
}

// A main profile without a name is given the default one.
inline void NameMainProfile()
{
  APlayerSimProfile* pProfile = GameLoaderDevMainProfile();
  if (!pProfile || !pProfile->GetName().IsEmpty()) return;
  TWCHAR awcName[16];
  TINT32 i = 0;
  // Widening one character at a time is right only for an ASCII name.
  for (; kDefaultName[i]; i++) awcName[i] = TWCHAR(kDefaultName[i]);
  awcName[i] = 0;
  pProfile->SetName(awcName);
}

inline TBOOL EndsOption(char a_cChar)
{
  // Tabs do not count as an end.
  return a_cChar == 0 || a_cChar == ' ' || a_cChar == '"';
}

inline void Flush()
{
  fflush(stdout);
}

}  // namespace ADevDriverPrivate
