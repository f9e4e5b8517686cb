// A group of three night-barn characters who chat among themselves: one
// talks at a time, with pauses of 2 to 5 seconds, and the player hears the
// lines only within sqrt(6) of the listening point ("tobin"). In the
// basement the group keeps still.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"

class AUnit;
namespace Vorlen {
class TRandom;
}

class ABarnChatHelper
{
public:
  static constexpr Vorlen::TINT32 MAX_ACTORS = 3;
  static constexpr Vorlen::TINT32 NAME_SIZE = 8;

  struct Actor
  {
    Vorlen::TINT32 m_iState = 0;
    AUnit* m_pUnit = TNULL;
    Vorlen::TFLOAT m_fTimer = 0.0f;
    char m_szName[NAME_SIZE] = {};
  };

  explicit ABarnChatHelper(AUnit* a_pPlayer);

  // A fourth actor is left out (logged).
  void AddActor(AUnit* a_pUnit);
  void Update(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TINT32 a_iFloorLevel, Vorlen::TRandom& a_rRandom);
  void Clear();

  Vorlen::TINT32 GetNumActors() const { return m_oActors.Size(); }
  const Actor& GetActor(Vorlen::TINT32 a_iIndex) const { return m_oActors[a_iIndex]; }
  Vorlen::TBOOL IsSomeoneTalking() const { return m_bTalking; }
  const Vorlen::TVector4& GetListeningPoint() const { return m_vListeningPoint; }

private:
  void UpdateActor(Actor& a_rActor, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bNear, Vorlen::TRandom& a_rRandom);

  Vorlen::T2Vector<Actor, MAX_ACTORS> m_oActors;
  Vorlen::TPString8 m_strLookAt;
  Vorlen::TPString8 m_strTalk;
  Vorlen::TPString8 m_strIdle;
  Vorlen::TBOOL m_bTalking = TFALSE;
  // Out of reach until the group is complete.
  Vorlen::TVector4 m_vListeningPoint;
  AUnit* m_pPlayer;
};
