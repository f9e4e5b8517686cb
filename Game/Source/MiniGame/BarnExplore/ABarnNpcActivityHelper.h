// The little routines of the characters placed in the barn: the pool-table
// idler, the pinball players, the whack-machine player, the darts pair, the
// cheerer at the mechanical bull, the card players, the bar drinker, the
// band, the chatting pair, the dancer with his box, and a goat that walks
// from one bought attraction to the next. Each is a small state machine
// driven by the frame time, random timers and the characters' named
// animations; some speak a line or look at the player when the player is
// near. The floor level chooses which run: the basement's on level 0, the
// main floor's on levels 1 and 2.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class AInteriorGoal;
class AUnit;
namespace Vorlen {
class TRandom;
}

class ABarnNpcActivityHelper
{
public:
  static constexpr Vorlen::TINT32 NAME_SIZE = 16;
  static constexpr Vorlen::TINT32 MAX_PINBALL = 2;
  static constexpr Vorlen::TINT32 MAX_DARTS = 2;
  static constexpr Vorlen::TINT32 MAX_CARDS = 4;
  static constexpr Vorlen::TINT32 NUM_BAND = 5;
  static constexpr Vorlen::TINT32 MAX_GOAT_SPOTS = 6;
  typedef Vorlen::T2Vector<Vorlen::TVector4, MAX_GOAT_SPOTS> t_GoatSpots;
  static const t_GoatSpots& GetGoatSpots() { return ms_oGoatSpots; }
  // The facing of each spot's goal, in the spots' order.
  static const t_GoatSpots& GetGoatGoals() { return ms_oGoatGoals; }
  static constexpr Vorlen::TINT32 NUM_GOAT_ATTRACTIONS = 8;
  static constexpr Vorlen::TINT32 PINBALL_CUE = 690;

  enum Animation : Vorlen::TINT32
  {
    ANIM_POOL_IDLE, ANIM_POOL_LOOK, ANIM_PINBALL_PULL, ANIM_PINBALL_PLAY, ANIM_WHACK_LOOK, ANIM_WHACK_IDLE,
    ANIM_DARTS_IDLE, ANIM_DARTS_STEPUP, ANIM_DARTS_THROW, ANIM_DARTS_STEPDOWN, ANIM_MECHMAN_IDLE, ANIM_CHEER,
    ANIM_BAR_DRINK, ANIM_BAR_IDLE, ANIM_PLAY_MUSIC, ANIM_TALK, ANIM_HOLD_CUE, ANIM_HOLD_DRINK,
    ANIM_DANCE1, ANIM_DANCE2, ANIM_DANCE3, ANIM_BOX_IDLE1, ANIM_BOX_IDLE2, ANIM_BOX_IDLE3, ANIM_BOX_IDLE4,
    ANIM_CARDS_IDLE, ANIM_CARDS_LOOK, ANIM_LOOKL, ANIM_LOOKR, ANIM_IDLE_LP, NUM_ANIMATIONS
  };

  struct Actor
  {
    Vorlen::TINT32 m_iState = 0;
    AUnit* m_pUnit = TNULL;
    Vorlen::TFLOAT m_fTimer = 0.0f;
    char m_szName[NAME_SIZE] = {};
    Vorlen::TBOOL m_bChat = TFALSE;
    // Darts: throws left this turn.
    Vorlen::TINT32 m_iCount = 0;
  };
  struct Prop
  {
    Vorlen::TINT32 m_iState = 0;
    AAnimatableObject* m_pObject = TNULL;
    Vorlen::TFLOAT m_fTimer = 0.0f;
    Vorlen::TBOOL m_bFlag = TFALSE;
  };

  // The goat attraction table: a goal and the item that opens it.
  struct GoatAttraction
  {
    const char* m_szGoal;
    Vorlen::TINT32 m_iItem;
  };
  static const GoatAttraction ms_aGoatAttractions[NUM_GOAT_ATTRACTIONS];

  // How many of the shop item were bought (the shop's record by default).
  typedef Vorlen::TINT32 (*t_NumBought)(Vorlen::TINT32 a_iKey);

  explicit ABarnNpcActivityHelper(AUnit* a_pPlayer);
  ~ABarnNpcActivityHelper();

  void Update(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TINT32 a_iFloorLevel, Vorlen::TRandom& a_rRandom);
  void Reset();

  // Characters handed over by the barn-explore state; a full list leaves
  // the character out (logged).
  void SetPoolPlayer(AUnit* a_pUnit);
  void AddPinballPlayer(AUnit* a_pUnit);
  void SetWhackPlayer(AUnit* a_pUnit);
  void SetBarDrinker(AUnit* a_pUnit);
  void AddDartsPlayer(AUnit* a_pUnit);
  void SetCheerer(AUnit* a_pUnit);
  void AddBandMember(AUnit* a_pUnit);
  void AddCardsPlayer(AUnit* a_pUnit);
  void AddChattingPair(AUnit* a_pUnit);
  void SetWanderingGoat(AUnit* a_pUnit);
  void SetDancer(AAnimatableObject* a_pDancer);
  void SetDancerBox(AAnimatableObject* a_pBox);
  void SetDanceSpot(Vorlen::TINT32 a_iSpot, const Vorlen::TVector4& a_rPosition) { m_avDanceSpots[a_iSpot] = a_rPosition; }

