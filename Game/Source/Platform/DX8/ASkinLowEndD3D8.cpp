/*
 * Draws skinned meshes through the fixed function for hardware that does not run the skinning in a
 * vertex program. SetupLowEndMode or SetLowEndPassState first puts the device into the pass state,
 * then RenderLowEnd draws one packet at a time. If no sub-mesh has more than one bone, the vertex
 * pool is drawn directly with a world matrix per sub-mesh; otherwise the processor writes the
 * posed vertices into a buffer from the caller's BufferList. The view transform is identity
 * throughout, so the world matrix carries the model-view and the light is given in view space.
 */
#include "Platform/DX8/ASkinLowEndD3D8.h"

#include "Math/TMatrix44.h"
#include "Math/TVector3.h"
#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "Render/ASkinSubMesh.h"
#include "Render/ASkinVertexBlend.h"
#include "Render/TOrderTable.h"
#include "Render/TRenderPacket.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

namespace ASkinLowEndD3D8 {

// BufferList

void BufferList::Unlink(Node* a_pNode)
{
  // A node without a neighbour on one side is the head or tail, so that end of the list moves
  // instead. The node must be in this list, since the unsigned count drops without a check.
  if (a_pNode->pPrev) a_pNode->pPrev->pNext = a_pNode->pNext;
  else m_pHead = a_pNode->pNext;
  if (a_pNode->pNext) a_pNode->pNext->pPrev = a_pNode->pPrev;
  else m_pTail = a_pNode->pPrev;
  a_pNode->pPrev = a_pNode->pNext = TNULL;
  m_uiCount--;
}

void BufferList::InsertHead(Node* a_pNode)
{
  a_pNode->pPrev = TNULL;
  a_pNode->pNext = m_pHead;
  // In an empty list the new node becomes the tail as well; InsertTail mirrors this for the head.
  if (m_pHead) m_pHead->pPrev = a_pNode;
  else m_pTail = a_pNode;
  m_pHead = a_pNode;
  m_uiCount++;
}

void BufferList::InsertTail(Node* a_pNode)
{
  a_pNode->pNext = TNULL;
  a_pNode->pPrev = m_pTail;
  if (m_pTail) m_pTail->pNext = a_pNode;
  else m_pHead = a_pNode;
  m_pTail = a_pNode;
  m_uiCount++;
}

IDirect3DVertexBuffer8* BufferList::Lock(IDirect3DDevice8* a_pDevice, UINT a_uiBytes, BYTE** a_ppData)
{
  *a_ppData = TNULL;
  if (!a_pDevice) return TNULL;
  // Discard lets the driver hand out fresh memory while the device may still read the old
  // contents, so the whole mesh has to be written again after each lock.
  const DWORD uiFlags = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;
  for (Node* pNode = m_pHead; pNode; pNode = pNode->pNext)
  {
    if (!pNode->pBuffer) continue;
    BYTE* pData = TNULL;
    if (FAILED(pNode->pBuffer->Lock(0, a_uiBytes, &pData, uiFlags))) continue;
    if (!pData)
    {
      pNode->pBuffer->Unlock();
      continue;
    }
    // Changing the links inside the loop does no harm because the function returns at once. With
    // buffers A, B a lock of A leaves B, A, so B is tried next. The list keeps its reference: the
    // caller unlocks the buffer but must not release it.
    Unlink(pNode);
    InsertTail(pNode);
    *a_ppData = pData;
    return pNode->pBuffer;
  }

  Node* pNode = new (std::nothrow) Node{TNULL, TNULL, TNULL};
  if (!pNode) return TNULL;
  BYTE* pData = TNULL;
  // Every buffer gets the full BUFFER_SIZE whatever a_uiBytes is, so that any later mesh within
  // the limit can reuse it; a_uiBytes must not exceed that size. Memory from D3DPOOL_DEFAULT has
  // to be released before the device can be reset.
  if (FAILED(a_pDevice->CreateVertexBuffer(BUFFER_SIZE, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, FVF_OUTPUT, D3DPOOL_DEFAULT, &pNode->pBuffer)) ||
      !pNode->pBuffer || FAILED(pNode->pBuffer->Lock(0, a_uiBytes, &pData, uiFlags)) || !pData)
  {
    if (pNode->pBuffer)
    {
      // pData is set only by a lock that succeeded, so a failed creation or lock is not unlocked.
      if (pData) pNode->pBuffer->Unlock();
      pNode->pBuffer->Release();
    }
    delete pNode;
    return TNULL;
  }
  InsertHead(pNode);
  *a_ppData = pData;
  return pNode->pBuffer;
}

void BufferList::Release()
{
  while (Node* pNode = m_pHead)
  {
    // Unlink moves m_pHead on, which ends the loop and brings the count to zero; the list can be
    // filled again afterwards.
    Unlink(pNode);
    if (pNode->pBuffer) pNode->pBuffer->Release();
    delete pNode;
  }
}

// Records

D3DMATERIAL8 DefaultMaterial()
{
  D3DMATERIAL8 oMaterial = {};
  oMaterial.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  oMaterial.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  return oMaterial;
}

D3DLIGHT8 DefaultLight()
{
  D3DLIGHT8 oLight = {};
  oLight.Type = D3DLIGHT_DIRECTIONAL;
  oLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  oLight.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
  oLight.Ambient = {0.0f, 0.0f, 0.0f, 0.0f};
  // A directional light ignores position, range and falloff. RenderLowEnd overwrites the direction
  // and the red, green and blue of diffuse and ambient; the rest keeps these values.
  oLight.Position = {0.0f, -100.0f, 0.0f};
  oLight.Direction = {1.0f, 1.0f, 1.0f};
  oLight.Range = 2000.0f;
  oLight.Falloff = 1.0f;
  return oLight;
}

void LightColour(const float a_afColour[3], float a_afOut[3])
{
  // One component above 1 marks the whole colour as 0 to 255, so all three are scaled together and
  // keep their ratio: 255, 51, 0 becomes 1, 0.2, 0, while 1, 0.2, 0 stays as it is.
  const TBOOL bBytes = a_afColour[0] > 1.0f || a_afColour[1] > 1.0f || a_afColour[2] > 1.0f;
  for (int i = 0; i < 3; i++) a_afOut[i] = bBytes ? a_afColour[i] / 255.0f : a_afColour[i];
}

// The path

void SetupLowEndMode(TBOOL a_bRenderEnvMap, TOrderTable& a_rTable)
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  // The state has to be in place before the table draws its packets, and specular is put back only
  // after they are drawn.
  const DWORD uiSpecular = SetLowEndPassState(a_bRenderEnvMap);
  a_rTable.Render();
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, uiSpecular);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

