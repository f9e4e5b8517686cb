// A marked throwing spot on the ground of the yard games: one area of the
// owner's hot-spot network. Its kind (from the area's name) gives its size,
// its points and, for kind 0, the angle a throw from it takes. Markers move
// between the owner's pool lists (spare spots) and in-play lists, one of
// each per kind; going back to the pool flashes the spot for a second of
// game time. The owner draws the markers it shows (two ground quads, a
// turning ring and a pulsing glow, and a small model in the kind's colour)
// and hands out their mini-map icons.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Render/ASysMesh.h"
#include "Vorlen/T2DList.h"

class AHotSpotMarker;
class AInteriorNetwork;
class AModelInstance;
class ASysMaterial;

// A kind's row of the game variant: the spot's half size (and catch
// radius), the points of a throw from it and how many spots of the kind
// are in play.
struct AHotSpotKindRow
{
  Vorlen::TFLOAT fSize;
  Vorlen::TINT32 iPoints;
  Vorlen::TINT32 iCount;
};
static_assert(sizeof(AHotSpotKindRow) == 12, "AHotSpotKindRow");

// How the markers' model shows: faded in with the camera's distance, and
// its size against the spot's.
struct AHotSpotDisplayData
{
  Vorlen::TFLOAT fFadeStart;
  Vorlen::TFLOAT fFadeLength;
  Vorlen::TFLOAT fMaxOpacity;
  Vorlen::TFLOAT fModelWidth;
  Vorlen::TFLOAT fModelHeight;
};
static_assert(sizeof(AHotSpotDisplayData) == 20, "AHotSpotDisplayData");

// What a game that owns markers gives them: the network whose areas are
// the spots, the area names of kinds 1 to 3, a row per kind, the display
// record, the game clock, the eight lists, and the mini-map icons.
class AHotSpotMarkerOwner
{
public:
  static constexpr Vorlen::TINT32 NUM_KINDS = 4;

  // Its lists let go of their markers first.
  virtual ~AHotSpotMarkerOwner() { UnlinkHotSpots(); }
  // Whether the spots' icons show now (a carrier looks for a spot).
  virtual Vorlen::TBOOL AreHotSpotIconsShown() const { return TFALSE; }
  virtual void PlaceHotSpotIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TUINT32 a_uiColour,
                                Vorlen::TBOOL a_bShown)
  {
  }
  // Every marker off all eight lists (before the markers go).
  void UnlinkHotSpots();

  AInteriorNetwork* pHotSpotNetwork = TNULL;
  // Index 1 to 3; any other area name is kind 0.
  const char* aszHotSpotKindNames[NUM_KINDS] = {};
  // NUM_KINDS rows, by kind.
  const AHotSpotKindRow* pHotSpotRows = TNULL;
  const AHotSpotDisplayData* pHotSpotDisplay = TNULL;
  const Vorlen::TFLOAT* pHotSpotClock = TNULL;
  Vorlen::T2DList<AHotSpotMarker> aHotSpotPool[NUM_KINDS];
  Vorlen::T2DList<AHotSpotMarker> aHotSpotsInPlay[NUM_KINDS];
};

class AHotSpotMarker : public Vorlen::T2GenericDList::Node
{
public:
  enum RingMode : Vorlen::TINT32
  {
    RING_NORMAL = 0,
    RING_HIGHLIGHTED = 1,
    RING_FLASHING = 2,
  };
  // A kind-0 spot aims this far above its goal.
  static constexpr Vorlen::TFLOAT AIM_ABOVE_GOAL = 8.0f;
  static constexpr Vorlen::TFLOAT RAISE = 0.25f;

  // The quad slots: ring, glow and an arrow that is made but not drawn.
  enum QuadSlot : Vorlen::TINT32
  {
    QUAD_RING = 0,
    QUAD_GLOW = 1,
    QUAD_ARROW = 2,
    NUM_QUADS = 3,
  };
  static constexpr const char* MODEL_NAME = "data\\models\\ccd_hotspotmarker";
  static constexpr const char* QUAD_TEXTURES[NUM_QUADS] = {"HUD\\Golf_Ball_Ring.tga", "HUD\\Context_Glow.tga", "HUD\\Chick_Arrow.tga"};

  // Counted live: the last one to go destroys the shared quad materials.
  AHotSpotMarker();
  // A spot placed by hand, in play, outside any owner's lists.
  AHotSpotMarker(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iPoints, Vorlen::TFLOAT a_fLaunchAngle);
  // Its quads and model go, and it leaves its list.
  ~AHotSpotMarker();
  AHotSpotMarker(const AHotSpotMarker&) = delete;
  AHotSpotMarker& operator=(const AHotSpotMarker&) = delete;

