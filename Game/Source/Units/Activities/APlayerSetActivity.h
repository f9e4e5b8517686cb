// Fills a player set ("playerset" "sim" or "minigame", else the current
// one) from the participants: the human unit as the human player, every
// other participant as an AI player named after its unit type, then
// "additionalaiplayers" more AI players.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class APlayerSetActivity : public AInteractionActivity
{
  TDECLARE_CLASS(APlayerSetActivity, AInteractionActivity)

public:
  enum Flags : Vorlen::TUINT32
  {
    FLAG_FILL = 2,
    FLAG_RESET = 4,
  };

  APlayerSetActivity() : m_iPlayerSet(-1), m_iAdditionalAIPlayers(0), m_uiFlags(0) {}
  ~APlayerSetActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  // The participants of the category that are not the human unit.
  Vorlen::TINT32 CountOtherParticipants(AInteractionSequence* a_pSequence, AUnit* a_pHuman) const;

private:
  Vorlen::TINT32 m_iPlayerSet;
  Vorlen::TINT32 m_iAdditionalAIPlayers;
  Vorlen::TUINT32 m_uiFlags;
};
