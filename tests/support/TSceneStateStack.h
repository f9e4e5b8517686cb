// A state stack for the scenes the loader enters by state name (the shop,
// the kitchen): it names the state left for them, records the terrain and
// flag bits they set and how often they leave, and drops the states pushed on it. For its
// life it is the world's state-stack service.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Services/AStateStackService.h"

namespace testsupport {

class TSceneStateStack : public AStateStackService
{
public:
  TSceneStateStack() : m_pPrevious(&AStateStackService::Get()) { AStateStackService::Set(this); }
  ~TSceneStateStack() override { AStateStackService::Set(m_pPrevious); }
  TSceneStateStack(const TSceneStateStack&) = delete;
  TSceneStateStack& operator=(const TSceneStateStack&) = delete;

  Vorlen::TUINT16 GetFlags() const override { return 0; }
  Vorlen::TINT32 GetNumStates() const override { return 0; }
  Vorlen::TBOOL IsCurrentState(const char*) const override { return TFALSE; }
  Vorlen::TBOOL IsCurrentStateExactly(const char*) const override { return TFALSE; }
  Vorlen::TBOOL IsStateOnStack(const char*) const override { return TFALSE; }
  AGameState* GetCurrentState() const override { return nullptr; }
  AGameState* FindStateOnStack(const char*) const override { return nullptr; }
  void PushState(AGameState* a_pState) override
  {
    m_iPushes++;
    delete a_pState;
  }
  void PushStateByName(const char*) override {}
  void PopCurrentGameState() override {}
  void AddChildStateByName(const char*) override {}
  void RemoveChildState(const char*) override {}
  void ShowOverlay(Vorlen::TBOOL, Vorlen::TBOOL, Vorlen::TFLOAT, Vorlen::TBOOL) override {}
  void SetSceneTerrain(Vorlen::TINT32 a_iTerrain) override { m_iTerrain = a_iTerrain; }
  void SpawnSimPlayer() override { m_iSpawns++; }
  void LeaveMiniGame(Vorlen::TBOOL) override { m_iLeaves++; }
  const char* GetPrevGameStateName() const override { return m_szPrevious; }
  void SetFlags(Vorlen::TUINT16 a_uiFlags) override { m_uiFlags |= a_uiFlags; }

  const char* m_szPrevious = "";
  int m_iTerrain = -1;
  int m_iSpawns = 0;
  int m_iLeaves = 0;
  int m_iPushes = 0;
  // The transition flag bits the scene added.
  Vorlen::TUINT16 m_uiFlags = 0;

private:
  AStateStackService* m_pPrevious;
};

}  // namespace testsupport