  // Stands on the owner's area (a quarter above its centre), takes the
  // kind by the area's name and the kind's row, aims a kind-0 spot, joins
  // the pool of its kind, and makes its quads and model (either may fail:
  // it is then not drawn).
  void Init(AHotSpotMarkerOwner* a_pOwner, Vorlen::TINT32 a_iAreaIndex);
  // Off its list and onto the pool (flashing) or in-play list of its kind;
  // false, nothing done, when it is already there.
  Vorlen::TBOOL SetInPool(Vorlen::TBOOL a_bInPool);
  // Flashing starts at full strength.
  void SetRingMode(Vorlen::TINT32 a_iMode);
  // The flash fades over a second of the time given, then the ring is
  // normal; the ring turns a quarter a second, one to two turns while
  // flashing.
  void AdvanceFlash(Vorlen::TFLOAT a_fDeltaTime);
  void AdvanceRing(Vorlen::TFLOAT a_fDeltaTime);
  // Nothing for a negative icon: placed facing +x in the kind's colour,
  // shown while the owner shows the spots' icons.
  void UpdateMapIcon(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TINT32 a_iIcon) const;
  // The ground quads' colour now: the kind's, faded with the flash.
  Vorlen::TUINT32 GetRingColour() const;
  // The glow's scale: a 1 Hz pulse on the owner's clock, growing while
  // flashing.
  Vorlen::TFLOAT GetGlowScale() const;

  // The owner's render pass: the ring (turning) and the glow (pulsing) on
  // the ground.
  void RenderRings(Vorlen::TFLOAT a_fDeltaTime);
  // The owner's post-render pass: the model tinted in the kind's colour,
  // faded in with the camera's distance; the flash runs on.
  void RenderModel(Vorlen::TFLOAT a_fDeltaTime);

  // A dynamic quad mesh bound to the slot's shared material (made with
  // the texture on first use); null when either cannot be made.
  static ASysMesh* CreateQuadMesh(Vorlen::TINT32 a_iSlot, const char* a_szTexture);
  // The quad of that half size lying on the ground, carried by the matrix:
  // four vertices and a strip of four indices.
  static void WriteQuad(ASysMesh::LockBuffer& a_rLock, const Vorlen::TMatrix44& a_rMatrix, Vorlen::TFLOAT a_fHalfSize, Vorlen::TUINT32 a_uiColour);
  static ASysMaterial* GetSharedMaterial(Vorlen::TINT32 a_iSlot);
  static Vorlen::TINT32 GetLiveCount() { return ms_iLiveCount; }

  static Vorlen::TUINT32 GetKindColour(Vorlen::TINT32 a_iKind);
  static Vorlen::TUINT32 GetKindIconColour(Vorlen::TINT32 a_iKind);

  const Vorlen::TVector4& GetPosition() const { return m_vPosition; }
  // The points of a throw from the spot.
  Vorlen::TINT32 GetValue() const { return m_iPoints; }
  // Radians above the ground; 0 or a right angle: none of its own.
  Vorlen::TFLOAT GetLaunchAngle() const { return m_fLaunchAngle; }
  Vorlen::TINT32 GetKind() const { return m_iKind; }
  Vorlen::TBOOL IsInPool() const { return m_bInPool; }
  Vorlen::TINT32 GetRingMode() const { return m_iRingMode; }
  Vorlen::TFLOAT GetFlash() const { return m_fFlash; }
  Vorlen::TFLOAT GetSize() const { return m_fSize; }
  // A spot placed by hand has none of its kind's size: it is given one.
  void SetSize(Vorlen::TFLOAT a_fSize) { m_fSize = a_fSize; }
  Vorlen::TINT32 GetAreaIndex() const { return m_iAreaIndex; }
  Vorlen::TFLOAT GetRingAngle() const { return m_fRingAngle; }
  // Another player stands on it.
  Vorlen::TBOOL IsOccupied() const { return m_bOccupied; }
  void SetOccupied(Vorlen::TBOOL a_bOccupied) { m_bOccupied = a_bOccupied; }
  ASysMesh* GetQuad(Vorlen::TINT32 a_iSlot) const { return a_iSlot >= 0 && a_iSlot < NUM_QUADS ? m_apQuads[a_iSlot] : TNULL; }
  AModelInstance* GetModel() const { return m_pModel; }

private:
  void AimAtGoal(AInteriorNetwork* a_pNetwork);
  void CreateDrawing();
  void DestroyDrawing();
  static void DestroySharedMaterials();
  void DrawQuad(ASysMesh* a_pMesh, const Vorlen::TMatrix44& a_rMatrix, Vorlen::TUINT32 a_uiColour) const;
  void DrawTintedModel();

  static ASysMaterial* ms_apMaterials[NUM_QUADS];
  static Vorlen::TINT32 ms_iLiveCount;

  Vorlen::TINT32 m_iKind = -1;
  Vorlen::TBOOL m_bInPool = TTRUE;
  Vorlen::TINT32 m_iRingMode = RING_NORMAL;
  Vorlen::TFLOAT m_fFlash = 0.0f;
  Vorlen::TFLOAT m_fSize = 0.0f;
  Vorlen::TINT32 m_iPoints = 0;
  Vorlen::TINT32 m_iAreaIndex = -1;
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fLaunchAngle = 0.0f;
  Vorlen::TFLOAT m_fRingAngle = 0.0f;
  AHotSpotMarkerOwner* m_pOwner = TNULL;
  Vorlen::TBOOL m_bOccupied = TFALSE;
  ASysMesh* m_apQuads[NUM_QUADS] = {};
  AModelInstance* m_pModel = TNULL;
};