DWORD SetLowEndPassState(TBOOL a_bRenderEnvMap)
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return FALSE;
  pDevice->SetVertexShader(FVF_SKIN);
  pDevice->SetPixelShader(0);
  pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The alpha reference is not set here; the test uses the value set last, such as the one a
  // material gives through its shader.
  pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  DWORD uiSpecular = 0;
  // Read before it is switched off below. The zero start value means a failed read is later
  // restored as off.
  pDevice->GetRenderState(D3DRS_SPECULARENABLE, &uiSpecular);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // Environment map rendering culls the opposite winding; ASkinMaterialHAL::PostRender makes the
  // same choice.
  pDevice->SetRenderState(D3DRS_CULLMODE, a_bRenderEnvMap ? D3DCULL_CCW : D3DCULL_CW);
  SetIdentity(pDevice, D3DTS_VIEW);
  if (TRenderContextD3D* pContext = CurrentContext()) SetTransform(pDevice, D3DTS_PROJECTION, pContext->GetProjectionMatrix());
  return uiSpecular;
}

namespace {

// Binds the sub-mesh's index pool with the base vertex and draws its strip.
void DrawSubMesh(IDirect3DDevice8* a_pDevice, const ASkinSubMesh& a_rSubMesh, UINT a_uiBaseVertex, UINT a_uiNumVertices)
{
  TIndexPoolResourceInterface* pIndexPool = a_rSubMesh.pIndexPool;
  if (!TVERIFY(TDebug_IsValidAddress( pIndexPool ))) return;
  TIndexPoolResource::HALBuffer oIndices;
  if (!static_cast<TIndexPoolResource*>(pIndexPool)->GetHALBuffer(&oIndices)) return;
  // The base vertex is added to each index, so the same indices work for vertices at an offset in
  // a shared pool and for a buffer filled from its start.
  a_pDevice->SetIndices(oIndices.pIndexBuffer, a_uiBaseVertex);
  // A strip needs three indices for its first triangle.
  const TUINT32 uiNumIndices = pIndexPool->GetNumIndices();
  if (uiNumIndices < 3) return;
  // Each index after the second adds a triangle: 10 indices give 8. The count is unsigned, so
  // without the check above fewer than two would wrap to a huge number.
  a_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, a_uiNumVertices, oIndices.uiIndexOffset, uiNumIndices - 2);
}

}  // namespace

