/*
 * Tests a Direct3D 8 shader assembler and the decoder that reads its token streams. Text goes
 * through Assemble, which yields a result code, tokens, vertex constants and error text; the tests
 * compare these with literal values, or pass the tokens on to DecodeProgram and check the listing
 * or usage flags that come back. Most cases sit in tables, so new syntax is covered by adding a
 * row. The exported D3DX functions are called directly only where argument checks, output pointers
 * and reference counts matter. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "D3DX8Shaders.h"
#include "Platform/D3D8/D3D8ShaderCode.h"
#include "Platform/D3DX8/D3DX8.h"

using namespace d3dxshaders;

namespace {

// Gives the bit pattern of a float, since constants travel through the token and declaration
// arrays as raw DWORDs. For example 1.0f becomes 0x3F800000 and -2.5f becomes 0xC0200000.
DWORD Bits(float a_fValue)
{
  DWORD uiBits;
  // Copying the bytes avoids reading a float through a DWORD pointer, which the aliasing rules of
  // C++ do not allow.
  memcpy(&uiBits, &a_fValue, 4);
  return uiBits;
}

// Assembles, decodes and lists a program: the listing is the text again.
std::string RoundTrip(const std::string& a_rText)
{
  // The checks in this helper are EXPECT and not ASSERT because a fatal gtest assertion can only
  // be used in a function returning void. After a failure the helper carries on and still returns
  // a listing, which the caller compares as well.
  Assembled oResult = Assemble(a_rText);
  EXPECT_EQ(oResult.hResult, D3D_OK) << a_rText << "\n" << oResult.oErrors;
  D3D8ShaderCode::Program oProgram;
  D3D8ShaderCode::Error oError;
  // KIND_ANY lets the same helper take vertex and pixel programs; the version token at the head of
  // the stream tells them apart.
  EXPECT_TRUE(D3D8ShaderCode::DecodeProgram(oResult.aTokens.data(), oResult.aTokens.size(), D3D8ShaderCode::KIND_ANY, &oProgram, &oError))
    << oError.oMessage;
  // The decoder has to account for the whole stream, end token included. A smaller count would
  // mean that it stopped early, even if the listing looked right.
  EXPECT_EQ(oProgram.uiTokenCount, oResult.aTokens.size());
  return D3D8ShaderCode::Disassemble(oProgram);
}

}  // namespace

// Compares text with text, so an error made in the same way by assembler and decoder could cancel
// out here. The next test closes that gap with literal tokens.
TEST(D3DX8Shader, EveryInstructionAndRegisterFormRoundTrips)
{
  // Each snippet is written as the listing writes it back.
  struct Case
  {
    const char* szVersion;
    // Must be in the exact spelling of the listing: a full write mask or plain swizzle is left
    // out, a replicated component is written once (v0.x), a zero offset is c[a0.x], and numbers
    // carry no trailing zeros (0.5, -1). Vertex programs use xyzw letters and pixel programs rgba.
    // A row that is valid but spelt otherwise fails.
    const char* szText;
  };
  // Several rows sit on a limit on purpose. m3x2 with c94 reads two rows, c94 and c95, and m4x4
  // with c[a0.x + 92] reads four, 92 to 95, so both end on the last constant register. Multi-line
  // rows supply what an instruction depends on, such as the tex t0 and the texm3x3pad pair that
  // must come before texm3x3tex.
  const Case aCases[] = {
    {"vs.1.1", "mov r0, v0"},
    {"vs.1.1", "add r1.xy, r2, -c3"},
    {"vs.1.1", "sub r11.w, v15.x, r0.yzxw"},
    {"vs.1.1", "mad r0, v0, c0, r1"},
    {"vs.1.1", "mul r0.xz, r1.w, c95"},
    {"vs.1.1", "rcp r0.x, v0.w"},
    {"vs.1.1", "rsq r0.y, c2.x"},
    {"vs.1.1", "dp3 r0.x, v0, c0"},
    {"vs.1.1", "dp4 oPos.x, v0, c0"},
    {"vs.1.1", "min r2, r0, r1"},
    {"vs.1.1", "max r2, r0, -r1.xy"},
    {"vs.1.1", "slt r3, r0, c1"},
    {"vs.1.1", "sge r3, r0, c1"},
    {"vs.1.1", "exp r0, v0.x"},
    {"vs.1.1", "log r0, v0.y"},
    {"vs.1.1", "expp r0, v0.z"},
    {"vs.1.1", "logp r0, v0.w"},
    {"vs.1.1", "lit r0, r1"},
    {"vs.1.1", "dst r0, r1, r2"},
    {"vs.1.1", "frc r0.xy, v1"},
    {"vs.1.1", "m4x4 oPos, v0, c0"},
    {"vs.1.1", "m4x3 r0.xyz, v0, c4"},
    {"vs.1.1", "m3x4 r0, v3, c8"},
    {"vs.1.1", "m3x3 r0.xyz, v3, c12"},
    {"vs.1.1", "m3x2 r0.xy, v3, c94"},
    {"vs.1.1", "mov a0.x, v1.x\nmov r0, c[a0.x]\nmad oD0, v5, c[a0.x + 10].zwxy, r1\nm4x4 r2, r0, c[a0.x + 92]"},
    {"vs.1.1", "mov oD1.xyz, r0\nmov oT7.xy, -v8\nmov oFog.x, r0.w\nmov oPts.x, c1.x\nnop"},
    {"ps.1.1", "tex t0\ntexcoord t1\ntexkill t2\ntexbem t3, t0"},
    {"ps.1.1", "tex t1\ntexbeml t2, t1\ntexreg2ar t3, t1"},
    {"ps.1.1", "tex t0\ntexreg2gb t1, t0\ntexm3x2pad t2, t0_bx2\ntexm3x2tex t3, t0_bx2"},
    {"ps.1.1", "tex t0\ntexm3x3pad t1, t0_bx2\ntexm3x3pad t2, t0_bx2\ntexm3x3tex t3, t0_bx2"},
    {"ps.1.1", "tex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3spec t3, t0, c7"},
    {"ps.1.1", "tex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3vspec t3, t0"},
    {"ps.1.1", "def c3, 0.5, -1, 0, 1\nmov r0, v0\nadd r0.rgb, t0, c7\nsub_x2 r1, -r0_bias, 1-t0\nmul_x4_sat r0, r1.a, v1.b"},
    {"ps.1.1", "mad_d2 r0.a, r0_bx2, -v1_bx2, -c0\nlrp r0, c0, r0, r1\ndp3_sat r0.rgb, t0_bx2, v0_bx2\ncnd r0, r0.a, r1, t0"},
    {"ps.1.1", "mul r0.rgb, r0, r1\n+mov r0.a, v0\nmov r1.a, c0.b\n+mul_sat r1.rgb, r0, -t3\nnop"},
    {"ps.1.2", "tex t0\ntexreg2rgb t1, t0\ntexdp3tex t2, t0\ntexdp3 t3, t0\ndp4 r0, r1, c0\ncmp r0, r1, c0, -c1"},
    {"ps.1.2", "tex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3 t3, t0"},
    {"ps.1.3", "tex t0\ntexm3x2pad t1, t0\ntexm3x2depth t2, t0\nmov r0, t0"},
    {"ps.1.4", "def c0, 0, 0.25, -0.5, 1\ntexld r0, t0\ntexld r1, t2.rgb\ntexld r2, t3_dw.rga\ntexcrd r3.rgb, t1_dz.rgb\ntexcrd r4.rg, t5\ntexkill t4"},
    {"ps.1.4", "mul_x8 r0, r1, c0\nadd_d8 r5.rb, r0, c1\nmov_d4_sat r3, -r2_x2\nmad_x2 r0.g, r1_bx2, 1-v0, -c2_bias\ncnd r0, r1, r2, r3\ncmp r0, r1.g, r2, r3"},
    {"ps.1.4", "texld r1, t1\ntexcrd r2.rgb, t0\nbem r1.rg, c0, r1\nphase\ntexld r0, r1_dz\ntexld r3, r2\ntexkill r1\ntexdepth r5\nmov r0.rgb, v1\n+mov r0.a, -v0_x2.b"},
  };
  for (const Case& rCase : aCases)
  {
    // The listing begins with the version on a line of its own and ends in a newline, so both are
    // added here for the strings to match exactly.
    std::string oText = std::string(rCase.szVersion) + "\n" + rCase.szText + "\n";
    EXPECT_EQ(RoundTrip(oText), oText);
  }
}

// Pins the binary encoding itself, independent of the decoder.
TEST(D3DX8Shader, ProducesTheStandardTokenStream)
{
  struct Case
  {
    const char* szText;
    std::vector<DWORD> aTokens;
  };
  // Worked example: -v2.yzxw is 0x91C90002. The low bits hold register 2, C9 packs the source
  // components 1, 2, 0, 3 two bits each from the lowest up, and the 1 above it is the negation. In
  // c[a0.x + 8], 0xA0E42008, the 0x2000 bit marks relative addressing and 8 is the offset. In
  // t1_dw.xyw the swizzle byte is F4, that is x, y, w, w: the last letter given fills the fourth
  // place. A leading + sets 0x40000000 in the instruction token.
  const Case aCases[] = {
    {"vs.1.1\ndp4 oPos.x, v0, c0", {0xFFFE0101, 0x00000009, 0xC0010000, 0x90E40000, 0xA0E40000, 0x0000FFFF}},
    {"vs.1.1\nmov a0.x, v1.x\nmad r1, -v2.yzxw, c[a0.x + 8], r0",
     {0xFFFE0101, 0x00000001, 0xB0010000, 0x90000001, 0x00000004, 0x800F0001, 0x91C90002, 0xA0E42008, 0x80E40000, 0x0000FFFF}},
    {"vs.1.1\nmov oD1, r0\nmov oT3.xy, r0\nmov oFog.x, r0.w",
     {0xFFFE0101, 0x00000001, 0xD00F0001, 0x80E40000, 0x00000001, 0xE0030003, 0x80E40000, 0x00000001, 0xC0010001, 0x80FF0000, 0x0000FFFF}},
    {"ps.1.1\ndef c0, 1, 0, 0, 0\ntex t0\nmov r0, t0",
     {0xFFFF0101, 0x00000051, 0xA00F0000, 0x3F800000, 0, 0, 0, 0x00000042, 0xB00F0000, 0x00000001, 0x800F0000, 0xB0E40000, 0x0000FFFF}},
    {"ps.1.4\nmul_x2_sat r0.rgb, r0, 1-r2\n+add r0.a, r0_bias, -c0.b",
     {0xFFFF0104, 0x00000005, 0x81170000, 0x80E40000, 0x86E40002, 0x40000002, 0x80080000, 0x82E40000, 0xA1AA0000, 0x0000FFFF}},
    {"ps.1.4\ntexld r0, t1_dw.xyw\nphase\nmov_d2 r0, v0",
     {0xFFFF0104, 0x00000042, 0x800F0000, 0xBAF40001, 0x0000FFFD, 0x00000001, 0x8F0F0000, 0x90E40000, 0x0000FFFF}},
  };
  for (const Case& rCase : aCases)
  {
    Assembled oResult = Assemble(rCase.szText);
    // Fatal, so one row that does not assemble ends the test and the rows after it are not tried.
    ASSERT_EQ(oResult.hResult, D3D_OK) << oResult.oErrors;
    EXPECT_EQ(oResult.aTokens, rCase.aTokens) << rCase.szText;
  }
}

TEST(D3DX8Shader, CommentsCaseAndWhitespaceAreThoseOfTheAssemblyLanguage)
{
  Assembled oPlain = Assemble("vs.1.1\ndp4 oPos.x, v0, c0\nmov oD0, v5\n");
  // Mixes the three comment styles, CRLF line ends, tabs, upper case and spaces before commas. The
  // block comment spans two lines and ends on the line where DP4 starts, so an instruction need
  // not be first on its line.
  Assembled oDressed = Assemble(
    "; a vertex program\r\n"
    "  VS.1.1   // version\r\n"
    "\r\n"
    "/* position,\r\n   one row */ DP4 OPOS.X ,V0,   c0 ; first row\r\n"
    "\tmov\toD0 , v5 /* colour */\r\n");
  ASSERT_EQ(oDressed.hResult, D3D_OK) << oDressed.oErrors;
  // oPlain needs no result check of its own: had it failed, its token list would be empty and
  // could not equal that of a program that assembled.
  EXPECT_EQ(oDressed.aTokens, oPlain.aTokens);

  // The text ends at its length or at a NUL.
  const char szText[] = "vs.1.1\nmov oPos, v0\0garbage that is not read";
  // The explicit length keeps the NUL and the text behind it inside the std::string; built from
  // the pointer alone, the string would end at the NUL and prove nothing. The -1 drops only the
  // literal's own terminator.
  Assembled oNul = Assemble(std::string(szText, sizeof(szText) - 1));
  EXPECT_EQ(oNul.hResult, D3D_OK) << oNul.oErrors;
  // The 19 is the length argument of Assemble, not of the string: 7 characters for the version
  // line with its newline and 12 for the mov. Reading ends just before the newline that leads to
  // the bad line.
  Assembled oShort = Assemble(std::string("vs.1.1\nmov oPos, v0\nbad line"), 19);
  EXPECT_EQ(oShort.hResult, D3D_OK) << oShort.oErrors;
}

