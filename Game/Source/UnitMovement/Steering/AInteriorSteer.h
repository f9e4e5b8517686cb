// The steer of units that walk the paths of an interior network.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/Steering/ACommonSteer.h"

class AInteriorSteer : public ACommonSteer
{
  TDECLARE_CLASS(AInteriorSteer, ACommonSteer)

public:
  enum Flag : Vorlen::TUINT32
  {
    // A speech dialog holds the unit where it stands.
    FLAG_SPEECH_DIALOG = 0x400,
  };

  AInteriorSteer() = default;
  ~AInteriorSteer() override = default;

  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4&) override { return TFALSE; }
  // Drops the current path and follows a new one from where the unit is.
  virtual void ResetPath() {}

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }

private:
  Vorlen::TUINT32 m_uiFlags = 0;
};
