// Particle effects: emitters making and ending their particles in the
// particle system's blocks, the effect's instance stopped, released and
// cleared, where it looks and what it follows, and its drawing through the
// effects family on the recording device (with its texture's addressing).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Assets/AModelInstance.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleEmitter.h"
#include "FX/AParticleLibrary.h"
#include "FX/AParticleSystem.h"
#include "Game/Render/EffectsTestSupport.h"
#include "Platform/DX8/AFXShaderHAL.h"
#include "Platform/DX8/ASkinLowEndD3D8.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/AFXMesh.h"
#include "Render/ASkinVertexBlend.h"
#include "Render/TOrderTable.h"
#include "Render/TRenderPacket.h"
#include "Render/TSceneObject.h"

using namespace effectstest;

namespace {

using Emitter = AParticleLibrary::EmitterRecord;

// Drives particle effects from a type record through to the recorded draws. A test builds emitter
// records with ParticleEmitter and registers them through AddType, which returns the index that
// CreateEffect takes, so a type has to be added before its effect is made. OnUpdate then moves
// time on in fixed steps, and the tests read the emitters, matrices and free block counts between
// steps. The drawing tests go on to Render and Flush and inspect the packets and device states
// that come out. End callbacks count into ints or structs owned by the test, which must outlive
// the effects.
Emitter ParticleEmitter(TINT32 a_iKind, TFLOAT a_fRate, TFLOAT a_fLife, TFLOAT a_fDuration, TINT32 a_iRepeat = 0)
{
  // Empty braces give the fields not set below, such as fSpread, a defined value, so no leftover
  // stack contents reach the library.
  Emitter oEmitter = {};
  oEmitter.iKind = a_iKind;
  oEmitter.iMotion = AParticleEmitter::MOTION_BALLISTIC;
  oEmitter.fRate = a_fRate;
  oEmitter.fLife = a_fLife;
  // The direction test relies on this speed: it expects a velocity of twice the unit direction.
  oEmitter.fSpeed = 2.0f;
  // Start and end size are equal, so a particle's size does not depend on its age when it is
  // measured.
  oEmitter.fSizeStart = 0.5f;
  oEmitter.fSizeEnd = 0.5f;
  oEmitter.uiColour = 0xFFFFFFFFu;
  oEmitter.fDuration = a_fDuration;
  oEmitter.iRepeat = a_iRepeat;
  return oEmitter;
}

// Fixture that keeps the effect manager's lifetime inside that of the base fixture: made after the
// base is set up, deleted before it is torn down. The library is reached through the global
// g_pParticleLibrary, so it is loaded in SetUp, before a test can call AddType.
class ParticleEffects : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    m_pEffects = new AParticleEffectManager;
    // An empty library of no files; the tests add their types.
    m_pEffects->LoadParticleLibrary("");
  }
  void TearDown() override
  {
    delete m_pEffects;
    EffectsTest::TearDown();
  }

  // Copies the emitters into the type's fixed array and returns the new type's index. There must
  // be no more emitters than aEmitters holds; the callers here pass one or two. The material is a
  // default one, so tests that need a texture build their type by hand.
  TINT32 AddType(const char* a_szName, const std::vector<Emitter>& a_rEmitters, TINT32 a_iKind = AParticleLibrary::TYPE_EMITTERS)
  {
    AParticleLibrary::EffectType oType;
    oType.oName = a_szName;
    oType.iKind = a_iKind;
    oType.iNumEmitters = TINT32(a_rEmitters.size());
    for (size_t i = 0; i < a_rEmitters.size(); i++) oType.aEmitters[i] = a_rEmitters[i];
    return g_pParticleLibrary->AddEffectType(oType, AParticleLibrary::Material());
  }
  // Updates the manager in equal steps. The small margin absorbs float error in the running sum:
  // for 1.0 in steps of 0.1, a sum landing just under 1.0 would otherwise add an eleventh update.
  void Run(TFLOAT a_fSeconds, TFLOAT a_fStep)
  {
    for (TFLOAT t = 0.0f; t < a_fSeconds - 1e-4f; t += a_fStep) m_pEffects->OnUpdate(a_fStep);
  }
  // Entries can be empty, so this searches for the first one that holds an emitter. It returns
  // null once the emitters are gone, so callers that dereference the result must do so while the
  // effect still has one.
  static const AParticleEmitter* FirstEmitter(AParticleEffect* a_pEffect)
  {
    for (TINT32 i = 0; i < AParticleInstance::MAX_ENTRIES; i++)
      if (const AParticleEmitter* pEmitter = a_pEffect->GetParticleInstance()->GetEntry(i).pObject) return pEmitter;
    return nullptr;
  }
  // Compares the free count of each block kind with the full number, so a single block not given
  // back, of whichever kind, makes this false.
  static bool AllBlocksFree()
  {
    for (TINT32 k = 0; k < AParticleSystem::NUM_BLOCK_KINDS; k++)
      if (AParticleSystem::GetNumFree(AParticleSystem::BlockKind(k)) != AParticleEffectManager::NUM_PARTICLE_BLOCKS) return false;
    return true;
  }
  // The pointer is the int given to SetEndCallback. Counting instead of setting a flag lets a test
  // catch a callback that runs twice.
  static void OnEnded(AParticleEffect*, void* a_pCount) { ++*static_cast<int*>(a_pCount); }
  TOrderTable* FXOrderTable() const { return static_cast<AFXShaderHAL*>(m_pFXShader)->GetOrderTable(); }

  AParticleEffectManager* m_pEffects = nullptr;
};

