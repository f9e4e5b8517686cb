// Golf's power pointers: an arrow before every gopher that holds a ball and,
// while it winds up, a ring of 36 chunks filling and emptying with the
// strike's strength. Each is a flat quad of the sys shader drawn in the
// overlay pass.
#include "MiniGame/Golf/AGolfMinigameState.h"

#include "Assets/AMaterialLibraryManager.h"
#include "MiniGame/AMiniGameOverlay.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysMesh.h"
#include "Render/ASysShader.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

namespace {

// The index is shared with m_apPowerMaterials: 0 is the arrow, 1 the chunks of the ring.
constexpr const char* kGolfPowerTextures[2] = {"particles\\gopher_power_pointer.tga", "particles\\gopher_power_chunk.tga"};
constexpr TUINT32 kGolfPowerPools = 82;
constexpr TUINT32 kGolfPointerColour = 0xFFFF8200;

// DrawQuad writes this layout straight into the locked vertex buffer. The assertion below checks
// its size, 12 + 4 + 8 = 24 bytes, but not the order of the fields.
struct GolfPowerVertex
{
  TFLOAT x, y, z;
  TUINT32 uiColour;
  TFLOAT u, v;
};
static_assert(sizeof(GolfPowerVertex) == ASysMesh::VERTEX_SIZE);

ASysMesh* CreateGolfPowerMesh(ASysShader& a_rShader, ASysMaterial* a_pMaterial)
{
  ASysMesh* pMesh = a_rShader.CreateMesh(TNULL);
  // The mesh is returned even if its pools could not be made, and it may be null, so users have to
  // cope with both.
  if (pMesh && pMesh->CreatePools(kGolfPowerPools, 4, 4)) pMesh->SetMaterial(a_pMaterial);
  return pMesh;
}

}  // namespace

void AGolfMinigameState::CreatePowerMeshes()
{
  ASysShader* pShader = ASysShader::GetSingleton();
  if (!pShader) return;
  // The textures come with the course's pack: they are found at the first
  // draw (FindPowerTextures).
  for (TINT32 i = 0; i < 2; i++)
  {
    ASysMaterial* pMaterial = pShader->CreateMaterial(TNULL);
    if (!pMaterial) continue;
    pMaterial->Create(ASysMaterial::BLENDMODE(6));
    // No texture yet; FindPowerTextures uses its absence to know that it still has to look.
    pMaterial->SetTexture(TNULL);
    pMaterial->SetTextureNum(1);
    m_apPowerMaterials[i] = pMaterial;
  }
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    // The materials are made first, because each mesh takes its material here.
    m_aPlayers[i].m_pPointerMesh = CreateGolfPowerMesh(*pShader, m_apPowerMaterials[0]);
    for (ASysMesh*& rpChunk : m_aPlayers[i].m_apChunkMeshes) rpChunk = CreateGolfPowerMesh(*pShader, m_apPowerMaterials[1]);
  }
}

// Runs on each draw for a gopher with a ball, but asks the libraries only while a material has no
// texture. One that is not found is tried again at the next draw.
void AGolfMinigameState::FindPowerTextures()
{
  AMaterialLibraryManager* pLibraries = AMaterialLibraryManager::GetSingleton();
  if (!pLibraries) return;
  for (TINT32 i = 0; i < 2; i++)
    if (ASysMaterial* pMaterial = m_apPowerMaterials[i]; pMaterial && !pMaterial->GetSysTexture())
      pMaterial->SetTexture(pLibraries->RequireTexture(kGolfPowerTextures[i]));
}

void AGolfMinigameState::DestroyPowerMeshes()
{
  // Goes through the whole array, not just the players of this game, so unused slots must hold
  // null. Meshes go before the materials they use, and clearing the pointers lets a second call do
  // nothing.
  for (Player& rPlayer : m_aPlayers)
  {
    if (rPlayer.m_pPointerMesh) rPlayer.m_pPointerMesh->DestroyResource();
    rPlayer.m_pPointerMesh = TNULL;
    for (ASysMesh*& rpChunk : rPlayer.m_apChunkMeshes)
    {
      if (rpChunk) rpChunk->DestroyResource();
      rpChunk = TNULL;
    }
  }
  for (ASysMaterial*& rpMaterial : m_apPowerMaterials)
  {
    if (rpMaterial) rpMaterial->Destroy();
    rpMaterial = TNULL;
  }
}

