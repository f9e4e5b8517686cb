// The darts game's mechanical board: three rings turning about the x axis
// carrying 20 yellow and blue plates, and four cogs beside them. The board
// stands at the origin facing -x, up is -y; the aim plane is x = 0, where
// the aim (u, v) in [-1, 1] is the point (0, -5v, 5u). The board keeps the
// plates' and rings' state; what it asks of the models (ray tests, placing,
// the plates' mesh names) goes through its scene.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

struct ADartsRoundData;

// The dart being thrown.
struct ADartHit
{
  static constexpr Vorlen::TINT32 NO_TARGET = 21;
  static constexpr Vorlen::TINT32 NO_RING = 4;
  static constexpr Vorlen::TINT32 NO_CATEGORY = 4;
  static constexpr Vorlen::TINT32 NO_COG = 5;

  Vorlen::TFLOAT m_fU = 0.0f;
  Vorlen::TFLOAT m_fV = 0.0f;
  Vorlen::TFLOAT m_fAimTime = 0.0f;
  Vorlen::TVector4 m_vDirection = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vHitPoint = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TINT32 m_iPoints = 0;
  Vorlen::TINT32 m_iColour = 0;
  Vorlen::TINT32 m_iTarget = NO_TARGET;
  Vorlen::TINT32 m_iRing = NO_RING;
  Vorlen::TINT32 m_iCategory = NO_CATEGORY;
  Vorlen::TINT32 m_iCog = NO_COG;

  void Reset() { *this = ADartHit(); }
};

// What the board asks of its models. Ray tests take a unit direction and
// lower the distance to the nearest face met.
struct ADartBoardScene
{
  virtual ~ADartBoardScene() = default;
  virtual Vorlen::TBOOL RayHitsPlate(Vorlen::TINT32 a_iPlate, const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection,
                                     Vorlen::TFLOAT& a_rfDistance) { return TFALSE; }
  virtual Vorlen::TBOOL RayHitsRing(Vorlen::TINT32 a_iRing, const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection,
                                    Vorlen::TFLOAT& a_rfDistance) { return TFALSE; }
  virtual Vorlen::TBOOL RayHitsCog(Vorlen::TINT32 a_iCog, const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection,
                                   Vorlen::TFLOAT& a_rfDistance) { return TFALSE; }
  // The name of the plate model's first collision mesh (null without one).
  virtual const char* GetPlateMeshName(Vorlen::TINT32 a_iPlate) { return TNULL; }
  // The plate's centre bone in the world.
  virtual Vorlen::TVector4 GetPlateCentre(Vorlen::TINT32 a_iPlate) { return Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f); }
  // The plate at its locator turned about x by the ring's angle.
  virtual void PlacePlate(Vorlen::TINT32 a_iPlate, Vorlen::TFLOAT a_fRingAngle) {}
  virtual void PlaceRing(Vorlen::TINT32 a_iRing, Vorlen::TFLOAT a_fAngle) {}
  virtual void TurnCog(Vorlen::TINT32 a_iCog, Vorlen::TFLOAT a_fAngle) {}
  // A knocked plate (and the dart riding it) moved by the offset.
  virtual void MovePlate(Vorlen::TINT32 a_iPlate, const Vorlen::TVector4& a_rOffset) {}
  virtual void ShowPlate(Vorlen::TINT32 a_iPlate, Vorlen::TBOOL a_bVisible) {}
};

class ADartBoard
{
public:
  static constexpr Vorlen::TINT32 NUM_PLATES = 20;
  static constexpr Vorlen::TINT32 NUM_RINGS = 3;
  static constexpr Vorlen::TINT32 NUM_COGS = 4;
  static constexpr Vorlen::TFLOAT GRAVITY = 98.0f;
  static constexpr Vorlen::TFLOAT RAY_LENGTH = 10000.0f;

  struct PlateType
  {
    const char* m_szModel;
    const char* m_szLocatorFormat;
    const char* m_szCentreBone;
    Vorlen::TINT32 m_iRing;
    Vorlen::TINT32 m_iCategory;
  };
  // The plate's model type, locator ("%02d" from 1), centre bone, ring and
  // category.
  static const PlateType& GetPlateType(Vorlen::TINT32 a_iPlate);
  static Vorlen::TINT32 GetLocatorNumber(Vorlen::TINT32 a_iPlate);
  static const char* GetRingModel(Vorlen::TINT32 a_iRing);
  static const char* GetCogModel(Vorlen::TINT32 a_iCog);
  static const char* GetCogLocator(Vorlen::TINT32 a_iCog);
  static Vorlen::TFLOAT GetCogSpeed(Vorlen::TINT32 a_iCog);

  // A plate's colour (1 yellow, 2 blue) and value from its mesh name
  // "coll_<y|b>_<two digits>"; false, nothing read past the name's end, for
  // any other name.
  static Vorlen::TBOOL ParsePlateName(const char* a_szName, Vorlen::TINT32& a_riColour, Vorlen::TINT32& a_riValue);
  // The text of a hit for the thrower's colour.
  static Vorlen::TINT32 HitMessage(const ADartHit& a_rHit, Vorlen::TINT32 a_iColour);
  // The aim (u, v) of a point of the board.
  static void AimOf(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT& a_rfU, Vorlen::TFLOAT& a_rfV);
  static Vorlen::TVector4 AimPlanePoint(Vorlen::TFLOAT a_fU, Vorlen::TFLOAT a_fV);

