// Vertex and pixel programs of the shader families: Direct3D 8 assembly
// text kept in the program, assembled when a shader is validated and
// created on the render interface's device (a vertex program with its
// declaration).
#pragma once

#include "D3D8/D3D8.h"
#include "Core/Types.h"

namespace AShaderProgramD3D8 {

// Assembles a_szProgram (vs.1.1) and creates the vertex shader from
// a_pDeclaration (ended by D3DVSD_END()) with the program's def constants
// put before its end. a_szName labels the log lines. False when the text
// does not assemble or the device refuses the shader: both report "Failure
// to create the vertex shader!".
Vorlen::TBOOL CreateVertexShader(const DWORD* a_pDeclaration, const char* a_szProgram, const char* a_szName, DWORD* a_pHandle);

// The token stream of a_szProgram and the declaration with its def
// constants, as CreateVertexShader hands them to the device; false (the
// assembler's message in a_pErrors, when given) when it does not assemble.
Vorlen::TBOOL Assemble(const DWORD* a_pDeclaration, const char* a_szProgram, DWORD* a_pTokens, Vorlen::TUINT32 a_uiMaxTokens,
                       DWORD* a_pFullDeclaration, Vorlen::TUINT32 a_uiMaxDeclaration, char* a_pErrors = TNULL,
                       Vorlen::TUINT32 a_uiErrorSize = 0);

// Assembles a_szProgram (ps.1.1 to ps.1.4) and creates the pixel shader.
// False when the text does not assemble or the device refuses the shader:
// both report "Failure to create the pixel shader!".
Vorlen::TBOOL CreatePixelShader(const char* a_szProgram, const char* a_szName, DWORD* a_pHandle);

// The token stream of a pixel program, as CreatePixelShader hands it to the
// device; false (the assembler's message in a_pErrors, when given) when it
// does not assemble.
Vorlen::TBOOL AssemblePixel(const char* a_szProgram, DWORD* a_pTokens, Vorlen::TUINT32 a_uiMaxTokens, char* a_pErrors = TNULL,
                            Vorlen::TUINT32 a_uiErrorSize = 0);

// Room for the families' programs and declarations.
constexpr Vorlen::TUINT32 MAX_PROGRAM_TOKENS = 512;
constexpr Vorlen::TUINT32 MAX_DECLARATION_TOKENS = 128;

}  // namespace AShaderProgramD3D8
