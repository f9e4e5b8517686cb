// What the HUD, the cameras and the result screens may ask of the mini-game
// being played, without knowing the game: its clock; and of the games' list:
// a game's icon by its title; and the play state's insertion and removal,
// heard by the games that keep props in the play world; and what the result
// screens call on the game they were opened over, found by its state; and
// the game's play facts (its score and the counts its player changes), by
// name, for the development driver's marks. A game's own elements use an
// interface in their own header. Get never returns null: without a game in
// play a silent one answers (no time, no facts).
#pragma once

#include "Core/Types.h"

class AGameState;
struct AMiniGameResult;

class AMiniGameCallbacks
{
public:
  static AMiniGameCallbacks& Get() { return ms_pCurrent ? *ms_pCurrent : Silent(); }
  // Null: the silent one again. The base state sets itself while inserted.
  static void Set(AMiniGameCallbacks* a_pCallbacks) { ms_pCurrent = a_pCallbacks; }
  static Vorlen::TBOOL IsPlaying() { return ms_pCurrent != TNULL; }

  // The icon name of the registered game with the title text, or null for
  // none: the mini-game manager answers while it lives.
  using IconLookup = const char* (*)(Vorlen::TINT32 a_iTitleId);
  static void SetIconLookup(IconLookup a_pfnLookup) { ms_pfnIconLookup = a_pfnLookup; }
  static IconLookup GetIconLookup() { return ms_pfnIconLookup; }
  // Whether the games' per-player labels show ("minigame.player_floats").
  static inline Vorlen::TINT32 ms_iShowPlayerFloats = 1;
  static const char* FindIconByTitle(Vorlen::TINT32 a_iTitleId) { return ms_pfnIconLookup ? ms_pfnIconLookup(a_iTitleId) : TNULL; }

  // A game's props of the play world (its spawners in the free roaming):
  // placed when the play state is inserted, taken away when it leaves, in
  // the order the games added them. A game adds its pair once; beyond
  // MAX_PROPS pairs, or a pair already added, nothing is added (false).
  using PropsHook = void (*)();
  static constexpr Vorlen::TINT32 MAX_PROPS = 8;
  static Vorlen::TBOOL AddPlayWorldProps(PropsHook a_pfnPlace, PropsHook a_pfnRemove)
  {
    for (Vorlen::TINT32 i = 0; i < ms_iNumProps; i++)
      if (ms_aProps[i].pfnPlace == a_pfnPlace && ms_aProps[i].pfnRemove == a_pfnRemove) return TFALSE;
    if (ms_iNumProps >= MAX_PROPS || !a_pfnPlace || !a_pfnRemove) return TFALSE;
    ms_aProps[ms_iNumProps++] = {a_pfnPlace, a_pfnRemove};
    return TTRUE;
  }
  static void PlacePlayWorldProps()
  {
    for (Vorlen::TINT32 i = 0; i < ms_iNumProps; i++) ms_aProps[i].pfnPlace();
  }
  static void RemovePlayWorldProps()
  {
    for (Vorlen::TINT32 i = 0; i < ms_iNumProps; i++) ms_aProps[i].pfnRemove();
  }

  // The live game that is that state, or null (not a mini-game's state).
  static AMiniGameCallbacks* Find(const AGameState* a_pState)
  {
    for (AMiniGameCallbacks* pGame = ms_pFirstLive; pGame && a_pState; pGame = pGame->m_pNextLive)
      if (pGame->m_pState == a_pState) return pGame;
    return TNULL;
  }

  // Named values of the game in play: names are literals, lower case with
  // underscores. Beyond MAX_FACTS nothing is added (false).
  struct PlayFacts
  {
    static constexpr Vorlen::TINT32 MAX_FACTS = 20;
    struct Fact
    {
      const char* szName;
      Vorlen::TINT32 iValue;
    };
    Vorlen::TBOOL Add(const char* a_szName, Vorlen::TINT32 a_iValue)
    {
      if (m_iNumFacts >= MAX_FACTS || !a_szName) return TFALSE;
      m_aFacts[m_iNumFacts++] = {a_szName, a_iValue};
      return TTRUE;
    }
    // A player's score: "score" for player 0, "score1" to "score3" for the
    // others; other players add nothing (false).
    Vorlen::TBOOL AddScore(Vorlen::TINT32 a_iPlayer, Vorlen::TINT32 a_iScore)
    {
      static constexpr const char* s_aszNames[4] = {"score", "score1", "score2", "score3"};
      return a_iPlayer >= 0 && a_iPlayer < 4 && Add(s_aszNames[a_iPlayer], a_iScore);
    }
    Fact m_aFacts[MAX_FACTS] = {};
    Vorlen::TINT32 m_iNumFacts = 0;
  };

