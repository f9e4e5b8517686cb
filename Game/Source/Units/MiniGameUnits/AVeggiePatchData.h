// The veggie-patch game's shared record as its units see it: the plots of
// each vegetable kind, the vegetables' lists, the lost count and the text
// of the vegetables left. The game's state derives from it and hands it to
// its units; the list moves are the state's (silent here).
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"

class AInteriorNetwork;
class AUnit;

// A gate of the patch's fence: where a thief waits and passes, how long it
// stays shut (counted down by waiting thieves) and its state.
struct AVeggiePatchGate
{
  enum GateState : Vorlen::TINT32
  {
    GATE_CLOSED = 0,
    GATE_OPENING = 1,
    GATE_OPEN = 2,
  };
  Vorlen::TVector4 vInsidePoint = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 vOutsidePoint = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 vWaitPoint = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TINT32 iClosedCount = 0;
  Vorlen::TINT32 eState = GATE_CLOSED;
  AUnit* pUser = TNULL;
};

// The thieves' tuning of the game variant.
struct AVeggiePatchThiefParams
{
  Vorlen::TFLOAT fSlingshotAimTime = 2.0f;
  Vorlen::TFLOAT fGateWaitTime = 2.0f;
  Vorlen::TFLOAT fKnockOutTime = 3.0f;
  Vorlen::TFLOAT fScaredTime = 3.0f;
  Vorlen::TFLOAT fSeekVeggieSpeed = 2.0f;
  Vorlen::TFLOAT fGateSpeed = 2.0f;
  Vorlen::TFLOAT fCarrySpeed = 2.0f;
  Vorlen::TFLOAT fFleeSpeed = 3.0f;
};

// A plot a vegetable grows in.
struct AVeggiePatchPlot
{
  AUnit* pVeggie = TNULL;
  Vorlen::TMatrix44 mTransform;
  Vorlen::TVector4 vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
};

class AVeggiePatchData
{
public:
  enum VeggieList : Vorlen::TINT32
  {
    LIST_PLANTED = 0,
    LIST_REGROWING = 1,
    LIST_TAKEN = 2,
  };
  static constexpr Vorlen::TINT32 NUM_KINDS = 5;
  static constexpr Vorlen::TINT32 REMAINING_TEXT_SIZE = 8;

  virtual ~AVeggiePatchData() = default;

  // The vegetable's reference moves from one list to another.
  virtual void MoveVeggie(AUnit* a_pVeggie, Vorlen::TINT32 a_iFrom, Vorlen::TINT32 a_iTo) {}
  // The planted vegetables: their count and the one that many steps from
  // the list's head.
  virtual Vorlen::TINT32 GetPlantedCount() const { return 0; }
  virtual AUnit* GetPlanted(Vorlen::TINT32 a_iIndex) const { return TNULL; }
  // The thief moves to the active or the idle list.
  virtual void SetThiefActive(AUnit* a_pThief, Vorlen::TBOOL a_bActive) {}
  // The gate takes the thief to climb it open, or lets it pass (inward or
  // outward); false when the gate is busy or not open.
  virtual Vorlen::TBOOL TakeForClimbing(AVeggiePatchGate* a_pGate, AUnit* a_pThief) { return TFALSE; }
  virtual Vorlen::TBOOL LetPass(AVeggiePatchGate* a_pGate, AUnit* a_pThief, Vorlen::TBOOL a_bInward) { return TFALSE; }
  // A tomato hit the unit.
  virtual void OnTomatoHit(AUnit* a_pUnit) {}
  // Mini-map icons: one added hidden (-1 for none), moved, shown or hidden,
  // and drawn at an opacity and size.
  virtual Vorlen::TINT32 AddMapIcon(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing) { return -1; }
  virtual void MoveMapIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing) {}
  virtual void SetMapIconVisible(Vorlen::TINT32 a_iIcon, Vorlen::TBOOL a_bShown) {}
  virtual void SetMapIconLook(Vorlen::TINT32 a_iIcon, Vorlen::TFLOAT a_fAlpha, Vorlen::TFLOAT a_fScale) {}

  // The plots of each kind, in list order.
  AVeggiePatchPlot* apPlots[NUM_KINDS] = {};
  Vorlen::TINT32 aiPlotCount[NUM_KINDS] = {};
  Vorlen::TINT32 iTotal = 0;
  Vorlen::TINT32 iLost = 0;
  Vorlen::TWCHAR awszRemaining[REMAINING_TEXT_SIZE] = {};
  // Inside and outside the fence.
  AInteriorNetwork* pInside = TNULL;
  AInteriorNetwork* pOutside = TNULL;
  AVeggiePatchGate* pGates = TNULL;
  Vorlen::TINT32 iGateCount = 0;
  AVeggiePatchThiefParams oThiefParams;
  // The speeds the thief's walk, run, carrying run and scared loops are
  // made for (they play at rate 1 there).
  Vorlen::TFLOAT afThiefAnimSpeeds[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  AUnit* pPlayerUnit = TNULL;
  // 1 and 2: no thief enters.
  Vorlen::TINT32 iPhase = 0;
  // 2 while the player holds pHeldUnit.
  Vorlen::TINT32 iHoldState = 0;
  AUnit* pHeldUnit = TNULL;
  Vorlen::TINT32 iKnockOuts = 0;
  // Seconds of play: the icons of thieves carrying loot pulse with it.
  Vorlen::TFLOAT fBlinkPhase = 0.0f;
};
