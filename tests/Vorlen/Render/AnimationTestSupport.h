// Helpers shared by the keyframe-library and skeleton tests: a frame clock
// for the per-frame guards, a resource file written and loaded from a
// temporary folder, and the skeleton most tests animate.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Fixtures/AnimationWriter.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/KVZWriter.h"
#include "File/TFileManager.h"
#include "File/TKVZ.h"
#include "Math/TMath.h"
#include "Render/TKeyframeLibrary.h"
#include "Render/TKeyframeLibraryManager.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TSystemManager.h"
#include "support/TTempFolder.h"

namespace animtest {

using namespace Vorlen;

// Sets the frame count that skeleton instances read while it exists.
class FrameClock
{
public:
  FrameClock() : m_pSaved(g_oSystemManager.m_pSystemTimer)
  {
    m_oTimer.m_uiFrameCount = 1;
    g_oSystemManager.m_pSystemTimer = &m_oTimer;
  }
  ~FrameClock() { g_oSystemManager.m_pSystemTimer = m_pSaved; }
  FrameClock(const FrameClock&) = delete;
  FrameClock& operator=(const FrameClock&) = delete;

  void Next() { m_oTimer.m_uiFrameCount++; }

private:
  TSystemTimer m_oTimer;
  TSystemTimer* m_pSaved;
};

// Files written into a temporary folder and loaded from there.
class FileTest : public testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(TFileManager::Create()); }
  void TearDown() override { TFileManager::Destroy(); }

  static void Write(const fixtures::KVZWriter& a_rWriter, const std::string& a_rName) { fixtures::WriteBytes(a_rName, a_rWriter.Write(false)); }
  static bool Load(TKVZ& a_rKVZ, const fixtures::KVZWriter& a_rWriter, const std::string& a_rName = "test.kvz")
  {
    Write(a_rWriter, a_rName);
    return a_rKVZ.Load(TString8(a_rName.c_str()), 0) == TKVZ::LOAD_OK;
  }

  testsupport::TTempFolder m_oFolder;
};

inline TQuaternion RotationZ(TFLOAT a_fAngle)
{
  TQuaternion oRotation;
  oRotation.SetRotation(TVector3(0.0f, 0.0f, 1.0f), a_fAngle);
  return oRotation;
}

// Translation keys 0 (0, 0, 0), 1 (10, 0, 0), 2 (0, 10, 0), 3 (0, 0, 10);
// rotation keys 0 identity, 1 a quarter turn about z.
inline fixtures::KeyLibrary StandardLibrary(const std::string& a_rName = "Anims")
{
  return {a_rName,
          {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 10.0f}},
          {TQuaternion::IDENTITY, RotationZ(TMath::PI * 0.5f)},
          {1.0f}};
}

enum Sequence : TUINT16
{
  SEQ_Walk,   // base, loops: root held at (10, 0, 0)
  SEQ_Run,    // base, loops: root held at (0, 10, 0)
  SEQ_Wave,   // overlay: root held at (0, 0, 10); its spine track is skipped as an overlay
  SEQ_Slide,  // base, loops over 2 s: root from (0, 0, 0) to (10, 0, 0)
  SEQ_Die,    // base, does not loop, 1 s: root from (0, 0, 0) to (10, 0, 0)
  SEQ_Turn,   // base, loops: spine from identity to a quarter turn about z
  SEQ_Nod,    // overlay: spine held at a quarter turn about z
  SEQ_Count,
};

