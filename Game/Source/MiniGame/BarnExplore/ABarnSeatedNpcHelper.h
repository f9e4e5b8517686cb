// The characters seated at the night barn's tables: each idles, may look at
// the player once an idle period when the player comes near, and now and
// then drinks or talks. Those at height 0.1 or below move while the player
// is on the main floor or in the loft, the others while in the basement.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"

class AUnit;
namespace Vorlen {
class TRandom;
}

class ABarnSeatedNpcHelper
{
public:
  static constexpr Vorlen::TINT32 MAX_SEATED = 50;
  static constexpr Vorlen::TFLOAT LOW_HEIGHT = 0.1f;
  // Bit 0 of a record's flags: the look was tried this idle period.
  static constexpr Vorlen::TUINT8 FLAG_LOOK_TRIED = 0x01;

  enum State : Vorlen::TINT32
  {
    STATE_START_IDLE = 0,
    STATE_IDLE = 1,
    STATE_DRINK = 2,
    STATE_TALK = 3,
  };

  struct Seat
  {
    Vorlen::TINT32 m_iState = STATE_START_IDLE;
    AUnit* m_pUnit = TNULL;
    Vorlen::TFLOAT m_fTimer = 0.0f;
    Vorlen::TUINT8 m_uiFlags = 0;
  };
  typedef Vorlen::T2Vector<Seat, MAX_SEATED> t_Seats;

  explicit ABarnSeatedNpcHelper(AUnit* a_pPlayer);

  // Into the low list at height 0.1 or below, else the high list; a full
  // list leaves the character out (logged).
  void AddSeatedNpc(AUnit* a_pUnit);
  // The list of the floor level (0: high; 1, 2: low), each record in order.
  void Update(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TINT32 a_iFloorLevel, Vorlen::TRandom& a_rRandom);
  void Clear();

  const t_Seats& GetHighList() const { return m_oHigh; }
  const t_Seats& GetLowList() const { return m_oLow; }

private:
  void UpdateSeatedNpc(Seat& a_rSeat, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bNear, Vorlen::TRandom& a_rRandom);

  t_Seats m_oHigh;
  t_Seats m_oLow;
  Vorlen::TPString8 m_strDrink;
  Vorlen::TPString8 m_strIdle;
  Vorlen::TPString8 m_strTalk;
  AUnit* m_pPlayer;
};