// At ten particles a second, each living half a second, about 10 * 0.5 = 5 are alive at once. The
// bounds of 4 and 6 leave room for one born or dying on a step's edge.
TEST_F(ParticleEffects, RateTenLifeHalfMakesTenParticlesInASecondAndGivesEveryBlockBack)
{
  // The starting point for the last check: blocks can only be shown to have come back if all were
  // free before.
  ASSERT_TRUE(AllBlocksFree()) << "the system fills its five arrays when it is made";
  const TINT32 iType = AddType("puff", {ParticleEmitter(AParticleLibrary::EMITTER_CONTINUOUS, 10.0f, 0.5f, 1.0f)});
  AParticleEffect* pEffect = m_pEffects->CreateEffect(iType, TVector4(0, 0, 0, 1), TVector4(0, -1, 0, 0));
  ASSERT_NE(pEffect, nullptr);
  int iEnded = 0;
  pEffect->SetEndCallback(&ParticleEffects::OnEnded, &iEnded);
  TINT32 iMostAlive = 0;
  TINT32 iEmitted = 0;
  // Ten steps of 0.1 cover the emitter's whole duration of one second, so the emitter is still
  // there to be read after each step.
  for (int i = 0; i < 10; i++)
  {
    m_pEffects->OnUpdate(0.1f);
    const TINT32 iAlive = pEffect->GetParticleInstance()->GetNumParticles();
    iMostAlive = iAlive > iMostAlive ? iAlive : iMostAlive;
    iEmitted = FirstEmitter(pEffect)->GetNumEmitted();
  }
  EXPECT_EQ(iEmitted, 10);
  EXPECT_LE(iMostAlive, 6);
  EXPECT_GE(iMostAlive, 4);
  // The last ones die out, the emitter goes, and the effect ends by itself.
  Run(1.0f, 0.1f);
  // Nobody called DestroyEffect: the effect left the manager by itself, so pEffect must not be
  // used from here on.
  EXPECT_EQ(iEnded, 1);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0);
  EXPECT_TRUE(AllBlocksFree());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// An end callback that ends every effect, during the manager's update.
