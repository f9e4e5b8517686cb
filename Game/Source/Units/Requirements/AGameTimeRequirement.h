// Compares the game's date and clock ("monthofyear", "dayofmonth",
// "timeofday" as "hh:mm:ssam"/"pm") with "compare", or with "equal" the day
// phase ("phaseofday"). Every unit gets the one verdict.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AGameTimeRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AGameTimeRequirement, AInteractionRequirement)

public:
  AGameTimeRequirement() : m_uiCompare(COMPARE_ALL), m_iMonth(-1), m_iDay(-1), m_iHour(-1), m_iMinute(-1), m_iSecond(-1), m_iPhase(-1), m_fWindow(0.0f) {}
  ~AGameTimeRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  // The verdict for the game time now.
  Vorlen::TBOOL IsSatisfied() const;
  Vorlen::TINT32 GetHour() const { return m_iHour; }
  // Game seconds now: 72 per second of total time, from six o'clock.
  static Vorlen::TFLOAT GetGameSeconds(Vorlen::TFLOAT a_fTotalTime) { return a_fTotalTime * 72.0f + 21600.0f; }

private:
  void ParseTimeOfDay(const char* a_szText);

  Vorlen::TUINT8 m_uiCompare;
  Vorlen::TINT32 m_iMonth;
  Vorlen::TINT32 m_iDay;
  Vorlen::TINT32 m_iHour;
  Vorlen::TINT32 m_iMinute;
  Vorlen::TINT32 m_iSecond;
  Vorlen::TINT32 m_iPhase;
  Vorlen::TFLOAT m_fWindow;
};
