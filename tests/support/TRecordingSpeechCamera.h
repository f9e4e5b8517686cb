// A speech camera for tests: it says it is current (or not, as told), keeps
// the shots and the actors it is given in order, and hands out the stand
// points and directions the test sets.
#pragma once

#include <map>
#include <vector>

#include "Services/ASpeechCameraService.h"
#include "Units/Core/AUnit.h"

namespace testsupport {

// Takes the place of the speech camera while a test runs: the constructor registers the object as
// the service, and the destructor passes null instead of whatever was set before. The public
// fields work both ways: a test fills in the setup index and stand points before the code runs,
// then reads the shown unit, shots and actors afterwards. The rig and HUD calls do nothing.
class TRecordingSpeechCamera : public ASpeechCameraService
{
public:
  TRecordingSpeechCamera() { ASpeechCameraService::Set(this); }
  ~TRecordingSpeechCamera() override { ASpeechCameraService::Set(nullptr); }

  Vorlen::TBOOL IsPresent() const override { return TTRUE; }
  Vorlen::TBOOL IsCurrent() const override { return m_bCurrent; }
  void MakeCurrent() override { m_bCurrent = true; }
  Vorlen::TINT32 GetShownUnitId() const override { return m_iShown; }
  Vorlen::TINT32 GetSetupIndex() const override { return m_iSetup; }
  void SelectRigByName(const char*) override {}
  void SetRigPosition(const Vorlen::TVector4&) override {}
  void SetRigDirection(const Vorlen::TVector4&) override {}
  void SetRigMatrix(const Vorlen::TMatrix44&) override {}
  // The key lands in the same field as a unit id, but the shot list is left alone; only
  // SetShotForUnit adds to it.
  void SetShot(Vorlen::TINT32, Vorlen::TINT32, Vorlen::TINT32 a_iKey, Vorlen::TBOOL) override { m_iShown = a_iKey; }
  void SetShotForUnit(Vorlen::TINT32, Vorlen::TINT32 a_iUnitId) override
  {
    m_iShown = a_iUnitId;
    m_aShotsForUnits.push_back(a_iUnitId);
  }
  void ClearShot() override { m_iShown = -1; }
  void ClearActors() override { m_aActors.clear(); }
  Vorlen::TBOOL AddActor(AUnit* a_pUnit) override
  {
    // Four actors fit; a fifth is refused and not stored. Repeated pointers each use up a place.
    if (m_aActors.size() >= 4) return TFALSE;
    m_aActors.push_back(a_pUnit);
    return TTRUE;
  }
  Vorlen::TBOOL GetStandPoint(Vorlen::TINT32 a_iActor, Vorlen::TVector4& a_rOut) const override
  {
    const auto it = m_oStandPoints.find(a_iActor);
    if (it == m_oStandPoints.end()) return TFALSE;
    a_rOut = it->second;
    return TTRUE;
  }
  Vorlen::TBOOL GetFaceDirection(Vorlen::TINT32 a_iActor, Vorlen::TVector4& a_rOut) const override
  {
    // The stand point map only decides whether there is a direction, which is then +z for each
    // actor; without an entry a_rOut stays untouched.
    if (m_oStandPoints.find(a_iActor) == m_oStandPoints.end()) return TFALSE;
    a_rOut = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 1.0f);
    return TTRUE;
  }
  void HideHUD() override {}
  void RestoreHUD() override {}
  void ReleaseActors(Vorlen::TBOOL) override { m_aActors.clear(); }
  void ReleaseAll() override { m_aActors.clear(); }

  bool m_bCurrent = false;
  Vorlen::TINT32 m_iShown = -1;
  Vorlen::TINT32 m_iSetup = 0;
  std::vector<AUnit*> m_aActors;
  std::vector<Vorlen::TINT32> m_aShotsForUnits;
  std::map<Vorlen::TINT32, Vorlen::TVector4> m_oStandPoints;
};

}  // namespace testsupport
