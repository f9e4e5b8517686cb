// What the world and the screens ask of the mini-games' list: the registered
// games, the current one, its level and variant, the request of the next one
// and the party scoreboard. The mini-game manager answers while it lives.
// Get never returns null: until the manager exists, a silent service
// answers (no games, no current game).
#pragma once

#include "Core/Types.h"

struct AMiniGame;
struct AMiniGameResult;
class AReplayableGame;

namespace Vorlen {
class TPString8;
}

class AMiniGameService
{
public:
  static AMiniGameService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(AMiniGameService* a_pService) { ms_pService = a_pService; }
  // The live manager's face, or null without one.
  static AMiniGameService* GetLive() { return ms_pService; }

  // The screen held black for a mini-game's start (cleared by the fade
  // activity and by every game-state transition the loader is asked for).
  static Vorlen::TBOOL IsBlackStart() { return ms_bBlackStart; }
  static void SetBlackStart(Vorlen::TBOOL a_bBlack) { ms_bBlackStart = a_bBlack; }

  virtual ~AMiniGameService();

  // The registered games: their count, one by index (null outside), the
  // index of the one of that name in any letter case (-1 for none).
  virtual Vorlen::TINT32 GetNumMiniGames() const = 0;
  virtual const AMiniGame* GetMiniGame(Vorlen::TINT32 a_iIndex) const = 0;
  virtual Vorlen::TINT32 FindMiniGame(const char* a_szName) const = 0;
  // The registered game's name, or null.
  virtual const char* GetMiniGameName(Vorlen::TINT32 a_iIndex) const = 0;
  // Its level's library ("" for an unknown index), its state class's name
  // ("" for none), its localised loading picture (emptied for none), its
  // instruction screen's picture ("" for none).
  virtual const char* GetMiniGameLibraryName(Vorlen::TINT32 a_iIndex) const = 0;
  virtual const char* GetMiniGameClassName(Vorlen::TINT32 a_iIndex) const = 0;
  virtual void GetMiniGameTitle(Vorlen::TPString8& a_rOut, Vorlen::TINT32 a_iIndex) const = 0;
  virtual const char* GetInstructionPictureName(Vorlen::TINT32 a_iIndex) const = 0;

  // The party list: its count, its i-th game (null outside) and that one's
  // index (-1 outside); the party scoreboard (null without the manager).
  virtual Vorlen::TINT32 GetNumAnticsMiniGames() const = 0;
  virtual const AMiniGame* GetAnticsMiniGame(Vorlen::TINT32 a_iIndex) const = 0;
  virtual Vorlen::TINT32 GetAnticsMiniGameIndex(Vorlen::TINT32 a_iIndex) const = 0;
  virtual AMiniGameResult* GetAnticsScoreboard() = 0;
  virtual void ResetAnticsResults() = 0;

  // The current game (-1 for none), its level from 0, the instruction text
  // the pause menu shows (-1 for none).
  virtual Vorlen::TINT32 GetCurrentMiniGameID() const = 0;
  virtual Vorlen::TINT32 GetCurrentMiniGameIndex() const = 0;
  virtual const AMiniGame* GetCurrentMiniGame() const = 0;
  virtual void SetCurrentMiniGameID(Vorlen::TINT32 a_iIndex) = 0;
  virtual void ClearCurrentMiniGame() = 0;
  virtual Vorlen::TINT32 GetCurrentInstructionTextId() const = 0;
  virtual Vorlen::TINT32 GetLevelIndex() const = 0;
  virtual void SetLevelIndex(Vorlen::TINT32 a_iLevel) = 0;
  virtual void ClearNextMiniGameFlag() = 0;
  // The variant the next or current game plays, and its level with it.
  virtual void SetMiniGameVariant(Vorlen::TINT32 a_iVariant) = 0;
  // The player asked to leave the mini-game.
  virtual void SetQuitRequested(Vorlen::TBOOL a_bQuit) = 0;
  // Computer players fill the player set up to the game's fill count.
  virtual void AddRequiredAIPlayers(Vorlen::TINT32 a_iMiniGame) = 0;

  // The game asked for and not started yet (empty for none); a request by
  // name at a level from 1; the start flag lowered.
  virtual const Vorlen::TPString8& GetRequestedMiniGame() const = 0;
  virtual void RequestMiniGame(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iLevel) = 0;
  virtual void ClearStartFlag() = 0;

  // A replayable game as the replay screen reads it: the registered game's
  // index, the name its request goes by (null without a game) and its open
  // levels (flag 1), from 0 in order.
  struct ReplayOffer
  {
    static constexpr Vorlen::TINT32 MAX_LEVELS = 12;
    Vorlen::TINT32 m_iMiniGame = -1;
    const Vorlen::TPString8* m_pName = TNULL;
    Vorlen::TINT32 m_aiLevels[MAX_LEVELS] = {};
    Vorlen::TINT32 m_iNumLevels = 0;
  };
  static ReplayOffer GetReplayOffer(const AReplayableGame* a_pGame);
  // The replayable game's registered index, found again by its game's name.
  virtual void FindReplayMiniGame(AReplayableGame* a_pGame) const = 0;

private:
  static AMiniGameService& Silent();
  static AMiniGameService* ms_pService;
  static inline Vorlen::TBOOL ms_bBlackStart = TFALSE;
};
