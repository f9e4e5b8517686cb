// The mini-games: a game-system task (it keeps running while the game is
// paused) that holds the registered games in one list, in the order of the
// games' table, and what the loader and the screens share about the game
// being started or played: its index, level, variant, the request of the
// next one and the party scoreboard. It is the mini-games' face while it
// lives.
#pragma once

#include "MiniGame/AMiniGame.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "MiniGame/AMiniGameResult.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFunctionTable;

namespace Vorlen {
class TClass;
}

class AMiniGameManager : public Vorlen::TTask, public Vorlen::TSingleton<AMiniGameManager>, public AMiniGameService
{
  TDECLARE_CLASS(AMiniGameManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_MINIGAMES = 32;

  // The list answers the elements' icon lookups and the face while it lives.
  AMiniGameManager()
  {
    AMiniGameCallbacks::SetIconLookup(&AMiniGameManager::FindIconByTitle);
    AMiniGameService::Set(this);
  }
  ~AMiniGameManager() override
  {
    if (AMiniGameCallbacks::GetIconLookup() == &AMiniGameManager::FindIconByTitle) AMiniGameCallbacks::SetIconLookup(TNULL);
    if (AMiniGameService::GetLive() == this) AMiniGameService::Set(TNULL);
    AGameMode::SetMiniGameRequested(TFALSE);
  }

  // The games' table is registered when the task is made.
  Vorlen::TBOOL OnCreate() override;
  // A quit confirmed in the start menu: the loader leaves the game, its
  // fade starting from the menu's dimmed screen.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  virtual AFunctionTable* GetFunctionTable();

  // Registration: the record is kept, not copied. Its index, or -1 when
  // there is no room.
  Vorlen::TINT32 AddMiniGame(const AMiniGame* a_pMiniGame);
  // Every row of the games' table, after the ones there.
  void RegisterMiniGames();
  // The list emptied (the current game forgotten).
  void RemoveAllMiniGames();

  Vorlen::TINT32 GetNumMiniGames() const override { return m_iNumMiniGames; }
  // Asserts that the index is a registered one; null outside.
  const AMiniGame* GetMiniGame(Vorlen::TINT32 a_iIndex) const override;
  // The index of the game of that name, in any letter case, or -1.
  Vorlen::TINT32 FindMiniGame(const char* a_szName) const override;
  // The game with that title text, or null.
  const AMiniGame* FindMiniGameByTitle(Vorlen::TINT32 a_iTitleId) const;
  // The library of the current level when the game names one for it, else
  // the game's name ("" for an unknown index).
  const char* GetMiniGameLibraryName(Vorlen::TINT32 a_iIndex) const override;
  // Its state class: by name ("" for none) and as the class record (null
  // for none or a class not built).
  const char* GetMiniGameClassName(Vorlen::TINT32 a_iIndex) const override;
  Vorlen::TClass* GetMiniGameStateClass(Vorlen::TINT32 a_iIndex) const;
  // The localised form of its loading picture (the current level's own when
  // it has one), emptied when it has none.
  void GetMiniGameTitle(Vorlen::TPString8& a_rOut, Vorlen::TINT32 a_iIndex) const override;
  // Its instruction screen's picture ("" for none).
  const char* GetInstructionPictureName(Vorlen::TINT32 a_iIndex) const override;

  // The party list: the games with a party variant, in their order. Its
  // count, its i-th game (null outside) and that one's index (-1 outside).
  Vorlen::TINT32 GetNumAnticsMiniGames() const override;
  const AMiniGame* GetAnticsMiniGame(Vorlen::TINT32 a_iIndex) const override { return Find(GetAnticsMiniGameIndex(a_iIndex)); }
  Vorlen::TINT32 GetAnticsMiniGameIndex(Vorlen::TINT32 a_iIndex) const override;

  // The current game (-1 for none): setting it takes its name and marks it
  // active; clearing empties the name, the flag and the index.
  Vorlen::TINT32 GetCurrentMiniGameID() const override { return m_iCurrentMiniGame; }
  Vorlen::TINT32 GetCurrentMiniGameIndex() const override { return m_iCurrentMiniGame; }
  void SetCurrentMiniGameID(Vorlen::TINT32 a_iIndex) override;
  void ClearCurrentMiniGame() override;
  const AMiniGame* GetCurrentMiniGame() const override { return Find(m_iCurrentMiniGame); }
  const AMiniGame* GetCurrentMiniGameInfo() const { return GetCurrentMiniGame(); }
  const Vorlen::TPString8& GetCurrentMiniGameName() const { return m_strCurrentName; }
  Vorlen::TBOOL IsCurrentMiniGameActive() const { return m_bCurrentActive; }
  // The level of the current game, from 0.
  Vorlen::TINT32 GetLevelIndex() const override { return m_iLevelIndex; }
  void SetLevelIndex(Vorlen::TINT32 a_iLevel) override { m_iLevelIndex = a_iLevel; }
  void ClearNextMiniGameFlag() override { m_bNextMiniGame = TFALSE; }
  void SetNextMiniGameFlag() { m_bNextMiniGame = TTRUE; }
  Vorlen::TBOOL HasNextMiniGame() const { return m_bNextMiniGame; }
  // The locale string of the current game's instructions at its current
  // level (-1 for none), which the pause menu shows.
  Vorlen::TINT32 GetCurrentInstructionTextId() const override
  {
    const AMiniGame* pMiniGame = GetCurrentMiniGame();
    return pMiniGame ? pMiniGame->GetLevelInstructionId(m_iLevelIndex) : -1;
  }
  // The player asked to leave the mini-game (the start menu's quit).
  void SetQuitRequested(Vorlen::TBOOL a_bQuit) override { m_bQuitRequested = a_bQuit; }
  Vorlen::TBOOL IsQuitRequested() const { return m_bQuitRequested; }

  // Computer players join the mini-game player set until it holds the
  // game's fill count (never past its room), then the teams are made fair.
  void AddRequiredAIPlayers(Vorlen::TINT32 a_iMiniGame) override;

  // The party scoreboard: each player's score adds up the party's totals.
  AMiniGameResult& GetAnticsResults() { return m_oAnticsResults; }
  AMiniGameResult* GetAnticsScoreboard() override { return &m_oAnticsResults; }
  void ResetAnticsResults() override { m_oAnticsResults = AMiniGameResult(); }

  // The variant the next or current game plays, from 0: the level the
  // games read.
  void SetMiniGameVariant(Vorlen::TINT32 a_iVariant) override
  {
    SetVariant(a_iVariant);
    m_iLevelIndex = a_iVariant;
  }
  Vorlen::TINT32 GetMiniGameVariant() const { return GetVariant(); }
  // The variant is the game mode's record, which the world sets too.
  static void SetVariant(Vorlen::TINT32 a_iVariant) { AGameMode::SetMiniGameVariant(a_iVariant); }
  static Vorlen::TINT32 GetVariant() { return AGameMode::GetMiniGameVariant(); }

  // The mini-game asked for and not started yet; empty when none. Whether
  // there is one is kept in the game-mode record too.
  const Vorlen::TPString8& GetRequestedMiniGame() const override { return m_strRequested; }
  void SetRequestedMiniGame(const Vorlen::TPString8& a_rName);
  // A game asked for by name at a level from 1: kept with the level (the
  // level index is that level less 1), the screen fades to black (held
  // black for the start) and the start flag is raised. Once the fade is
  // over the manager's update starts the game at that level.
  static constexpr Vorlen::TFLOAT REQUEST_FADE_TIME = 0.5f;
  void RequestMiniGame(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iLevel) override;
  void UpdateRequest(Vorlen::TFLOAT a_fDeltaTime);
  // A registered game started from the world (the barn's tables, script
  // "StartMiniGame"): its level and variant set, the loader switches to it
  // after a fade and brings the starting state back when it is left. False
  // when no game has the name.
  Vorlen::TBOOL StartMiniGame(Vorlen::TPString8 a_strName, Vorlen::TINT32 a_iVariant);
  Vorlen::TBOOL IsStartRequested() const { return m_bStartRequested; }
  void ClearStartFlag() override { m_bStartRequested = TFALSE; }
  Vorlen::TINT32 GetRequestedLevel() const { return m_iRequestedLevel; }
  void FindReplayMiniGame(AReplayableGame* a_pGame) const override;

  // The quests hear of a game's start and of its result.
  void OnMiniGameStart(const Vorlen::TPString8& a_rName);
  void OnMiniGameResult(AMiniGameResult* a_pResult);

  // The icon name of the registered game with the title text, or null.
  static const char* FindIconByTitle(Vorlen::TINT32 a_iTitleId)
  {
    AMiniGameManager* pManager = GetSingleton();
    const AMiniGame* pMiniGame = pManager ? pManager->FindMiniGameByTitle(a_iTitleId) : TNULL;
    return pMiniGame ? pMiniGame->GetIconName() : TNULL;
  }
  // The registered game's name, or null.
  const char* GetMiniGameName(Vorlen::TINT32 a_iIndex) const override
  {
    const AMiniGame* pMiniGame = Find(a_iIndex);
    return pMiniGame ? pMiniGame->GetName() : TNULL;
  }
  // The screen held black for a mini-game's start (cleared by the fade
  // activity and by every game-state transition the loader is asked for).
  static Vorlen::TBOOL IsBlackStart() { return AMiniGameService::IsBlackStart(); }
  static void SetBlackStart(Vorlen::TBOOL a_bBlack) { AMiniGameService::SetBlackStart(a_bBlack); }

  static AFunctionTable ms_oFunctionTable;

private:
  const AMiniGame* Find(Vorlen::TINT32 a_iIndex) const
  {
    return a_iIndex >= 0 && a_iIndex < m_iNumMiniGames ? m_apMiniGames[a_iIndex] : TNULL;
  }
  static void* GetScriptInstance(AFunctionTable*, void*);

  const AMiniGame* m_apMiniGames[MAX_MINIGAMES] = {};
  Vorlen::TINT32 m_iNumMiniGames = 0;
  Vorlen::TINT32 m_iCurrentMiniGame = -1;
  Vorlen::TPString8 m_strCurrentName;
  Vorlen::TBOOL m_bCurrentActive = TFALSE;
  Vorlen::TINT32 m_iLevelIndex = 0;
  Vorlen::TBOOL m_bNextMiniGame = TFALSE;
  Vorlen::TBOOL m_bQuitRequested = TFALSE;
  Vorlen::TPString8 m_strRequested;
  Vorlen::TINT32 m_iRequestedLevel = 0;
  Vorlen::TFLOAT m_fRequestWait = 0.0f;
  AMiniGameResult m_oAnticsResults;
  Vorlen::TBOOL m_bStartRequested = TFALSE;
};