  AMiniGameCallbacks() = default;
  AMiniGameCallbacks(const AMiniGameCallbacks&) = delete;
  AMiniGameCallbacks& operator=(const AMiniGameCallbacks&) = delete;
  virtual ~AMiniGameCallbacks()
  {
    for (AMiniGameCallbacks** ppGame = &ms_pFirstLive; *ppGame; ppGame = &(*ppGame)->m_pNextLive)
      if (*ppGame == this)
      {
        *ppGame = m_pNextLive;
        break;
      }
  }
  // Seconds played, and the limit (0: none).
  virtual Vorlen::TFLOAT GetElapsedTime() const = 0;
  virtual Vorlen::TFLOAT GetTimeLimit() const = 0;
  // Whether the game plays with the player's controls: its countdown over,
  // its result not shown, not switched off.
  virtual Vorlen::TBOOL IsInPlay() const { return TFALSE; }

  // What the result screens call: the game's play switched on or off, its
  // start prepared again, its intro pushed, its end sequence played, and the
  // result screen shown.
  virtual void SetActive(Vorlen::TBOOL) {}
  virtual void OnPreStart() {}
  virtual void Pause() {}
  virtual void PlayWinSequence() {}
  virtual void PlayLoseSequence() {}
  virtual void OnResultsShown() {}
  // "Play Again" on the result screens: the game's round from its start,
  // its countdown and HUD again.
  virtual void PlayAgain() {}
  // Whether the game itself plays again after the party's result screens
  // (false: the loader starts it afresh).
  virtual Vorlen::TBOOL PlaysAgainAfterResults() const { return TFALSE; }
  // The party's result screen has faded to black over the game, before its
  // score card shows; nothing by default.
  virtual void OnResultsFaded(const AMiniGameResult&) {}
  // Whether "Play Again" on the trophy screen clears the fade over the game
  // at once, the game showing itself without a fade in.
  virtual Vorlen::TBOOL ClearsFadeOnPlayAgain() const { return TFALSE; }
  // Whether the bike camera follows a car in this game (its offsets, probes
  // and speeds for a car).
  virtual Vorlen::TBOOL FollowsACar() const { return TFALSE; }

  // The game's score and the counts its player's play changes, added to
  // the list; none by default.
  virtual void GetPlayFacts(PlayFacts&) {}

protected:
  // The game's state, found by Find from then on (once).
  void SetLiveState(const AGameState* a_pState)
  {
    if (m_pState || !a_pState) return;
    m_pState = a_pState;
    m_pNextLive = ms_pFirstLive;
    ms_pFirstLive = this;
  }

private:
  static AMiniGameCallbacks& Silent()
  {
    struct SilentCallbacks : AMiniGameCallbacks
    {
      Vorlen::TFLOAT GetElapsedTime() const override { return 0.0f; }
      Vorlen::TFLOAT GetTimeLimit() const override { return 0.0f; }
    };
    static SilentCallbacks s_oSilent;
    return s_oSilent;
  }
  static inline AMiniGameCallbacks* ms_pCurrent = TNULL;
  static inline AMiniGameCallbacks* ms_pFirstLive = TNULL;
  const AGameState* m_pState = TNULL;
  AMiniGameCallbacks* m_pNextLive = TNULL;
  static inline IconLookup ms_pfnIconLookup = TNULL;
  struct Props
  {
    PropsHook pfnPlace;
    PropsHook pfnRemove;
  };
  static inline Props ms_aProps[MAX_PROPS] = {};
  static inline Vorlen::TINT32 ms_iNumProps = 0;
};
