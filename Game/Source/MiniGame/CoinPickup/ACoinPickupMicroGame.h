// The coin-pickup micro game: a timed coin rush over the free-roam world.
// At a coin-spawner stump a lever is pulled and a trail of coins drops
// along one of eight stored trails; the player runs through them before
// the clock runs out and the collected value is announced. Scripts set its
// parameters ("SetTimeLimit", "SetSplineID", "SetNumberOfCoins") and push
// it by class name; it needs a "goldrush_token" in the player's inventory.
//
// Its coin spawners (a stump and a lever at each "stumppos" goal of the
// current network) are props of the play world: placed when the play state
// is inserted, taken away on its removal.
#pragma once

#include "GUI/AGUI2FadingText.h"
#include "GameInterface/Stack/AGameState.h"
#include "HUD/ATimeLeftHudElement.h"

class ACoinPickupCoinItem;
class AFunctionTable;
class AMiniGameSplineFile;
class AUnit;

class ACoinPickupMicroGame : public AGameState
{
  TDECLARE_CLASS(ACoinPickupMicroGame, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_COIN_PICKUP; }
  static constexpr Vorlen::TINT32 MAX_COIN_SPAWNERS = 8;
  static constexpr Vorlen::TINT32 MAX_COINS = 200;
  static constexpr Vorlen::TINT32 NUM_COIN_TRAILS = 8;
  static constexpr const char* TRAIL_FILE = "Data\\treasure\\coinspline4.kvz";
  static const char* const TRAIL_SYMBOLS[NUM_COIN_TRAILS];
  // Texts: the pop-up's title, the start, the result (the score), no token.
  static constexpr Vorlen::TINT32 TEXT_POPUP_TITLE = 342;
  static constexpr Vorlen::TINT32 TEXT_START = 343;
  static constexpr Vorlen::TINT32 TEXT_RESULT = 344;
  static constexpr Vorlen::TINT32 TEXT_NO_TOKEN = 345;
  static constexpr Vorlen::TUINT32 HUD_MASK = 0x8004;
  static constexpr Vorlen::TFLOAT MESSAGE_HOLD = 2.0f;
  static constexpr Vorlen::TFLOAT PICKUP_RADIUS = 2.5f;
  static constexpr Vorlen::TFLOAT BIKE_PICKUP_RADIUS = 4.0f;
  // The clock reports its end one second after its time left reached 0.
  static constexpr Vorlen::TFLOAT CLOCK_OVERRUN = 1.0f;

  enum PHASE : Vorlen::TINT32
  {
    PHASE_PLACING = 0,
    PHASE_START = 1,
    PHASE_COLLECTING = 2,
    PHASE_RESULT = 3,
    PHASE_FINISHED = 4,
    PHASE_NO_TOKEN = 5,
  };

  ACoinPickupMicroGame();
  ~ACoinPickupMicroGame() override;

  // The script functions' table (filled by the class's initialisation).
  virtual AFunctionTable* GetFunctionTable();

  // The script functions; the parameters stay for every later run.
  static void SetTimeLimit(Vorlen::TFLOAT a_fSeconds) { ms_fTimeLimit = a_fSeconds; }
  static void SetSplineID(Vorlen::TINT32 a_iTrail) { ms_iSplineID = a_iTrail < 0 ? 0 : (a_iTrail >= NUM_COIN_TRAILS ? NUM_COIN_TRAILS - 1 : a_iTrail); }
  static void SetNumberOfCoins(Vorlen::TINT32 a_iCoins) { ms_iNumberOfCoins = a_iCoins < 1 ? 1 : (a_iCoins > MAX_COINS ? MAX_COINS : a_iCoins); }
  static Vorlen::TFLOAT GetTimeLimit() { return ms_fTimeLimit; }
  static Vorlen::TINT32 GetSplineID() { return ms_iSplineID; }
  static Vorlen::TINT32 GetNumberOfCoins() { return ms_iNumberOfCoins; }
  // The run's trail (a negative id is the first) and count of coins.
  static Vorlen::TINT32 GetTrailIndex() { return ms_iSplineID < 0 ? 0 : ms_iSplineID; }
  static Vorlen::TINT32 GetCoinCount() { return ms_iNumberOfCoins < MAX_COINS ? ms_iNumberOfCoins : MAX_COINS; }
  // Coin i of n lies at i / n of the trail: none at its end.
  static Vorlen::TFLOAT GetCoinParameter(Vorlen::TINT32 a_iCoin, Vorlen::TINT32 a_iCount) { return Vorlen::TFLOAT(a_iCoin) / Vorlen::TFLOAT(a_iCount); }
  // Taken strictly within the radius.
  static Vorlen::TBOOL IsWithinPickup(Vorlen::TFLOAT a_fDistanceSq, Vorlen::TBOOL a_bOnBike)
  {
    const Vorlen::TFLOAT fRadius = a_bOnBike ? BIKE_PICKUP_RADIUS : PICKUP_RADIUS;
    return a_fDistanceSq < fRadius * fRadius;
  }

