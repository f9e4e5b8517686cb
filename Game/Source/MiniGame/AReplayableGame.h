// A mini-game the player can replay from the farm: a node of the replay
// manager's list (nodes are linked). It knows its registry index and name,
// which of its levels are open (flag 1), its kind of marker (1: a challenge
// in the main game, 2: in the barn), its status (STATUS_GONE: no marker),
// the quest act and tier from which it is offered, where its marker stands,
// and three values a game keeps between replays (the honey game's).
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"

class AReplayableGame
{
public:
  static constexpr Vorlen::TINT32 NUM_LEVELS = 12;
  static constexpr Vorlen::TINT32 NUM_VALUES = 3;
  static constexpr Vorlen::TINT32 TYPE_CHALLENGE = 1;
  static constexpr Vorlen::TINT32 TYPE_BARN = 2;
  static constexpr Vorlen::TINT32 STATUS_GONE = 4;

  AReplayableGame() = default;
  // The replay's name; the mini-game it starts goes by the same name unless
  // told otherwise.
  AReplayableGame(Vorlen::TINT32 a_iMiniGame, const Vorlen::TPString8& a_rName) : m_iMiniGame(a_iMiniGame), m_strName(a_rName), m_strMiniGame(a_rName) {}

  Vorlen::TINT32 GetMiniGameIndex() const { return m_iMiniGame; }
  void SetMiniGameIndex(Vorlen::TINT32 a_iMiniGame) { m_iMiniGame = a_iMiniGame; }
  const Vorlen::TPString8& GetName() const { return m_strName; }
  const Vorlen::TPString8& GetMiniGameName() const { return m_strMiniGame; }
  void SetMiniGameName(const Vorlen::TPString8& a_rName) { m_strMiniGame = a_rName; }
  Vorlen::TINT32 GetLevelFlag(Vorlen::TINT32 a_iLevel) const { return a_iLevel >= 0 && a_iLevel < NUM_LEVELS ? m_aiLevelFlags[a_iLevel] : 0; }
  void SetLevelFlag(Vorlen::TINT32 a_iLevel, Vorlen::TINT32 a_iFlag)
  {
    if (a_iLevel >= 0 && a_iLevel < NUM_LEVELS) m_aiLevelFlags[a_iLevel] = a_iFlag;
  }
  // The levels whose flag is exactly 1, and the first of them (-1: none).
  Vorlen::TINT32 GetNumAvailableLevels() const
  {
    Vorlen::TINT32 iCount = 0;
    for (Vorlen::TINT32 iFlag : m_aiLevelFlags) iCount += iFlag == 1 ? 1 : 0;
    return iCount;
  }
  Vorlen::TINT32 GetFirstAvailableLevel() const
  {
    for (Vorlen::TINT32 i = 0; i < NUM_LEVELS; i++)
      if (m_aiLevelFlags[i] == 1) return i;
    return -1;
  }

  // The node's place in the list and on the farm.
  AReplayableGame* GetNext() const { return m_pNext; }
  void SetNext(AReplayableGame* a_pNext) { m_pNext = a_pNext; }
  Vorlen::TINT32 GetType() const { return m_iType; }
  Vorlen::TINT32 GetStatus() const { return m_iStatus; }
  void SetStatus(Vorlen::TINT32 a_iStatus) { m_iStatus = a_iStatus; }
  void SetAvailableFrom(Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier, const Vorlen::TVector4& a_rPosition)
  {
    m_iType = a_iType;
    m_iAct = a_iAct;
    m_iTier = a_iTier;
    m_vPosition = a_rPosition;
  }
  Vorlen::TINT32 GetAct() const { return m_iAct; }
  Vorlen::TINT32 GetTier() const { return m_iTier; }
  const Vorlen::TVector4& GetPosition() const { return m_vPosition; }
  // The current act is later, or the same with a later tier.
  Vorlen::TBOOL IsReachedAt(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier) const
  {
    return a_iAct > m_iAct || (a_iAct == m_iAct && a_iTier > m_iTier);
  }

  Vorlen::TINT32 GetValue(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < NUM_VALUES ? m_aiValues[a_iIndex] : 0; }
  void SetValue(Vorlen::TINT32 a_iIndex, Vorlen::TINT32 a_iValue)
  {
    if (a_iIndex >= 0 && a_iIndex < NUM_VALUES) m_aiValues[a_iIndex] = a_iValue;
  }
  // Levels shut, status 0, values 0.
  void Reset()
  {
    for (Vorlen::TINT32& rFlag : m_aiLevelFlags) rFlag = 0;
    for (Vorlen::TINT32& rValue : m_aiValues) rValue = 0;
    m_iStatus = 0;
  }

  // The marker's turn about Z, radians in [0, 2 pi); shown or not.
  Vorlen::TFLOAT GetMarkerAngle() const { return m_fMarkerAngle; }
  void SetMarkerAngle(Vorlen::TFLOAT a_fAngle) { m_fMarkerAngle = a_fAngle; }
  Vorlen::TBOOL IsMarkerShown() const { return m_bMarkerShown; }
  void SetMarkerShown(Vorlen::TBOOL a_bShown) { m_bMarkerShown = a_bShown; }

private:
  Vorlen::TINT32 m_iMiniGame = -1;
  Vorlen::TPString8 m_strName;
  Vorlen::TPString8 m_strMiniGame;
  Vorlen::TINT32 m_aiLevelFlags[NUM_LEVELS] = {};
  Vorlen::TINT32 m_aiValues[NUM_VALUES] = {};
  AReplayableGame* m_pNext = TNULL;
  Vorlen::TINT32 m_iType = TYPE_CHALLENGE;
  Vorlen::TINT32 m_iStatus = 0;
  Vorlen::TINT32 m_iAct = 0;
  Vorlen::TINT32 m_iTier = 0;
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fMarkerAngle = 0.0f;
  Vorlen::TBOOL m_bMarkerShown = TFALSE;
};
