// Shared by the shader families' tests: the program runs with the engine and
// one Direct3D render interface (the stand-in's recording device, windowed on
// SDL's dummy driver) with the system factories the families use. Every test
// gets fresh order-table pools, a current render context with a perspective
// projection, an open scene, an empty call log and draw list, and a count of
// assertion reports; the shaders it makes through MakeShader are destroyed
// after it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "D3D8/D3D8Layer.h"
#include "File/TKVZ.h"
#include "Render/ASkinVertexBlend.h"
#include "Platform/DX8/T2Texture.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TShader.h"
#include "Render/TVertexPoolResourceInterface.h"
#include "support/TAssertCounter.h"

namespace shadertest {

using namespace Vorlen;

// A world vertex: position, normal (or shell direction), light colour and
// texture coordinates.
struct WorldVertex
{
  float aPosition[3];
  float aNormal[3];
  float aLight[3];
  float aUV[2];
};
static_assert(sizeof(WorldVertex) == 44);

// A vertex of the Sys family.
struct SysVertex
{
  float aPosition[3];
  DWORD uiColour;
  float aUV[2];
};
static_assert(sizeof(SysVertex) == 24);

// A square of two triangles in the plane z = 0 (1 x 1, centred on the
// origin) as a four-vertex strip, with the given light colours.
std::vector<WorldVertex> Square(float a_fLight = 1.0f);
extern const std::vector<TUINT16> kSquareStrip;

// A texture of a_uiWidth x a_uiHeight pixels (0xAARRGGBB, rows top first)
// given by a function, through a TGA image as the material libraries hold
// them.
class TImageTexture
{
public:
  TImageTexture(UINT a_uiSize, const std::function<DWORD(UINT, UINT)>& a_fnPixel) : TImageTexture(a_uiSize, a_uiSize, a_fnPixel) {}
  TImageTexture(UINT a_uiWidth, UINT a_uiHeight, const std::function<DWORD(UINT, UINT)>& a_fnPixel);
  ~TImageTexture();
  TImageTexture(const TImageTexture&) = delete;
  TImageTexture& operator=(const TImageTexture&) = delete;

  T2Texture* Image() { return &m_oImage; }
  TTextureResourceHAL* Texture() { return m_pTexture; }

private:
  T2Texture m_oImage;
  TTextureResourceHAL* m_pTexture = nullptr;
};

// A skin vertex: position, normal, weight bytes, bone references (3 x a
// bone-list slot) and texture coordinates.
typedef ASkinVertexBlend::SkinVertex SkinVertex;

// One sub-mesh of a skin mesh made by MakeSkinMesh: its vertex-range end,
// its bone list and its strip.
struct SkinSubMeshSpec
{
  TUINT16 uiVertexRangeEnd;
  std::vector<TUINT32> aBones;
  std::vector<TUINT16> aStrip;
};

// A skeleton of a_iBones bones (without animation) read from a resource
// file the helper writes, and one instance of it whose bone matrices the
// test sets (identity at first).
class TestSkeleton
{
public:
  explicit TestSkeleton(int a_iBones);
  ~TestSkeleton();
  TestSkeleton(const TestSkeleton&) = delete;
  TestSkeleton& operator=(const TestSkeleton&) = delete;

  TSkeletonInstance* Instance() const { return m_pInstance; }
  void SetBone(int a_iBone, const TMatrix44& a_rMatrix);
  const TMatrix44& Bone(int a_iBone) const;

private:
  TKVZ m_oKVZ;
  TSkeletonInstance* m_pInstance = nullptr;
};

// Replaces the render interface with one made from the script (with its
// factories and context) and back.
void RecreateRenderer(const D3D8Layer::Script& a_rScript);

class ShaderTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A Direct3D 8 shader of the class, created (Create called); destroyed
  // after the test as the renderer does (invalidate, OnDestroy, delete).
  template <class T>
  T* MakeShader()
  {
    T* pShader = new T;
    m_apShaders.push_back(pShader);
    pShader->Create();
    return pShader;
  }
  // Destroys a shader made by MakeShader now (the order-table pools are
  // made again).
  void DestroyShader(TShader* a_pShader);
  // Materials and meshes destroyed after the test, before the shaders.
  template <class T>
  T* Keep(T* a_pObject)
  {
    if constexpr (std::is_base_of_v<TMaterial, T>)
      m_apMaterials.push_back(a_pObject);
    else
      m_apMeshes.push_back(a_pObject);
    return a_pObject;
  }
  // Destroys the kept meshes and materials now.
  void DestroyKept();
  // Destroys a kept material now.
  void DestroyMaterial(TMaterial* a_pMaterial)
  {
    std::erase(m_apMaterials, a_pMaterial);
    a_pMaterial->Destroy();
  }
  // An index pool of the system index factory holding the indices
  // (a_uiFlags: the pool kind and the game's strip or list bit).
  static TIndexPoolResourceInterface* MakeIndexPool(const std::vector<TUINT16>& a_rIndices, TUINT16 a_uiFlags = 1);
  // A created world or grass mesh of the shader holding the vertices, with
  // its sub-mesh's strip and the material; kept for the test.
  template <class TMeshType, class TShaderType>
  TMeshType* MakeMesh(TShaderType* a_pShader, TMaterial* a_pMaterial, const std::vector<WorldVertex>& a_rVertices,
                      const std::vector<TUINT16>& a_rIndices = kSquareStrip)
  {
    TMeshType* pMesh = static_cast<TMeshType*>(a_pShader->CreateMesh(nullptr));
    Keep(pMesh);
    EXPECT_TRUE(pMesh->Create(0, TUINT16(a_rVertices.size())));
    TVertexPoolResourceInterface::LockBuffer oLock;
    EXPECT_TRUE(pMesh->Lock(oLock));
    memcpy(oLock.apStreams[0], a_rVertices.data(), a_rVertices.size() * sizeof(WorldVertex));
    pMesh->Unlock(TUINT32(a_rVertices.size()));
    pMesh->GetSubMesh(0)->pIndexPool = MakeIndexPool(a_rIndices);
    pMesh->SetMaterial(a_pMaterial);
    return pMesh;
  }