struct EndsAll
{
  // Re-enters the manager while its update is still walking the effects. The effect that is ending
  // is among those to be destroyed, so a second callback for it would show in iCalls.
  static void OnEnded(AParticleEffect*, void* a_pSelf)
  {
    EndsAll* pSelf = static_cast<EndsAll*>(a_pSelf);
    pSelf->iCalls++;
    pSelf->pManager->DestroyAllEffects();
  }
  // Must stay the first member: the test sets it by brace initialisation with one value, which
  // leaves iCalls at its default of 0.
  AParticleEffectManager* pManager;
  int iCalls = 0;
};

// The pop emits for 0.2 s and its particles live 0.2 s, so it ends well inside the one-second run.
// The two smokes have a duration of 0 and would go on for ever, so only the callback can bring the
// effect count to 0.
TEST_F(ParticleEffects, AnEndCallbackThatDestroysEveryEffectEndsThemAllAfterTheWalk)
{
  const TINT32 iBurst = AddType("pop", {ParticleEmitter(AParticleLibrary::EMITTER_CONTINUOUS, 10.0f, 0.2f, 0.2f)});
  const TINT32 iSmoke = AddType("smoke", {ParticleEmitter(AParticleLibrary::EMITTER_CONTINUOUS, 20.0f, 0.3f, 0.0f)});
  AParticleEffect* pPop = m_pEffects->CreateEffect(iBurst, TVector4(0, 0, 0, 1), TVector4(0, -1, 0, 0));
  ASSERT_NE(pPop, nullptr);
  for (int i = 0; i < 2; i++) ASSERT_NE(m_pEffects->CreateEffect(iSmoke, TVector4(0, 0, 0, 1), TVector4(0, -1, 0, 0)), nullptr);
  EndsAll oEnds{m_pEffects};
  pPop->SetEndCallback(&EndsAll::OnEnded, &oEnds);
  Run(1.0f, 0.1f);
  EXPECT_EQ(oEnds.iCalls, 1);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0);
  EXPECT_TRUE(AllBlocksFree());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Three effects of one type each take a different way out, with a counter each so that an end can
