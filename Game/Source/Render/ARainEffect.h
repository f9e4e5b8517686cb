// Rain around the camera: groups of ten falling streaks, and short-lived
// splashes on the ground a little ahead of the camera. The time-of-day
// effects feed it every frame (intensity, fall speed and wind, drop size)
// and pause it; the renderer advances it once per frame (Update) and has it
// queue its geometry in the main scene (Render). Everything is allocated at
// construction: 40 drop groups and 4 splash groups, each with its own Sys
// mesh. A singleton of the game-system manager.
//
// The world's up is -Y: a height h is y = -h, and a falling drop's y grows.
#pragma once

#include "Math/TRandom.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TSingleton.h"

class AMaterialLibrary;
class ASysMaterial;
class ASysMesh;

class ARainEffect : public Vorlen::TSingleton<ARainEffect>
{
public:
  static constexpr Vorlen::TINT32 NUM_DROPS = 10;
  static constexpr Vorlen::TINT32 NUM_SPLASHES = 5;
  static constexpr Vorlen::TINT32 NUM_SPLASH_GROUPS = 4;

  // Ten streaks with one colour and one mesh.
  class DropGroup : public Vorlen::TNodeList<DropGroup>::TNode
  {
  public:
    explicit DropGroup(ASysMaterial* a_pMaterial);
    ~DropGroup();
    DropGroup(const DropGroup&) = delete;
    DropGroup& operator=(const DropGroup&) = delete;

    // Drops fall; drops near the ground restart unless the group retires.
    // False once a retiring group's drops have all landed.
    Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TVector4& a_rCamera, ARainEffect* a_pRain, Vorlen::TBOOL a_bRetiring);
    // New drops around the centre and a new colour.
    void Spawn(const Vorlen::TVector4& a_rCentre, ARainEffect* a_pRain);
    // One streak quad per drop, queued.
    void Build(const Vorlen::TVector4& a_rCamera, ARainEffect* a_pRain);

    ASysMesh* GetMesh() const { return m_pMesh; }
    const Vorlen::TVector3& GetDrop(Vorlen::TINT32 a_iIndex) const { return m_pDrops[a_iIndex]; }
    Vorlen::TVector3& GetDrop(Vorlen::TINT32 a_iIndex) { return m_pDrops[a_iIndex]; }
    Vorlen::TUINT32 GetColour() const { return m_uiColour; }

