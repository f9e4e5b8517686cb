// The game loader: moves the game between front end, main game, mini-games
// and scripted sequences.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AGameLoader : public Vorlen::TObject
{
  TDECLARE_CLASS(AGameLoader, Vorlen::TObject)

public:
  static void LoadFrontEnd();
  static void DestroyLevel();
  static void DestroyAll();
  // True when the transition has finished.
  static Vorlen::TBOOL UpdateTransitionTask();
  static Vorlen::TBOOL IsBarnExploreMiniGame() { return TFALSE; }
  static Vorlen::TBOOL IsFrontEndRequested() { return ms_bFrontEndRequested; }

  // Developer requests from the command line; none exist yet.
  static Vorlen::TBOOL Dev_IsMiniGameRequested() { return TFALSE; }
  static Vorlen::TBOOL Dev_IsSimStateRequested() { return TFALSE; }
  static Vorlen::TBOOL Dev_SetupSaveFileAtBoot() { return TTRUE; }
  static void Dev_UpdateMiniGameRequest() {}
  static void Dev_UpdateSimStateRequest() {}
  static void Dev_UpdateDevTierSequence() {}
  static Vorlen::TBOOL Dev_IsRequestPending() { return TFALSE; }

private:
  AGameLoader() = default;

  static Vorlen::TBOOL ms_bFrontEndRequested;
};