// be traced to its effect. The first emitter never runs out because its duration is 0, the second
// because it repeats its 0.2 s burst.
TEST_F(ParticleEffects, StoppedParticlesDieOutReleasedOnesGoAtOnceAndClearedOnesStartOver)
{
  const TINT32 iType = AddType("smoke", {ParticleEmitter(AParticleLibrary::EMITTER_CONTINUOUS, 20.0f, 0.3f, 0.0f),
                                         ParticleEmitter(AParticleLibrary::EMITTER_BURST, 5.0f, 0.3f, 0.2f, 1)});
  int aiEnded[3] = {};
  AParticleEffect* apEffects[3];
  for (int i = 0; i < 3; i++)
  {
    apEffects[i] = m_pEffects->CreateEffect(iType, TVector4(0, 0, 0, 1), TVector4(0, -1, 0, 0));
    ASSERT_NE(apEffects[i], nullptr);
    apEffects[i]->SetEndCallback(&ParticleEffects::OnEnded, &aiEnded[i]);
  }
  Run(0.5f, 0.05f);
  EXPECT_EQ(aiEnded[0] + aiEnded[1] + aiEnded[2], 0) << "both emitters go on for ever";

  // Stopping: the emitting bits go and every entry is marked; the
  // particles die out and the effect ends, once.
  AParticleInstance* pStopped = apEffects[0]->GetModelInstance();
  // Whatever its name suggests, on a particle instance this call stops the emitting and leaves the
  // living particles alone.
  pStopped->ResetMaterialSlots();
  // Entries 0 and 1 hold the type's two emitters. The repeat bit has to go as well, or the burst
  // could start again.
  for (TINT32 i = 0; i < 2; i++)
  {
    EXPECT_NE(pStopped->GetEntry(i).uiFlags & AParticleInstance::ENTRY_MARKED, 0u);
    EXPECT_EQ(pStopped->GetEntry(i).pObject->GetFlags() & (AParticleEmitter::FLAG_EMITTING | AParticleEmitter::FLAG_REPEAT), 0u);
  }
  const TINT32 iEmitted = FirstEmitter(apEffects[0])->GetNumEmitted();
  m_pEffects->OnUpdate(0.05f);
  // At 20 particles a second a step of 0.05 would have added one, so an unchanged count shows that
  // emission has stopped. The emitter can still be read because its particles live up to 0.3 s.
  EXPECT_EQ(FirstEmitter(apEffects[0])->GetNumEmitted(), iEmitted);

  // Releasing: everything goes back at once and the end callback runs.
  apEffects[1]->GetModelInstance()->ReleaseMaterialOverrides();
  // Checked with no update in between: the callback runs inside the release itself.
  EXPECT_EQ(aiEnded[1], 1);
  EXPECT_EQ(apEffects[1]->GetParticleInstance()->GetNumParticles(), 0);
  apEffects[1]->GetModelInstance()->ReleaseMaterialOverrides();
  EXPECT_EQ(aiEnded[1], 1) << "a second release does nothing";
  // Releasing empties the effect but leaves it with the manager, so it is destroyed here;
  // otherwise it could still be in the count of effects below.
  m_pEffects->DestroyEffect(apEffects[1]);

  // Clearing: the particles go but the emitters go on.
  apEffects[2]->GetParticleInstance()->ResetSlots();
  EXPECT_EQ(apEffects[2]->GetParticleInstance()->GetNumParticles(), 0);
  m_pEffects->OnUpdate(0.05f);
  // The continuous emitter makes about 20 * 0.05 = 1 particle in this step, which is enough to
  // show it outlived the clearing.
  EXPECT_GT(apEffects[2]->GetParticleInstance()->GetNumParticles(), 0);

  Run(0.5f, 0.05f);
  EXPECT_EQ(aiEnded[0], 1);
  // Of the three, the stopped one has ended and the released one was destroyed, which leaves the
  // cleared one.
  EXPECT_EQ(m_pEffects->GetNumEffects(), 1);
  m_pEffects->DestroyAllEffects();
  // Destroying an effect that is still running also calls its end callback.
  EXPECT_EQ(aiEnded[2], 1);
  EXPECT_TRUE(AllBlocksFree());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Up is negative Y here, and an effect's own axis follows that, so the direction (0, -1, 0) needs
// no turning. The last case is not of unit length: (3, 0, 4) has length 5 and must act as (0.6, 0,
// 0.8), giving a velocity of (1.2, 0, 1.6) at speed 2.
TEST_F(ParticleEffects, AnEffectLooksAlongItsDirectionAndAQuadLiesAcrossIt)
{
  Emitter oStraight = ParticleEmitter(AParticleLibrary::EMITTER_CONTINUOUS, 10.0f, 5.0f, 0.0f);
  const TINT32 iType = AddType("jet", {oStraight});
  const struct
  {
    TVector4 vDirection;
  } aCases[] = {{TVector4(0, -1, 0, 0)}, {TVector4(1, 0, 0, 0)}, {TVector4(0, 0, 1, 0)}, {TVector4(0, 1, 0, 0)}, {TVector4(3, 0, 4, 0)}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.vDirection.x << " " << rCase.vDirection.y << " " << rCase.vDirection.z);
    AParticleEffect* pEffect = m_pEffects->CreateEffect(iType, TVector4(1, 2, 3, 1), rCase.vDirection);
    ASSERT_NE(pEffect, nullptr);
    TVector4 vWanted = rCase.vDirection;
    vWanted.Normalise();
    // Its matrix: the direction is its negative Y axis, at the place.
    const TMatrix44& rMatrix = pEffect->GetModelInstance()->GetMatrix();
    EXPECT_NEAR(-rMatrix.m_f21, vWanted.x, 1e-5f);
    EXPECT_NEAR(-rMatrix.m_f22, vWanted.y, 1e-5f);
    EXPECT_NEAR(-rMatrix.m_f23, vWanted.z, 1e-5f);
    EXPECT_EQ(rMatrix.GetTranslation().x, 1.0f);
    // Ten a second for 0.1 s makes one particle, so the first list slot is filled before it is
    // read.
    m_pEffects->OnUpdate(0.1f);
    const AParticle& rParticle = *FirstEmitter(pEffect)->GetLists()->apParticles[0];
    EXPECT_NEAR(rParticle.vVelocity.x, 2.0f * vWanted.x, 1e-4f);
    EXPECT_NEAR(rParticle.vVelocity.y, 2.0f * vWanted.y, 1e-4f);
    EXPECT_NEAR(rParticle.vVelocity.z, 2.0f * vWanted.z, 1e-4f);
    m_pEffects->DestroyEffect(pEffect);
  }
  // Straight up gives the identity: the blob shadows scale its axes.
  AParticleEffect* pUp = m_pEffects->CreateEffect(iType, TVector4(0, 0, 0, 1), TVector4(0, -1, 0, 0));
  const TMatrix44& rUp = pUp->GetModelInstance()->GetMatrix();
  // Indexes the matrix as rows of four floats starting at m_f11, so r * 4 + c skips the fourth
  // column.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) EXPECT_NEAR((&rUp.m_f11)[r * 4 + c], r == c ? 1.0f : 0.0f, 1e-6f) << r << c;
  EXPECT_EQ(m_pEffects->CreateEffect(-1, TVector4(0, 0, 0, 1), TVector4(0, -1, 0, 0)), nullptr);
  // One past the last type, as this test adds only one.
  EXPECT_EQ(m_pEffects->CreateEffect(iType + 1, TVector4(0, 0, 0, 1), TVector4(0, -1, 0, 0)), nullptr);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The effect sits 0.5 along X. Following a model at 5 it must be at 5.5, and at 7.5 once the model
// moves to 7; not following, it stays at 0.5.
TEST_F(ParticleEffects, AnAttachedEffectFollowsItsModel)
{
  const TINT32 iType = AddType("drip", {ParticleEmitter(AParticleLibrary::EMITTER_CONTINUOUS, 1.0f, 5.0f, 0.0f)});
  TSceneObject* pSceneObject = new TSceneObject;
  AModelInstance oModel(TNULL, pSceneObject, TTRUE);
  oModel.SetPosition(TVector4(5, 0, 0, 1));
  const struct
  {
    TINT32 iFollow;
    float fX;
  } aCases[] = {{1, 5.5f}, {0, 0.5f}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iFollow);
    AParticleEffect* pEffect = m_pEffects->CreateEffect(iType, TVector4(0.5f, 0, 0, 1), TVector4(0, -1, 0, 0));
    m_pEffects->AttachEffect(pEffect, &oModel, -1, rCase.iFollow, 1);
    m_pEffects->OnUpdate(0.01f);
    EXPECT_NEAR(pEffect->GetWorldMatrix().GetTranslation().x, rCase.fX, 1e-4f);
    oModel.SetPosition(TVector4(7, 0, 0, 1));
    m_pEffects->OnUpdate(0.01f);
    // The second update is what carries the model's new position into the effect, so the matrix is
    // read after it.
    EXPECT_NEAR(pEffect->GetWorldMatrix().GetTranslation().x, rCase.iFollow ? 7.5f : 0.5f, 1e-4f);
    // Puts the model back so that the next case starts from the same place.
    oModel.SetPosition(TVector4(5, 0, 0, 1));
    m_pEffects->DestroyEffect(pEffect);
  }
}