  private:
    ASysMesh* m_pMesh;
    Vorlen::TVector3* m_pDrops;
    Vorlen::TUINT32 m_uiColour;
  };

  // Five splashes with their lifetimes, and one mesh.
  class SplashGroup : public Vorlen::TNodeList<SplashGroup>::TNode
  {
  public:
    explicit SplashGroup(ASysMaterial* a_pMaterial);
    ~SplashGroup();
    SplashGroup(const SplashGroup&) = delete;
    SplashGroup& operator=(const SplashGroup&) = delete;

    // The count becomes the factor times five; the splashes added respawn.
    void SetCount(Vorlen::TFLOAT a_fFactor, ARainEffect* a_pRain);
    // A splash on the ground under a random point near the splash centre.
    void Respawn(Vorlen::TINT32 a_iIndex, ARainEffect* a_pRain);
    void Update(Vorlen::TFLOAT a_fDeltaTime, ARainEffect* a_pRain);
    // Two quads per splash, queued.
    void Build();

    Vorlen::TINT32 GetCount() const { return m_iCount; }
    const Vorlen::TVector3& GetPosition(Vorlen::TINT32 a_iIndex) const { return m_pPositions[a_iIndex]; }
    Vorlen::TFLOAT GetLifetime(Vorlen::TINT32 a_iIndex) const { return m_pLifetimes[a_iIndex]; }
    ASysMesh* GetMesh() const { return m_pMesh; }

  private:
    Vorlen::TINT32 m_iCount;
    ASysMesh* m_pMesh;
    Vorlen::TVector3* m_pPositions;
    Vorlen::TFLOAT* m_pLifetimes;
    Vorlen::TUINT32 m_uiColour;
  };

  // Materials ("Data\MiscTextures\Weather.mlq") and every group.
  ARainEffect();
  ~ARainEffect();
  ARainEffect(const ARainEffect&) = delete;
  ARainEffect& operator=(const ARainEffect&) = delete;

  // The share of the drop groups that keep falling (0 to 1); a group is
  // spawned every 1 / (intensity x 40) seconds until they fall.
  void SetIntensity(Vorlen::TFLOAT a_fIntensity);
  void SetFallSpeedAndWind(Vorlen::TFLOAT a_fFallSpeed, Vorlen::TFLOAT a_fWindStrength);
  void SetDropSize(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fStreakLength);
  // While paused nothing moves, but Render still draws.
  void SetPaused(Vorlen::TBOOL a_bPaused) { m_bPaused = a_bPaused; }
  Vorlen::TBOOL IsPaused() const { return m_bPaused; }

  // Once per frame, Update first.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  void Render();

  // 0 at 20 units above the world's zero or lower, 1 at 60 or higher.
  static Vorlen::TFLOAT GetHeightFactor();

  Vorlen::TFLOAT GetIntensity() const { return m_fIntensity; }
  Vorlen::TFLOAT GetFallSpeed() const { return m_fFallSpeed; }
  Vorlen::TFLOAT GetWindStrength() const { return m_fWindStrength; }
  Vorlen::TFLOAT GetDropWidth() const { return m_fDropWidth; }
  Vorlen::TFLOAT GetStreakLength() const { return m_fStreakLength; }
  Vorlen::TFLOAT GetSpawnInterval() const { return m_fSpawnInterval; }
  Vorlen::TFLOAT GetSpawnAccumulator() const { return m_fSpawnAccumulator; }
  const Vorlen::TVector4& GetSplashCentre() const { return m_vSplashCentre; }
  const Vorlen::TVector4& GetWindDirection() const { return m_vWindDirection; }
  Vorlen::TNodeList<DropGroup>& GetActiveDropGroups() { return m_oActiveDrops; }
  Vorlen::TNodeList<DropGroup>& GetFreeDropGroups() { return m_oFreeDrops; }
  Vorlen::TNodeList<SplashGroup>& GetActiveSplashGroups() { return m_oActiveSplashes; }
  Vorlen::TNodeList<SplashGroup>& GetFreeSplashGroups() { return m_oFreeSplashes; }
  ASysMaterial* GetRainMaterial() const { return m_pRainMaterial; }
  ASysMaterial* GetSplashMaterial() const { return m_pSplashMaterial; }

  // The drop generator (re-seeded with the frame seed by every Render) and
  // the splash generator.
  static Vorlen::TRandom& DropRandom();
  static Vorlen::TRandom& SplashRandom();

private:
  void CreateMaterials();
  // Whether the rain can move: the collision manager and the terrain exist.
  static Vorlen::TBOOL HasWorld();

  Vorlen::TFLOAT m_fFrameTime;
  Vorlen::TFLOAT m_fIntensity;
  Vorlen::TFLOAT m_fFallSpeed;
  Vorlen::TFLOAT m_fMaxDropGroups;
  Vorlen::TFLOAT m_fDropWidth;
  Vorlen::TFLOAT m_fStreakLength;
  Vorlen::TFLOAT m_fSpawnAccumulator;
  Vorlen::TFLOAT m_fSpawnInterval;
  Vorlen::TUINT32 m_uiFrameSeed;
  ASysMaterial* m_pRainMaterial;
  ASysMaterial* m_pSplashMaterial;
  Vorlen::TRandom m_oRandom;
  Vorlen::TINT32 m_iNumDropGroups;
  Vorlen::TNodeList<DropGroup> m_oFreeDrops;
  Vorlen::TNodeList<DropGroup> m_oActiveDrops;
  Vorlen::TINT32 m_iNumSplashGroups;
  Vorlen::TNodeList<SplashGroup> m_oFreeSplashes;
  Vorlen::TNodeList<SplashGroup> m_oActiveSplashes;
  Vorlen::TVector4 m_vSplashCentre;
  Vorlen::TVector4 m_vWindDirection;
  Vorlen::TFLOAT m_fWindStrength;
  AMaterialLibrary* m_pWeatherLibrary;
  Vorlen::TBOOL m_bPaused;
};
