// Barn pool's computer opponent: it looks for a pot (the object ball's
// shortest way to a pocket, along lines no ball or cushion blocks), then for
// any contact with a ball of the kind to hit, then shoots from the reference
// ball's side at half power; it places the cue ball in hand. Geometry only:
// the game hands it ball records and a face for the table's cushions.
#pragma once

#include "Core/Types.h"
#include "Math/TRandom.h"
#include "Math/TVector4.h"

// A ball as the computer sees it; steer state 3 is off the table.
struct APoolAiBall
{
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vStartPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TINT32 m_iKind = 4;
  Vorlen::TINT32 m_iSteerState = 0;

  Vorlen::TBOOL IsOnTable() const { return m_iSteerState != 3; }
};

// The table's cushions: whether a sphere swept along the unit direction for
// the distance meets them.
struct APoolAiTable
{
  virtual ~APoolAiTable() = default;
  virtual Vorlen::TBOOL SweepHits(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                  Vorlen::TFLOAT a_fDistance) const = 0;
};

class APoolPlayerAi
{
public:
  static constexpr Vorlen::TINT32 MAX_POT_LINES = 3200;
  static constexpr Vorlen::TINT32 MAX_SHOTS = 300;
  static constexpr Vorlen::TINT32 SAMPLES_PER_CIRCLE = 8;
  static constexpr Vorlen::TFLOAT THIN_CUT = 1.0f / 18.0f;

  APoolPlayerAi() { Reset(); }
  ~APoolPlayerAi() { m_iNumPotLines = m_iNumShots = 0; }
  APoolPlayerAi(const APoolPlayerAi&) = delete;
  APoolPlayerAi& operator=(const APoolPlayerAi&) = delete;

  void Reset();
  void SetBalls(Vorlen::TINT32 a_iCount, APoolAiBall* a_pBalls, Vorlen::TFLOAT a_fBallRadius);
  void SetPockets(Vorlen::TINT32 a_iCount, const Vorlen::TVector4* a_pPockets, Vorlen::TFLOAT a_fPocketRadius);
  void SetMaxPower(Vorlen::TFLOAT a_fPower) { m_fMaxPower = a_fPower; }
  void SetDifficulty(Vorlen::TINT32 a_iDifficulty) { m_iDifficulty = a_iDifficulty; }
  // Indices into the ball list; the reference ball sets the power's scale.
  void SetCueBalls(Vorlen::TINT32 a_iCueBall, Vorlen::TINT32 a_iReferenceBall);
  void SetTableAxis(const Vorlen::TVector4& a_rAxis) { m_vTableAxis = a_rAxis; }
  void SetTargetKind(Vorlen::TINT32 a_iKind) { m_iTargetKind = a_iKind; }
  void SetTable(const APoolAiTable* a_pTable) { m_pTable = a_pTable; }
  void SetForward(Vorlen::TBOOL a_bForward) { m_bForward = a_bForward; }
  // The aim errors' own generator; unseeded it starts from a fixed seed.
  void SetRandomSeed(Vorlen::TUINT32 a_uiSeed);
  Vorlen::TBOOL IsRandomSeeded() const { return m_bRandomSeeded; }
  Vorlen::TUINT32 GetRandomSeed() const { return m_oRandom.GetSeed(); }

  // Direction times power; never zero while a cue ball is set.
  Vorlen::TVector4 ComputeShot(Vorlen::TBOOL a_bNoError);
  // Moves the cue ball to a free place in the baulk area from which a ball
  // can be hit; the next shot then goes forward.
  void PlaceCueBall(const Vorlen::TVector4& a_rSpot, Vorlen::TFLOAT a_fSize, Vorlen::TFLOAT a_fBaulkRadius, const Vorlen::TVector4& a_rAxis);
  // Whether the point lies in the baulk area behind the spot; the point
  // pulled into it in any case.
  static Vorlen::TBOOL ClampToBaulk(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rSpot, const Vorlen::TVector4& a_rAxis,
                                    Vorlen::TFLOAT a_fRadius, Vorlen::TVector4& a_rOut);

  Vorlen::TVector4 FindPotShot();
  Vorlen::TVector4 FindDirectHitShot();
  Vorlen::TVector4 FallbackShot();

  const Vorlen::TVector4& GetAimPoint() const { return m_vAimPoint; }
  Vorlen::TBOOL IsForward() const { return m_bForward; }
  Vorlen::TINT32 GetNumPotLines() const { return m_iNumPotLines; }
  Vorlen::TINT32 GetNumShots() const { return m_iNumShots; }

private:
  struct PotLine
  {
    Vorlen::TVector4 m_vBall;
    Vorlen::TVector4 m_vPocket;
  };
  struct Shot
  {
    Vorlen::TVector4 m_avPoints[4];
  };

  void AddPotLines(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius);
  void AddShots(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius);
  void RemoveBlockedPotLines();
  void FilterShotCandidates(Vorlen::TBOOL a_bPotShot, Vorlen::TFLOAT a_fTolerance);
  Vorlen::TBOOL IsShotRejected(const Shot& a_rShot, Vorlen::TBOOL a_bPotShot, Vorlen::TFLOAT a_fTolerance) const;
  Vorlen::TINT32 ChooseShot() const;
  Vorlen::TBOOL IsTarget(const APoolAiBall& a_rBall) const;
  Vorlen::TBOOL PathBlocked(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, const Vorlen::TVector4& a_rIgnoreA,
                            const Vorlen::TVector4& a_rIgnoreB, Vorlen::TFLOAT a_fTolerance) const;
  Vorlen::TBOOL TableBlocks(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo) const;
  Vorlen::TBOOL OverlapsAnyBall() const;
  Vorlen::TFLOAT PowerFor(Vorlen::TFLOAT a_fTravel) const;
  Vorlen::TFLOAT DrawAimError();
  APoolAiBall* GetBall(Vorlen::TINT32 a_iIndex) const;

  Vorlen::TVector4 m_vAimPoint;
  Vorlen::TINT32 m_iNumBalls;
  Vorlen::TINT32 m_iNumPockets;
  Vorlen::TINT32 m_iTargetKind;
  Vorlen::TINT32 m_iDifficulty;
  Vorlen::TBOOL m_bForward;
  Vorlen::TVector4 m_vTableAxis;
  Vorlen::TFLOAT m_fPocketRadius;
  Vorlen::TFLOAT m_fBallRadius;
  Vorlen::TFLOAT m_fMaxPower;
  APoolAiBall* m_pBalls;
  Vorlen::TINT32 m_iCueBall;
  Vorlen::TINT32 m_iReferenceBall;
  const Vorlen::TVector4* m_pPockets;
  const APoolAiTable* m_pTable;
  Vorlen::TRandom m_oRandom;
  Vorlen::TBOOL m_bRandomSeeded = TFALSE;
  Vorlen::TINT32 m_iNumPotLines;
  Vorlen::TINT32 m_iNumShots;
  PotLine m_aPotLines[MAX_POT_LINES];
  Shot m_aShots[MAX_SHOTS];
};