  ADartBoard();
  void SetScene(ADartBoardScene* a_pScene) { m_pScene = a_pScene; }
  // Colours and values from the scene's mesh names; every plate back.
  void Build();
  // The round's speeds and multiplier; true when the outer ring turns
  // enough to start the cogs.
  Vorlen::TBOOL StartRound(const ADartsRoundData& a_rRound);
  void ResetPlates();
  void TurnRing(Vorlen::TINT32 a_iRing, Vorlen::TFLOAT a_fStep);
  void TurnRings(Vorlen::TFLOAT a_fDeltaTime);
  void TurnCogs(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateFallingPlates(Vorlen::TFLOAT a_fDeltaTime);
  // The plate falls towards the camera; the dart given (the caller's id,
  // -1 none) rides it. False when the plate had already fallen.
  Vorlen::TBOOL KnockTarget(Vorlen::TINT32 a_iPlate, Vorlen::TINT32 a_iDart);
  void HitTest(ADartHit& a_rHit, const Vorlen::TVector4& a_rStart, Vorlen::TBOOL a_bSetPoint, Vorlen::TBOOL a_bScoring);
  // Where the thrown dart goes: a ring's face, else the aim plane.
  void FindThrowPoint(ADartHit& a_rHit, const Vorlen::TVector4& a_rStart);
  // The highest-valued plate of the colour still on the board (the first
  // on ties); 21 when none.
  Vorlen::TINT32 BestTarget(Vorlen::TINT32 a_iColour) const;
  // Where the plate's centre will be in t seconds, as an aim.
  void TargetAimPoint(Vorlen::TINT32 a_iPlate, Vorlen::TFLOAT a_fTime, Vorlen::TFLOAT& a_rfU, Vorlen::TFLOAT& a_rfV) const;

  Vorlen::TINT32 GetMultiplier() const { return m_iMultiplier; }
  Vorlen::TFLOAT GetRingAngle(Vorlen::TINT32 a_iRing) const { return m_afRingAngles[Ring(a_iRing)]; }
  Vorlen::TFLOAT GetRingSpeed(Vorlen::TINT32 a_iRing) const { return m_afRingSpeeds[Ring(a_iRing)]; }
  Vorlen::TFLOAT GetCogAngle(Vorlen::TINT32 a_iCog) const { return m_afCogAngles[a_iCog & 3]; }
  Vorlen::TBOOL IsKnocked(Vorlen::TINT32 a_iPlate) const { return IsPlate(a_iPlate) && m_aPlates[a_iPlate].m_bKnocked; }
  Vorlen::TINT32 GetPlateColour(Vorlen::TINT32 a_iPlate) const { return IsPlate(a_iPlate) ? m_aPlates[a_iPlate].m_iColour : 0; }
  Vorlen::TINT32 GetPlateValue(Vorlen::TINT32 a_iPlate) const { return IsPlate(a_iPlate) ? m_aPlates[a_iPlate].m_iValue : 0; }
  Vorlen::TINT32 GetPlateDart(Vorlen::TINT32 a_iPlate) const { return IsPlate(a_iPlate) ? m_aPlates[a_iPlate].m_iDart : -1; }
  const Vorlen::TVector4& GetPlateVelocity(Vorlen::TINT32 a_iPlate) const { return m_aPlates[IsPlate(a_iPlate) ? a_iPlate : 0].m_vVelocity; }

private:
  struct Plate
  {
    Vorlen::TINT32 m_iColour = 0;
    Vorlen::TINT32 m_iValue = 0;
    Vorlen::TBOOL m_bValid = TFALSE;
    Vorlen::TBOOL m_bKnocked = TFALSE;
    Vorlen::TINT32 m_iDart = -1;
    Vorlen::TVector4 m_vVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
    Vorlen::TFLOAT m_fFallTime = 0.0f;
  };
  static Vorlen::TBOOL IsPlate(Vorlen::TINT32 a_iPlate) { return a_iPlate >= 0 && a_iPlate < NUM_PLATES; }
  static Vorlen::TINT32 Ring(Vorlen::TINT32 a_iRing) { return a_iRing < 0 ? 0 : a_iRing >= NUM_RINGS ? NUM_RINGS - 1 : a_iRing; }

  ADartBoardScene m_oNoScene;
  ADartBoardScene* m_pScene;
  Plate m_aPlates[NUM_PLATES];
  Vorlen::TFLOAT m_afRingAngles[NUM_RINGS] = {};
  Vorlen::TFLOAT m_afRingSpeeds[NUM_RINGS] = {};
  Vorlen::TFLOAT m_afCogAngles[NUM_COGS] = {};
  Vorlen::TINT32 m_iMultiplier = 1;
};
