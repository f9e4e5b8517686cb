// What the free-roaming micro games' tests share: the world fixture with
// the input map they all ask for by name (read from a controls file of the
// test's own), an owner state to hang a scene under (so that its removal
// can be seen) and a clean end: no assertion, every scene removed and
// freed.
#pragma once

#include <memory>

#include "Fixtures/PropertyTreeWriter.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Game/Helpers/WorldTestSupport.h"
#include "GameInterface/Stack/AGameState.h"
#include "Input/AInputMapManager.h"

namespace microgametest {

class MicroGameTest : public worldtest::WorldTest
{
protected:
  void SetUp() override
  {
    WorldTest::SetUp();
    assettest::WriteFile("Data/Options/Controls_Win.kvz",
                         fixtures::PropertyTreeWriter::WriteFile(fixtures::MakeControls({{"NormalPastrel", {{"Jump", {"Space"}}}}})));
    m_pMaps = std::make_unique<AInputMapManager>();
    m_pMaps->ReadControlsData();
    m_pOwner = new AGameState;
  }
  void TearDown() override
  {
    RemoveScenes();
    EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
    m_pMaps.reset();
    WorldTest::TearDown();
  }
  // Every scene still under the owner removed, then all freed.
  void RemoveScenes()
  {
    if (!m_pOwner) return;
    while (m_pOwner->GetNumChildStates() > 0) m_pOwner->GetChildStates().Begin()->Remove();
    delete m_pOwner;
    m_pOwner = nullptr;
    AGameState::DeleteDyingStates();
  }
  // The scene hangs under the owner, inserted.
  template <class T>
  T* Insert(T* a_pScene)
  {
    m_pOwner->AddChildState(a_pScene);
    a_pScene->OnInsertion();
    return a_pScene;
  }
  // The scene under the owner has not removed itself.
  bool Running() const { return m_pOwner->GetNumChildStates() == 1; }

  std::unique_ptr<AInputMapManager> m_pMaps;
  AGameState* m_pOwner = nullptr;
};

}  // namespace microgametest
