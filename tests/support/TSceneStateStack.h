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

  void PushState(AGameState* a_pState) override
  {
    m_iPushes++;
    delete a_pState;
  }
  void Request(AScreenRequest& a_rRequest) override
  {
    switch (a_rRequest.eKind)
    {
    case AScreenRequest::KIND_SCENE_TERRAIN: m_iTerrain = a_rRequest.iValue; break;
    case AScreenRequest::KIND_SCENE_SPAWN_PLAYER: m_iSpawns++; break;
    case AScreenRequest::KIND_SCENE_LEAVE: m_iLeaves++; break;
    case AScreenRequest::KIND_SCENE_PREVIOUS: a_rRequest.szName = m_szPrevious; break;
    default: break;
    }
  }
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