  // A "coinspawnerstump" and a "coinspawnerlever" at each goal "stumppos01",
  // "stumppos02"... of the current network, turned to the goal's facing;
  // the first eight are kept (the spawning stops there).
  static void SpawnCoinSpawners();
  // The kept stumps and levers leave the world.
  static void RemoveCoinSpawners();
  static AUnit* GetCoinStump(Vorlen::TINT32 a_iIndex) { return ms_apCoinStumps[a_iIndex]; }
  static AUnit* GetCoinLever(Vorlen::TINT32 a_iIndex) { return ms_apCoinLevers[a_iIndex]; }
  // The lever model's bone "player_loc", or -1.
  static Vorlen::TINT32 GetPlayerLocBone() { return ms_iPlayerLocBone; }
  // The stump nearest the point (the lowest index on a tie) and its lever;
  // both null without any.
  static void FindNearestCoinSpawner(const Vorlen::TVector4& a_rPoint, AUnit*& a_rpStump, AUnit*& a_rpLever);

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  Vorlen::TINT32 GetPhase() const { return m_ePhase; }
  Vorlen::TINT32 GetScore() const { return m_iScore; }
  Vorlen::TINT32 GetNumCoins() const { return m_iNumCoins; }
  Vorlen::TINT32 GetCoinsLeft() const { return m_iCoinsLeft; }
  Vorlen::TFLOAT GetTimeLeft() const { return m_fTimeLeft; }
  ACoinPickupCoinItem* GetCoin(Vorlen::TINT32 a_iCoin) const { return m_apCoins[a_iCoin]; }
  const Vorlen::TWCHAR* GetResultText() const { return m_wszResultText; }
  AGUI2FadingText& GetMessage() { return m_oMessage; }

private:
  static AGameState* FindSimState();
  void StartGame();
  void UseNearestCoinSpawner(AUnit* a_pPlayer);
  void SpawnCoins();
  void UpdatePhase(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateCollecting();
  void EndRun();
  void HideCoins();
  void ShowMessage(const Vorlen::TWCHAR* a_wszText);
  void ShowPopup(const Vorlen::TWCHAR* a_wszText);
  void SetPlayerControl(Vorlen::TBOOL a_bRunning);
  static void DropToGround(Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fDistance);

  Vorlen::TINT32 m_iNumCoins = 0;
  ACoinPickupCoinItem* m_apCoins[MAX_COINS] = {};
  Vorlen::TBOOL m_abCounted[MAX_COINS] = {};
  Vorlen::TINT32 m_iCoinsLeft = 0;
  Vorlen::TFLOAT m_fTimeLeft = 0.0f;
  Vorlen::TINT32 m_iScore = 0;
  ATimeLeftHudElement m_oTimeLeftHud;
  AMiniGameSplineFile* m_pTrail = TNULL;
  Vorlen::TINT32 m_ePhase = PHASE_PLACING;
  Vorlen::TWCHAR m_wszResultText[255] = {};
  AGUI2FadingText m_oMessage;
  Vorlen::TFLOAT m_fMessageTime = 0.0f;
  AUnit* m_pPlayer = TNULL;
  Vorlen::TINT32 m_eLoadState = 0;
  Vorlen::TFLOAT m_fLoadTime = 0.0f;
  Vorlen::TBOOL m_bTimeSuspended = TFALSE;
  Vorlen::TBOOL m_bClockShown = TFALSE;

  static Vorlen::TFLOAT ms_fTimeLimit;
  static Vorlen::TINT32 ms_iSplineID;
  static Vorlen::TINT32 ms_iNumberOfCoins;
  static AUnit* ms_apCoinStumps[MAX_COIN_SPAWNERS];
  static AUnit* ms_apCoinLevers[MAX_COIN_SPAWNERS];
  static Vorlen::TINT32 ms_iPlayerLocBone;
  static AFunctionTable ms_oFunctionTable;
};