// The particles drawn: one packet of the effect's mesh, its quads on bones
// of its skeleton instance, 28 to a sub-mesh, each facing the camera.
// An effect's textures asked to clamp draw clamped on the first stage,
// and the stage is wrapped again for what draws next; another type's
// texture keeps wrapping. A mode out of range changes nothing.
TEST_F(ParticleEffects, AClampedEffectTextureDrawsClampedAndTheStageWrapsAgain)
{
  // Only the first texel is given a value. The test looks at addressing states, so the picture
  // does not matter.
  static const TUINT32 s_auiPixels[4 * 4] = {0xFF00FF00u};
  TTextureResourceHAL* apTextures[2];
  TINT32 aiTypes[2];
  for (int i = 0; i < 2; i++)
  {
    apTextures[i] = TTextureResourceHAL::CreateNew();
    ASSERT_TRUE(apTextures[i]->CreateEx(s_auiPixels, sizeof(s_auiPixels), 4, 4, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0));
    AParticleLibrary::EffectType oType;
    oType.oName = i == 0 ? "pulse" : "flat";
    oType.iKind = AParticleLibrary::TYPE_QUAD;
    oType.fSize = 1.0f;
    AParticleLibrary::Material oMaterial;
    // The library is given a bare pointer and the test remains the owner, deleting the textures at
    // the end.
    oMaterial.pTexture = apTextures[i];
    aiTypes[i] = g_pParticleLibrary->AddEffectType(oType, oMaterial);
  }
  AParticleEffect* pRing = m_pEffects->CreateEffect(aiTypes[0], TVector4(0, 0, 10, 1), TVector4(0, -1, 0, 0));
  AParticleEffect* pFlat = m_pEffects->CreateEffect(aiTypes[1], TVector4(0, 0, 10, 1), TVector4(0, -1, 0, 0));
  ASSERT_TRUE(pRing && pFlat);
  m_pEffects->OnUpdate(0.05f);
  // A value outside the addressing modes: the call must leave the texture wrapping.
  m_pEffects->SetEffectTextureAddressing(pRing, 7);
  EXPECT_EQ(apTextures[0]->GetAddressing(), ADDRESSINGMODE_WRAP);
  m_pEffects->SetEffectTextureAddressing(pRing, ADDRESSINGMODE_CLAMP);
  EXPECT_EQ(apTextures[0]->GetAddressing(), ADDRESSINGMODE_CLAMP);
  EXPECT_EQ(apTextures[1]->GetAddressing(), ADDRESSINGMODE_WRAP);

  struct Drawn
  {
    IDirect3DBaseTexture8* pTexture;
    DWORD uiU, uiV;
  };
  // Renders and flushes, then keeps only the draws whose first stage has the given texture, with
  // the U and V addressing in force at that draw.
  auto DrawnWith = [&](TINT32 a_iTexture) {
    m_pEffects->Render();
    std::vector<Drawn> aDrawn;
    for (const D3D8DrawRecord& rDraw : Flush())
      if (rDraw.apTextures[0] == apTextures[a_iTexture]->GetD3DTexture())
        aDrawn.push_back({rDraw.apTextures[0], rDraw.aTextureStageStates[0][D3DTSS_ADDRESSU], rDraw.aTextureStageStates[0][D3DTSS_ADDRESSV]});
    return aDrawn;
  };
  // The clamped one alone, then the other alone: nothing is left clamped.
  m_pEffects->SetEffectColour(pFlat, 0);
  std::vector<Drawn> aRing = DrawnWith(0);
  ASSERT_EQ(aRing.size(), 1u);
  EXPECT_EQ(aRing[0].uiU, DWORD(D3DTADDRESS_CLAMP));
  EXPECT_EQ(aRing[0].uiV, DWORD(D3DTADDRESS_CLAMP));
  m_pEffects->SetEffectColour(pFlat, 0xFFFFFFFFu);
  m_pEffects->SetEffectColour(pRing, 0);
  std::vector<Drawn> aFlat = DrawnWith(1);
  ASSERT_EQ(aFlat.size(), 1u);
  EXPECT_EQ(aFlat[0].uiU, DWORD(D3DTADDRESS_WRAP));
  EXPECT_EQ(aFlat[0].uiV, DWORD(D3DTADDRESS_WRAP));

  // The library goes before the textures, so that its materials never point at deleted ones.
  m_pEffects->DestroyParticleLibrary();
  for (TTextureResourceHAL* pTexture : apTextures) delete pTexture;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// For a burst emitter fRate is the number made at once, so one update yields all 30 particles.
// They fill a first sub-mesh of 28 and put 2 in the next.
TEST_F(ParticleEffects, ThirtyParticlesMakeOnePacketOfTwentyEightAndTwoBonesAndColourZeroNone)
{
  Emitter oBurst = ParticleEmitter(AParticleLibrary::EMITTER_BURST, 30.0f, 10.0f, 0.0f);
  oBurst.fSpread = 1.0f;
  oBurst.fSizeStart = oBurst.fSizeEnd = 0.4f;
  const TINT32 iType = AddType("burst", {oBurst});
  AParticleEffect* pEffect = m_pEffects->CreateEffect(iType, TVector4(0, 0, 10, 1), TVector4(0, -1, 0, 0));
  ASSERT_NE(pEffect, nullptr);
  m_pEffects->OnUpdate(0.05f);
  ASSERT_EQ(pEffect->GetParticleInstance()->GetNumParticles(), 30);

  m_pEffects->Render();
  AFXMesh* pMesh = pEffect->GetMesh();
  ASSERT_NE(pMesh, nullptr);
  std::vector<TUINT32> aBones;
  for (TUINT16 i = 0; i < pMesh->GetNumSubMeshes(); i++) aBones.push_back(pMesh->GetSubMesh(i)->uiNumBones);
  EXPECT_EQ(aBones, (std::vector<TUINT32>{28, 2, 0, 0}));
  // A sub-mesh lists its bones by their skeleton index: the second starts at bone 28, so its entry
  // 1 is bone 29.
  EXPECT_EQ(pMesh->GetSubMesh(1)->auiBones[1], 29u);
  int iPackets = 0;
  // Walks every queued material and each packet under it, so a packet filed under a second
  // material would be counted too.
  for (TRegMaterial* pRegMat = FXOrderTable()->GetFirstQueued(); pRegMat; pRegMat = pRegMat->GetNextRegMat())
    for (TRenderPacket* pPacket = pRegMat->GetFirstPacket(); pPacket; pPacket = pPacket->GetNextPacket())
    {
      iPackets++;
      EXPECT_EQ(pPacket->GetSkeletonInstance(), pEffect->GetSkeletonInstance());
    }
  EXPECT_EQ(iPackets, 1);

  // Drawn on the processor's path, a sub-mesh a draw; every quad faces the
  // camera (which looks along +z): its corners share their depth.
  std::vector<const D3D8DrawRecord*> apDraws;
  // The output vertex format picks out the draws skinned on the processor. The pointers refer to
  // the flushed records, so they are used before ClearDraws.
  for (const D3D8DrawRecord& rDraw : Flush())
    if (rDraw.uiVertexShader == ASkinLowEndD3D8::FVF_OUTPUT) apDraws.push_back(&rDraw);
  ASSERT_EQ(apDraws.size(), 2u);
  const auto& rData = apDraws[0]->aStreams[0].oData;
  // 30 quads of 4 corners make 120 vertices. The first draw's stream holds them all, including
  // those of the second sub-mesh.
  ASSERT_GE(rData.size(), 120 * sizeof(ASkinVertexBlend::OutputVertex));
  const ASkinVertexBlend::OutputVertex* pVertices = reinterpret_cast<const ASkinVertexBlend::OutputVertex*>(rData.data());
  for (int q = 0; q < 30; q++)
  {
    EXPECT_NEAR(pVertices[q * 4].aPosition[2], pVertices[q * 4 + 3].aPosition[2], 1e-4f) << q;
    // Corners 0 and 3 lie on opposite sides of the quad, so their distance in X is the particle's
    // size of 0.4.
    EXPECT_NEAR(std::fabs(pVertices[q * 4 + 3].aPosition[0] - pVertices[q * 4].aPosition[0]), 0.4f, 1e-4f) << q;
  }

  // Colour 0 hides the effect: no packet.
  ClearDraws();
  m_pEffects->SetEffectColour(pEffect, 0);
  m_pEffects->Render();
  EXPECT_EQ(FXOrderTable()->GetFirstQueued(), nullptr);
  EXPECT_TRUE(Flush().empty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
