// The game's services set up as the game system and the root task set them:
// each face the world calls goes to the game's own class when one exists (a
// recording sound set up before stays). Fixtures call Set and Clear; a test
// that makes managers of its own holds a scope after them, which gives the
// faces back as they were when it ends. Header only: only the game's test
// programs need it.
//
//   ACameraManager oCameras;
//   testsupport::TGameServices oServices;   // after the managers it finds
#pragma once

#include "ALoadScreen.h"
#include "Cameras/ACameraManager.h"
#include "Debug/ADebugStatsOverlay.h"
#include "FX/AParticleEffectManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "HUD/AHudManager.h"
#include "Services/ACameraService.h"
#include "Services/ADebugDrawService.h"
#include "Services/AEffectService.h"
#include "Services/AHudService.h"
#include "Services/ALoadScreenService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Sound/ASoundManager.h"
#include "support/TRecordingSound.h"

namespace testsupport {

class TGameServices
{
public:
  TGameServices()
      : m_pSound(&ASoundService::Get()), m_pCameras(&ACameraService::Get()), m_pEffects(&AEffectService::Get()), m_pHud(&AHudService::Get()),
        m_pStates(&AStateStackService::Get()), m_pDebugDraw(&ADebugDrawService::Get()), m_pLoadScreen(&ALoadScreenService::Get())
  {
    Set();
  }
  ~TGameServices()
  {
    ASoundService::Set(m_pSound);
    ACameraService::Set(m_pCameras);
    AEffectService::Set(m_pEffects);
    AHudService::Set(m_pHud);
    AStateStackService::Set(m_pStates);
    ADebugDrawService::Set(m_pDebugDraw);
    ALoadScreenService::Set(m_pLoadScreen);
  }
  TGameServices(const TGameServices&) = delete;
  TGameServices& operator=(const TGameServices&) = delete;

  // Again, for managers made since.
  static void Set()
  {
    if (!TRecordingSound::Current() && ASoundManager::GetSingleton()) ASoundService::Set(ASoundManager::GetSingleton()->GetService());
    if (ACameraManager::GetSingleton()) ACameraService::Set(ACameraManager::GetSingleton());
    if (AParticleEffectManager::GetSingleton()) AEffectService::Set(AParticleEffectManager::GetSingleton());
    if (AHudManager::GetSingleton()) AHudService::Set(AHudManager::GetSingleton());
    if (AGameStateController::GetSingleton()) AStateStackService::Set(AGameStateController::GetSingleton());
    if (ADebugStatsOverlay::GetSingleton()) ADebugDrawService::Set(ADebugStatsOverlay::GetSingleton());
    ALoadScreenService::Set(&g_oLoadScreen);
  }
  static void Clear()
  {
    if (!TRecordingSound::Current()) ASoundService::Set(nullptr);
    ACameraService::Set(nullptr);
    AEffectService::Set(nullptr);
    AHudService::Set(nullptr);
    AStateStackService::Set(nullptr);
    ADebugDrawService::Set(nullptr);
    ALoadScreenService::Set(nullptr);
  }

private:
  // The faces as they were (a silent one stands for none).
  ASoundService* m_pSound;
  ACameraService* m_pCameras;
  AEffectService* m_pEffects;
  AHudService* m_pHud;
  AStateStackService* m_pStates;
  ADebugDrawService* m_pDebugDraw;
  ALoadScreenService* m_pLoadScreen;
};

}  // namespace testsupport
