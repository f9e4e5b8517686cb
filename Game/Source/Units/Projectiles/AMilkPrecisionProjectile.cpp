#include "Units/Projectiles/AMilkPrecisionProjectile.h"

#include "Services/AEffectService.h"
#include "Units/MiniGameUnits/APrecisionScarecrow.h"
#include "Units/MiniGameUnits/APrecisionTargetItem.h"

using namespace Vorlen;

AMilkPrecisionProjectile::AMilkPrecisionProjectile()
{
  m_oHitUnit = TNULL;
}

void AMilkPrecisionProjectile::OnHit()
{
  if (AUnit* pHit = GetHitUnit()) TellTarget(pHit);
  TVector4 vDirection;
  GetDirection(vDirection);
  vDirection.y = -vDirection.y;
  vDirection.Normalise();
  AEffectService::Get().CreateEffect(m_iSplashEffect, m_vPosition, vDirection);
  AMilkProjectile::OnHit();
}

void AMilkPrecisionProjectile::TellTarget(AUnit* a_pUnit)
{
  if (a_pUnit->IsA(&TGetClass(APrecisionTargetItem)))
    static_cast<APrecisionTargetItem*>(a_pUnit)->SetHit(TTRUE, m_iStreamId);
  else if (a_pUnit->IsA(&TGetClass(APrecisionScarecrow)))
    static_cast<APrecisionScarecrow*>(a_pUnit)->OnSquirted(TTRUE);
}
