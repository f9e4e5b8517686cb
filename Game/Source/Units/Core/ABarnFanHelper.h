// The barn interior's fans for the barn-explore game: the lower set turns
// while the player is downstairs, the upper set otherwise.
#pragma once

#include "Math/TMatrix44.h"
#include "Units/Core/ASimAnimModelHelper.h"

class AAnimatableObject;

class ABarnFanHelper final : public ASimAnimModelHelper
{
public:
  static constexpr Vorlen::TINT32 MAX_NUM_FANS = 4;

  struct Fan
  {
    AAnimatableObject* m_pObject = TNULL;
    Vorlen::TFLOAT m_fAngle = 0.0f;
    Vorlen::TFLOAT m_fSpeed = 0.7853982f;
    Vorlen::TMatrix44 m_oMatrix = Vorlen::TMatrix44::IDENTITY;
  };

  ABarnFanHelper() = default;

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // The game owns the fans: nothing to release.
  void OnDestroy() override {}
  // A fan at Y <= 0 joins the lower set, any other the upper.
  void AddFan(AAnimatableObject* a_pObject, const Vorlen::TMatrix44& a_rPlacement);
  void SetCheckCameraSide(Vorlen::TBOOL a_bCheck) { m_bCheckCameraSide = a_bCheck; }

  Vorlen::TINT32 GetNumLowerFans() const { return m_iNumLowerFans; }
  Vorlen::TINT32 GetNumUpperFans() const { return m_iNumUpperFans; }
  const Fan& GetLowerFan(Vorlen::TINT32 a_iIndex) const { return m_aLowerFans[a_iIndex]; }
  const Fan& GetUpperFan(Vorlen::TINT32 a_iIndex) const { return m_aUpperFans[a_iIndex]; }

private:
  void UpdateFan(Fan& a_rFan, Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TINT32 m_iNumLowerFans = 0;
  Fan m_aLowerFans[MAX_NUM_FANS];
  Vorlen::TINT32 m_iNumUpperFans = 0;
  Fan m_aUpperFans[MAX_NUM_FANS];
  Vorlen::TBOOL m_bCheckCameraSide = TTRUE;
};
