// A chasing-chicks game record standing in for the game's state: players
// by their units (the nearest within the squared bound answers), the throw
// camera following whatever unit the test names, knock-outs and map icons
// kept for the test to read.
#pragma once

#include <string>
#include <vector>

#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/MiniGameUnits/AChasingChicksGame.h"

namespace chickstest {

class FakeChasingChicksGame : public AChasingChicksGame
{
public:
  AUnit* FindNearestPlayerUnit(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT& a_rfRadius, Vorlen::TINT32& a_riIndex) override
  {
    a_riIndex = -1;
    AUnit* pFound = nullptr;
    for (Vorlen::TINT32 i = 0; i < iPlayerCount; i++)
    {
      AUnit* pUnit = aPlayers[i].pUnit;
      if (!pUnit || !pUnit->GetSteer()) continue;
      Vorlen::TVector4 vAt;
      pUnit->GetSteer()->GetPosition(vAt);
      const Vorlen::TFLOAT fDx = vAt.x - a_rPoint.x, fDz = vAt.z - a_rPoint.z;
      const Vorlen::TFLOAT fSq = fDx * fDx + fDz * fDz;
      if (fSq >= a_rfRadius) continue;
      a_rfRadius = fSq;
      a_riIndex = i;
      pFound = pUnit;
    }
    return pFound;
  }
  void KnockOutUnit(AUnit* a_pUnit) override { aKnockedOut.push_back(a_pUnit); }
  Vorlen::TBOOL IsThrowCameraFollowing(const AUnit* a_pUnit) const override { return a_pUnit && a_pUnit == pCameraFollows; }
  void FollowThrow(AUnit* a_pUnit) override { pCameraFollows = a_pUnit; }
  void SetThrowCameraAngle(Vorlen::TFLOAT a_fDegrees) override { fCameraAngle = a_fDegrees; }
  void SetThrowCameraDistance(Vorlen::TFLOAT a_fDistance) override { fCameraDistance = a_fDistance; }
  void ResetThrowCamera() override
  {
    pCameraFollows = nullptr;
    iCameraResets++;
  }
  Vorlen::TINT32 AddMapIcon(const Vorlen::TVector4&, const Vorlen::TVector4&, Vorlen::TUINT32 a_uiColour) override
  {
    aIconShown.push_back(false);
    aIconColour.push_back(a_uiColour);
    return Vorlen::TINT32(aIconShown.size()) - 1;
  }
  void MoveMapIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4&, const Vorlen::TVector4&, Vorlen::TBOOL a_bShown) override
  {
    if (a_iIcon >= 0 && a_iIcon < Vorlen::TINT32(aIconShown.size())) aIconShown[a_iIcon] = a_bShown;
  }

  std::vector<AUnit*> aKnockedOut;
  AUnit* pCameraFollows = nullptr;
  Vorlen::TFLOAT fCameraAngle = 0.0f;
  Vorlen::TFLOAT fCameraDistance = 0.0f;
  int iCameraResets = 0;
  std::vector<bool> aIconShown;
  std::vector<Vorlen::TUINT32> aIconColour;
};

}  // namespace chickstest
