// Shader programs assembled for the tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/D3DX8/D3DX8.h"

namespace d3dxshaders {

struct Assembled
{
  HRESULT hResult = E_FAIL;
  std::vector<DWORD> aTokens;     // the compiled program
  std::vector<DWORD> aConstants;  // the constants fragment
  bool bNoConstants = true;       // no constants buffer came back
  std::string oErrors;            // the error buffer's text
};

// Assembles the first a_uiLength bytes of a text (all of it by default).
inline Assembled Assemble(const std::string& a_rText, size_t a_uiLength = std::string::npos)
{
  Assembled oResult;
  ID3DXBuffer* pConstants = nullptr;
  ID3DXBuffer* pShader = nullptr;
  ID3DXBuffer* pErrors = nullptr;
  UINT uiLength = UINT(a_uiLength == std::string::npos ? a_rText.size() : a_uiLength);
  oResult.hResult = D3DXAssembleShader(a_rText.data(), uiLength, 0, &pConstants, &pShader, &pErrors);
  auto Take = [](ID3DXBuffer* a_pBuffer, std::vector<DWORD>* a_pTokens) {
    const DWORD* pTokens = static_cast<const DWORD*>(a_pBuffer->GetBufferPointer());
    a_pTokens->assign(pTokens, pTokens + a_pBuffer->GetBufferSize() / sizeof(DWORD));
    a_pBuffer->Release();
  };
  if (pShader) Take(pShader, &oResult.aTokens);
  if (pConstants) Take(pConstants, &oResult.aConstants);
  oResult.bNoConstants = pConstants == nullptr;
  if (pErrors)
  {
    oResult.oErrors = static_cast<const char*>(pErrors->GetBufferPointer());
    pErrors->Release();
  }
  return oResult;
}

// The tokens of a program that must assemble.
inline std::vector<DWORD> Program(const std::string& a_rText)
{
  Assembled oResult = Assemble(a_rText);
  if (oResult.hResult != D3D_OK) ADD_FAILURE() << a_rText << "\n" << oResult.oErrors;
  return oResult.aTokens;
}

}  // namespace d3dxshaders
