// A ball of the barn pool: its model follows its pool-ball steer; it tells
// the game its place, radius, steer state and the kind of the first ball it
// touched.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"

class APoolBallSteer;

class AUnitPoolBall : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitPoolBall, AAnimatedUnit)

public:
  enum PoolBallKind : Vorlen::TINT32
  {
    KIND_CUE = 0,
    KIND_BLACK = 1,
    KIND_SOLID = 2,
    KIND_STRIPE = 3,
    KIND_NONE = 4,
  };

  AUnitPoolBall() = default;
  ~AUnitPoolBall() override = default;

  // The animated unit's spawn, then flags 0x04 and 0x08.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The model at the steer facing +X, then the components.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;

  // Caches the unit's steer when it is a pool-ball steer.
  void InitSteer();
  void GetPosition(Vorlen::TVector4& a_rOut) const;
  void SetPosition(const Vorlen::TVector4& a_rPosition);
  Vorlen::TFLOAT GetRadius() const;
  // No other pool ball overlaps this one.
  Vorlen::TBOOL IsPlaceFree() const;
  Vorlen::TINT32 GetSteerState() const;
  // The kind of the first ball its steer touched, forgetting it; 4 when
  // none.
  Vorlen::TINT32 TakeFirstContactKind();
  void SetKind(Vorlen::TINT32 a_iKind) { m_eBallKind = a_iKind; }
  Vorlen::TINT32 GetKind() const { return m_eBallKind; }
  APoolBallSteer* GetBallSteer() const { return m_pBallSteer; }

private:
  Vorlen::TINT32 m_eBallKind = KIND_NONE;
  APoolBallSteer* m_pBallSteer = TNULL;
};
