/*
 * Translates shader programs to GLSL on first request and answers later requests from two maps,
 * one for vertex and one for pixel programs. Failures are stored as well, so a program that did
 * not translate is not tried or reported again under the same key. Callers get a pointer into the
 * map's own entry; it stays valid because nothing here removes entries and neither map moves its
 * elements when others are added.
 */
#include "D3D8/D3D8GLShaders.h"

#include <cstdio>

#include "D3D8/D3D8GLPipeline.h"
#include "D3D8/D3D8Objects.h"
#include "D3D8/D3D8ShaderGLSL.h"

const std::string* D3D8GLShaders::VertexSource(D3D8Impl::Device* a_pDevice, DWORD a_uiHandle)
{
  auto it = m_oVertex.find(a_uiHandle);
  if (it == m_oVertex.end())
  {
    Translation oTranslation = {false, std::string()};
    D3D8Impl::VertexShaderRecord* pShader = a_pDevice->VertexShader(a_uiHandle);
    if (pShader && !pShader->oFunction.empty())
    {
      D3D8ShaderGLSL::Result oResult = D3D8ShaderGLSL::TranslateVertexShader(pShader->oDeclaration.data(), pShader->oFunction.data());
      oTranslation.bOk = oResult.bOk;
      oTranslation.oSource = oResult.oSource;
      if (!oResult.bOk) fprintf(stderr, "D3D8 OpenGL back end: vertex program 0x%x is not drawn (%s)\n", a_uiHandle, oResult.oError.c_str());
    }
    else
      fprintf(stderr, "D3D8 OpenGL back end: vertex program 0x%x has no function and is not drawn\n", a_uiHandle);
    it = m_oVertex.emplace(a_uiHandle, oTranslation).first;
  }
  return it->second.bOk ? &it->second.oSource : nullptr;
}

const std::string* D3D8GLShaders::PixelSource(D3D8Impl::Device* a_pDevice, DWORD a_uiHandle, const uint8_t a_aKinds[6])
{
  uint32_t uiKinds = 0;
  // Packs two bits per stage into the key, because GLSL fixes a sampler's type in the source and
  // the same program needs another text for other texture kinds. Kinds 1, 0, 2, 0, 0, 0 give 1 | 2
  // << 4 = 33.
  for (int i = 0; i < 6; ++i) uiKinds |= uint32_t(a_aKinds[i] & 3) << (i * 2);
  auto oKey = std::make_pair(a_uiHandle, uiKinds);
  auto it = m_oPixel.find(oKey);
  if (it == m_oPixel.end())
  {
    // Starts as failed, so a handle without a record is stored and answered as null.
    Translation oTranslation = {false, std::string()};
    D3D8Impl::PixelShaderRecord* pShader = a_pDevice->PixelShader(a_uiHandle);
    if (pShader)
    {
      D3D8ShaderGLSL::SamplerKind aKinds[6];
      for (int i = 0; i < 6; ++i)
        aKinds[i] = a_aKinds[i] == D3D8GLPipeline::TEXTURE_CUBE ? D3D8ShaderGLSL::SAMPLER_CUBE
                    : a_aKinds[i] == D3D8GLPipeline::TEXTURE_3D ? D3D8ShaderGLSL::SAMPLER_3D
                                                                : D3D8ShaderGLSL::SAMPLER_2D;
      D3D8ShaderGLSL::Result oResult = D3D8ShaderGLSL::TranslatePixelShader(pShader->oFunction.data(), aKinds);
      oTranslation.bOk = oResult.bOk;
      oTranslation.oSource = oResult.oSource;
      if (!oResult.bOk) fprintf(stderr, "D3D8 OpenGL back end: pixel program %u is not drawn (%s)\n", a_uiHandle, oResult.oError.c_str());
    }
    it = m_oPixel.emplace(oKey, oTranslation).first;
  }
  return it->second.bOk ? &it->second.oSource : nullptr;
}
