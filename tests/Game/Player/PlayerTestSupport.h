// Support of the player-character tests: the navigation test world (temporary
// folder, string pool, random source, unit world) with a collision manager,
// a terrain of floor patches and water, the managers the player steer calls
// (sound, fades, cameras, profiles, network manager), and a player unit with
// a body, a player steer and, when asked, a control component.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "FX/AParticleEffectManager.h"
#include "FX/ASplashManager.h"
#include "Game/Physics/CollisionTestSupport.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "GUI/AFadeManager.h"
#include "Physics/ACollisionManager.h"
#include "Player/APlayerProfileManager.h"
#include "support/TRecordingSound.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "support/TSoundCues.h"

namespace playertest {

constexpr float kFrame = 1.0f / 30.0f;
// The floor's height: a larger y lies lower.
constexpr float kFloorY = 2.0f;
constexpr float kWalk = 1.5f;
constexpr float kRun = 5.0f;
constexpr float kSprint = 8.0f;

using collisiontest::Patch;
using collisiontest::Point;

// A wall across x at that z (x within the half width), from 1 below the
// floor to a_fAbove above it, facing both ways.
collisiontest::MeshDesc WallAt(float a_fZ, float a_fAbove = 10.0f, float a_fHalfWidth = 20.0f);

class PlayerTest : public navtest::NavTest
{
protected:
  PlayerTest() { m_bWithUnits = true; }
  void SetUp() override;
  void TearDown() override;

  // The terrain from now on (made at the first call).
  void AddMesh(const collisiontest::MeshDesc& a_rMesh);
  // The network is written, loaded by the manager and made current.
  AInteriorNetwork* UseNetwork(const std::string& a_rName, const fixtures::Network& a_rNetwork);
  // A player unit with a body and a player steer at the place, facing +Z;
  // the run speed of its traits may be changed.
  // With a_bInventory it has the player's grouped inventory: "Hand" and
  // "Equip" of one item type each, "BackPack", "Knapsack" and "FlowerPack"
  // of eight.
  // a_szClass: the unit's class.
  AUnit* SpawnPlayer(const Vorlen::TVector4& a_rPosition, float a_fRun = kRun, bool a_bInteractive = false, bool a_bInventory = false,
                     const char* a_szClass = "AUnit", const char* a_szControl = nullptr);
  APlayerSteer* Steer(AUnit* a_pUnit) const { return static_cast<APlayerSteer*>(a_pUnit->GetSteer()); }
  // a_iFrames updates of the steer, a frame each.
  void Run(APlayerSteer* a_pSteer, int a_iFrames);

  std::unique_ptr<collisiontest::TestTerrain> m_pWorld;
  ACollisionManager* m_pCollision = nullptr;
  std::unique_ptr<testsupport::TRecordingSound> m_pSound;
  std::unique_ptr<AFadeManager> m_pFades;
  // The effects face: it reaches the fades, the splashes and the animated
  // effects, as in the game.
  std::unique_ptr<AParticleEffectManager> m_pEffects;
  std::unique_ptr<ACameraManager> m_pCameras;
  // The manager's chase helper of camera 0.
  AGTAStyleCameraHelper* m_pChase = nullptr;
  std::unique_ptr<APlayerProfileManager> m_pProfiles;
  std::unique_ptr<ASplashManager> m_pSplashes;
  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
};

}  // namespace playertest
