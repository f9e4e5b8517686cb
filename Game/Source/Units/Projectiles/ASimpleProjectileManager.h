// The projectiles: a game-manager task and singleton that owns one
// preallocated pool per projectile type (0 to 10), hands reset projectiles
// out to launchers, updates every live one once a frame and takes them back
// when they land or expire. It also keeps the longest shot's distance
// display (on the HUD) while a game tracks distances.
//
// A pool's high-water mark is one past the highest slot handed out; the
// frame's update visits only the slots below it.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFunctionTable;
class AProjectile;

class ASimpleProjectileManager : public Vorlen::TTask, public Vorlen::TSingleton<ASimpleProjectileManager>
{
  TDECLARE_CLASS(ASimpleProjectileManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 NUM_TYPES = 11;
  // The default pools: unit projectiles and the main game's milk.
  static constexpr Vorlen::TINT32 TYPE_SIM_MILK = 0;
  static constexpr Vorlen::TINT32 TYPE_UNIT = 2;
  // A shot shorter than this shows no distance label.
  static constexpr Vorlen::TFLOAT MIN_SHOWN_DISTANCE = 16.0f;
  // The display starts again after this long without a longer flight.
  static constexpr Vorlen::TFLOAT DISPLAY_IDLE_TIME = 2.0f;
  static constexpr Vorlen::TFLOAT DEFAULT_RECORD_DISTANCE = 40.0f;

  ASimpleProjectileManager();
  // Every pool goes.
  ~ASimpleProjectileManager() override;

  // The pool of a type, made again when there was one, filled from its last
  // slot to its first. False (nothing made) for a type without a registered
  // class or a negative count.
  Vorlen::TBOOL CreatePool(Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iType);
  // The type's projectiles deleted, last slot first.
  void DestroyPool(Vorlen::TINT32 a_iType);
  // 10 unit projectiles and 25 main-game milk projectiles.
  Vorlen::TBOOL CreateDefaultPools();
  // Every pool, types 10 to 0; the distance display hidden and off.
  virtual void DestroyAllPools();
  // The first free projectile of the type, reset; an exhausted pool hands
  // out slot 0's again (its flight simply ends). Null without a pool.
  AProjectile* AcquireProjectile(Vorlen::TINT32 a_iType);
  // Back into its pool; a free projectile is left alone. The mark drops by
  // one only when the released slot is the last one handed out.
  void ReleaseProjectile(AProjectile* a_pProjectile);
  // A new projectile of the type's class, owned by the caller; null for a
  // type without one.
  static AProjectile* CreateProjectile(Vorlen::TINT32 a_iType);

  // The types' classes: each projectile's own file registers its type with
  // a static TypeRegistration, which holds it while it lives. A type outside
  // 0 to 10, one already held, or no maker, is refused (not registered).
  using ProjectileMaker = AProjectile* (*)();
  template <class T>
  static AProjectile* Make()
  {
    return new T;
  }
  class TypeRegistration
  {
  public:
    TypeRegistration(Vorlen::TINT32 a_iType, ProjectileMaker a_pfnMake);
    ~TypeRegistration();
    TypeRegistration(const TypeRegistration&) = delete;
    TypeRegistration& operator=(const TypeRegistration&) = delete;
    Vorlen::TBOOL IsRegistered() const { return m_bRegistered; }

  private:
    Vorlen::TINT32 m_iType;
    Vorlen::TBOOL m_bRegistered;
  };
  // The live projectile whose line of flight passes nearest the point,
  // when nearer than the distance; ties keep the first found (types 10 to
  // 0, slots from the mark down).
  AProjectile* FindClosestProjectile(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fMaxDistance);

  // The distance display of the super-squirt game.
  void StartDistanceTracking(Vorlen::TINT32 a_iHighScoreId);
  void StopDistanceTracking();

  // Task: nothing to set up; each frame every live projectile flies.
  Vorlen::TBOOL OnCreate() override { return TTRUE; }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  virtual AFunctionTable* GetFunctionTable();

  Vorlen::TINT32 GetPoolSize(Vorlen::TINT32 a_iType) const { return IsType(a_iType) ? m_aiPoolSizes[a_iType] : 0; }
  Vorlen::TINT32 GetPoolUsed(Vorlen::TINT32 a_iType) const { return IsType(a_iType) ? m_aiPoolUsed[a_iType] : 0; }
  // Null outside the pool.
  AProjectile* GetProjectile(Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iSlot) const;
  // Live projectiles of the type.
  Vorlen::TINT32 CountLive(Vorlen::TINT32 a_iType) const;
  Vorlen::TBOOL IsTracking() const { return m_bTracking; }
  Vorlen::TBOOL IsNewRecord() const { return m_bNewRecord; }
  Vorlen::TFLOAT GetShotDistance() const { return m_fShotDistance; }
  Vorlen::TFLOAT GetRecordDistance() const { return m_fRecordDistance; }
  Vorlen::TFLOAT GetLongestFlightTime() const { return m_fLongestFlightTime; }
  Vorlen::TINT32 GetHighScoreId() const { return m_iHighScoreId; }

  static AFunctionTable ms_oFunctionTable;

private:
  static Vorlen::TBOOL IsType(Vorlen::TINT32 a_iType) { return a_iType >= 0 && a_iType < NUM_TYPES; }
  // Constant-initialised: registrations run before main, in any order.
  static inline ProjectileMaker ms_apfnMakers[NUM_TYPES] = {};
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);
  // The display's frame: a new longest flight shown and rated, or the idle
  // time counted until the display starts again.
  void UpdateDistanceDisplay(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bNewBest);
  void ShowNewBest();

  AProjectile** m_apPools[NUM_TYPES];
  Vorlen::TINT32 m_aiPoolSizes[NUM_TYPES];
  Vorlen::TINT32 m_aiPoolUsed[NUM_TYPES];
  Vorlen::TFLOAT m_fShotDistance;
  Vorlen::TFLOAT m_fLongestFlightTime;
  Vorlen::TFLOAT m_fRecordDistance;
  Vorlen::TVector4 m_vShotVelocity;
  Vorlen::TVector4 m_vShotPosition;
  Vorlen::TBOOL m_bTracking;
  Vorlen::TBOOL m_bNewRecord;
  Vorlen::TINT32 m_iHighScoreId;
  // Seconds since the last longer flight.
  Vorlen::TFLOAT m_fIdleTime;
};
