// A quest step won or lost in a mini-game: it sets up the mini-game's
// players when that mini-game starts and takes its result.
#pragma once

#include "MiniGame/AMiniGameResult.h"
#include "Quests/AQuestElement.h"

class AGameEventQuestElement : public AQuestElement
{
  TDECLARE_CLASS(AGameEventQuestElement, AQuestElement)

public:
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;

  enum Outcome : Vorlen::TINT32
  {
    OUTCOME_WON = 0,
    OUTCOME_RUNNING = 1,
    OUTCOME_LOST = 2,
  };

  AGameEventQuestElement();
  ~AGameEventQuestElement() override = default;

  Vorlen::TBOOL ReadProperties(const PBProperties* a_pProperties, Vorlen::TINT32* a_piDataSize) override;
  Vorlen::TBOOL InitInstanceData(Vorlen::TUINT8* a_pData) override;
  Vorlen::TBOOL GetDescription(const Vorlen::TWCHAR** a_ppText) override;
  void SaveInstanceData(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TUINT8* a_pData) override;
  void LoadInstanceData(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TUINT8* a_pData) override;
  Vorlen::TINT32 CheckProgress(Vorlen::TUINT8* a_pData) override { return *Outcome(a_pData); }

  // Only for the element's own mini-game (any case): the mini-game player
  // set gets its computer players and the human on the main controller, in
  // the order of the player names; a variant above 0 is handed on.
  void OnMiniGameStart(Vorlen::TUINT8* a_pData, const Vorlen::TPString8& a_rName);
  // Only for the element's own mini-game: a loss fails the element for
  // good, anything else wins it.
  void OnMiniGameResult(Vorlen::TUINT8* a_pData, AMiniGameResult* a_pResult);

  const Vorlen::TPString8& GetMiniGame() const { return m_strMiniGame; }
  Vorlen::TINT32 GetNumPlayers() const { return m_iNumPlayers; }
  const Vorlen::TPString8& GetPlayerName(Vorlen::TINT32 a_iIndex) const { return m_astrPlayers[a_iIndex]; }
  Vorlen::TINT32 GetWinPlayer() const { return m_iWinPlayer; }
  Vorlen::TINT32 GetEndState() const { return m_iEndState; }
  Vorlen::TINT32 GetVariant() const { return m_iVariant; }
  Vorlen::TINT32* Outcome(Vorlen::TUINT8* a_pData) const { return reinterpret_cast<Vorlen::TINT32*>(a_pData + m_iOutcomeOffset); }

private:
  Vorlen::TPString8 m_strMiniGame;
  Vorlen::TINT32 m_iNumPlayers;
  Vorlen::TPString8 m_astrPlayers[MAX_PLAYERS];
  Vorlen::TINT32 m_iWinPlayer;
  Vorlen::TINT32 m_iEndState;
  Vorlen::TINT32 m_iVariant;
  Vorlen::TINT32 m_iOutcomeOffset;
};