  // A created skin or effects mesh of the shader holding the vertices, with
  // the sub-meshes (their bone lists and strips) and the material; kept for
  // the test.
  template <class TMeshType, class TShaderType>
  TMeshType* MakeSkinMesh(TShaderType* a_pShader, TMaterial* a_pMaterial, const std::vector<SkinVertex>& a_rVertices,
                          const std::vector<SkinSubMeshSpec>& a_rSubMeshes)
  {
    TMeshType* pMesh = static_cast<TMeshType*>(a_pShader->CreateMesh(nullptr));
    Keep(pMesh);
    EXPECT_TRUE(pMesh->Create(0, TUINT16(a_rVertices.size()), TUINT16(a_rSubMeshes.size())));
    TVertexPoolResourceInterface::LockBuffer oLock;
    if (!a_rVertices.empty() && pMesh->Lock(oLock))
    {
      memcpy(oLock.apStreams[0], a_rVertices.data(), a_rVertices.size() * sizeof(SkinVertex));
      pMesh->Unlock(TUINT32(a_rVertices.size()));
    }
    for (size_t i = 0; i < a_rSubMeshes.size(); i++)
    {
      auto* pSubMesh = pMesh->GetSubMesh(TUINT16(i));
      pSubMesh->uiVertexRangeEnd = a_rSubMeshes[i].uiVertexRangeEnd;
      pSubMesh->uiNumBones = TUINT32(a_rSubMeshes[i].aBones.size());
      for (size_t k = 0; k < a_rSubMeshes[i].aBones.size(); k++) pSubMesh->auiBones[k] = a_rSubMeshes[i].aBones[k];
      pSubMesh->pIndexPool = MakeIndexPool(a_rSubMeshes[i].aStrip);
    }
    pMesh->SetMaterial(a_pMaterial);
    return pMesh;
  }

  TRenderD3DInterface* Renderer() const;
  IDirect3DDevice8* Device() const;
  TRenderContextD3D* Context() const;
  // The context's model-view matrix (a translation by a_fZ along the view).
  void SetModelView(const TMatrix44& a_rMatrix);
  // Flushes every order table and shader, as the renderer does after a scene.
  void FlushShaders();

  const D3D8Layer::DrawList& Draws() const;
  // Arguments of the logged calls of a method, in order.
  std::vector<std::string> Calls(const char* a_szMethod) const;
  // The logged calls, "Method(arguments)", without the interface's name.
  std::vector<std::string> CallLog() const;
  // Render states set, "state=value", in order.
  std::vector<std::string> RenderStatesSet() const;

  testsupport::TAssertCounter& Asserts() { return *m_pAsserts; }

  // The context set up for a frame, and the scene begun.
  void PrepareFrame();

  // Takes down the kept objects and the shaders, and makes the render
  // interface again on an adapter of the script, with a fresh frame; the
  // default adapter comes back after the test.
  void SwitchAdapter(const D3D8Layer::Script& a_rScript);

private:
  bool m_bSwitchedAdapter = false;
  std::vector<TShader*> m_apShaders;
  std::vector<TMaterial*> m_apMaterials;
  std::vector<TMesh*> m_apMeshes;
  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
};

// A translation.
TMatrix44 Translation(float a_fX, float a_fY, float a_fZ);

}  // namespace shadertest
