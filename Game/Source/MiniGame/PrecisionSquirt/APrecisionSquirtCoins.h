// The charity coins of the precision squirt's variant 3: 240 coins laid
// along the trail of "CharityCoinSpline.kvz" (coin i at t = i / 240, half a
// unit above it), each on the course until the player walks into it (two
// spheres of radius 1 touching), then collected until a restart brings it
// back. The game keeps each coin's model by its index.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class ASpline;

class APrecisionSquirtCoins
{
public:
  static constexpr const char* FILE_NAME = "Data/MiniGameData/SharpSquirter/CharityCoinSpline.kvz";
  static constexpr const char* SYMBOL = "sharpsquirt";
  static constexpr Vorlen::TINT32 NUM_COINS = 240;
  static constexpr Vorlen::TFLOAT STEP = 0.004166667f;
  static constexpr Vorlen::TFLOAT LIFT = 0.5f;
  static constexpr Vorlen::TFLOAT RADIUS = 1.0f;

  // Coin i's place on the trail.
  static Vorlen::TVector4 GetPlace(const ASpline& a_rTrail, Vorlen::TINT32 a_iCoin);
  // A coin and the player touch: (1 + 1)^2 >= their squared distance.
  static Vorlen::TBOOL Touches(const Vorlen::TVector4& a_rCoin, const Vorlen::TVector4& a_rPlayer);

  // A coin placed at its index (its model was made); on the course.
  void Place(Vorlen::TINT32 a_iCoin, const Vorlen::TVector4& a_rPosition);
  // The coins on the course the player touches leave it; a_pCollected gets
  // their indices (room for NUM_COINS). Their number.
  Vorlen::TINT32 Collect(const Vorlen::TVector4& a_rPlayer, Vorlen::TINT32* a_pCollected);
  // Every placed coin back on the course.
  void Restore();

  Vorlen::TBOOL IsPlaced(Vorlen::TINT32 a_iCoin) const { return a_iCoin >= 0 && a_iCoin < NUM_COINS && m_abPlaced[a_iCoin]; }
  Vorlen::TBOOL IsOnCourse(Vorlen::TINT32 a_iCoin) const { return IsPlaced(a_iCoin) && !m_abCollected[a_iCoin]; }
  const Vorlen::TVector4& GetPosition(Vorlen::TINT32 a_iCoin) const { return m_avPositions[a_iCoin]; }
  Vorlen::TINT32 GetPlaced() const { return m_iPlaced; }
  Vorlen::TINT32 GetRemaining() const { return m_iRemaining; }
  // What the profile's mini-game pick-ups become: the coins collected.
  Vorlen::TINT32 GetPickups() const { return m_iPlaced - m_iRemaining > 0 ? m_iPlaced - m_iRemaining : 0; }

private:
  Vorlen::TVector4 m_avPositions[NUM_COINS] = {};
  Vorlen::TBOOL m_abPlaced[NUM_COINS] = {};
  Vorlen::TBOOL m_abCollected[NUM_COINS] = {};
  Vorlen::TINT32 m_iPlaced = 0;
  Vorlen::TINT32 m_iRemaining = 0;
};
