// The world of the yard units' tests: networks and units of the navigation
// tests, recording effects (the effect types each test names) and sound,
// and where a unit stands.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game/UnitMovement/NavTestSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "support/TRecordingEffects.h"

namespace yardtest {

class YardUnitsTest : public navtest::NavTest
{
protected:
  explicit YardUnitsTest(std::vector<std::string> a_oEffectTypes) : m_oEffectTypes(std::move(a_oEffectTypes)) { m_bWithUnits = true; }

  void SetUp() override
  {
    navtest::NavTest::SetUp();
    m_pEffects = std::make_unique<testsupport::TRecordingEffects>(m_oEffectTypes);
    m_pSound = std::make_unique<interactiontest::SoundRequests>();
  }
  void TearDown() override
  {
    m_pSound.reset();
    m_pEffects.reset();
    navtest::NavTest::TearDown();
  }

  static Vorlen::TVector4 At(const AUnit* a_pUnit)
  {
    Vorlen::TVector4 v;
    a_pUnit->GetSteer()->GetPosition(v);
    return v;
  }

  std::vector<std::string> m_oEffectTypes;
  std::unique_ptr<testsupport::TRecordingEffects> m_pEffects;
  std::unique_ptr<interactiontest::SoundRequests> m_pSound;
};

}  // namespace yardtest