  void SetBandVisible(Vorlen::TBOOL a_bOn);
  void SetDancerVisible(Vorlen::TBOOL a_bOn);
  static Vorlen::TBOOL HasGoatAttraction();
  static void SetNumBought(t_NumBought a_fnNumBought) { ms_fnNumBought = a_fnNumBought; }

  Vorlen::TINT32 GetPinballCue() const { return m_iPinballCue; }
  Vorlen::TINT32 GetBandCount() const { return m_iBandCount; }
  const Actor& GetDartsPlayer(Vorlen::TINT32 a_iIndex) const { return m_oDarts[a_iIndex]; }
  Vorlen::TINT32 GetNumDartsPlayers() const { return m_oDarts.Size(); }
  const Actor& GetBandMember(Vorlen::TINT32 a_iSlot) const { return m_aBand[a_iSlot]; }
  const Actor& GetChatter(Vorlen::TINT32 a_iSlot) const { return m_aPair[a_iSlot]; }
  const Actor& GetGoat() const { return m_oGoat; }
  Vorlen::TINT32 GetGoatIndex() const { return m_iGoatIndex; }
  static Vorlen::TINT32 GetNumGoatSpots() { return ms_oGoatSpots.Size(); }
  static const Vorlen::TVector4& GetGoatSpot(Vorlen::TINT32 a_iIndex) { return ms_oGoatSpots[a_iIndex]; }
  const Vorlen::TPString8& GetAnimationName(Vorlen::TINT32 a_iIndex) const { return m_astrAnimations[a_iIndex]; }

private:
  void UpdateBasement(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdateMainFloor(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdatePoolPlayer(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdateBarDrinker(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdatePinballPlayer(Actor& a_rActor, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdateWhackPlayer(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdateDartsPlayer(Actor& a_rActor, const Actor& a_rPartner);
  void UpdateCheerer(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdateCardsPlayer(Actor& a_rActor, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdateChatter(Actor& a_rActor, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bNear, Vorlen::TRandom& a_rRandom);
  void UpdateBand();
  void UpdateBox(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdateDancer(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  void UpdateGoat(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TRandom& a_rRandom);
  // While waiting for a line or an animation to end: true once it has.
  Vorlen::TBOOL HasSpoken(Actor& a_rActor);
  // Speaks the actor's line when the player is near (the actor's own
  // nearness unless told) and the voice is free.
  void Chat(Actor& a_rActor);
  void Chat(Actor& a_rActor, Vorlen::TBOOL a_bNear);
  // Looks at the near player with probability 0.7 (timer 5).
  void MayLook(Actor& a_rActor, Vorlen::TRandom& a_rRandom);
  void CollectGoatSpots();
  void SendGoatTo(Vorlen::TINT32 a_iSpot);
  void HandGoatGoal();

  Vorlen::TINT32 m_iPinballCue = -1;
  Vorlen::TVector4 m_avDanceSpots[3];
  Actor m_oPool;
  Actor m_oWhack;
  Actor m_oCheer;
  Actor m_oBar;
  Actor m_oGoat;
  Vorlen::T2Vector<Actor, MAX_PINBALL> m_oPinball;
  Vorlen::T2Vector<Actor, MAX_DARTS> m_oDarts;
  Actor m_aBand[NUM_BAND];
  Actor m_aPair[2];
  Prop m_oDancer;
  Prop m_oBox;
  Vorlen::T2Vector<Actor, MAX_CARDS> m_oCards;
  Vorlen::TPString8 m_astrAnimations[NUM_ANIMATIONS];
  Vorlen::TINT32 m_iBandCount = 0;
  Vorlen::TBOOL m_bPinballCueStarted = TFALSE;
  Vorlen::TINT32 m_iGoatIndex = 0;
  Vorlen::TBOOL m_bPairChat = TFALSE;
  AUnit* m_pPlayer;
  Vorlen::TVector4 m_vPairMidpoint;
  Vorlen::TPString8 m_strBoxIdle;
  Vorlen::TPString8 m_strDance;
  Vorlen::TINT32 m_iDanceSpot = 0;
  Vorlen::TVector4 m_vDancerPosition;
  Vorlen::TVector4 m_vDancerTarget;

  static t_GoatSpots ms_oGoatSpots;
  static t_GoatSpots ms_oGoatGoals;
  static Vorlen::TBOOL ms_bFirstDance;
  static t_NumBought ms_fnNumBought;
};
