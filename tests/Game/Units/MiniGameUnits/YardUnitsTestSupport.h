// The world of the yard units' tests: networks and units of the navigation
// tests, recording effects (the effect types each test names) and sound,
// and where a unit stands.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/GUIDemoData.h"
#include "GUI/AGUI2MiniMap.h"
#include "GUI/T2GUITextureSectionManager.h"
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

// The demo's texture sections, written into the test's folder and open
// while the object lives, so that the games' map icons find their pictures.
class DemoSections
{
public:
  DemoSections()
  {
    fixtures::WriteDemoGUIFiles(".");
    m_bOpen = Vorlen::T2GUITextureSectionManager::Open("data/gui/texsec.kvz", nullptr);
  }
  ~DemoSections()
  {
    if (m_bOpen) Vorlen::T2GUITextureSectionManager::Close();
  }
  bool IsOpen() const { return m_bOpen; }

private:
  bool m_bOpen = false;
};

// A map icon as "<picture> <picture at the rim> <kind>".
inline std::string DescribeIcon(const AGUI2MiniMap::Icon* a_pIcon)
{
  const auto Name = [](const Vorlen::T2GUITextureSection* a_pSection) { return std::string(a_pSection ? a_pSection->GetName() : "none"); };
  return a_pIcon ? Name(a_pIcon->m_pSection) + " " + Name(a_pIcon->m_pEdgeSection) + " " + std::to_string(a_pIcon->m_iKind) : "no icon";
}

}  // namespace yardtest