void AGolfMinigameState::OnRenderOverlay(TFLOAT)
{
  // The pass has to stay in scope while the quads are drawn.
  AMiniGameOverlay::Pass oPass(m_pOverlay);
  if (oPass.IsOpen()) DrawPowerPointers();
}

void AGolfMinigameState::DrawPowerPointers()
{
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    const AGolfPlayer& rPlayer = m_oGame.m_aPlayers[i];
    if (rPlayer.m_iGopherState == AGolfPlayer::GOPHER_ROAMING) continue;
    FindPowerTextures();
    Player& rScene = m_aPlayers[i];
    const TVector4 vGopher = GetUnitPosition(rScene.m_pGopher);
    TVector4 d = GetUnitFacing(rScene.m_pGopher);
    // The facing is made level, so the arrow sits one unit ahead of the gopher whatever his pitch.
    d.y = 0.0f;
    d.w = 0.0f;
    if (d.MagnitudeSq() > 0.0f) d.Normalise();
    const TFLOAT a = AGolfRules::GetPointerYaw(d);
    TVector4 vPointer = vGopher + d;
    // Up is -Y, so this lifts the arrow by 0.3.
    vPointer.y -= 0.3f;
    DrawQuad(rScene.m_pPointerMesh, vPointer, a, 0.5f, kGolfPointerColour);
    // A gopher that just holds the ball shows the arrow alone.
    if (rPlayer.m_iGopherState != AGolfPlayer::GOPHER_WINDING_UP) continue;
    const TFLOAT fFilled = AGolfRules::GetChunksFilled(rPlayer.m_fWindUpTime);
    TVector4 vRing = vGopher;
    vRing.y -= 0.3f;
    for (TINT32 c = 0; c < AGolfRules::NUM_POWER_CHUNKS; c++)
    {
      // With 36 chunks each one is turned 10 degrees further than the last, starting at the
      // gopher's facing. For a yaw of 350 degrees chunk 2 gets 370, which wraps to 10; one
      // subtraction is enough as long as the yaw is below a full turn.
      TFLOAT fTurn = a + TFLOAT(c) * 2.0f * AGolfRules::PI / TFLOAT(AGolfRules::NUM_POWER_CHUNKS);
      if (fTurn >= 2.0f * AGolfRules::PI) fTurn -= 2.0f * AGolfRules::PI;
      DrawQuad(rScene.m_apChunkMeshes[c], vRing, fTurn, 1.0f, AGolfRules::GetChunkColour(fFilled, c));
    }
  }
}

void AGolfMinigameState::DrawQuad(ASysMesh* a_pMesh, const TVector4& a_rCentre, TFLOAT a_fYaw, TFLOAT a_fHalfSize, TUINT32 a_uiColour)
{
  ASysMesh::LockBuffer oLock;
  // A null mesh or a failed lock skips the quad, which covers meshes that could not be created.
  if (!a_pMesh || !a_pMesh->Lock(oLock)) return;
  TVector4 avCorners[4];
  AGolfRules::GetPowerQuad(a_rCentre, a_fYaw, a_fHalfSize, avCorners);
  GolfPowerVertex* pVertices = reinterpret_cast<GolfPowerVertex*>(oLock.oVertices.apStreams[0]);
  for (TUINT16 i = 0; i < 4; i++)
  {
    // The corners get texture coordinates (0, 0), (0, 1), (1, 0) and (1, 1) in turn, and the
    // indices run 0 to 3. The order in which GetPowerQuad returns the corners has to fit both.
    pVertices[i] = {avCorners[i].x, avCorners[i].y, avCorners[i].z, a_uiColour, TFLOAT(i / 2), TFLOAT(i % 2)};
    oLock.oIndices.pBuffer[i] = i;
  }
  a_pMesh->Unlock(4, 4);
  a_pMesh->Validate();
  a_pMesh->Render();
}
