// A Direct3D render interface as the game's tests, fuzz targets and
// benchmarks make it: without system resources of its own, with the texture
// factory and a windowed 640 x 480 display of 32-bit colour, then the
// vertex and index factories each caller names. Header only, so that only
// the programs that link the Direct3D back end need it.
//
//   TRenderD3DInterface* pRenderer = testsupport::CreateD3DRenderer();
//   testsupport::CreateWindowedDisplay(pRenderer);
//   testsupport::MakeVertexFactory(pRenderer, "VFWORLD", TRenderInterface::SYSRESOURCE_VFWORLD, 44);
//   testsupport::MakeIndexFactory(pRenderer);
#pragma once

#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Win32/Win32Window.h"

namespace testsupport {

// A resource of the class made by the renderer and put in the system slot.
template <class T>
T* MakeResource(Vorlen::TRenderInterface* a_pRenderer, const char* a_szName, Vorlen::TUINT8 a_uiSlot)
{
  T* pResource = static_cast<T*>(a_pRenderer->CreateResource(&TGetClass(T), a_szName, TNULL));
  a_pRenderer->SetResourceExplicit(pResource, a_uiSlot);
  return pResource;
}

// A vertex factory of one stream for 60,000 vertices.
inline void MakeVertexFactory(Vorlen::TRenderInterface* a_pRenderer, const char* a_szName, Vorlen::TUINT8 a_uiSlot,
                              Vorlen::TUINT16 a_uiVertexSize)
{
  Vorlen::TVertexFactoryFormat oFormat;
  oFormat.m_uiNumStreams = 1;
  oFormat.m_aStreams[0].m_uiVertexSize = a_uiVertexSize;
  MakeResource<Vorlen::TVertexFactoryResource>(a_pRenderer, a_szName, a_uiSlot)->Create(&oFormat, 60000, 0);
}

// The system index factory "IFSYS": 16-bit indices, 60,000 of them.
inline Vorlen::TIndexFactoryResource* MakeIndexFactory(Vorlen::TRenderInterface* a_pRenderer)
{
  Vorlen::TIndexFactoryFormat oFormat;
  oFormat.m_uiIndexSize = 2;
  Vorlen::TIndexFactoryResource* pFactory =
      MakeResource<Vorlen::TIndexFactoryResource>(a_pRenderer, "IFSYS", Vorlen::TRenderInterface::SYSRESOURCE_IFSYS);
  pFactory->Create(&oFormat, 60000, 0);
  return pFactory;
}

// The render interface, created without its system resources, with the
// texture factory; null when it cannot be created.
inline Vorlen::TRenderD3DInterface* CreateD3DRenderer()
{
  Vorlen::TRenderD3DInterface* pRenderer = new Vorlen::TRenderD3DInterface;
  pRenderer->SetAutoCreateSystemResources(TFALSE);
  if (!pRenderer->Create("Pastrel"))
  {
    delete pRenderer;
    return nullptr;
  }
  MakeResource<Vorlen::TTextureFactoryHAL>(pRenderer, "TextureFactory", Vorlen::TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)->Create();
  return pRenderer;
}

// A windowed display of 640 x 480, 32-bit colour; false when it was not made.
inline Vorlen::TBOOL CreateWindowedDisplay(Vorlen::TRenderD3DInterface* a_pRenderer)
{
  Vorlen::TRenderInterface::DISPLAYPARAMS oDisplay;
  oDisplay.uiWidth = 640;
  oDisplay.uiHeight = 480;
  oDisplay.uiColourDepth = 32;
  oDisplay.eDepthStencilFormat = 3;
  oDisplay.bWindowed = TTRUE;
  return a_pRenderer->CreateDisplay(oDisplay);
}

// Drops every waiting window message.
inline void DrainMessages()
{
  MSG oMessage;
  while (PeekMessageA(&oMessage, nullptr, 0, 0, PM_REMOVE)) {}
}

}  // namespace testsupport