// Message wording and line numbers are both part of what is checked, so rewording an error in the
// assembler means changing the rows here.
TEST(D3DX8Shader, MalformedAssemblyIsRefusedWithItsLine)
{
  struct Case
  {
    const char* szText;
    const char* szError;  // the whole "(line N): ..." start, or a part of the message after it
  };
  const Case aCases[] = {
    {"", "(line 1): no version"},
    {"; only a comment\n", "(line 2): no version"},
    {"vs.2.0\nmov oPos, v0", "(line 1): unsupported version"},
    {"ps.1.5", "(line 1): unsupported version"},
    {"xs.1.1", "(line 1): a program begins with its version"},
    {"vs.1.1\nmov r0, v0\nfoo r0, v0", "(line 3): unknown instruction 'foo'"},
    {"vs.1.1\nmov r12, v0", "(line 2): mov: register out of range (r12)"},
    {"vs.1.1\nmov r0, v16", "(line 2): mov: register out of range (v16)"},
    {"vs.1.1\nmov r0, c96", "(line 2): mov: register out of range (c96)"},
    {"vs.1.1\nm4x4 r0, v0, c93", "(line 2): m4x4: register out of range (c93)"},
    {"vs.1.1\nmov r0, c[a0.x + 96]", "register out of range"},
    {"vs.1.1\nmov oT8, v0", "register out of range (oT8)"},
    {"vs.1.1\nmov oD2, v0", "register out of range (oD2)"},
    {"vs.1.1\nadd r0, c0, c1", "(line 2): add: more than one constant register read"},
    {"vs.1.1\nadd r0, c0, c[a0.x]", "more than one constant register read"},
    {"vs.1.1\nadd r0, v0, v1", "more than one input register read"},
    {"vs.1.1\nmov r0, r1_bx2", "(line 2): source modifier '_bx2' in a vertex program"},
    {"vs.1.1\nmov r0, 1-r1", "source modifier other than negation"},
    {"vs.1.1\nmov_sat r0, r1", "instruction modifier in a vertex program"},
    {"vs.1.1\n+mov r0, r1", "co-issue in a vertex program"},
    {"vs.1.1\nmov r0.xx, v0", "write mask components out of order"},
    {"vs.1.1\nmov r0.xg, v0", "write mask mixes xyzw and rgba"},
    {"vs.1.1\nmov r0, v0.xq", "unexpected 'q'"},
    {"vs.1.1\nmov r0, v0, v1", "mov takes 2 operands, not 3"},
    {"vs.1.1\nmov r0 v0", "mov takes 2 operands, not 1"},
    {"vs.1.1\nmov r0, , v0", "empty operand"},
    {"vs.1.1\nmov r0, c[a0.y]", "a relative address is c[a0.x + n]"},
    {"vs.1.1\nmov r0, c[a0.x - 1]", "a relative address is c[a0.x + n]"},
    {"vs.1.1\nmov r0, c[a0.x + 1", "'[' without ']'"},
    {"vs.1.1\nmov r0[a0.x], v0", "unexpected '[a0.x]'"},
    {"vs.1.1\nmov r0, q0", "unknown register 'q0'"},
    {"vs.1.1\nmov r0, t0", "unknown register 't0'"},
    {"vs.1.1\nmov r0, r123456", "register number too large"},
    {"vs.1.1\nmov a0.y, v0", "the address register is written as a0.x"},
    {"vs.1.1\nadd a0.x, v0, c0", "only mov writes the address register"},
    {"vs.1.1\nmov v0, r0", "mov: register cannot be written (v0)"},
    {"vs.1.1\nmov r0, oPos", "mov: register cannot be read (oPos)"},
    {"vs.1.1\nfrc r0, v0", "frc writes .x and .y only"},
    {"vs.1.1\n/* open\nmov r0, v0", "(line 2): a comment that does not end"},
    {"vs.1.1\n#define X 1", "(line 2): preprocessor directives are not supported"},
    {"vs.1.1\ndef c96, 1, 2, 3, 4", "(line 2): def: the destination is a constant register"},
    {"vs.1.1\ndef c0, 1, 2, x, 4", "(line 2): bad number 'x'"},
    {"vs.1.1\ndef c0, 1, 2, 3", "def takes a constant register and four numbers"},
    {"ps.1.1\nmov r2, v0", "(line 2): mov: register cannot be written (r2)"},
    {"ps.1.1\nmov r0, v2", "register cannot be read (v2)"},
    {"ps.1.1\nmov r0.rg, v0", "write mask other than .rgba, .rgb or .a"},
    {"ps.1.1\nmov_x8 r0, v0", "bad instruction modifier"},
    {"ps.1.1\nmov r0, v0_x2", "bad source modifier"},
    {"ps.1.1\nmov r0, v0.xy", "swizzle other than a replicate"},
    {"ps.1.1\nmov r0, v0\ntex t0", "(line 3): tex: texture instruction after arithmetic"},
    {"ps.1.1\ntex t0\ntex t0", "(line 3): tex: texture register loaded twice"},
    {"ps.1.1\ntex t0\ntex t1\ntex t2\ntex t3\ntex t4", "(line 6): tex: too many texture instructions"},
    {"ps.1.1\ntexcoord t4", "destination is not a texture register"},
    {"ps.1.1\ntexbem t0, t1", "source is not an earlier texture register"},
    {"ps.1.1\ntex t0\ntexbem t1, t0_bias", "modifiers on a texture source"},
    {"ps.1.1\ntex t0\ntexm3x2pad t1, t0\nmov r0, t1", "(line 4): mov: matrix rows out of sequence"},
    {"ps.1.1\ntex t0\ntexm3x2tex t1, t0", "matrix rows out of sequence"},
    {"ps.1.1\ntex t0\ntexm3x3pad t1, t0\ntexm3x3tex t2, t0", "(line 4): texm3x3tex: matrix rows out of sequence"},
    {"ps.1.1\ntex t0\ntexm3x2pad t1, t0", "matrix rows out of sequence: the program ends"},
    {"ps.1.1\ncnd r0, r1.a, r0, r1", "the condition is r0.a"},
    {"ps.1.1\nmov r0, v0\n+mov r0.a, v1", "(line 3): mov: co-issued instructions write colour and alpha apart"},
    {"ps.1.1\n+mov r0.a, v1", "co-issue without an arithmetic instruction before it"},
    {"ps.1.1\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0",
     "(line 10): mov: more than 8 arithmetic instructions"},
    {"ps.1.1\nmov r0, v0\ndef c0, 0, 0, 0, 0", "(line 3): def: def after other instructions"},
    {"ps.1.1\ntexld r0, t0", "unknown instruction 'texld' in ps.1.1"},
    {"ps.1.1\ndp4 r0, r1, c0", "unknown instruction 'dp4' in ps.1.1"},
    {"ps.1.2\ntex t0\ntexm3x2pad t1, t0\ntexm3x2depth t2, t0", "unknown instruction 'texm3x2depth' in ps.1.2"},
    {"ps.1.1\nmov r0, c[a0.x]", "relative addressing in a pixel program"},
    {"ps.1.4\ntex t0", "unknown instruction 'tex' in ps.1.4"},
    {"ps.1.4\nmov r0, t0", "register cannot be read (t0)"},
    {"ps.1.4\nmov r6, c0", "register cannot be written (r6)"},
    {"ps.1.4\ntexld r0, t0\nphase\nphase", "(line 4): phase: a second phase instruction"},
    {"ps.1.4\nmov r0, v0\nphase\nmov r0, r0", "(line 2): mov: register cannot be read (v0)"},
    {"ps.1.4\ntexld r0, r1\nphase\nmov r0, r0", "(line 2): texld: register cannot be read (r1)"},
    {"ps.1.4\ntexld r0, t0\ntexld r0, t1", "(line 3): texld: register loaded twice in a phase"},
    {"ps.1.4\ntexcrd r0.a, t0", "write mask other than .rgba, .rgb or .rg"},
    {"ps.1.4\ntexld r0.rgb, t0", "texld writes all four components"},
    {"ps.1.4\nbem r1.rg, r0, r1", "bem outside the first phase"},
    {"ps.1.4\nbem r1, r0, r1\nphase", "bem writes .rg"},
    {"ps.1.4\ntexdepth r4", "texdepth writes r5"},
    {"ps.1.4\ntexdepth r5\nphase", "texdepth in the first phase"},
    {"ps.1.4\nmov r0, c0_dz", "bad source modifier"},
    {"ps.1.4\ntexld r0, t0_dz.rga", "_dz with .xyw"},
    {"ps.1.4\ntexld r0, t0_bx2", "source modifier other than _dz or _dw"},
    {"ps.1.4\ntexld r0, t0.yx", "swizzle other than .xyz or .xyw"},
    {"ps.1.4\nmov r0, -1-r1", "negation of a complement"},
    {"ps.1.4\nmov r0, -r1_dz", "negation of a projected source"},
    {"ps.1.4\nmov_x2_x4 r0, r1", "unknown instruction modifier '_x4'"},
    {"ps.1.4\nmov r0, r1_foo", "unknown source modifier '_foo'"},
    {"ps.1.4\nphase_sat", "modifiers on phase"},
    {"ps.1.1\nmov r0, v0\n\n; a comment\nmov r1, r0 /* inline */ // and more\n/* a\n b */ foo", "(line 7): unknown instruction 'foo'"},
  };
  for (const Case& rCase : aCases)
  {
    Assembled oResult = Assemble(rCase.szText);
    EXPECT_EQ(oResult.hResult, E_FAIL) << rCase.szText;
    // A refused program must not leave part of its tokens behind, even when the lines before the
    // error were valid.
    EXPECT_TRUE(oResult.aTokens.empty());
    // An opening parenthesis marks text that must match from the first character, line number
    // included; other rows may match anywhere in the message. No row's partial text may therefore
    // begin with a parenthesis.
    bool bWhole = rCase.szError[0] == '(';
    if (bWhole)
      EXPECT_EQ(oResult.oErrors.compare(0, strlen(rCase.szError), rCase.szError), 0) << rCase.szText << "\n-> " << oResult.oErrors;
    else
      EXPECT_NE(oResult.oErrors.find(rCase.szError), std::string::npos) << rCase.szText << "\n-> " << oResult.oErrors;
    // Rows with partial text say nothing about the position, so this makes sure that their
    // messages carry a line number too.
    EXPECT_EQ(oResult.oErrors.compare(0, 6, "(line "), 0) << oResult.oErrors;
  }
}

