// The base of the steers whose units can live on an interior network and be
// driven directly by an outside controller (interior, player, alien, bike,
// scripted-sequence and stationary steers). It adds the network the steer is
// on, the direct-control and ignore-invalid-position flags, velocity input
// and network placement, and a radius that prefers the collision radius.
#pragma once

#include "UnitMovement/Steering/ASteer.h"
#include "Vorlen/TBitField.h"
#include "Vorlen/TPString8.h"

class AInteriorNetwork;
class AInteriorArea;
class AInteriorGoal;

class ACommonSteer : public ASteer
{
  TDECLARE_CLASS(ACommonSteer, ASteer)

public:
  enum Flag : Vorlen::TINT32
  {
    FLAG_DIRECT_CONTROL = 0,
    FLAG_IGNORE_INVALID_POSITION = 1,
  };

  ACommonSteer() : m_pNetwork(TNULL), m_uiNetworkSerial(0) {}
  ~ACommonSteer() override = default;

  // Ending direct control also stops ignoring invalid positions and lets the
  // steer resume its own movement.
  void SetDirectControl(Vorlen::TBOOL a_bOn) override;
  Vorlen::TBOOL IsDirectControl() override { return m_oFlags.IsBitSet(FLAG_DIRECT_CONTROL); }
  void SetIgnoreInvalidPosition(Vorlen::TBOOL a_bOn) override { m_oFlags.SetBit(FLAG_IGNORE_INVALID_POSITION, a_bOn); }
  Vorlen::TBOOL GetIgnoreInvalidPosition() override { return m_oFlags.IsBitSet(FLAG_IGNORE_INVALID_POSITION); }
  // The type's collision radius when it has collision data, else the traits' radius.
  Vorlen::TFLOAT GetRadius() override;

  virtual Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4& a_rVelocity) = 0;
  virtual Vorlen::TBOOL TurnToDirection(const Vorlen::TVector4&) { return TFALSE; }
  virtual Vorlen::TBOOL Command_SnapToGoal(Vorlen::TPString8) { return TFALSE; }
  virtual Vorlen::TBOOL PlaceAtGoal(AInteriorGoal*) { return TFALSE; }
  virtual Vorlen::TBOOL EnterNetwork(AInteriorNetwork*, Vorlen::TBOOL) { return TFALSE; }
  // True for a unit without a common steer; otherwise whether both steers
  // have a current area and the two are one area or linked.
  virtual Vorlen::TBOOL IsInSameOrLinkedArea(AUnit* a_pOther);
  virtual AInteriorNetwork* GetNetwork() { return TNULL; }
  Vorlen::TBOOL HasNetwork() override { return GetNetwork() != TNULL; }
  virtual AInteriorArea* GetCurrentArea() { return TNULL; }
  virtual AInteriorArea* FindArea(AInteriorNetwork*) { return TNULL; }

protected:
  // The network the steer is on, or null; its serial is kept with it.
  void SetNetworkPointer(AInteriorNetwork* a_pNetwork);
  // A network unloaded while the steer was on it is forgotten (it cannot
  // tell the steer); true when the steer is still on a live network.
  Vorlen::TBOOL DropUnloadedNetwork();

  AInteriorNetwork* m_pNetwork;
  Vorlen::TUINT32 m_uiNetworkSerial;
  Vorlen::TBitField<32> m_oFlags;
};
