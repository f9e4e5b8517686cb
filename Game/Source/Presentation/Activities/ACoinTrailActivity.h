// Lays a trail of collectable coins along the spline "coinspline1" and
// shows a countdown on the HUD: the player collects the coins within reach
// until none is left or the time runs out. Its run state lives in the
// activity, so one run at a time. Without its spline it does nothing.
#pragma once

#include "File/TKVZ.h"
#include "HUD/ATimeLeftHudElement.h"
#include "Helpers/ASpline.h"
#include "Units/Activities/AInteractionActivity.h"

class ACoinPickupCoinItem;

class ACoinTrailActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ACoinTrailActivity, AInteractionActivity)

public:
  static constexpr Vorlen::TINT32 MAX_COINS = 100;
  // The HUD the trail shows while it runs.
  static constexpr Vorlen::TUINT32 HUD_FLAGS = 0x68080D94;
  // Collected within 1.0 + 1.0 of the player.
  static constexpr Vorlen::TFLOAT COIN_RADIUS = 1.0f;
  static constexpr Vorlen::TINT32 CUE_COLLECT = 165;

  // Loads the spline file and makes the spline.
  ACoinTrailActivity();
  // Takes the countdown off the HUD.
  ~ACoinTrailActivity() override;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // Places the coins; finished, so that the first update follows at once.
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;
  Vorlen::TBOOL AllowsOverride() override { return TFALSE; }

  // The coins go, the countdown leaves the HUD and the state's HUD comes back.
  void Cleanup();

  Vorlen::TBOOL HasSpline() const { return m_oSpline.GetNumSegments() > 0; }
  Vorlen::TINT32 GetNumCoins() const { return m_iNumCoins; }
  Vorlen::TINT32 GetCoinsLeft() const { return m_iCoinsLeft; }
  ACoinPickupCoinItem* GetCoin(Vorlen::TINT32 a_iIndex) const { return m_apCoins[a_iIndex]; }
  Vorlen::TFLOAT GetTimeLeft() const { return m_fTimeLeft; }
  Vorlen::TFLOAT GetTime() const { return m_fTime; }
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  ATimeLeftHudElement& GetTimeLeftElement() { return m_oTimeLeftElement; }

private:
  void SpawnCoins();
  void CollectCoinsNearPlayer();
  Vorlen::TBOOL IsAnyCoinVisible() const;

  Vorlen::TINT32 m_iNumCoins;
  ACoinPickupCoinItem* m_apCoins[MAX_COINS];
  Vorlen::TINT32 m_iCoinsLeft;
  Vorlen::TINT32 m_iCount;
  Vorlen::TFLOAT m_fTimeLeft;
  Vorlen::TFLOAT m_fTime;
  ATimeLeftHudElement m_oTimeLeftElement;
  ASpline m_oSpline;
  Vorlen::TKVZ m_oSplineFile;
  Vorlen::TUINT32 m_uiSavedHudFlags;
  // A run is on (its start found the spline); the HUD mask was saved.
  Vorlen::TBOOL m_bRunning;
  Vorlen::TBOOL m_bHudSaved;
};
