// The mini-games: a game-system task; it keeps running while the game is
// paused.
// Least version: only what its callers need so far.
#pragma once

#include "MiniGame/AMiniGame.h"
#include "Services/AGameMode.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AMiniGameManager : public Vorlen::TTask, public Vorlen::TSingleton<AMiniGameManager>
{
  TDECLARE_CLASS(AMiniGameManager, Vorlen::TTask)

public:
  AMiniGameManager() = default;
  ~AMiniGameManager() override { AGameMode::SetMiniGameRequested(TFALSE); }

  // The mini-game asked for and not started yet; empty when none. Whether
  // there is one is kept in the game-mode record too.
  const Vorlen::TPString8& GetRequestedMiniGame() const { return m_strRequested; }
  void SetRequestedMiniGame(const Vorlen::TPString8& a_rName)
  {
    m_strRequested = a_rName;
    AGameMode::SetMiniGameRequested(!m_strRequested.IsEmpty());
  }

  // What the loader needs of a registered mini-game.
  struct Descriptor
  {
    const char* m_szName;          // the mini-game's name
    const char* m_szLibrary;       // its asset pack's library
    const char* m_szStateClass;    // the class of its game state
    const char* m_szPictureName;   // its instructions picture ("" for none)
    const char* m_szLoadingPicture;  // its loading picture ("" for none)
    Vorlen::TINT32 m_iInstanceSet;  // -1 for none
    // 1: gates are made; 2: regrowth is loaded.
    Vorlen::TUINT32 m_uiFlags;
    // The most players the game takes, and its default level (negative:
    // none).
    Vorlen::TINT32 m_iNumPlayers;
    Vorlen::TINT32 m_iDefaultLevel;
  };
  static constexpr Vorlen::TINT32 MAX_MINIGAMES = 32;

  // The registered mini-games; the descriptor is kept, not copied. Its
  // index, or -1 when there is no room.
  Vorlen::TINT32 AddMiniGame(const Descriptor* a_pDescriptor);
  Vorlen::TINT32 GetNumMiniGames() const { return m_iNumMiniGames; }
  // Null for an index outside the registered ones.
  const Descriptor* GetDescriptor(Vorlen::TINT32 a_iIndex) const;
  // The index of the mini-game of that name, or -1.
  Vorlen::TINT32 GetMiniGameIndex(const char* a_szName) const;
  // Its library ("" for an unknown index).
  const char* GetMiniGameLibraryName(Vorlen::TINT32 a_iIndex) const;
  // The mini-games the screens name, kept, not copied: the index, or -1
  // when there is no room.
  Vorlen::TINT32 AddMiniGame(AMiniGame* a_pMiniGame);
  // The index of the mini-game with that title, or -1.
  Vorlen::TINT32 FindMiniGameByTitle(Vorlen::TINT32 a_iTitleId) const;
  // Null for an index outside them.
  AMiniGame* GetMiniGame(Vorlen::TINT32 a_iIndex) const
  {
    return a_iIndex >= 0 && a_iIndex < m_iNumTitled ? m_apTitled[a_iIndex] : TNULL;
  }
  // The current mini-game (-1 for none), its level and the flag of a next
  // one.
  Vorlen::TINT32 GetCurrentMiniGameID() const { return m_iCurrentMiniGame; }
  void SetCurrentMiniGame(Vorlen::TINT32 a_iIndex) { m_iCurrentMiniGame = a_iIndex; }
  void ClearCurrentMiniGame() { m_iCurrentMiniGame = -1; }
  Vorlen::TINT32 GetLevelIndex() const { return m_iLevelIndex; }
  void SetLevelIndex(Vorlen::TINT32 a_iLevel) { m_iLevelIndex = a_iLevel; }
  void ClearNextMiniGameFlag() { m_bNextMiniGame = TFALSE; }
  void SetNextMiniGameFlag() { m_bNextMiniGame = TTRUE; }
  Vorlen::TBOOL HasNextMiniGame() const { return m_bNextMiniGame; }
  // The locale string of the current mini-game's instructions at its
  // current level (-1 for none), which the pause menu shows.
  Vorlen::TINT32 GetCurrentInstructionTextId() const { return m_iInstructionTextId; }
  void SetCurrentInstructionTextId(Vorlen::TINT32 a_iTextId) { m_iInstructionTextId = a_iTextId; }
  // The player asked to leave the mini-game (the pause menu's quit).
  void SetQuitRequested(Vorlen::TBOOL a_bQuit) { m_bQuitRequested = a_bQuit; }
  Vorlen::TBOOL IsQuitRequested() const { return m_bQuitRequested; }

  // Computer players fill the mini-game's free places of player set 1;
  // only counted yet.
  void FillPlayerSetWithAIs(Vorlen::TINT32 a_iMiniGame)
  {
    m_iLastFilled = a_iMiniGame;
    m_iNumFills++;
  }
  Vorlen::TINT32 GetNumAIFills() const { return m_iNumFills; }
  // The party list: the mini-games above with a party variant, in their
  // order. Its count, its i-th mini-game (null outside) and that one's
  // index above (-1 outside).
  Vorlen::TINT32 GetNumAnticsMiniGames() const;
  AMiniGame* GetAnticsMiniGame(Vorlen::TINT32 a_iIndex) const { return GetMiniGame(GetAnticsMiniGameIndex(a_iIndex)); }
  Vorlen::TINT32 GetAnticsMiniGameIndex(Vorlen::TINT32 a_iIndex) const;
  // The current mini-game's entry above (null for none), its index, and
  // the class name of its game state ("" for none).
  AMiniGame* GetCurrentMiniGame() const { return GetMiniGame(m_iCurrentMiniGame); }
  Vorlen::TINT32 GetCurrentMiniGameIndex() const { return m_iCurrentMiniGame; }
  const char* GetMiniGameClassName(Vorlen::TINT32 a_iIndex) const;
  // The registered mini-game's title picture ("" for none).
  const char* GetMiniGameTitle(Vorlen::TINT32 a_iIndex) const;
  // Computer players of the mini-game player set up to the mini-game's
  // least player count, teams made fair again.
  void AddRequiredAIPlayers(Vorlen::TINT32 a_iMiniGame);
  // The party mode's scoreboard: a score per player slot.
  struct AnticsResults
  {
    Vorlen::TINT32 m_aiScores[4] = {};
  };
  AnticsResults& GetAnticsResults() { return m_oAnticsResults; }
  void ResetAnticsResults() { m_oAnticsResults = AnticsResults(); }
  // The variant the next mini-game is played in.
  void SetMiniGameVariant(Vorlen::TINT32 a_iVariant) { SetVariant(a_iVariant); }
  // A mini-game asked for by name at a level from 1: the request and the
  // level are kept and the start flag is raised.
  void RequestMiniGame(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iLevel)
  {
    SetRequestedMiniGame(a_rName);
    m_iLevelIndex = a_iLevel;
    m_bStartRequested = TTRUE;
  }
  Vorlen::TBOOL IsStartRequested() const { return m_bStartRequested; }
  void ClearStartFlag() { m_bStartRequested = TFALSE; }
  // The registered mini-game's name, or null.
  static const char* GetMiniGameName(Vorlen::TINT32 a_iIndex)
  {
    AMiniGameManager* pManager = GetSingleton();
    const Descriptor* pDescriptor = pManager ? pManager->GetDescriptor(a_iIndex) : TNULL;
    return pDescriptor ? pDescriptor->m_szName : TNULL;
  }
  // The variant the next mini-game is played in (from 0).
  static void SetVariant(Vorlen::TINT32 a_iVariant) { ms_iVariant = a_iVariant; }
  // The screen held black for a mini-game's start (cleared by a fade in).
  static Vorlen::TBOOL IsBlackStart() { return ms_bBlackStart; }
  static void SetBlackStart(Vorlen::TBOOL a_bBlack) { ms_bBlackStart = a_bBlack; }
  static Vorlen::TINT32 GetVariant() { return ms_iVariant; }

private:
  Vorlen::TINT32 m_iLastFilled = -1;
  Vorlen::TINT32 m_iNumFills = 0;
  const Descriptor* m_apDescriptors[MAX_MINIGAMES] = {};
  AMiniGame* m_apTitled[MAX_MINIGAMES] = {};
  Vorlen::TINT32 m_iNumTitled = 0;
  Vorlen::TINT32 m_iNumMiniGames = 0;
  Vorlen::TINT32 m_iCurrentMiniGame = -1;
  Vorlen::TINT32 m_iLevelIndex = 0;
  Vorlen::TBOOL m_bNextMiniGame = TFALSE;
  Vorlen::TINT32 m_iInstructionTextId = -1;
  Vorlen::TBOOL m_bQuitRequested = TFALSE;
  Vorlen::TPString8 m_strRequested;
  AnticsResults m_oAnticsResults;
  Vorlen::TBOOL m_bStartRequested = TFALSE;
  static inline Vorlen::TINT32 ms_iVariant = 0;
  static inline Vorlen::TBOOL ms_bBlackStart = TFALSE;
};
