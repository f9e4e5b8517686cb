// A gift from one unit to another: the interaction the receiver performs in
// reaction, and when the gift was made or last handed over.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AUnit;

class AGift : public Vorlen::TObject
{
  TDECLARE_CLASS(AGift, Vorlen::TObject)

public:
  // No interaction; the time is set when a component receives it.
  AGift() : m_fTimeStamp(0.0f) {}
  // Stamped now.
  explicit AGift(const Vorlen::TPString8& a_rInteraction);
  ~AGift() override = default;

  // Seconds since the time stamp.
  Vorlen::TFLOAT GetAge() const;
  void ResetTime();
  // A gift received that many seconds before now keeps its age.
  void SetTimeStamp(Vorlen::TFLOAT a_fTimeStamp) { m_fTimeStamp = a_fTimeStamp; }
  // The gift's interaction for the unit, unforced; false while the unit is
  // busy in an interaction or when none starts.
  Vorlen::TBOOL TryAssignToUnit(AUnit* a_pUnit);

  const Vorlen::TPString8& GetInteraction() const { return m_strInteraction; }
  Vorlen::TFLOAT GetTimeStamp() const { return m_fTimeStamp; }

  // The system timer's current seconds.
  static Vorlen::TFLOAT Now();

private:
  Vorlen::TPString8 m_strInteraction;
  Vorlen::TFLOAT m_fTimeStamp;
};