// Root, Spine (child of Root at (0, 1, 0)) and the attachment bone Hand
// (child of Spine at (0, 0, 1)); two animated bones.
inline fixtures::Skeleton StandardSkeleton()
{
  using fixtures::Track;
  const Track kNoKeys;
  auto Hold = [](TUINT16 a_uiTKey) { return Track{Track::kTranslate, 0, {{0, 0, a_uiTKey}, {65535, 0, a_uiTKey}}}; };
  auto Move = [](TUINT16 a_uiFrom, TUINT16 a_uiTo) { return Track{Track::kTranslate, 0, {{0, 0, a_uiFrom}, {65535, 0, a_uiTo}}}; };

  fixtures::Skeleton oSkeleton;
  oSkeleton.oBones = {
      {"Root", -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}},
      {"Spine", 0, TQuaternion::IDENTITY, {0.0f, 1.0f, 0.0f}},
      {"Hand", 1, TQuaternion::IDENTITY, {0.0f, 0.0f, 1.0f}},
  };
  oSkeleton.iAttachmentBones = 1;
  oSkeleton.iAnimationSlots = 4;
  oSkeleton.oSequences = {
      {"Walk", 0, 0, 1.0f, {Hold(1), kNoKeys}},
      {"Run", 0, 0, 1.0f, {Hold(2), kNoKeys}},
      {"Wave", 1, 0, 1.0f, {Hold(3), Track{Track::kNoOverlay, 0, {{0, 1, 0}, {65535, 1, 0}}}}},
      {"Slide", 0, 0, 2.0f, {Move(0, 1), kNoKeys}},
      {"Die", 0, 1, 1.0f, {Move(0, 1), kNoKeys}},
      {"Turn", 0, 0, 1.0f, {kNoKeys, Track{0, 0, {{0, 0, 0}, {65535, 1, 0}}}}},
      {"Nod", 1, 0, 1.0f, {kNoKeys, Track{0, 0, {{0, 1, 0}, {65535, 1, 0}}}}},
  };
  return oSkeleton;
}

// One file holding the standard library ("keylib") and a skeleton
// ("Skeleton"), loaded, with the skeleton bound to the whole library.
class SkeletonTest : public FileTest
{
protected:
  void LoadSkeleton(const fixtures::Skeleton& a_rSkeleton)
  {
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    oWriter.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, StandardLibrary()).uiHeader);
    oWriter.AddSymbol("Skeleton", rSection, fixtures::AddSkeleton(rSection, a_rSkeleton).uiRecord);
    ASSERT_TRUE(Load(m_oKVZ, oWriter));
    m_pSkeleton = TSkeleton::FromKVZ(m_oKVZ, "Skeleton");
    ASSERT_NE(m_pSkeleton, nullptr);
    m_pLibrary = m_oManager.LoadLibraryFromKVZ(&m_oKVZ, "keylib");
    ASSERT_NE(m_pLibrary, nullptr);
    m_pSkeleton->GetKeyLibraryInstance().Create(m_pLibrary);
  }
  void SetUp() override
  {
    FileTest::SetUp();
    LoadSkeleton(StandardSkeleton());
  }
  void TearDown() override
  {
    if (m_pSkeleton) m_pSkeleton->GetKeyLibraryInstance().Destroy();
    if (m_pLibrary) m_oManager.UnloadLibrary(m_pLibrary);
    m_oKVZ.Close();
    FileTest::TearDown();
  }

  TKVZ m_oKVZ;
  TKeyframeLibraryManager m_oManager;
  TSkeleton* m_pSkeleton = nullptr;
  TKeyframeLibrary* m_pLibrary = nullptr;
  FrameClock m_oClock;
};

inline void ExpectVector(const TVector3& a_rActual, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
{
  EXPECT_NEAR(a_rActual.x, a_fX, 1e-5f);
  EXPECT_NEAR(a_rActual.y, a_fY, 1e-5f);
  EXPECT_NEAR(a_rActual.z, a_fZ, 1e-5f);
}

inline void ExpectQuaternion(const TQuaternion& a_rActual, const TQuaternion& a_rExpected)
{
  EXPECT_NEAR(a_rActual.x, a_rExpected.x, 1e-5f);
  EXPECT_NEAR(a_rActual.y, a_rExpected.y, 1e-5f);
  EXPECT_NEAR(a_rActual.z, a_rExpected.z, 1e-5f);
  EXPECT_NEAR(a_rActual.w, a_rExpected.w, 1e-5f);
}

inline void ExpectMatrix(const TMatrix44& a_rActual, const TMatrix44& a_rExpected)
{
  const TFLOAT* pfActual = &a_rActual.m_f11;
  const TFLOAT* pfExpected = &a_rExpected.m_f11;
  for (int i = 0; i < 16; i++) EXPECT_NEAR(pfActual[i], pfExpected[i], 1e-5f) << "element " << i;
}

}  // namespace animtest