TEST(D3DX8Shader, AVertexProgramHas128InstructionSlots)
{
  std::string oText = "vs.1.1\n";
  for (int i = 0; i < 31; ++i) oText += "m4x4 r0, v0, c0\n";
  // A matrix instruction costs one slot per row: 31 times 4 is 124, and the four rows of m3x4 make
  // 128.
  oText += "m3x4 r1, v0, c4\nnop\n";  // 128 slots; nop takes none
  EXPECT_EQ(Assemble(oText).hResult, D3D_OK) << Assemble(oText).oErrors;
  Assembled oResult = Assemble(oText + "mov oPos, r0\n");
  EXPECT_EQ(oResult.oErrors, "(line 35): mov: more than 128 instruction slots");
}

TEST(D3DX8Shader, VertexConstantsComeBackAsADeclarationFragment)
{
  // The def lines are out of register order and use an exponent and an f suffix, so the checks
  // below also cover number parsing and the order of the constants.
  Assembled oResult = Assemble("vs.1.1\ndef c5, 1, -2.5, 0.125, 1e10\ndef c0, 0, 0, 0, 0.5f\nmov oPos, c5");
  ASSERT_EQ(oResult.hResult, D3D_OK) << oResult.oErrors;
  // No trace of def remains in a vertex stream: version, the three tokens of the mov, and the end
  // token. A caller that ignores aConstants would lose the values.
  EXPECT_EQ(oResult.aTokens, (std::vector<DWORD>{0xFFFE0101, 0x00000001, 0xC00F0000, 0xA0E40005, 0x0000FFFF}));
  // Each def becomes a D3DVSD_CONST header for one register followed by its four floats as raw
  // bits, in the order of the text and not sorted by register: c5 comes before c0.
  std::vector<DWORD> aExpected = {D3DVSD_CONST(5, 1), Bits(1.0f), Bits(-2.5f), Bits(0.125f), Bits(1e10f),
                                  D3DVSD_CONST(0, 1), 0,          0,           0,             Bits(0.5f)};
  EXPECT_EQ(oResult.aConstants, aExpected);

  // A pixel program keeps them in its stream and hands back no constants.
  Assembled oPixel = Assemble("ps.1.1\ndef c0, 1, 1, 1, 1\nmov r0, c0");
  ASSERT_EQ(oPixel.hResult, D3D_OK);
  EXPECT_TRUE(oPixel.bNoConstants);
  // The token right after the version is the def instruction, so the constant is still part of the
  // pixel stream.
  EXPECT_EQ(oPixel.aTokens[1], DWORD(D3DSIO_DEF));
}

