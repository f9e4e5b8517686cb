// What the game loader's files share: the names of its packs, states and
// units and the trace's formatting.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

namespace AGameLoaderPrivate {

using namespace Vorlen;

// The product is 32-bit and unsigned, so counts from 4096 up wrap: MiB(4095) is 4293918720, but
// MiB(4096) is 0.
constexpr TUINT32 MiB(TUINT32 a_uiCount)
{
  return a_uiCount * 1048576u;
}

// The step handed to managers that the loader ticks by hand, as UpdateHUD and StopMusic do.
constexpr TFLOAT kFrameTime = 1.0f / 30.0f;
const char* const kFrontEndLibrary = "lib_frontend";
const char* const kGameLoaderMainGameLibrary = "lib_maingame";
const char* const kSequenceFolder = "ScriptedSequence/";
const char* const kGolfFlagType = "sim_golf_flag";
const char* const kGolfFlagAnimation = "waveflag";
const char* const kGolfFlagLocator = "golf_flag";
const char* const kPlayerUnitType = "player";
const char* const kPlayerUnitName = "simplayer";
const char* const kGameLoaderPlayerStartGoal = "park2_goals_playerstart";
const char* const kHoneyReplay = "honey_collecting_replay";
const char* const kSunglasses = "sunglasses";
const char* const kSunglassesQuest = "Tamsin Pastrel Secrets";
const char* const kBarnExploreState = "ABarnExploreMinigameState";
const char* const kCookingState = "ACookingMiniGame";
const char* const kGopherShopState = "AGopherShopGame";
const char* const kEndGameState = "AEndGameState";
const char* const kSimState = "ASimState";
const char* const kCarouselState = "AFrontEndMiniGameState2";

// The states a mini-game or sequence does not go back to.
inline TBOOL IsMainGameState(const char* a_szName)
{
  // The null test has to come first, since strcmp may not be given a null pointer. A null name
  // counts as not being a main game state.
  return a_szName && (strcmp(a_szName, kSimState) == 0 || strcmp(a_szName, "AReplayVariantSelectState") == 0 ||
                      strcmp(a_szName, "AAnimalConversationState") == 0);
}

template <typename T>
T* Get()
{
  return T::GetSingleton();
}

// Declared apart from the definition so that it can carry the format attribute, which lets the
// compiler check the arguments from the third on against the format string.
inline void TraceFormat(AGameLoader::t_TraceCallback a_fnTrace, const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
inline void TraceFormat(AGameLoader::t_TraceCallback a_fnTrace, const char* a_szFormat, ...)
{
  // Without a callback nothing is formatted, though the caller's arguments have been evaluated by
  // then.
  if (!a_fnTrace) return;
  char szStep[160];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  // Longer messages are cut to 159 characters plus the terminator. The buffer lives on the stack,
  // so a callback that wants to keep the text has to copy it.
  vsnprintf(szStep, sizeof(szStep), a_szFormat, vArgs);
  va_end(vArgs);
  a_fnTrace(szStep);
}

}  // namespace AGameLoaderPrivate

// ms_oState is named without its class, so the macro is meant for use inside AGameLoader's own
// methods.
#define TRACEF(...) AGameLoaderPrivate::TraceFormat(ms_oState.m_fnTrace, __VA_ARGS__)
