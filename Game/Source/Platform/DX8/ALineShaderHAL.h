// The Direct3D 8 line shader: two batches of 40000 vertices each, lines and
// triangles, kept inside the object and copied into two dynamic vertex
// buffers when flushed.
#pragma once

#include "D3D8/D3D8.h"
#include "Render/ALineShader.h"

class ALineShaderHAL : public ALineShader
{
  TDECLARE_CLASS(ALineShaderHAL, ALineShader)

public:
  static constexpr Vorlen::TUINT32 MAX_NUM_VERTICES = 40000;
  static constexpr Vorlen::TUINT32 VERTEX_SIZE = 16;
  static constexpr DWORD VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE;

  struct Vertex
  {
    Vorlen::TVector3 oPosition;
    Vorlen::TUINT32 uiColour;
  };

  ALineShaderHAL();
  ~ALineShaderHAL() override;

  // TShader: nothing is queued, so the flushes and Render do nothing.
  void OnDestroy() override;
  void Flush() override;
  void StartFlush() override;
  void EndFlush() override;
  // Makes the missing buffers; false when one cannot be made. What waits in
  // the batches stays for the next flush.
  Vorlen::TBOOL Validate() override;
  void Invalidate() override;
  Vorlen::TBOOL TryInvalidate() override;
  Vorlen::TBOOL TryValidate() override;
  void Render(Vorlen::TRenderPacket* a_pPacket) override;

  // ALineShader
  // Null: the family's materials and meshes are not made through it.
  ALineMaterial* CreateMaterial(const char* a_szName) override;
  ALineMesh* CreateMesh(const char* a_szName) override;
  void FlushLines() override;
  // Dropped while the line batch is full.
  void AddLineDirect(const Vorlen::TVector3& a_rFrom, const Vorlen::TVector3& a_rTo, Vorlen::TUINT32 a_uiFromColour,
                     Vorlen::TUINT32 a_uiToColour) override;
  // A triangle that would overflow the batch flushes what waits first; it
  // is dropped when there is still no room after that.
  void AddTriangle(const Vorlen::TVector3* a_pCorners, Vorlen::TUINT32 a_uiColour) override;

  Vorlen::TUINT32 GetNumLineVertices() const { return m_uiNumLineVertices; }
  Vorlen::TUINT32 GetNumTriangleVertices() const { return m_uiNumTriangleVertices; }

private:
  // Copies a batch into its buffer (the buffer's old contents stay when the
  // lock fails).
  static void CopyToBuffer(IDirect3DVertexBuffer8* a_pBuffer, const Vertex* a_pVertices, Vorlen::TUINT32 a_uiCount);
  void ReleaseBuffers();

  IDirect3DVertexBuffer8* m_pLineBuffer;
  IDirect3DVertexBuffer8* m_pTriangleBuffer;
  Vorlen::TUINT32 m_uiNumLineVertices;
  Vorlen::TUINT32 m_uiNumTriangleVertices;
  Vertex m_aLineVertices[MAX_NUM_VERTICES];
  Vertex m_aTriangleVertices[MAX_NUM_VERTICES];
};
