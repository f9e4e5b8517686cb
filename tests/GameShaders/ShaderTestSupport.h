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
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/TRenderContextD3D.h"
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

private:
  std::vector<TShader*> m_apShaders;
  std::vector<TMaterial*> m_apMaterials;
  std::vector<TMesh*> m_apMeshes;
  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
};

// A translation.
TMatrix44 Translation(float a_fX, float a_fY, float a_fZ);

}  // namespace shadertest