TEST(D3DX8Shader, EntryPointsCheckTheirArguments)
{
  const char szText[] = "vs.1.1\nmov oPos, v0";
  // Both pointers start at a value that is neither null nor a real buffer, so the null checks
  // below pass only if the call itself wrote to them. They must not be dereferenced before that.
  ID3DXBuffer* pShader = reinterpret_cast<ID3DXBuffer*>(1);
  ID3DXBuffer* pErrors = reinterpret_cast<ID3DXBuffer*>(1);
  EXPECT_EQ(D3DXAssembleShader(nullptr, 4, 0, nullptr, &pShader, &pErrors), D3DERR_INVALIDCALL);
  EXPECT_EQ(pShader, nullptr);
  EXPECT_EQ(pErrors, nullptr);
  // With no place to return the shader the call is refused, although the source text is valid.
  EXPECT_EQ(D3DXAssembleShader(szText, sizeof(szText) - 1, 0, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);

  // Success leaves no error buffer; the flags change nothing.
  pErrors = reinterpret_cast<ID3DXBuffer*>(1);
  ASSERT_EQ(D3DXAssembleShader(szText, sizeof(szText) - 1, D3DXASM_DEBUG | D3DXASM_SKIPVALIDATION, nullptr, &pShader, &pErrors), D3D_OK);
  EXPECT_EQ(pErrors, nullptr);
  // Five DWORDs: version, mov, destination, source and end token. The size is in bytes.
  EXPECT_EQ(pShader->GetBufferSize(), 5 * sizeof(DWORD));
  // A count of zero shows that the caller held the only reference. pShader dangles from here on
  // until the next call overwrites it.
  EXPECT_EQ(pShader->Release(), 0u);

  // Failure without an error buffer still fails.
  EXPECT_EQ(D3DXAssembleShader("vs.1.1\nbad", 10, 0, nullptr, &pShader, nullptr), E_FAIL);
  EXPECT_EQ(pShader, nullptr);
}

TEST(D3DX8Shader, BuffersAreZeroFilledAndCounted)
{
  ID3DXBuffer* pBuffer = nullptr;
  ASSERT_EQ(D3DXCreateBuffer(64, &pBuffer), D3D_OK);
  ASSERT_NE(pBuffer, nullptr);
  EXPECT_EQ(pBuffer->GetBufferSize(), 64u);
  const BYTE* pBytes = static_cast<const BYTE*>(pBuffer->GetBufferPointer());
  for (UINT i = 0; i < 64; ++i) EXPECT_EQ(pBytes[i], 0);
  // A new buffer starts with one reference, owned by the caller, so AddRef gives 2 and two calls
  // of Release bring it to 0. The pointer is not used again until the next create call replaces
  // it.
  EXPECT_EQ(pBuffer->AddRef(), 2u);
  EXPECT_EQ(pBuffer->Release(), 1u);
  EXPECT_EQ(pBuffer->Release(), 0u);
  ASSERT_EQ(D3DXCreateBuffer(0, &pBuffer), D3D_OK);
  EXPECT_EQ(pBuffer->GetBufferSize(), 0u);
  // A buffer of size zero is still a valid object with a pointer that is not null, so callers
  // cannot detect an empty one by testing the pointer.
  EXPECT_NE(pBuffer->GetBufferPointer(), nullptr);
  pBuffer->Release();
  EXPECT_EQ(D3DXCreateBuffer(4, nullptr), D3DERR_INVALIDCALL);
}

TEST(D3DX8Shader, TheDecoderReportsWhatAProgramUses)
{
  D3D8ShaderCode::Program oProgram;
  Assembled oVertex = Assemble("vs.1.1\nm4x4 oPos, v0, c0\nmov oT2, v7\nmov oFog.x, v0.z\nmov a0.x, v3.x\nmov oD1, c[a0.x]");
  ASSERT_TRUE(D3D8ShaderCode::DecodeProgram(oVertex.aTokens.data(), oVertex.aTokens.size(), D3D8ShaderCode::KIND_VERTEX, &oProgram));
  // One bit per input register: v0, v3 and v7 give 0x89. v0 is read twice, for position and fog,
  // and still sets a single bit.
  EXPECT_EQ(oProgram.uiInputsRead, (1u << 0) | (1u << 3) | (1u << 7));
  // Writing a0 sets no output flag. The texture coordinate flags are consecutive bits, so oT2 is
  // the first one shifted by 2.
  EXPECT_EQ(oProgram.uiWrittenOutputs, DWORD(D3D8ShaderCode::OUT_POSITION | D3D8ShaderCode::OUT_FOG | D3D8ShaderCode::OUT_SPECULAR |
                                             (D3D8ShaderCode::OUT_TEXCOORD0 << 2)));
  EXPECT_TRUE(oProgram.bUsesRelative);

  Assembled oPixel = Assemble("ps.1.4\ntexld r1, t0\ntexcrd r2.rgb, t3\nbem r1.rg, c0, r1\nphase\ntexld r4, r1\ntexkill t5\ntexdepth r5\nmov r0, v1");
  // Decodes into the same Program as before. The exact values expected below hold only if nothing
  // of the vertex result, such as its input bits 0x89, is left over.
  ASSERT_TRUE(D3D8ShaderCode::DecodeProgram(oPixel.aTokens.data(), oPixel.aTokens.size(), D3D8ShaderCode::KIND_PIXEL, &oProgram));
  // The stage is the number of the texld destination, here r1 and r4. texcrd into r2 samples
  // nothing and sets no bit.
  EXPECT_EQ(oProgram.uiStagesSampled, (1u << 1) | (1u << 4));
  // t0 comes from texld, t3 from texcrd and t5 from texkill. The second texld takes its
  // coordinates from r1, a temporary register, and so adds none.
  EXPECT_EQ(oProgram.uiTexCoordsRead, (1u << 0) | (1u << 3) | (1u << 5));
  EXPECT_EQ(oProgram.uiInputsRead, 2u);
  EXPECT_TRUE(oProgram.bUsesBumpEnv && oProgram.bWritesDepth && oProgram.bKills && oProgram.bHasPhase);
  // Phases count from 1: the instructions before the phase marker belong to phase 1, those after
  // it to phase 2.
  EXPECT_EQ(oProgram.aInstructions[0].uiPhase, 1u);
  EXPECT_EQ(oProgram.aInstructions.back().uiPhase, 2u);

  // A vertex program is not a pixel program.
  EXPECT_FALSE(D3D8ShaderCode::DecodeProgram(oVertex.aTokens.data(), oVertex.aTokens.size(), D3D8ShaderCode::KIND_PIXEL, &oProgram));
}