void RenderLowEnd(TRenderPacket* a_pPacket, const MeshData& a_rMesh, BufferList& a_rBuffers, const TMatrix44& a_rWorldView, D3DLIGHT8& a_rLight,
                  const D3DMATERIAL8& a_rMaterial, TBOOL a_bRigid, TBOOL a_bSSE)
{
  if (!a_pPacket || !a_pPacket->GetMesh() || a_rMesh.uiNumSubMeshes == 0 || !a_rMesh.pSubMeshes) return;
  IDirect3DDevice8* pDevice = Device();
  TVertexPoolResourceInterface* pVertexPool = a_rMesh.pVertexPool;
  if (!pDevice || !pVertexPool) return;
  const TSkeletonInstance* pSkeleton = a_pPacket->GetSkeletonInstance();

  TBOOL bSkinning = TFALSE;
  // One sub-mesh with several bones sends the whole mesh to the processor path, since all
  // sub-meshes share one vertex pool.
  for (TUINT32 i = 0; i < a_rMesh.uiNumSubMeshes; i++) bSkinning = bSkinning || a_rMesh.pSubMeshes[i].uiNumBones > 1;
  if (bSkinning) SetTransform(pDevice, D3DTS_WORLD, a_pPacket->GetModelViewMatrix());

  // The light of the packet, in view space.
  TVector3 vDirection(-a_pPacket->GetLightDirection().x, -a_pPacket->GetLightDirection().y, -a_pPacket->GetLightDirection().z);
  TMatrix44::RotateVector(vDirection, a_rWorldView, vDirection);
  a_rLight.Direction = {vDirection.x, vDirection.y, vDirection.z};
  const float afColour[3] = {a_pPacket->GetLightColour().x, a_pPacket->GetLightColour().y, a_pPacket->GetLightColour().z};
  float afDiffuse[3];
  // Only the light colour is scaled; the ambient colour goes to the light as the packet has it.
  LightColour(afColour, afDiffuse);
  a_rLight.Diffuse.r = afDiffuse[0];
  a_rLight.Diffuse.g = afDiffuse[1];
  a_rLight.Diffuse.b = afDiffuse[2];
  a_rLight.Ambient.r = a_pPacket->GetAmbientColour().x;
  a_rLight.Ambient.g = a_pPacket->GetAmbientColour().y;
  a_rLight.Ambient.b = a_pPacket->GetAmbientColour().z;
  pDevice->SetMaterial(&a_rMaterial);
  pDevice->SetLight(0, &a_rLight);
  pDevice->LightEnable(0, TRUE);

  const TUINT32 uiNumVertices = pVertexPool->GetNumVertices();
  if (!bSkinning)
  {
    TVertexPoolResource::HALBuffer oVertices;
    if (!static_cast<TVertexPoolResource*>(pVertexPool)->GetHALBuffer(&oVertices)) return;
    // Set again for each packet, because one skinned on the processor leaves FVF_OUTPUT selected.
    pDevice->SetVertexShader(FVF_SKIN);
    pDevice->SetStreamSource(0, oVertices.apVertexBuffers[0], SKIN_STRIDE);
    for (TUINT32 i = 0; i < a_rMesh.uiNumSubMeshes; i++)
    {
      const ASkinSubMesh& rSubMesh = a_rMesh.pSubMeshes[i];
      TMatrix44 oWorld;
      // Bone 0 can differ between sub-meshes, so the world matrix is built and set anew before
      // each draw.
      oWorld.Multiply(a_pPacket->GetModelViewMatrix(), ASkinVertexBlend::BoneMatrix(pSkeleton, rSubMesh, 0));
      SetTransform(pDevice, D3DTS_WORLD, oWorld);
      DrawSubMesh(pDevice, rSubMesh, oVertices.uiVertexOffset, uiNumVertices);
    }
    return;
  }

  // The buffers hold MAX_VERTICES vertices: a larger mesh is not drawn here.
  if (uiNumVertices == 0 || uiNumVertices > MAX_VERTICES) return;
  BYTE* pData = TNULL;
  IDirect3DVertexBuffer8* pBuffer = a_rBuffers.Lock(pDevice, uiNumVertices * OUTPUT_STRIDE, &pData);
  if (!pBuffer) return;
  const TUINT8* pSource = static_cast<TVertexPoolResource*>(pVertexPool)->GetManagedStream(0);
  if (!pSource)
  {
    // The buffer is already locked here, so this early exit has to unlock it.
    pBuffer->Unlock();
    return;
  }
  // A single sub-mesh takes the rigid transform even when a_bRigid is false; a_bSSE counts only in
  // SkinVertices.
  if (a_bRigid || a_rMesh.uiNumSubMeshes < 2)
    ASkinVertexBlend::TransformVerticesRigid(pSkeleton, a_rMesh.pSubMeshes, a_rMesh.uiNumSubMeshes, uiNumVertices, pSource, pData);
  else
    ASkinVertexBlend::SkinVertices(pSkeleton, a_rMesh.pSubMeshes, a_rMesh.uiNumSubMeshes, uiNumVertices, pSource, pData, a_bSSE);
  // Direct3D needs the buffer unlocked before it draws from it.
  pBuffer->Unlock();
  pDevice->SetVertexShader(FVF_OUTPUT);
  pDevice->SetStreamSource(0, pBuffer, OUTPUT_STRIDE);
  // The base vertex is 0 because the vertices were written from the start of the buffer, unlike
  // the pool path with its vertex offset.
  for (TUINT32 i = 0; i < a_rMesh.uiNumSubMeshes; i++) DrawSubMesh(pDevice, a_rMesh.pSubMeshes[i], 0, uiNumVertices);
}

}  // namespace ASkinLowEndD3D8
