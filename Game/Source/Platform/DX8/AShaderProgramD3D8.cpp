/*
 * Turns shader assembly text into token arrays with D3DX and creates device shaders from them.
 * Assemble and AssemblePixel do the text step into arrays supplied by the caller, failing rather
 * than cutting a result short. CreateVertexShader and CreatePixelShader supply those arrays from
 * the stack, log a message on failure and otherwise pass the tokens on to TRenderD3DInterface.
 * Vertex programs also have their constants merged into the declaration.
 */
#include "Platform/DX8/AShaderProgramD3D8.h"

#include <cstring>

#include "D3DX8/D3DX8.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace AShaderProgramD3D8 {

TBOOL Assemble(const DWORD* a_pDeclaration, const char* a_szProgram, DWORD* a_pTokens, TUINT32 a_uiMaxTokens, DWORD* a_pFullDeclaration,
               TUINT32 a_uiMaxDeclaration, char* a_pErrors, TUINT32 a_uiErrorSize)
{
  // Emptied first, so a caller can tell from the first character whether a message came.
  if (a_pErrors && a_uiErrorSize) a_pErrors[0] = '\0';
  if (!a_pDeclaration || !a_szProgram || !a_pTokens || !a_pFullDeclaration) return TFALSE;

  LPD3DXBUFFER pConstants = TNULL;
  LPD3DXBUFFER pProgram = TNULL;
  LPD3DXBUFFER pErrors = TNULL;
  // Constants defined in the program come back apart from its code, as declaration tokens.
  const HRESULT hResult = D3DXAssembleShader(a_szProgram, UINT(strlen(a_szProgram)), 0, &pConstants, &pProgram, &pErrors);
  TBOOL bResult = SUCCEEDED(hResult) && pProgram;
  if (!bResult && pErrors && a_pErrors && a_uiErrorSize)
    T2String8::CopySafe(a_pErrors, static_cast<const char*>(pErrors->GetBufferPointer()), a_uiErrorSize);

  if (bResult)
  {
    const TUINT32 uiTokens = pProgram->GetBufferSize() / sizeof(DWORD);
    // A program that is too long fails here, before the copy could run past the caller's array.
    bResult = uiTokens <= a_uiMaxTokens;
    if (bResult) memcpy(a_pTokens, pProgram->GetBufferPointer(), uiTokens * sizeof(DWORD));
  }
  if (bResult)
  {
    // The declaration up to its end token, the constants, then the end.
    TUINT32 uiLength = 0;
    while (uiLength < a_uiMaxDeclaration && a_pDeclaration[uiLength] != D3DVSD_END()) uiLength++;
    const TUINT32 uiConstants = pConstants ? pConstants->GetBufferSize() / sizeof(DWORD) : 0;
    // The grass declaration has five tokens before its end and its program defines no constants: 5
    // + 0 + 1 = 6. When no end token is found, the length reaches the limit and the sum exceeds
    // it.
    bResult = uiLength + uiConstants + 1 <= a_uiMaxDeclaration;
    if (bResult)
    {
      memcpy(a_pFullDeclaration, a_pDeclaration, uiLength * sizeof(DWORD));
      if (uiConstants) memcpy(a_pFullDeclaration + uiLength, pConstants->GetBufferPointer(), uiConstants * sizeof(DWORD));
      a_pFullDeclaration[uiLength + uiConstants] = D3DVSD_END();
    }
  }

  // Failures after the argument check fall through to here, so the buffers are released on those
  // paths too.
  if (pConstants) pConstants->Release();
  if (pProgram) pProgram->Release();
  if (pErrors) pErrors->Release();
  return bResult;
}

TBOOL CreateVertexShader(const DWORD* a_pDeclaration, const char* a_szProgram, const char* a_szName, DWORD* a_pHandle)
{
  DWORD aTokens[MAX_PROGRAM_TOKENS];
  DWORD aDeclaration[MAX_DECLARATION_TOKENS];
  char szErrors[512];
  if (!Assemble(a_pDeclaration, a_szProgram, aTokens, MAX_PROGRAM_TOKENS, aDeclaration, MAX_DECLARATION_TOKENS, szErrors, sizeof(szErrors)))
  {
    // The message stays empty when the tokens or the declaration do not fit, hence the fallback
    // text.
    TUtil::Log(TUtil::LogType_Error, "%s: %s\n", a_szName ? a_szName : "vertex program", szErrors[0] ? szErrors : "does not assemble");
    TRenderD3DInterface::PrintError(E_FAIL, "Failure to create the vertex shader!");
    return TFALSE;
  }
  return TRenderD3DInterface::CreateVertexShader(aDeclaration, aTokens, a_pHandle);
}

TBOOL AssemblePixel(const char* a_szProgram, DWORD* a_pTokens, TUINT32 a_uiMaxTokens, char* a_pErrors, TUINT32 a_uiErrorSize)
{
  if (a_pErrors && a_uiErrorSize) a_pErrors[0] = '\0';
  if (!a_szProgram || !a_pTokens) return TFALSE;
  LPD3DXBUFFER pProgram = TNULL;
  LPD3DXBUFFER pErrors = TNULL;
  // A pixel shader has no vertex declaration to receive constants, so that output is not
  // requested.
  const HRESULT hResult = D3DXAssembleShader(a_szProgram, UINT(strlen(a_szProgram)), 0, TNULL, &pProgram, &pErrors);
  TBOOL bResult = SUCCEEDED(hResult) && pProgram;
  if (!bResult && pErrors && a_pErrors && a_uiErrorSize)
    T2String8::CopySafe(a_pErrors, static_cast<const char*>(pErrors->GetBufferPointer()), a_uiErrorSize);
  if (bResult)
  {
    const TUINT32 uiTokens = pProgram->GetBufferSize() / sizeof(DWORD);
    bResult = uiTokens <= a_uiMaxTokens;
    if (bResult) memcpy(a_pTokens, pProgram->GetBufferPointer(), uiTokens * sizeof(DWORD));
  }
  if (pProgram) pProgram->Release();
  if (pErrors) pErrors->Release();
  return bResult;
}

TBOOL CreatePixelShader(const char* a_szProgram, const char* a_szName, DWORD* a_pHandle)
{
  DWORD aTokens[MAX_PROGRAM_TOKENS];
  char szErrors[512];
  if (!AssemblePixel(a_szProgram, aTokens, MAX_PROGRAM_TOKENS, szErrors, sizeof(szErrors)))
  {
    TUtil::Log(TUtil::LogType_Error, "%s: %s\n", a_szName ? a_szName : "pixel program", szErrors[0] ? szErrors : "does not assemble");
    TRenderD3DInterface::PrintError(E_FAIL, "Failure to create the pixel shader!");
    return TFALSE;
  }
  return TRenderD3DInterface::CreatePixelShader(aTokens, a_pHandle);
}

}  // namespace AShaderProgramD3D8
