/*
 * Builds the starting inputs of the fuzz targets: a function per target returns named byte
 * strings. Each function is paired with a namespace-scope SeedRegistration object whose
 * constructor enters it, under the target's name, into the map that Registered holds. Targets
 * lists the map's keys; MakeSeeds looks a name up and only then runs its function, so bytes are
 * made on demand. Well-formed files come from the fixtures writers, and some seeds have a count,
 * an address or a value altered on purpose. JoinFiles packs several files into one input for the
 * targets that read more than one.
 */
#include "FuzzSeeds/FuzzSeeds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>

#include "Fixtures/AmbientSoundWriter.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/CollisionTreeWriter.h"
#include "Fixtures/CookingWriter.h"
#include "Fixtures/CowTippingWriter.h"
#include "Fixtures/GUIDefinitionWriter.h"
#include "Fixtures/FSBWriter.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/GUIWriter.h"
#include "Fixtures/GolfDataWriter.h"
#include "Fixtures/HighScoreWriter.h"
#include "Fixtures/ImageFiles.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/MultiplexStreamWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/RegrowthWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/ScheduleWriter.h"
#include "Fixtures/ScriptWriter.h"
#include "Fixtures/RNKZStream.h"
#include "Fixtures/StoryWriter.h"
#include "Fixtures/TapperDataWriter.h"
#include "Fixtures/SaveWriter.h"
#include "Fixtures/SoundBankWriter.h"
#include "Fixtures/SSeqWriter.h"
#include "Fixtures/SubtitleWriter.h"
#include "Fixtures/MapDataWriter.h"
#include "Fixtures/MovieWriter.h"
#include "Fixtures/SplineWriter.h"
#include "Fixtures/VoiceOverWriter.h"
#include "Fixtures/SkinLightingWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "Fixtures/TreasureWriter.h"
#include "Fixtures/GopherShopWriter.h"
#include "File/TFileLexer.h"
#include "Math/TMath.h"

namespace fuzzseeds {

namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::KVZWriter;
using Vorlen::TQuaternion;

// No terminating zero is added, so Text("meadow") gives six bytes and a text seed ends at its last
// character.
Bytes Text(const std::string& a_rText) { return Bytes(a_rText.begin(), a_rText.end()); }

// Some bytes that compress into literals and back-references.
Bytes Sample(size_t a_uiSize)
{
  Bytes oData(a_uiSize);
  // The phrase has fifteen characters, so the data repeat every 15 bytes except where i is a
  // multiple of 7. There i * 31 is cut to eight bits: i = 7 gives 217, and i = 14 gives 434,
  // stored as 178.
  for (size_t i = 0; i < a_uiSize; i++) oData[i] = uint8_t((i % 7 == 0) ? i * 31 : "barn and field "[i % 15]);
  return oData;
}

// ---------------------------------------------------------------------------
// Compressed streams and containers

std::vector<Seed> RNKZSeeds()
{
  // Two streams come from the compressor and three from code bytes written by hand, so the corpus
  // does not rest only on the codes that the compressor chooses to emit.
  return {
    {"packed", fixtures::CompressRNKZ(Sample(300))},
    {"packed_big_endian", fixtures::CompressRNKZ(Sample(200), true)},
    {"hand_repeat", fixtures::MakeRNKZ({0x80, 'a', 0x08, 0x00}, 10)},
    {"hand_long", fixtures::MakeRNKZ({0xC0, 0x02, 'a', 'b', 'c', 0x40, 0x10, 0x82, 0x01}, 3 + 0x11 + 0)},
    {"xor", fixtures::MakeRNKZ({0x81, 'x', 'y', 0x01, 0x01}, 4, 0x10003, 0x5A)},
  };
}
// The object exists for its constructor, which enters the function under the target's name during
// static initialisation. The name must be unique, since a second use aborts the program. A new
// target needs both the function and such an object; without the object MakeSeeds returns an empty
// list for it.
const SeedRegistration kRegisterRNKZSeeds{"rnkz", RNKZSeeds};

std::vector<Seed> JWFSeeds()
{
  std::vector<Seed> oSeeds;
  // Both turns build the same tree. The packed hunk is compressed in the byte order of its
  // container, so neither seed mixes the two orders.
  for (bool bBigEndian : {false, true})
  {
    fixtures::JWFWriter oJWF("TEST", bBigEndian);
    oJWF.Hunk("NAME", Text("meadow"));
    // The chained calls must pair up: the first EndForm closes PENS, the second closes FARM. PACK
    // and NONE below therefore stand beside the form and not inside it.
    oJWF.BeginForm("FARM").Hunk("BARN", Sample(13)).BeginForm("PENS").Hunk("COWS", Sample(4)).EndForm().EndForm();
    oJWF.Hunk("PACK", fixtures::CompressRNKZ(Sample(120), bBigEndian));
    // A hunk without data, so the reader meets a length of zero.
    oJWF.Hunk("NONE", nullptr, 0);
    oSeeds.push_back({bBigEndian ? "nested_big_endian" : "nested", oJWF.Finish()});
  }
  return oSeeds;
}
const SeedRegistration kRegisterJWFSeeds{"jwf", JWFSeeds};

// A resource file of three sections pointing into each other, with symbols.
KVZWriter& FillResource(KVZWriter& a_rWriter)
{
  // Three section references are held at once and used after the last AddSection, so this relies
  // on the writer not moving its earlier sections when one is added.
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  KVZWriter::Section& rNames = a_rWriter.AddSection(4, 7);
  KVZWriter::Section& rWide = a_rWriter.AddSection(64);
  rMain.Put<uint32_t>(7);
  // The text goes into the names section while the pointer to it goes into the main one. PutString
  // returns the text's offset, which is what PutPointer needs as its target.
  rMain.PutPointer(rNames, rNames.PutString("barn"));
  // This pointer leads back to the start of its own section, so following pointers from here
  // without a limit would go round in a circle.
  rMain.PutPointer(rMain, 0);
  // The target section is still empty here; its forty bytes follow in the next statement. Only the
  // offset 0 matters for the pointer.
  rMain.PutPointer(rWide, 0);
  rWide.PutBytes(Sample(40));
  a_rWriter.AddSymbol("Main", rMain, 0);
  a_rWriter.AddSymbol("Names", rNames, 0);
  // The symbol names offset 8, a place inside the forty sample bytes, so a symbol does not have to
  // stand at the start of its section.
  a_rWriter.AddSymbol("Wide", rWide, 8);
  return a_rWriter;
}

std::vector<Seed> KVZSeeds()
{
  std::vector<Seed> oSeeds;
  {
    KVZWriter oWriter;
    // FillResource returns oWriter itself, so the writer is filled once and written twice. The two
    // seeds hold the same content and differ only in compression.
    oSeeds.push_back({"plain", FillResource(oWriter).Write(false)});
    oSeeds.push_back({"compressed", oWriter.Write(true)});
  }
  {
    KVZWriter oWriter;
    // The return value of FillResource is the same writer, which is why the flag set through it
    // still holds in the Write call on oWriter below.
    FillResource(oWriter).SetBigEndianContainer();
    oSeeds.push_back({"big_endian_container", oWriter.Write(true)});
  }
  {
    // Old header: relocations against the holding section only.
    KVZWriter oWriter;
    oWriter.UseOldHeader();
    oWriter.SetVersion(0);
    KVZWriter::Section& rMain = oWriter.AddSection();
    rMain.PutString("self");
    // Pads after the text so that the pointer starts on a multiple of four. Its target is the
    // section that holds it, the one kind of target this header can express.
    rMain.Align(4);
    rMain.PutPointer(rMain, 0);
    oWriter.AddSymbol("Main", rMain, 0);
    oSeeds.push_back({"old_header", oWriter.Write(false)});
  }
  {
    KVZWriter oWriter;
    // The returned reference is dropped because nothing is put into the section. The seed covers a
    // section of size zero, a file without symbols and a hunk beyond those that the sections need.
    oWriter.AddSection();
    oWriter.AddHunk("XTRA", Text("extra hunk"));
    oSeeds.push_back({"empty_section", oWriter.Write(false)});
  }
  return oSeeds;
}
const SeedRegistration kRegisterKVZSeeds{"kvz", KVZSeeds};

// ---------------------------------------------------------------------------
// Property files

std::vector<Seed> PropertyTextSeeds()
{
  // One text runs through the value forms: quoted text, whole and fractional numbers, a bool, a
  // list without brackets, a $ name, a nested block, a dotted key and an array that ends in a
  // block. The include names "common" without an extension while the joined file is common.ini,
  // and sub/crops.txt is reached twice, directly and through that file.
  const std::string oMain =
      "// A farm\n"
      "[Farm]\n"
      "name = \"Meadow\";\n"
      "size = 12;\n"
      "rate = 0.5;\n"
      "open = true;\n"
      "colour = 255, 128, 0;\n"
      "title = $TEXT_TITLE;\n"
      "barn { cows = 4; hay.bales = 20u; }\n"
      "list = [ 1, 2, \"three\", { inner = 1; } ];\n"
      "#include \"common\"\n"
      "[Field]\n"
      "crop = wheat;\n"
      "#include \"sub/crops.txt\"\n";
  const std::string oCommon = "shared = -3;\n#include \"sub/crops.txt\"\n";
  const std::string oCrops = "crops { wheat = 1; corn = 2; }\n";
  std::vector<Seed> oSeeds;
  // JoinFiles stores no name for the first file, so main.txt is known to the target only by
  // standing at the head of the input. The other files carry their paths, which have to agree with
  // the include lines.
  oSeeds.push_back({"sections_with_includes", JoinFiles({{"main.txt", Text(oMain)}, {"common.ini", Text(oCommon)}, {"sub/crops.txt", Text(oCrops)}})});
  // The file includes itself, so a reader that keeps no account of the open files would recurse
  // until its stack runs out.
  oSeeds.push_back({"self_include", JoinFiles({{"main.txt", Text("a = 1;\n#include \"main.txt\"\n")}})});
  oSeeds.push_back({"plain", Text("a = 1;\nb { c = \"d\"; e = 2.5e3; }\nf = 0x10;\n")});
  return oSeeds;
}
const SeedRegistration kRegisterPropertyTextSeeds{"property_text", PropertyTextSeeds};

// Binary property trees in one section, as the data tool lays them out.
class BinaryTreeWriter
{
public:
  // These numbers are written as the first word of each 8-byte value, so they belong to the file
  // format. Renumbering them changes what a reader sees.
  enum Type : uint32_t
  {
    Int = 0,
    UInt32 = 1,
    Float = 2,
    Bool = 3,
    Properties = 4,
    PropertyName = 5,
    Array = 6,
    String = 7,
    LocaleString = 8,
  };

  explicit BinaryTreeWriter(KVZWriter::Section& a_rSection) : m_rSection(a_rSection) {}

  // A tree of the given properties (name, type, payload); payloads of
  // Properties and Array are made by the callbacks.
  uint32_t Tree(int64_t a_iParent, uint32_t a_uiCount)
  {
    // The header takes twelve bytes: the parent pointer at 0, the pointer to the property records
    // at 4 and their count at 8. The records follow at once, eight zero bytes each until Property
    // fills them. For the main tree with 8 properties at offset 0 they occupy bytes 12 to 75, and
    // the first name is written at 76.
    const uint32_t uiTree = m_rSection.PutZeros(12);
    const uint32_t uiProperties = m_rSection.PutZeros(8 * a_uiCount);
    // The parameter is a signed 64-bit number because 0 is a valid offset: -1 can mean no parent
    // and still leave every 32-bit offset usable. Without a parent the pointer stays zero.
    if (a_iParent >= 0) m_rSection.SetPointer(uiTree, m_rSection, uint32_t(a_iParent));
    if (a_uiCount) m_rSection.SetPointer(uiTree + 4, m_rSection, uiProperties);
    m_rSection.Set<uint32_t>(uiTree + 8, a_uiCount);
    // Only the list of the latest tree is remembered. A caller that wants to go on filling an
    // outer tree must fetch LastProperties before it makes a nested one.
    m_uiProperties = uiProperties;
    return uiTree;
  }
  // The property a_uiIndex of the tree last made; returns its value's offset.
  uint32_t Property(uint32_t a_uiProperties, uint32_t a_uiIndex, const char* a_szName)
  {
    // A record is two pointers, the name at 0 and the value at 4. a_uiIndex must be below the
    // count given to Tree, because other data follow directly after the last record.
    m_rSection.SetPointer(a_uiProperties + 8 * a_uiIndex, m_rSection, Name(a_szName));
    // The value starts as eight zero bytes, which read as an Int of 0, until the caller passes the
    // returned offset to Value or PointerValue.
    const uint32_t uiValue = m_rSection.PutZeros(8);
    m_rSection.SetPointer(a_uiProperties + 8 * a_uiIndex + 4, m_rSection, uiValue);
    return uiValue;
  }
  // For payloads that are the value itself, such as a number or the bits of a float. An offset
  // stored this way would stay a bare number; PointerValue has the writer record it as a pointer,
  // which the loader can turn into an address.
  void Value(uint32_t a_uiAt, Type a_eType, uint32_t a_uiPayload)
  {
    m_rSection.Set<uint32_t>(a_uiAt, a_eType);
    m_rSection.Set<uint32_t>(a_uiAt + 4, a_uiPayload);
  }
  void PointerValue(uint32_t a_uiAt, Type a_eType, uint32_t a_uiTarget)
  {
    m_rSection.Set<uint32_t>(a_uiAt, a_eType);
    m_rSection.SetPointer(a_uiAt + 4, m_rSection, a_uiTarget);
  }
  // A name has one step more than a text: a 4-byte record that points to the characters, and it is
  // this record's offset that is returned. Property records and PropertyName values point to such
  // a record, String values to the characters, so Name and Text cannot stand in for each other.
  uint32_t Name(const char* a_szText)
  {
    const uint32_t uiText = Text(a_szText);
    const uint32_t uiName = m_rSection.PutZeros(4);
    m_rSection.SetPointer(uiName, m_rSection, uiText);
    return uiName;
  }
  uint32_t Text(const char* a_szText)
  {
    const uint32_t uiText = m_rSection.PutString(a_szText);
    // Texts have arbitrary lengths, so the padding brings the section back to a multiple of four
    // for the pointer or record that is put next.
    m_rSection.Align(4);
    return uiText;
  }
  uint32_t LastProperties() const { return m_uiProperties; }

private:
  KVZWriter::Section& m_rSection;
  uint32_t m_uiProperties = 0;
};

std::vector<Seed> BinaryPropertySeeds()
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  BinaryTreeWriter oTree(rSection);
  const uint32_t uiMain = oTree.Tree(-1, 8);
  const uint32_t uiProperties = oTree.LastProperties();
  float fHalf = 0.5f;
  uint32_t uiHalf;
  // The payload is a 32-bit word, so the float goes in as its bit pattern, 0x3F000000 for 0.5.
  // memcpy takes the bits over without breaking the aliasing rules.
  memcpy(&uiHalf, &fHalf, 4);
  oTree.Value(oTree.Property(uiProperties, 0, "count"), BinaryTreeWriter::Int, uint32_t(-12));
  oTree.Value(oTree.Property(uiProperties, 1, "mask"), BinaryTreeWriter::UInt32, 0xF0F0);
  oTree.Value(oTree.Property(uiProperties, 2, "rate"), BinaryTreeWriter::Float, uiHalf);
  oTree.Value(oTree.Property(uiProperties, 3, "open"), BinaryTreeWriter::Bool, 1);
  oTree.Value(oTree.Property(uiProperties, 4, "title"), BinaryTreeWriter::LocaleString, 3);
  const uint32_t uiName = oTree.Property(uiProperties, 5, "name");
  oTree.PointerValue(uiName, BinaryTreeWriter::String, oTree.Text("Meadow"));
  const uint32_t uiKind = oTree.Property(uiProperties, 6, "kind");
  oTree.PointerValue(uiKind, BinaryTreeWriter::PropertyName, oTree.Name("barn"));
  // position = [1, 2, 3] and a nested tree { cows = 4 }.
  const uint32_t uiPosition = oTree.Property(uiProperties, 7, "position");
  // An array is a record of its own, a pointer to the elements at 0 and their count at 4. Each
  // element is an 8-byte pair of type and payload, so three of them need 24 bytes.
  const uint32_t uiArray = rSection.PutZeros(8);
  const uint32_t uiValues = rSection.PutZeros(24);
  rSection.SetPointer(uiArray, rSection, uiValues);
  rSection.Set<uint32_t>(uiArray + 4, 3);
  for (uint32_t i = 0; i < 3; i++) oTree.Value(uiValues + 8 * i, BinaryTreeWriter::Int, i + 1);
  oTree.PointerValue(uiPosition, BinaryTreeWriter::Array, uiArray);
  // uiMain becomes the parent of the new tree. With the array element set below, the two trees
  // refer to each other, down through the array and up through the parent pointer.
  const uint32_t uiChild = oTree.Tree(uiMain, 1);
  oTree.Value(oTree.Property(oTree.LastProperties(), 0, "cows"), BinaryTreeWriter::Int, 4);
  // The array's last element becomes the nested tree.
  oTree.PointerValue(uiValues + 16, BinaryTreeWriter::Properties, uiChild);
  oWriter.AddSymbol("Main", rSection, uiMain);
  return {{"tree", oWriter.Write(false)}, {"tree_compressed", oWriter.Write(true)}};
}
const SeedRegistration kRegisterBinaryPropertySeeds{"binary_properties", BinaryPropertySeeds};

// A pre-tokenised script: the header at "Main", kinds and values in a
// second section, texts in a third; the line numbers in a file of their own.
std::vector<Seed> LexerSeeds()
{
  using Vorlen::TFileLexer;
  fixtures::ScriptStream oStream;
  // A token is given as its kind, a text, a number and a line, which the loop below fills in. The
  // number of the float token is a bit pattern, here that of 0.5. TOKEN_NUMOF and TOKEN_NUMOF + 1
  // lie past the built-in kinds, two of them as there are two custom names.
  oStream.oTokens = {
    {TFileLexer::TOKEN_IDENT, "cow", 0, 0},    {TFileLexer::TOKEN_EQUAL, "", 0, 0},   {TFileLexer::TOKEN_INTEGER, "", 4, 0},
    {TFileLexer::TOKEN_SEMI, "", 0, 0},        {TFileLexer::TOKEN_STRING, "hay", 0, 0}, {TFileLexer::TOKEN_FLOAT, "", 0x3F000000, 0},
    {TFileLexer::TOKEN_UINTEGER, "", 9, 0},    {TFileLexer::TOKEN_COMMENT, "note", 0, 0}, {TFileLexer::TOKEN_INCLUDE, "other", 0, 0},
    {TFileLexer::TOKEN_NUMOF, "", 0, 0},       {TFileLexer::TOKEN_NUMOF + 1, "", 0, 0},  {TFileLexer::TOKEN_EOF, "", 0, 0},
  };
  for (size_t i = 0; i < oStream.oTokens.size(); i++) oStream.oTokens[i].iLine = int32_t(1 + i / 4);
  oStream.oCustomNames = {"moo", "baa"};
  // The first seed has the tokens and the file of line numbers, the second only the tokens, in
  // compressed form. A reader thus meets a script both with and without its lines.
  return {{"stream_with_lines", JoinFiles({{"script.kvz", fixtures::ScriptTokenFile(oStream)}, {"script.kvl", fixtures::ScriptLineFile(oStream)}})},
          {"stream", fixtures::ScriptTokenFile(oStream, true)}};
}
const SeedRegistration kRegisterLexerSeeds{"lexer_kvz", LexerSeeds};

// Unit scripts as the state-machine manager reads them: the demo world's,
// and one that reaches every form of the language.
std::vector<Seed> FSMScriptSeeds()
{
  // The raw literal lets the script keep its own quotes without escapes. Its states carry each
  // marker, initial, startexit, endexit and the last two together, and its transitions end in
  // goto, in call and in immediate call, with conditions that compare numbers and units.
  const char* const szForms = R"(caller
{
  machine caller (int n, string name)
  {
    static float f
    everyframe { amiscfunctions::debugprint("every") if amiscfunctions::not(true) { stay } }
    initial state a
    {
      local unit me = myunit
      local float x = amiscfunctions::add(f, 2)
      f = amiscfunctions::getrandom(0.0, 1.0)
      setexception(1, amiscfunctions::or(false, amiscfunctions::not(true)))
      assert (me (x))
      nop
      native amiscfunctions::debugprint(name)
      me->amiscfunctions::playrandomvo(me, "moo")
      transition t_state > 0.5 { immediate call callee (n, 1.5u) b }
      transition { call callnamed name b }
    }
    state b
    {
      if checkexception(1) { clearexception(1) }
      transition t_machine >= 2.0 { goto a }
      transition myunit != null { goto c }
    }
    startexit state c { transition { goto d } }
    endexit state d { }
  }
}
callee
{
  machine callee (int count)
  {
    initial state s { transition amiscfunctions::getrandomint(0, 3) == 1 { goto e } }
    startexit endexit state e { }
  }
}
)";
  // The target takes token files, so the script texts go through the tokeniser first. Only the
  // first seed adds the line numbers, and the demo script appears plain and compressed.
  const fixtures::ScriptStream oForms = fixtures::TokeniseScript(szForms);
  const fixtures::ScriptStream oDemo = fixtures::TokeniseScript(fixtures::DemoScriptText());
  return {
      {"forms_with_lines", JoinFiles({{"allfsms.kvz", fixtures::ScriptTokenFile(oForms)}, {"Data/Units/allfsmsD.kvz", fixtures::ScriptLineFile(oForms)}})},
      {"demo", fixtures::ScriptTokenFile(oDemo)},
      {"demo_compressed", fixtures::ScriptTokenFile(oDemo, true)},
  };
}
const SeedRegistration kRegisterFSMScriptSeeds{"fsm_scripts", FSMScriptSeeds};

// ---------------------------------------------------------------------------
// Images

std::vector<Seed> ImageSeeds()
{
  using namespace d3dxfiles;
  Bytes oLevels = Words({0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFF000000, 0xFFFFFFFF, 0x80808080, 0x00000000});
  Bytes oSmall = Words({0xFF112233, 0xFF445566, 0xFF778899});
  Bytes oCube;
  // One texel per face, and each has the face number in its lowest byte, so the six faces differ
  // from one another.
  for (int i = 0; i < 6; i++) Append(oCube, Words({DWORD(0xFF000000 | i)}));
  // The picture bytes follow from the sizes. dds_two_levels needs 2 x 2 texels and then 1 x 1,
  // five words in all. dds_volume is 2 x 1 x 2 texels of two bytes, eight bytes. A BMP row is
  // padded to a multiple of four, so the nine colour bytes of bmp_rgb are followed by three zeros,
  // and the one-bit rows of bmp_palette take four bytes each. Its negative height means that the
  // rows run from the top down.
  return {
    {"dds_two_levels", DDS(2, 2, 1, 2, 0, kDDSA8R8G8B8, Words({1, 2, 3, 4, 5}))},
    {"dds_dxt1", DDS(4, 4, 1, 1, 0, kDDSDXT1, Bytes{0x00, 0xF8, 0x1F, 0x00, 0x1B, 0x1B, 0x1B, 0x1B})},
    {"dds_cube", DDS(1, 1, 1, 1, kCaps2Cube, kDDSX8R8G8B8, oCube)},
    {"dds_volume", DDS(2, 1, 2, 1, kCaps2Volume, kDDSR5G6B5, Bytes(8, 0x5A))},
    {"dds_l8", DDS(3, 1, 1, 1, 0, kDDSL8, Bytes{1, 2, 3})},
    {"tga_raw", TGA(2, 2, 2, 32, 8, oLevels)},
    {"tga_run", TGA(10, 3, 1, 24, 0x20, Bytes{0x82, 0x30, 0x20, 0x10})},
    {"tga_mapped", TGA(1, 2, 1, 8, 0, Bytes{0, 1}, Bytes{0x00, 0x7C, 0xE0, 0x03}, 16)},
    {"tga_grey_run", TGA(11, 5, 1, 16, 0x28, Bytes{0x01, 0x10, 0xFF, 0x82, 0x20, 0x80})},
    {"bmp_rgb", BMP(3, 1, 24, 0, Bytes(), Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0})},
    {"bmp_palette", BMP(2, -2, 1, 0, Bytes{0, 0, 0, 0, 255, 255, 255, 0}, Bytes{0x80, 0, 0, 0, 0x40, 0, 0, 0}, 2)},
    {"bmp_masks", BMP(2, 1, 16, 3, Words({0xF800, 0x7E0, 0x1F}), Bytes{0x1F, 0x00, 0xE0, 0x07})},
    {"bmp_rgb32", BMP(1, 1, 32, 0, Bytes(), oSmall)},
  };
}
const SeedRegistration kRegisterImageSeeds{"image", ImageSeeds};

// ---------------------------------------------------------------------------
// Keyframe libraries, skeletons and models

TQuaternion RotationZ(float a_fAngle)
{
  TQuaternion oRotation;
  oRotation.SetRotation(Vorlen::TVector3(0.0f, 0.0f, 1.0f), a_fAngle);
  return oRotation;
}

fixtures::KeyLibrary Library()
{
  // Four translations, two rotations and one scale. The tracks in Skeleton pick keys from these
  // lists by index, and the key window in ModelSeeds repeats the counts 4, 2 and 1 and the name,
  // so a change here has to be carried into both.
  return {"Anims",
          {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 10.0f}},
          {TQuaternion::IDENTITY, RotationZ(Vorlen::TMath::PI * 0.5f)},
          {1.0f}};
}

// Root, Spine and the attachment bone Hand; sequences of every kind.
fixtures::Skeleton Skeleton()
{
  using fixtures::Track;
  const Track kNoKeys;
  // Makes a track of three keys, each a 16-bit place in the sequence, a rotation index and a
  // translation index. The places run from 0 to 65535, the whole range. Move(0, 1) goes from
  // translation 0 to translation 1 by place 30000 and stays there to the end. Both arguments must
  // be below 4, the number of translations in Library.
  auto Move = [](uint16_t a_uiFrom, uint16_t a_uiTo) { return Track{Track::kTranslate, 0, {{0, 0, a_uiFrom}, {30000, 1, a_uiTo}, {65535, 0, a_uiTo}}}; };
  fixtures::Skeleton oSkeleton;
  // The second field is the index of the parent, -1 for the root. Parents stand before their
  // children: Spine hangs on bone 0 and Hand on bone 1.
  oSkeleton.oBones = {
    {"Root", -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}},
    {"Spine", 0, TQuaternion::IDENTITY, {0.0f, 1.0f, 0.0f}},
    {"Hand", 1, TQuaternion::IDENTITY, {0.0f, 0.0f, 1.0f}},
  };
  // One of the three bones is an attachment bone, which leaves two with animation of their own.
  // That is why each sequence below lists two tracks and not three.
  oSkeleton.iAttachmentBones = 1;
  oSkeleton.iAnimationSlots = 4;
  oSkeleton.oSequences = {
    {"Walk", 0, 0, 1.0f, {Move(0, 1), kNoKeys}},
    {"Wave", 1, 0, 1.0f, {Move(2, 3), Track{Track::kNoOverlay, 0, {{0, 1, 0}, {65535, 1, 0}}}}},
    {"Die", 0, 1, 2.0f, {Move(0, 3), Track{0, 0, {{0, 0, 0}, {65535, 1, 0}}}}},
  };
  return oSkeleton;
}

std::vector<Seed> KeyframeLibrarySeeds()
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  // AddKeyLibrary puts its tables into the section and returns where they went. The symbol has to
  // name uiHeader, since the header need not be the first thing written.
  oWriter.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, Library()).uiHeader);
  // A library with a name and no keys at all, so all three key counts are zero.
  KVZWriter oEmpty;
  KVZWriter::Section& rEmpty = oEmpty.AddSection();
  oEmpty.AddSymbol("keylib", rEmpty, fixtures::AddKeyLibrary(rEmpty, fixtures::KeyLibrary{"Empty", {}, {}, {}}).uiHeader);
  return {{"library", oWriter.Write(false)}, {"library_compressed", oWriter.Write(true)}, {"empty", oEmpty.Write(false)}};
}
const SeedRegistration kRegisterKeyframeLibrarySeeds{"keyframe_library", KeyframeLibrarySeeds};

std::vector<Seed> SkeletonSeeds()
{
  std::vector<Seed> oSeeds;
  // The two seeds differ in uiInterpolation alone. Skeleton() builds a new object on each turn, so
  // the change does not carry over. The key library goes into the same file under its own symbol,
  // because the skeleton's tracks hold only indices into it.
  for (uint32_t uiInterpolation : {0u, 1u})
  {
    fixtures::Skeleton oSkeleton = Skeleton();
    oSkeleton.uiInterpolation = uiInterpolation;
    KVZWriter oWriter;
    KVZWriter::Section& rSection = oWriter.AddSection();
    oWriter.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, Library()).uiHeader);
    oWriter.AddSymbol("Skeleton", rSection, fixtures::AddSkeleton(rSection, oSkeleton).uiRecord);
    oSeeds.push_back({uiInterpolation ? "skeleton_slerp" : "skeleton", oWriter.Write(false)});
  }
  return oSeeds;
}
const SeedRegistration kRegisterSkeletonSeeds{"skeleton", SkeletonSeeds};

std::vector<Seed> ModelSeeds()
{
  fixtures::Model oModel;
  // The model holds no keys. Its window gives the name of a library and how many keys of each kind
  // are used, and the library itself is written to a second file, anims.kfb, that is joined behind
  // the model. Name and counts must agree with Library().
  fixtures::KeyWindow oWindow;
  oWindow.oLibrary = "Anims";
  oWindow.iTKeyCount = 4;
  oWindow.iQKeyCount = 2;
  oWindow.iSKeyCount = 1;
  oModel.oSkeleton = std::make_pair(oWindow, Skeleton());
  oModel.fRenderDistance = 150.0f;
  oModel.oLODs = {{2, 0, 0, {0.0f, 1.0f, 0.0f, 2.0f}}, {0, 1, 0, {0.0f, 1.0f, 0.0f, 2.5f}}};
  oModel.oMaterials = {{"hide", "cow.tga"}};
  fixtures::CollisionMesh oMesh;
  oMesh.iBone = 1;
  oMesh.oVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  // Nine indices make three faces. The groups below take two and one of them in turn, so their
  // face counts have to add up to the number of faces.
  oMesh.oIndices = {0, 1, 2, 1, 3, 2, 0, 2, 3};
  oMesh.oGroups = {{"wood", 7, 2, {{1, 2}, {3, 4}}}, {"metal", 9, 1, {}}};
  oModel.oCollision = {oMesh};

  KVZWriter oLibrary;
  KVZWriter::Section& rLibrary = oLibrary.AddSection();
  oLibrary.AddSymbol("keylib", rLibrary, fixtures::AddKeyLibrary(rLibrary, Library()).uiHeader);
  const Bytes oLibraryBytes = oLibrary.Write(false);

  KVZWriter oWriter;
  fixtures::AddModel(oWriter, oWriter.AddSection(), oModel);
  // A model with neither skeleton nor collision. It needs no key library, so it stands as a plain
  // file and not as a joined one.
  fixtures::Model oStatic;
  oStatic.oLODs = {{1, 0, 2, {0.0f, 0.0f, 0.0f, 1.0f}}};
  oStatic.oMaterials = {{"wood", "barn.tga"}};
  KVZWriter oStaticWriter;
  fixtures::AddModel(oStaticWriter, oStaticWriter.AddSection(), oStatic);
  return {{"skinned", JoinFiles({{"model.kvz", oWriter.Write(false)}, {"anims.kfb", oLibraryBytes}})},
          {"static", oStaticWriter.Write(false)}};
}
const SeedRegistration kRegisterModelSeeds{"model", ModelSeeds};

// ---------------------------------------------------------------------------
// Locale tables

std::vector<Seed> LocaleSeeds()
{
  const std::vector<std::u16string> oTexts = {u"Hello", u"", u"Caf\u00e9 au lait", u"Barn"};
  std::vector<Seed> oSeeds;
  for (bool bOneSection : {false, true})
  {
    KVZWriter oWriter;
    KVZWriter::Section& rTable = oWriter.AddSection();
    // For the one-section form this is the same object as rTable. The code below then works
    // unchanged, with the texts behind the pointer list and the pointers aimed at their own
    // section.
    KVZWriter::Section& rTexts = bOneSection ? rTable : oWriter.AddSection();
    rTable.Put<int32_t>(int32_t(oTexts.size()));
    // The list of text pointers begins right behind this header, four bytes of count and four of
    // this pointer, hence the fixed target 8.
    rTable.PutPointer(rTable, 8);
    std::vector<uint32_t> oFields;
    // All pointer fields are reserved before the first text is written. In the one-section form a
    // text written in between would tear the list apart, and the reader expects it without gaps.
    for (size_t i = 0; i < oTexts.size(); i++) oFields.push_back(rTable.Put<uint32_t>(0));
    for (size_t i = 0; i < oTexts.size(); i++)
    {
      // The size counts UTF-16 units at two bytes each with the terminating zero: "Barn" takes (4
      // + 1) * 2 = 10 bytes, and an empty text still takes 2.
      const uint32_t uiAt = rTexts.PutBytes(oTexts[i].c_str(), (oTexts[i].size() + 1) * 2);
      rTable.SetPointer(oFields[i], rTexts, uiAt);
    }
    // The four texts take 12 + 2 + 26 + 10 = 50 bytes, so a section of their own is padded here to
    // 52.
    rTexts.Align(4);
    oWriter.AddSymbol("LocaleStrings", rTable, 0);
    oSeeds.push_back({bOneSection ? "one_section" : "two_sections", oWriter.Write(false)});
    if (!bOneSection) oSeeds.push_back({"compressed", oWriter.Write(true)});
  }
  return oSeeds;
}
const SeedRegistration kRegisterLocaleSeeds{"locale", LocaleSeeds};

// ---------------------------------------------------------------------------
// The game's material libraries and models

std::vector<Seed> MaterialLibrarySeeds()
{
  using fixtures::DDSFormat;
  using fixtures::MakeDDS;
  // Each texture has another pixel format and another size. The names vary as well: one has a
  // capital letter and one a folder written with a backslash.
  const std::vector<fixtures::LibraryTexture> oTextures = {
    {"a.tga", MakeDDS(4, 4, DDSFormat::DXT1)},
    {"Barn.tga", MakeDDS(2, 2, DDSFormat::A8R8G8B8, 0x40)},
    {"sub\\hay.tga", MakeDDS(8, 4, DDSFormat::DXT5)},
    {"fence.tga", MakeDDS(2, 1, DDSFormat::A4R4G4B4)},
  };
  std::vector<Seed> oSeeds;
  {
    KVZWriter oWriter;
    KVZWriter::Section& rSection = oWriter.AddSection();
    oWriter.AddSymbol("MLQ", rSection, fixtures::AddMaterialLibrary(rSection, oTextures).uiTable);
    // One filled writer serves the three seeds of this block. In the override seed the loose a.tga
    // is 2 x 2 in X8R8G8B8 while the library's is 4 x 4 in DXT1, so size and format both change
    // when it takes the place of the library's texture.
    oSeeds.push_back({"library", oWriter.Write(false)});
    oSeeds.push_back({"library_compressed", oWriter.Write(true)});
    // A texture of the library replaced by the file of the overrides folder.
    oSeeds.push_back({"override", JoinFiles({{"data/matlibs/fuzz.mlq", oWriter.Write(false)},
                                             {"Data/Textures/a.tga", MakeDDS(2, 2, DDSFormat::X8R8G8B8, 0x11)}})});
  }
  {
    // A shared asset file: the table under "<base>_MLQ", the library's own
    // "MLQ" empty.
    KVZWriter oWriter;
    // Both tables go into the same section, so each symbol must take the uiTable of its own
    // AddMaterialLibrary call; a fixed offset would fit only one of them.
    KVZWriter::Section& rSection = oWriter.AddSection();
    oWriter.AddSymbol("fuzz_MLQ", rSection, fixtures::AddMaterialLibrary(rSection, {oTextures[1], oTextures[2]}).uiTable);
    oWriter.AddSymbol("MLQ", rSection, fixtures::AddMaterialLibrary(rSection, {}).uiTable);
    oSeeds.push_back({"shared", oWriter.Write(false)});
  }
  return oSeeds;
}
const SeedRegistration kRegisterMaterialLibrarySeeds{"material_library", MaterialLibrarySeeds};

// Terrains: the small terrain whole (its terrain file first, then its
// locator file, models and libraries by path), streamed and preloaded.
std::vector<Seed> TerrainSeeds()
{
  std::vector<Seed> oSeeds;
  for (bool bPreload : {false, true})
  {
    // The pools are declared smaller than the fixture's defaults: three high blocks of 64 KB make
    // 192 KB, where six of 256 KB would make 1536 KB. The models of the small terrain have to fit
    // into blocks of this size.
    fixtures::SmallTerrainOptions oOptions;
    // The two options are set against each other, so two seeds cover both values of each:
    // collision preloaded without load-order lists, and load-order lists without preloaded
    // collision.
    oOptions.bPreloadCollision = bPreload;
    oOptions.bOrderedVIS = !bPreload;
    oOptions.uiPersistentSize = 256 * 1024;
    oOptions.uiHighBlockSize = 64 * 1024;
    oOptions.uiLowBlockSize = 32 * 1024;
    oOptions.iNumHighBlocks = 3;
    oOptions.iNumLowBlocks = 3;
    fixtures::SmallTerrainFiles oFiles = fixtures::SmallTerrain(oOptions);
    // The order of oFiles matters, because JoinFiles drops the path of the first file.
    // SmallTerrain puts the terrain file there, and the others are found by the paths stored
    // before them.
    oSeeds.push_back({bPreload ? "preloaded_collision" : "streamed", JoinFiles(oFiles.oFiles)});
  }
  return oSeeds;
}
const SeedRegistration kRegisterTerrainSeeds{"terrain", TerrainSeeds};

std::vector<Seed> ModelLoaderSeeds()
{
  // A skin level and a world level of two database meshes, with collision.
  fixtures::Model oModel;
  oModel.oLODs = {{1, 0, 0, {0.0f, 0.0f, 0.0f, 1.0f}}, {2, 1, 2, {0.0f, 0.0f, 0.0f, 1.0f}}};
  oModel.oMaterials = {{"hide", "cow.tga"}, {"stone", "stone.tga"}};
  // The mesh names its material by text, so "hide" has to match an entry of oMaterials above. Both
  // sub-meshes use three vertices and three indices, which is what the two maximum fields state.
  fixtures::SkinMesh oMesh;
  oMesh.oMaterial = "hide";
  oMesh.uiMaxIndices = 3;
  oMesh.uiMaxVertices = 3;
  // The second sub-mesh has no bones.
  oMesh.oSubMeshes = {{3, 1, {0, 1}, {0, 1, 2}, {}, 7}, {3, 1, {}, {2, 1, 0}, {}, 7}};
  oModel.oSkinMeshes = {{0, {oMesh}}};
  fixtures::WorldDatabase oDatabase;
  oDatabase.oMeshes = {{"stone", 3, {0, 1, 2}, 1, 9}, {"moss", 3, {2, 1, 0}, 2, 8}};
  oDatabase.oCells = {{{{0, 1}, {{0}, {1, 0}}}}};
  oModel.oDatabase = oDatabase;
  fixtures::CollisionMesh oCollision;
  oCollision.oVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  oCollision.oIndices = {0, 1, 2};
  oCollision.oGroups = {{"coll_hay", 0, 1, {}}};
  oModel.oCollision = {oCollision};
  KVZWriter oWriter;
  fixtures::AddModel(oWriter, oWriter.AddSection(), oModel);

  // Grass: two database meshes of one material.
  fixtures::Model oGrass;
  // This model has a world database but no skin meshes and no collision, so the optional parts
  // that the first model carries are absent here.
  oGrass.oLODs = {{2, 0, 4, {0.0f, 0.0f, 0.0f, 1.0f}}};
  oGrass.oMaterials = {{"grass", "leaf.tga"}};
  fixtures::WorldDatabase oMeadow;
  oMeadow.oMeshes = {{"grass", 3, {0, 1, 2}, 10, 0x40}, {"grass", 3, {0, 2, 1}, 11, 0x41}};
  oMeadow.oCells = {{{{0, 1}, {{0}, {1}}}}};
  oGrass.oDatabase = oMeadow;
  KVZWriter oGrassWriter;
  fixtures::AddModel(oGrassWriter, oGrassWriter.AddSection(), oGrass);

  // The material-properties tables naming the model's materials.
  fixtures::MaterialProperties oTables;
  // The names are spelt differently from the model's on purpose of matching: "Hide" and "STONE"
  // against hide and stone. The same material also stands in several tables, moss in four of them,
  // so one material collects settings from more than one place.
  oTables.oGlow = {"Hide"};
  oTables.oDoubleSided = {"moss", "hide"};
  oTables.oClamped = {{"stone", 1, 0}};
  oTables.oAlphaRef = {{"moss", 128}};
  oTables.oWorldEndRender = {"moss"};
  oTables.oWorldStartRender = {"stone", "moss"};
  oTables.oUVOffsets = {{"STONE", 0.25f, -0.5f}};
  KVZWriter oProperties;
  fixtures::AddMaterialProperties(oProperties, oProperties.AddSection(), oTables);

  // The model's bytes are used twice, once alone and once joined with the tables. The path of the
  // tables is stored in the joined input, so it has to be the one under which the reader looks for
  // them.
  return {{"skin_and_world", oWriter.Write(false)},
          {"grass", oGrassWriter.Write(true)},
          {"with_material_properties",
           JoinFiles({{"data/models/fuzz.kvz", oWriter.Write(false)}, {"Data/MiscTextures/MaterialProperties.kvz", oProperties.Write(false)}})}};
}
const SeedRegistration kRegisterModelLoaderSeeds{"model_loader", ModelLoaderSeeds};

// ---------------------------------------------------------------------------
// Shader programs

std::vector<Seed> ShaderAssemblerSeeds()
{
  // Each program is there for what its version allows. phase belongs to ps.1.4 and texm3x2depth to
  // ps.1.3, while ps.1.1 brings texbem and an instruction paired with the one before by a plus
  // sign. The vertex program reads a constant through the address register, c[a0.x + 6].
  return {
    {"vertex", Text("vs.1.1\n"
                    "; transform and light\n"
                    "dp4 oPos.x, v0, c0\ndp4 oPos.y, v0, c1\ndp4 oPos.z, v0, c2\ndp4 oPos.w, v0, c3\n"
                    "mov r0, v1\nmad r1, r0, c4, -r0.x\nrcp r2.x, r1.w\nmov a0.x, v2.x\n"
                    "mov oD0, c[a0.x + 6]\nm3x3 oT0.xyz, v3, c8\nmov oT0.w, r2.x\nexpp oFog, c5.y\n")},
    {"pixel_1_1", Text("ps.1.1\n"
                       "def c2, 0.5, -0.25, 1, 0\n"
                       "tex t0\ntexbem t1, t0\n"
                       "mul r0, t1, v0\nmad_sat r0.rgb, r0, c2, v1_bias\n+mov r0.a, c1\n")},
    {"pixel_1_4", Text("ps.1.4\n"
                       "def c5, 0.25, 0.5, 0, 0\n"
                       "texld r1, t0\ntexcrd r2.rgb, t1_dw.xyw\nbem r1.rg, c1, r1\nphase\n"
                       "texld r0, r1\nmul_x2 r0, r0, c5\ncmp r0, c1.b, r0, v0\n")},
    {"pixel_1_3", Text("ps.1.3\ntex t0\ntexm3x2pad t1, t0\ntexm3x2depth t2, t0\nmov r0, v0\n")},
  };
}
const SeedRegistration kRegisterShaderAssemblerSeeds{"shader_assembler", ShaderAssemblerSeeds};

std::vector<Seed> ShaderTokenSeeds()
{
  // Parameter tokens: register file << 28 with the top bit, a write mask or
  // a swizzle (xyzw: 0xE4), and the register number.
  constexpr DWORD kR0 = 0x800F0000, kR1 = 0x800F0001, kOPosX = 0xC0010000, kOD0 = 0xD00F0000, kOT0 = 0xE00F0000;
  constexpr DWORD kSR0 = 0x80E40000, kSR1 = 0x80E40001, kV0 = 0x90E40000, kV1 = 0x90E40001, kC0 = 0xA0E40000, kC4 = 0xA0E40004;
  constexpr DWORD kT0 = 0xB00F0000, kST0 = 0xB0E40000;
  // The bit patterns of 1.0 and 0.5. Constants stand in the token stream as raw 32-bit floats, so
  // they can be listed among the other tokens.
  const DWORD kOne = 0x3F800000, kHalf = 0x3F000000;
  auto Tokens = [](std::initializer_list<DWORD> a_oTokens) {
    Bytes oBytes;
    for (DWORD uiToken : a_oTokens) d3dxfiles::Put32(oBytes, uiToken);
    return oBytes;
  };
  // Some tokens say how many words follow, and a reader has to step over just those.
  // D3DSHADER_COMMENT(2) covers the next two words, and D3DVSD_CONST(4, 2) is followed by two
  // constants of four floats, eight words. D3DSI_COISSUE pairs the add, which writes alpha, with
  // the mul before it, which writes the colour. D3DVS_END has the same value as the pixel shader's
  // end token, so it closes those programs too.
  return {
    {"vertex", Tokens({D3DVS_VERSION(1, 1), D3DSHADER_COMMENT(2), 0x6D6F6F63, 0x00000000, D3DSIO_DP4, kOPosX, kV0, kC0, D3DSIO_MOV, kR1, kV1,
                       D3DSIO_MAD, kR0, kV0, kC4, kSR1, D3DSIO_MOV, kOD0, kSR0, D3DSIO_MOV, 0xB0010000, 0x90000001, D3DSIO_MOV, kOT0,
                       0xA0E40000 | D3DVS_ADDRMODE_RELATIVE | 2, D3DVS_END()})},
    {"pixel_1_1", Tokens({D3DPS_VERSION(1, 1), D3DSIO_DEF, 0xA00F0002, kHalf, kOne, 0, kOne, D3DSIO_TEX, kT0, D3DSIO_MUL, 0x80070000, kST0, kV0,
                          D3DSIO_ADD | D3DSI_COISSUE, 0x80080000, kSR0, 0xA0E40002, D3DVS_END()})},
    {"pixel_1_4", Tokens({D3DPS_VERSION(1, 4), D3DSIO_TEX, kR1, kST0, D3DSIO_PHASE, D3DSIO_TEX, kR0, kSR1, D3DSIO_MUL, kR0, kSR0, kV0,
                          D3DVS_END()})},
    {"declaration", Tokens({D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(1, D3DVSDT_D3DCOLOR), D3DVSD_SKIP(1),
                            D3DVSD_STREAM(1), D3DVSD_REG(2, D3DVSDT_FLOAT2), D3DVSD_CONST(4, 2), kOne, kHalf, 0, kOne, kHalf, kHalf, kHalf,
                            kHalf, D3DVSD_END()})},
  };
}
const SeedRegistration kRegisterShaderTokenSeeds{"shader_tokens", ShaderTokenSeeds};

// ---------------------------------------------------------------------------
// Collision trees

// The collision_tree target's fixed mesh: a grid of 2 x 4 x 4 triangles in
// the plane z = 0, and one more above.
void GridMesh(std::vector<Vorlen::TVector3>& a_rVertices, std::vector<uint16_t>& a_rIndices)
{
  // Five by five vertices, row by row, so the vertex at (x, y) has index y * 5 + x. The indices
  // are counted from zero, so both vectors must come in empty.
  for (int y = 0; y <= 4; y++)
    for (int x = 0; x <= 4; x++) a_rVertices.push_back(Vorlen::TVector3(float(x), float(y), 0.0f));
  for (int y = 0; y < 4; y++)
  {
    for (int x = 0; x < 4; x++)
    {
      // The four corners of a cell: a, b to its right, c above a, and d across from a. Both
      // triangles share the edge from a to d. The cell at x = 1, y = 2 has a = 11, b = 12, c = 16,
      // d = 17 and gives the faces (11, 12, 17) and (11, 17, 16).
      const uint16_t a = uint16_t(y * 5 + x), b = uint16_t(a + 1), c = uint16_t(a + 5), d = uint16_t(a + 6);
      a_rIndices.insert(a_rIndices.end(), {a, b, d, a, d, c});
    }
  }
  // This vertex gets index 25. Its face with the vertices 0 and 4 is the 33rd and the only one
  // that leaves the plane, which gives the boxes of the tree a depth in z.
  a_rVertices.push_back(Vorlen::TVector3(1.0f, 1.0f, 2.0f));
  a_rIndices.insert(a_rIndices.end(), {0, 4, uint16_t(a_rVertices.size() - 1)});
}

// A tree of the mesh without leaf nodes (a child is a face or a node; the
// top is node 0): each node's faces split in halves by their centres along
// a_iAxis, or along the longest side of the node's box when it is negative.
class TreeBuilder
{
public:
  // The builder keeps references and copies nothing, so both vectors have to live at least until
  // Build has returned.
  TreeBuilder(const std::vector<Vorlen::TVector3>& a_rVertices, const std::vector<uint16_t>& a_rIndices, int a_iAxis)
      : m_rVertices(a_rVertices), m_rIndices(a_rIndices), m_iAxis(a_iAxis)
  {
  }

  // Starts with all face numbers in order and lets Child split them. Each split makes one node and
  // single faces make none, so n faces give n - 1 nodes, 32 for the grid's 33. The mesh must have
  // at least one face, as Child reads the first; with just one the result is empty. Clearing the
  // nodes lets Build be called again.
  std::vector<fixtures::TreeNode> Build()
  {
    std::vector<uint32_t> oFaces(m_rIndices.size() / 3);
    std::iota(oFaces.begin(), oFaces.end(), 0u);
    m_oNodes.clear();
    Child(oFaces);
    return m_oNodes;
  }

private:
  // Face f owns the three index entries from 3 * f on, so its corner c is found through entry 3 *
  // f + c. The last line picks the coordinate by axis number.
  float Corner(uint32_t a_uiFace, int a_iCorner, int a_iAxis) const
  {
    const Vorlen::TVector3& rPoint = m_rVertices[m_rIndices[a_uiFace * 3 + a_iCorner]];
    return a_iAxis == 0 ? rPoint.x : a_iAxis == 1 ? rPoint.y : rPoint.z;
  }

  fixtures::TreeChild Child(std::vector<uint32_t> a_oFaces)
  {
    if (a_oFaces.size() == 1) return fixtures::TreeChild::Leaf(a_oFaces[0]);
    // The node takes its number before its children are made, so a parent precedes everything
    // below it and the first call gets node 0. The number is kept instead of a reference, because
    // the calls below add nodes and the vector may move.
    const uint32_t uiIndex = uint32_t(m_oNodes.size());
    m_oNodes.emplace_back();
    float afMin[3], afMax[3];
    for (int a = 0; a < 3; a++)
    {
      // The box starts from a real corner. Starting from zero would stretch the box of a distant
      // group of faces to the origin.
      afMin[a] = afMax[a] = Corner(a_oFaces[0], 0, a);
      for (uint32_t uiFace : a_oFaces)
        for (int c = 0; c < 3; c++)
        {
          afMin[a] = std::min(afMin[a], Corner(uiFace, c, a));
          afMax[a] = std::max(afMax[a], Corner(uiFace, c, a));
        }
      // The box is stored as its middle and half its size. For the whole grid mesh, which spans 0
      // to 4 in x and y and 0 to 2 in z, both come to (2, 2, 1).
      m_oNodes[uiIndex].afCentre[a] = (afMin[a] + afMax[a]) * 0.5f;
      m_oNodes[uiIndex].afExtents[a] = (afMax[a] - afMin[a]) * 0.5f;
    }
    int iAxis = m_iAxis;
    if (iAxis < 0)
    {
      // The comparison is strict, so equal sides keep the lower axis. The top box of the grid is 4
      // x 4 x 2 and is therefore split along x.
      iAxis = 0;
      for (int a = 1; a < 3; a++)
        if (afMax[a] - afMin[a] > afMax[iAxis] - afMin[iAxis]) iAxis = a;
    }
    // The sum of the three corners is three times the centre. The factor does not change the
    // order, so the division is left out.
    auto Centre = [this, iAxis](uint32_t a_uiFace) { return Corner(a_uiFace, 0, iAxis) + Corner(a_uiFace, 1, iAxis) + Corner(a_uiFace, 2, iAxis); };
    // By centre, equal centres in their order (a key of centre and place).
    std::vector<std::pair<float, size_t>> aKeys;
    for (size_t i = 0; i < a_oFaces.size(); i++) aKeys.emplace_back(Centre(a_oFaces[i]), i);
    // std::sort gives no promise for equal keys, but the place in each pair differs, so no two
    // keys are equal. The tree comes out the same with each standard library, and so do the seed
    // bytes.
    std::sort(aKeys.begin(), aKeys.end());
    std::vector<uint32_t> aSorted;
    for (const auto& rKey : aKeys) aSorted.push_back(a_oFaces[rKey.second]);
    a_oFaces = std::move(aSorted);
    // There are two or more faces here, so the half is at least 1 and below the size. Neither part
    // is empty and each is smaller than the whole, which ends the recursion. Three faces split
    // into one and two.
    const size_t uiHalf = a_oFaces.size() / 2;
    const fixtures::TreeChild oFirst = Child(std::vector<uint32_t>(a_oFaces.begin(), a_oFaces.begin() + uiHalf));
    const fixtures::TreeChild oSecond = Child(std::vector<uint32_t>(a_oFaces.begin() + uiHalf, a_oFaces.end()));
    // The children are written only now, from local copies. Assigning the result of Child straight
    // into the node could take the element's address before the call makes the vector grow.
    m_oNodes[uiIndex].aChildren[0] = oFirst;
    m_oNodes[uiIndex].aChildren[1] = oSecond;
    return fixtures::TreeChild::Node(uiIndex);
  }

  const std::vector<Vorlen::TVector3>& m_rVertices;
  const std::vector<uint16_t>& m_rIndices;
  int m_iAxis;
  std::vector<fixtures::TreeNode> m_oNodes;
};

// A tree as the collision_tree target reads it: the count, then the nodes
// with child node addresses as byte offsets from the node array.
Bytes RawTree(const std::vector<fixtures::TreeNode>& a_rNodes)
{
  Bytes oBytes;
  d3dxfiles::Put32(oBytes, DWORD(a_rNodes.size()));
  auto PutFloat = [&oBytes](float a_fValue) {
    uint32_t uiBits;
    memcpy(&uiBits, &a_fValue, 4);
    d3dxfiles::Put32(oBytes, uiBits);
  };
  for (const fixtures::TreeNode& rNode : a_rNodes)
  {
    for (float f : rNode.afCentre) PutFloat(f);
    for (float f : rNode.afExtents) PutFloat(f);
    // A node is six floats and two child words, 32 bytes, hence the factor. A leaf has the lowest
    // bit set: face 5 is written as 11. Node 3 is written as 96, and multiples of 32 are even, so
    // the lowest bit tells the two kinds apart.
    for (const fixtures::TreeChild& rChild : rNode.aChildren)
      d3dxfiles::Put32(oBytes, rChild.eKind == fixtures::TreeChild::kLeaf ? (rChild.uiValue << 1) | 1u : rChild.uiValue * 32u);
  }
  return oBytes;
}

std::vector<Seed> CollisionTreeSeeds()
{
  std::vector<Vorlen::TVector3> oVertices;
  std::vector<uint16_t> oIndices;
  GridMesh(oVertices, oIndices);
  // With -1 each node picks the longest side of its own box, while 1 splits along y even where the
  // box is longer in x. The same mesh thus gives two trees of different shape.
  return {{"longest_side", RawTree(TreeBuilder(oVertices, oIndices, -1).Build())},
          {"along_y", RawTree(TreeBuilder(oVertices, oIndices, 1).Build())}};
}
const SeedRegistration kRegisterCollisionTreeSeeds{"collision_tree", CollisionTreeSeeds};

std::vector<Seed> CollisionModelSeeds()
{
  fixtures::CollisionMesh oGrid;
  GridMesh(oGrid.oVertices, oGrid.oIndices);
  // The face counts 16 and 17 add up to the grid's 33 faces, the 32 in the plane and the one above
  // it. They have to be changed together with GridMesh.
  oGrid.oGroups = {{"coll_dirt", 0, 16, {{1, 2}}}, {"coll_hay", 0, 17, {}}};
  fixtures::CollisionMesh oWall;
  oWall.iBone = -1;
  oWall.oVertices = {{-1, 0, -1}, {-1, 1, -1}, {-1, 0, 2}, {-1, 1, 2}};
  // Two faces that form an upright wall beside the grid at x = -1. This second mesh is left
  // without groups, unlike the first.
  oWall.oIndices = {0, 1, 2, 1, 3, 2};
  std::vector<Seed> oSeeds;
  for (bool bStored : {false, true})
  {
    fixtures::Model oModel;
    oModel.bHeader = false;
    oModel.oCollision = {oGrid, oWall};
    KVZWriter oWriter;
    KVZWriter::Section& rSection = oWriter.AddSection();
    fixtures::AddModel(oWriter, rSection, oModel);
    // The tree is built from the grid's vertices and indices, so its leaves hold face numbers of
    // the first mesh and do not fit the wall. The other seed carries the same meshes with no tree
    // stored.
    if (bStored) fixtures::AddCollisionTree(oWriter, rSection, TreeBuilder(oGrid.oVertices, oGrid.oIndices, -1).Build());
    oSeeds.push_back({bStored ? "stored_tree" : "built_tree", oWriter.Write(false)});
  }
  return oSeeds;
}
const SeedRegistration kRegisterCollisionModelSeeds{"collision_model", CollisionModelSeeds};

// Named-animation sets

std::vector<Seed> AnimationSetSeeds()
{
  using fixtures::PropertyBlock;
  using fixtures::PropertyValue;
  // Makes the block of one animation: the two names first, then the extra properties in the order
  // given. The properties are a list, so an extra does not replace an earlier one of the same
  // name.
  auto Animation = [](const char* a_szName, const char* a_szExported, const PropertyBlock& a_rExtras) {
    PropertyBlock oBlock;
    oBlock.Add("Name", PropertyValue::String(a_szName)).Add("ExportedName", PropertyValue::String(a_szExported));
    for (const auto& rProperty : a_rExtras.oProperties) oBlock.oProperties.push_back(rProperty);
    return oBlock;
  };
  auto Breakpoint = [](const char* a_szType, float a_fTime) {
    return PropertyValue::Block(PropertyBlock().Add("Type", PropertyValue::String(a_szType)).Add("Time", PropertyValue::Float(a_fTime)));
  };

  PropertyBlock oWalk;
  oWalk.Add("Loop", PropertyValue::Bool(true)).Add("DefaultBlendInTime", PropertyValue::Float(0.2f));
  // Both breakpoints are kept under the same property name, which is how one animation carries
  // several. They stand out of time order, 0.6 before 0.1, so a reader that needs them in order
  // has to sort them.
  oWalk.Add("Breakpoint", Breakpoint("Debug", 0.6f)).Add("Breakpoint", Breakpoint("Callback", 0.1f));
  PropertyBlock oWave;
  oWave.Add("Breakpoint", Breakpoint("UnitAction", 0.5f));
  PropertyBlock oDie;
  oDie.Add("DefaultFinishType", PropertyValue::String("EndOfAnim")).Add("Reverse", PropertyValue::Bool(true));
  // Speed is given as an Int although the times are Floats, so the reader meets a whole number
  // where a fraction is also possible.
  oDie.Add("Static", PropertyValue::Bool(true)).Add("Speed", PropertyValue::Int(2)).Add("Breakpoint", Breakpoint("Attachment", 1.5f));

  // Walk and die are base animations, wave an overlay.
  PropertyBlock oSet;
  oSet.Add("Name", PropertyValue::String("farm"));
  oSet.Add("NamedAnimation", PropertyValue::Block(Animation("walk", "Walk", oWalk)));
  oSet.Add("NamedAnimation", PropertyValue::Block(Animation("wave", "Wave", oWave)));
  oSet.Add("NamedAnimation", PropertyValue::Block(Animation("die", "Die", oDie)));
  // LinkFrom is a list of texts here and a single text in the block below, so the two links cover
  // both forms of the same property.
  oSet.Add("ALink", PropertyValue::Block(PropertyBlock()
                                             .Add("LinkFrom", PropertyValue::Strings({"walk"}))
                                             .Add("LinkTo", PropertyValue::String("die"))
                                             .Add("BlendInTime", PropertyValue::Float(0.1f))
                                             .Add("FinishType", PropertyValue::String("EndOfAnim"))));
  oSet.Add("ABack", PropertyValue::Block(PropertyBlock()
                                             .Add("LinkFrom", PropertyValue::String("die"))
                                             .Add("LinkTo", PropertyValue::String("walk"))
                                             .Add("AutoTransition", PropertyValue::Bool(true))));
  PropertyBlock oMain;
  oMain.Add("NamedAnimationSet", PropertyValue::Block(oSet));

  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  // The set finds its motion through ExportedName, so Walk, Wave and Die must be the names of
  // sequences in Skeleton(). Skeleton and property tree share one section and are told apart by
  // their symbols.
  oWriter.AddSymbol("Skeleton", rSection, fixtures::AddSkeleton(rSection, Skeleton()).uiRecord);
  oWriter.AddSymbol("Main", rSection, fixtures::AddPropertyTree(rSection, oMain));
  return {{"set", oWriter.Write(false)}};
}
const SeedRegistration kRegisterAnimationSetSeeds{"animation_sets", AnimationSetSeeds};

// Unit types and flag sets

std::vector<Seed> UnitTypeSeeds()
{
  using fixtures::PropertyNode;
  // Makes the Unit block that each type needs, so that a type below shows only what is special
  // about it.
  auto fnUnit = [](const char* a_szName, const char* a_szClass, const char* a_szSteer) {
    return PropertyNode::Block({{"Name", PropertyNode::String(a_szName)},
                                {"ScreenName", PropertyNode::LocaleString(2)},
                                {"TClass", PropertyNode::String(a_szClass)},
                                {"Steer", PropertyNode::String(a_szSteer)}});
  };
  // Besides ordinary types the tree holds some that test the reader. "Cow" and "COW" differ only
  // in case, hen asks for a class called NoSuchClass, WhenUse is an Int where its neighbours are
  // blocks, and ItemFacing mixes an Int into its Floats.
  const PropertyNode oMain = PropertyNode::Block({
      {"Cow", PropertyNode::Block({{"Unit", fnUnit("Cow", "AUnit", "AStationarySteer")},
                                   {"ASteerTraits", PropertyNode::Block({{"Radius", PropertyNode::Float(0.5f)}, {"MaxSpeed", PropertyNode::Int(4)}})},
                                   {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"cow_a", "cow_b"})}})},
                                   {"AUnitCollisionComponentData", PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(0.75f)}})}})},
      {"egg", PropertyNode::Block({{"Unit", fnUnit("egg", "AUnit", "AThrowItemSteer")},
                                   {"AObjectTraits",
                                    PropertyNode::Block({{"Heavy", PropertyNode::Bool(true)},
                                                         {"WhenThrow", PropertyNode::Block({{"Strength", PropertyNode::Float(3.0f)}})},
                                                         {"WhenBreak", PropertyNode::Block({})},
                                                         {"WhenUse", PropertyNode::Int(1)},
                                                         {"HoldOffset", PropertyNode::Array({PropertyNode::Float(1.0f), PropertyNode::Float(2.0f),
                                                                                             PropertyNode::Float(3.0f)})},
                                                         {"ItemFacing", PropertyNode::Array({PropertyNode::Float(0.0f), PropertyNode::Int(1),
                                                                                             PropertyNode::Float(0.0f), PropertyNode::Float(1.0f)})},
                                                         {"Restitution", PropertyNode::Float(0.3f)},
                                                         {"MaxCarry", PropertyNode::Int(6)}})}})},
      {"hen", PropertyNode::Block({{"Unit", fnUnit("hen", "NoSuchClass", "")},
                                   {"AUnitModelStaticData", PropertyNode::Block({{"Model", PropertyNode::String("hen")}})},
                                   {"Other", PropertyNode::Int(3)}})},
      {"COW", PropertyNode::Block({{"Unit", fnUnit("cow", "AUnit", "")}})},
  });
  // Component data: control, interaction, object traits, attached and swapped models, a face.
  const PropertyNode oComponents = PropertyNode::Block({
      {"rider", PropertyNode::Block({{"Unit", fnUnit("rider", "AUnit", "AStationarySteer")},
                                     {"AControlComponentData", PropertyNode::Block({{"inputmap", PropertyNode::String("PlayerMap")},
                                                                                    {"type", PropertyNode::String("ABikeControlComponent")},
                                                                                    {"gamestates", PropertyNode::Strings({"ASimState", "nothing"})}})},
                                     {"AInteractionComponentData", PropertyNode::Block({{"spontaneousinteractions", PropertyNode::Bool(false)},
                                                                                        {"allowconversation", PropertyNode::Int(1)}})}})},
      {"hatstand", PropertyNode::Block({{"Unit", fnUnit("hatstand", "AUnit", "")},
                                        {"AObjectTraits", PropertyNode::Block({{"Obstruction", PropertyNode::Bool(true)}, {"AutoPickup", PropertyNode::Int(1)}})},
                                        {"AModelAttachComponentData", PropertyNode::Block({{"Models", PropertyNode::Strings({"hat", "scarf"})}})},
                                        {"AModelSwapComponentData", PropertyNode::Block({{"Models", PropertyNode::Strings({})}})}})},
      {"owl", PropertyNode::Block({{"Unit", fnUnit("owl", "AUnit", "AStationarySteer")},
                                   {"AUnitFacialComponentData", PropertyNode::Block({{"LookUpLimit", PropertyNode::Float(0.5f)},
                                                                                     {"LookSpeed", PropertyNode::Int(3)},
                                                                                     {"BoneName", PropertyNode::String("c_head")}})}})},
  });
  // The first two seeds are one tree, plain and compressed, so both ways of reading start from
  // equal content.
  return {{"types", fixtures::PropertyTreeWriter::WriteFile(oMain)},
          {"types_compressed", fixtures::PropertyTreeWriter::WriteFile(oMain, true)},
          {"component_data", fixtures::PropertyTreeWriter::WriteFile(oComponents)}};
}
const SeedRegistration kRegisterUnitTypeSeeds{"unit_types", UnitTypeSeeds};

std::vector<Seed> ComponentStateSeeds()
{
  // The interaction component's quick-save record: the tag, seven values.
  std::vector<uint8_t> oRecord;
  const char acTag[] = "InteractionComponent";
  // sizeof counts the terminating zero, so the tag takes 21 bytes, twenty letters and the zero.
  oRecord.insert(oRecord.end(), acTag, acTag + sizeof(acTag));
  const float afTimes[] = {3.0f, 12.0f, 0.5f, 10.0f, 20.0f, -1.0f};
  // The floats are appended in the machine's own byte order, four bytes each. With the tag and the
  // index after them the record is 21 + 24 + 4 = 49 bytes long.
  for (float fValue : afTimes)
  {
    uint8_t aBytes[4];
    memcpy(aBytes, &fValue, 4);
    oRecord.insert(oRecord.end(), aBytes, aBytes + 4);
  }
  const int32_t iIndex = 1;
  uint8_t aIndex[4];
  memcpy(aIndex, &iIndex, 4);
  oRecord.insert(oRecord.end(), aIndex, aIndex + 4);

  // Then an inventory: two stacks (count, carrier type, unit type).
  std::vector<uint8_t> oInventory = oRecord;
  // Appends to the copy, so oRecord stays the plain record and the second seed is that record with
  // the inventory behind it.
  auto Int = [&oInventory](int32_t a_iValue) {
    uint8_t aBytes[4];
    memcpy(aBytes, &a_iValue, 4);
    oInventory.insert(oInventory.end(), aBytes, aBytes + 4);
  };
  // Within this function the name hides the Text defined at the top. This one keeps the
  // terminating zero, which is what marks the end of a text, as no length is stored.
  auto Text = [&oInventory](const char* a_szText) { oInventory.insert(oInventory.end(), a_szText, a_szText + strlen(a_szText) + 1); };
  // The number of stacks, which must match the groups that follow: 3 of "egg" and then 25 of
  // "apple". Each stack puts its count before its two texts.
  Int(2);
  Int(3);
  Text("player");
  Text("egg");
  Int(25);
  Text("");
  Text("apple");
  return {{"interaction", oRecord}, {"interaction_inventory", oInventory}};
  // The game-event memory's record: the tag, then per list a count and
  // (id, value) pairs.
  std::vector<uint8_t> oEvents;
  const char acEventTag[] = "UnitGameEventComponent";
  oEvents.insert(oEvents.end(), acEventTag, acEventTag + sizeof(acEventTag));
  auto fnPut = [&](int32_t a_iValue) {
    uint8_t aValue[4];
    memcpy(aValue, &a_iValue, 4);
    oEvents.insert(oEvents.end(), aValue, aValue + 4);
  };
  fnPut(2);
  fnPut(1);
  oEvents.push_back(5);
  fnPut(3);
  oEvents.push_back(0xFF);
  fnPut(1);
  fnPut(2);
  oEvents.push_back(1);
  return {{"interaction", oRecord}, {"events", oEvents}};
}
const SeedRegistration kRegisterComponentStateSeeds{"component_state", ComponentStateSeeds};

std::vector<Seed> InteractionEventSeeds()
{
  // The event manager's record: the tag, the id counter, the number active,
  // then two active events (a gift, a fear) and one kept quest event.
  std::vector<uint8_t> oRecord;
  // Copies a value's bytes as they lie in memory. The number, float and text helpers all go
  // through it, so the record is packed and in the machine's byte order.
  auto fnBytes = [&oRecord](const void* a_pValue, size_t a_uiSize) {
    const uint8_t* pBytes = static_cast<const uint8_t*>(a_pValue);
    oRecord.insert(oRecord.end(), pBytes, pBytes + a_uiSize);
  };
  auto fnInt = [&](int32_t a_iValue) { fnBytes(&a_iValue, 4); };
  auto fnFloat = [&](float a_fValue) { fnBytes(&a_fValue, 4); };
  // The added 1 takes the terminating zero along. Texts carry no length, so the zero is what
  // separates a text from the field behind it.
  auto fnText = [&](const char* a_szText) { fnBytes(a_szText, strlen(a_szText) + 1); };
  // The base fields: categories, rank, duration, strength, falloff, age, id.
  auto fnBase = [&](uint16_t a_uiCategories, uint8_t a_uiRank, float a_fAge, int32_t a_iId) {
    // Twenty bytes: 2 + 1 + 4 + 4 + 1 + 4 + 4. The fields are appended one by one and not as a
    // struct, so no padding gets between them.
    fnBytes(&a_uiCategories, 2);
    oRecord.push_back(a_uiRank);
    fnFloat(480.0f);
    fnFloat(1.0f);
    oRecord.push_back(2);
    fnFloat(a_fAge);
    fnInt(a_iId);
  };
  // The tag opens the record. The ids given to the events below are 2, 1 and 3, all under the 4
  // written first after it. The 2 just before the first event is the number of events in the first
  // group, and a single 1 stands in the same way before the quest event.
  fnText("InteractionEventManager");
  fnInt(4);
  fnInt(3);
  fnInt(2);
  // Each event puts its class name first, then its own fields, then the base fields. There is no
  // length, so a reader that takes one field too many or too few for a class loses its place for
  // everything behind.
  fnText("AInteractionGiftEvent");
  fnFloat(0.5f);
  fnFloat(15.0f);
  fnText("apple");
  fnInt(3);
  fnText("farmer");
  fnText("cow");
  fnBase(0x2008, 118, 10.0f, 2);
  fnText("AInteractionFearEvent");
  fnText("");
  fnFloat(0.0f);
  fnFloat(15.0f);
  fnBase(0x1004, 0, 100.0f, 1);
  fnInt(1);
  fnText("AInteractionQuestEvent");
  fnInt(-1);
  oRecord.push_back(1);
  oRecord.push_back(0);
  fnText("farmer");
  fnBase(0x4000, 10, 500.0f, 3);
  return {{"events", oRecord}};
}
const SeedRegistration kRegisterInteractionEventSeeds{"interaction_events", InteractionEventSeeds};

std::vector<Seed> FlagSetSeeds()
{
  using fixtures::PropertyNode;
  // The mask group comes first but names a and d, which are defined further down and in two
  // different sets. Its flags can be resolved only with the whole file at hand.
  const PropertyNode oMain = PropertyNode::Block({
      {"maskgroup", PropertyNode::Block({{"name", PropertyNode::String("friends")}, {"flags", PropertyNode::Strings({"a", "d"})}})},
      {"first", PropertyNode::Strings({"a", "b", "c"})},
      {"second", PropertyNode::Strings({"d", "e"})},
  });
  return {{"flags", fixtures::PropertyTreeWriter::WriteFile(oMain)}};
}
const SeedRegistration kRegisterFlagSetSeeds{"flag_sets", FlagSetSeeds};

// ---------------------------------------------------------------------------
// The regrowth data file, a locator file and a quick-save record

std::vector<Seed> RegrowthSeeds()
{
  fixtures::RegrowthFile oFile;
  oFile.oModels = {"data/models/apple.kvz", "data/models/crate.kvz"};
  // The reference points into oTypes, and the next emplace_back may move the elements. So the
  // apple is filled in completely before the crate is added, and rApple is not used after that.
  fixtures::RegrowthType& rApple = oFile.oTypes.emplace_back();
  rApple.oName = "apple";
  rApple.iNumStages = 2;
  rApple.uiFirstModel = 0;
  rApple.uiTypeFlags = 1;
  rApple.uiNumFruits = 2;
  fixtures::RegrowthType& rCrate = oFile.oTypes.emplace_back();
  rCrate.oName = "crate";
  rCrate.oBonePrefix = "crate";
  rCrate.uiFirstModel = 1;
  rCrate.uiTypeFlags = 2 | 32;
  rCrate.oInteraction = "smash";
  // The schema is found by its name: the locator "crate_coins" below joins the type name crate
  // with this "coins".
  oFile.oSchemas = {{"coins", {{"coin", 3, 0.6f}}}};

  fixtures::LocatorFile oLocators;
  // The names alone tell the locators apart. All share a rotation of identity, one position and
  // the parameter 5, whose low nibble gives scale code 5 and whose high nibble gives light code 0.
  for (const char* szName : {"Fruit1", "Fruit2", "Fruit3", "crate_coins"})
    oLocators.oLocators.push_back(fixtures::TerrainLocator{szName, {0, 0, 0, 1}, {1.0f, 2.0f, 0.0f}, 5, 0});
  // The one group starts at locator 0 and covers all four, so its count has to follow the list of
  // names above.
  oLocators.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, 4}};
  fixtures::KVZWriter oLocatorWriter;
  fixtures::AddLocators(oLocatorWriter, oLocatorWriter.AddSection(), oLocators);

  // The crate's section (one growing, none empty), the ripe groups, no
  // nodes, the light slots, the respawn counter and the tag.
  fixtures::ByteBuffer oRecord;
  oRecord.Put<uint32_t>(1);
  oRecord.Put<float>(1.0f);
  oRecord.Put<uint8_t>(185);
  oRecord.Put<uint32_t>(0);
  for (int i = 0; i < 8; i++) oRecord.Put<uint32_t>(i == 7 ? 0x40000000u : 0u);
  oRecord.Put<uint32_t>(0);
  oRecord.Put<uint32_t>(0);
  // Twenty-two slots of three integers, 66 values. i % 3 is 0 at the start of each slot, so each
  // begins with -1 and goes on with two zeros.
  for (int i = 0; i < 22 * 3; i++) oRecord.Put<int32_t>(i % 3 == 0 ? -1 : 0);
  oRecord.Put<uint32_t>(1);
  // The tag stands last. A field added or left out above would move it from the place where a
  // reader looks for it.
  oRecord.PutString("ARManEnd");
  const std::vector<uint8_t> oRegrowth = fixtures::WriteRegrowth(oFile);
  return {{"farm", JoinFiles({{"Data/treeregrowth/treeregrowth.kvz", oRegrowth}, {"loc.kvz", oLocatorWriter.Write()}, {"record", oRecord.Bytes()}})},
          {"file_alone", oRegrowth}};
}
const SeedRegistration kRegisterRegrowthSeeds{"regrowth", RegrowthSeeds};

// A gate name alone, and a locator file of gates with a gates' record.
std::vector<Seed> GateSeeds()
{
  fixtures::LocatorFile oLocators;
  // The names cover the forms a parser has to split: with and without a number, an angle after an
  // underscore, a negative angle that follows the number directly, the ending "inverted", and a
  // fence that does not begin with wgate.
  for (const char* szName : {"wgate_barn_padlock01", "wgate_barn_whitegate01_90", "wgate_barn_browngate02-90inverted", "wgate_nightbarn_barndoor01_120",
                             "wgate_oak_golfgate", "tomatofence1"})
    oLocators.oLocators.push_back(fixtures::TerrainLocator{szName, {0, 0, 0, 1}, {1.0f, 2.0f, 0.0f}, 5, 0});
  // The count 6 is the number of names in the list above and has to change with it.
  oLocators.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, 6}};
  fixtures::KVZWriter oLocatorWriter;
  fixtures::AddLocators(oLocatorWriter, oLocatorWriter.AddSection(), oLocators);
  fixtures::ByteBuffer oRecord;
  oRecord.PutString("AGateManager");
  oRecord.Put<uint8_t>(0x06);
  // The first seed is nothing but a gate name. In the second JoinFiles writes no header for the
  // first file, so that input begins with a gate name too, and the head can be read in the same
  // way in both.
  return {{"name", Text("wgate_woods_junkgate12-45inverted")},
          {"gates", JoinFiles({{"name", Text("wgate_golf_")}, {"loc.kvz", oLocatorWriter.Write()}, {"record", oRecord.Bytes()}})}};
}
const SeedRegistration kRegisterGateSeeds{"gates", GateSeeds};

std::vector<Seed> SkinLightingSeeds()
{
  // A light has four texture slots, and nullopt leaves the last slot of the first light open. The
  // second light uses the same three textures in another order and b.dds twice. Each name has to
  // be in the library made below.
  const std::vector<uint8_t> oLights = fixtures::WriteSkinLighting(
      {fixtures::SkinLight{{"a.dds", "b.dds", "c.dds", std::nullopt}, {"hide", "coat"}}, fixtures::SkinLight{{"c.dds", "b.dds", "a.dds", "b.dds"}, {"skin"}}});
  fixtures::KVZWriter oLibrary;
  fixtures::KVZWriter::Section& rLibrary = oLibrary.AddSection();
  oLibrary.AddSymbol("MLQ", rLibrary,
                     fixtures::AddMaterialLibrary(rLibrary, {{"a.dds", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)},
                                                             {"b.dds", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)},
                                                             {"c.dds", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)}})
                         .uiTable);
  return {{"two_lights", JoinFiles({{"Data/MiscTextures/SkinLighting.kvz", oLights}, {"Data/MiscTextures/SkinLighttex.mlq", oLibrary.Write()}})},
          {"lights_alone", oLights}};
}
const SeedRegistration kRegisterSkinLightingSeeds{"skin_lighting", SkinLightingSeeds};

// The high-score data file with charts of both orders, and saved blocks.
std::vector<Seed> HighScoreFileSeeds()
{
  fixtures::HighScoreFile oFile;
  for (int32_t i = 0; i < 3; i++)
  {
    fixtures::HighScoreEntry oEntry;
    // The records are 0, 2 and 4, so a record number is not the same as the entry's place and the
    // two cannot be mixed up unnoticed.
    oEntry.iRecord = i * 2;
    oEntry.iScoreOrder = i;
    // Five places with the ids 130 to 134 and scores that fall by ten from 50 to 10.
    for (int32_t p = 0; p < 5; p++) oEntry.aPlaces[size_t(p)] = {130 + p, float(50 - p * 10)};
    oEntry.afGrades = {100.0f, 80.0f, 60.0f, 40.0f, 20.0f, 10.0f};
    oEntry.iNameId = 600 + i;
    // The comparison yields 1 for the third entry and 0 for the first two.
    oEntry.iFlags = i == 2;
    oFile.oEntries.push_back(oEntry);
  }
  return {{"three_games", fixtures::HighScoreFileBytes(oFile)}};
}
const SeedRegistration kRegisterHighScoreFileSeeds{"high_score_file", HighScoreFileSeeds};

std::vector<Seed> HighScoreBlockSeeds()
{
  fixtures::ByteBuffer oBlock;
  // Each of the 90 charts is six integers, one word, five integers and five floats, 17 * 4 = 68
  // bytes, which makes 6120 bytes for the block. The charts have no header, so their number and
  // size must be what the reader assumes.
  for (int32_t r = 0; r < 90; r++)
  {
    for (int32_t i : {r, r % 3, -1, 600 + r, -1, 0}) oBlock.Put<int32_t>(i);
    oBlock.Put<uint32_t>(r == 4 ? 1 : 0);
    // Place 1 gets -2 and the other places an id from 130 up, so each chart holds a negative entry
    // between ordinary ones.
    for (int32_t p = 0; p < 5; p++) oBlock.Put<int32_t>(p == 1 ? -2 : 130 + p);
    // The first three places score 30, 25 and 20 and the last two nothing.
    for (int32_t p = 0; p < 5; p++) oBlock.Put<float>(p < 3 ? float(30 - p * 5) : 0.0f);
  }
  return {{"charts", oBlock.Bytes()}};
}
const SeedRegistration kRegisterHighScoreBlockSeeds{"high_score_block", HighScoreBlockSeeds};

// ---------------------------------------------------------------------------
// The quest list, quest files and tier table

std::vector<Seed> QuestSeeds()
{
  using fixtures::PropertyNode;
  // Wraps a quest's elements in the fields that both quests share. The elements are a list of
  // pairs, which keeps their order, and are taken by value so that they can be moved into the
  // block.
  auto fnQuest = [](const std::string& a_rName, std::vector<std::pair<std::string, PropertyNode>> a_aElements) {
    return PropertyNode::Block({{"name", PropertyNode::String(a_rName)},
                                {"qgiver", PropertyNode::String("gwenda")},
                                {"time", PropertyNode::Float(100.0f)},
                                {"txt", PropertyNode::LocaleString(3)},
                                {"endseqblocks", PropertyNode::Bool(true)},
                                {"elements", PropertyNode::Block(std::move(a_aElements))}});
  };
  const std::vector<uint8_t> oQuests = fixtures::QuestFile({
      {"q1", fnQuest("Fetch", {{"dummy", PropertyNode::Block({{"block", PropertyNode::Bool(true)}, {"worldlocation", PropertyNode::String("unit(duck)")}})},
                               {"gift", PropertyNode::Block({{"amount", PropertyNode::Int(2)}, {"gifttype", PropertyNode::String("apple")},
                                                             {"receivertype", PropertyNode::String("cow")}})}})},
      {"q2", fnQuest("Race", {{"gameevent", PropertyNode::Block({{"minigame", PropertyNode::String("BikeRace")},
                                                                 {"players", PropertyNode::Strings({"ai", "player"})},
                                                                 {"winplayer", PropertyNode::String("player")},
                                                                 {"variant", PropertyNode::Int(2)}})},
                              {"locate", PropertyNode::Block({{"goal", PropertyNode::String("pen")}, {"network", PropertyNode::String("farm")},
                                                              {"radius", PropertyNode::Float(3.0f)}})}})},
  });
  // The rows name quests by their "name" value, Fetch and Race, and not by the keys q1 and q2.
  // Each of the two names stands in two rows.
  const std::vector<uint8_t> oTiers = fixtures::TierDataFile({{1, 1, "Fetch"}, {1, 2, "Race"}, {2, 1, "Fetch"}, {3, 2, "Race"}});
  // The list holds bare names: "story" leads to Data/Quests/story.kvz, so the path in the joined
  // input must be built from it. The second seed comes without quest files, and its list has a
  // name with "../" that leads out of the folder.
  return {{"story", JoinFiles({{"Data/QuestLst.kvz", fixtures::QuestListFile({"story"})},
                               {"Data/Quests/story.kvz", oQuests},
                               {"Data/Quests/tier_data.kvz", oTiers}})},
          {"list_only", fixtures::QuestListFile({"missing", "../outside"})}};
}
const SeedRegistration kRegisterQuestSeeds{"quest_files", QuestSeeds};

// ---------------------------------------------------------------------------
// The animal spawn file

std::vector<Seed> AnimalSpawnSeeds()
{
  fixtures::AnimalSpawnFile oFile;
  // The spawns below refer to types, names, quests and goals by number and not by text, so the
  // entries of these tables must keep their order.
  oFile.aTables[fixtures::kTableUnitType] = {"cow", "dog", "sheep"};
  oFile.aTables[fixtures::kTableUnitName] = {"N", "solo", "helper", "lamb"};
  oFile.aTables[fixtures::kTableQuest] = {"Q"};
  oFile.aTables[fixtures::kTableGoal] = {"pen"};
  oFile.aSpawns.push_back(fixtures::AnimalSpawnDesc::Active(fixtures::SpawnDataDesc::Of(0x05, 3, 1, 1)));
  oFile.aSpawns.push_back(fixtures::AnimalSpawnDesc::Active(fixtures::SpawnDataDesc::Of(0x06, 1, 2, 3)));
  oFile.aSpawns.push_back(fixtures::AnimalSpawnDesc{0x0A, 1, fixtures::SpawnDataDesc::Of(0x05, 1, 2, 2)});
  oFile.aQuestTierSpawns.push_back({1, 1, fixtures::SpawnDataDesc::Of(0x35, 1, 2, 3)});
  oFile.aSaveableUnits.push_back({3, 4, 1, 0});
  // The copy is taken once oFile is complete, so the two files differ only in the sets that this
  // one leaves out.
  fixtures::AnimalSpawnFile oBare = oFile;
  oBare.bOmitSets = true;
  return {{"farm", fixtures::WriteAnimalSpawnFile(oFile)}, {"tables_only", fixtures::WriteAnimalSpawnFile(oBare)}};
}
const SeedRegistration kRegisterAnimalSpawnSeeds{"animal_spawn", AnimalSpawnSeeds};

// ---------------------------------------------------------------------------
// The controls file of the input maps

std::vector<Seed> ControlsFileSeeds()
{
  using fixtures::PropertyNode;
  // The same inputs serve both maps: Escape is Cancel in one and Menu in the other, Context1 is OK
  // and Jump. What an input does thus depends on the map that is active.
  const PropertyNode oMaps = fixtures::MakeControls({
    {"DialogInputMap", {{"OK", {"Return", "Button1", "Context1"}}, {"Cancel", {"Escape", "Context2"}}, {"Up", {"Up", "DPadUp"}}}},
    {"GameInputMap", {{"Jump", {"Space", "Context1"}}, {"Forward", {"W", "Left Stick Up"}}, {"Move", {"Virtual Stick", "Left Stick"}},
                      {"Menu", {"Escape", "Start"}}}},
  });
  // Values of the wrong kind, unknown names and a map defined twice: each
  // is logged and skipped or kept as a binding that never fires.
  const PropertyNode oOdd = PropertyNode::Block({
    {"DialogInputMap", PropertyNode::Block({{"OK", PropertyNode::Array({PropertyNode::String("Return"), PropertyNode::Int(7)})},
                                            {"Cancel", PropertyNode::String("Escape")},
                                            {"NoSuchCommand", PropertyNode::Strings({"Q"})},
                                            {"Back", PropertyNode::Strings({"NoSuchKey", "Backspace"})}})},
    {"Volume", PropertyNode::Float(0.5f)},
    {"DialogInputMap", PropertyNode::Block({{"OK", PropertyNode::Strings({"Space"})}})},
    {"Empty", PropertyNode::Block({})},
  });
  // The well-formed maps are written plain and compressed. The odd values need only the plain
  // form, since the tree is what they test.
  return {{"maps", fixtures::PropertyTreeWriter::WriteFile(oMaps)},
          {"maps_compressed", fixtures::PropertyTreeWriter::WriteFile(oMaps, true)},
          {"odd_values", fixtures::PropertyTreeWriter::WriteFile(oOdd)}};
}
const SeedRegistration kRegisterControlsFileSeeds{"controls_file", ControlsFileSeeds};

// Sound-breakpoint tables

std::vector<Seed> SoundBreakpointSeeds()
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  // The rows "cow" and "Cow" differ only in case, and the sound lists have three entries or none,
  // so the rows refer to lists of different length. uiTable of the returned layout is the offset
  // that the symbol has to name.
  const fixtures::SoundBreakpointLayout oLayout =
      fixtures::AddSoundBreakpoints(rSection, {{"cow", "Walk", 0.5f, 3, 1, "Hand", {"dust", "", "mud"}},
                                               {"Cow", "idle", 1.0f, -1, 6, "", {}},
                                               {"", "Run", 0.0f, 7, 0, "Root", {}}});
  oWriter.AddSymbol("Main", rSection, oLayout.uiTable);
  return {{"table", oWriter.Write(false)}};
}
const SeedRegistration kRegisterSoundBreakpointSeeds{"sound_breakpoints", SoundBreakpointSeeds};

// Subtitle files: two recordings, and one whose line count runs past the file

std::vector<Seed> SubtitleSeeds()
{
  fixtures::SubtitleWriter oGood;
  // A line is its start, its end and its text. The two lines of "intro" meet at 1000, where one
  // ends and the next begins, while "late" leaves a gap from 900 to 1200.
  oGood.AddRecording("intro", {{0, 1000, u"Hello there."}, {1000, 2500, u"Welcome to the farm."}});
  oGood.AddRecording("late", {{500, 900, u"Later."}, {1200, 1600, u""}});
  fixtures::SubtitleWriter oLong;
  // The recording has one line but declares 40, so a reader that goes by the count alone would run
  // 39 lines past it.
  oLong.AddRecordingWithCount("long", {{0, 1000, u"One."}}, 40);
  return {{"two_recordings", oGood.Write()}, {"count_past_the_file", oLong.Write()}};
}
const SeedRegistration kRegisterSubtitleSeeds{"subtitles", SubtitleSeeds};

// Movies: one with a track, one of several frames; quest voice-over sets;
// splines.

std::vector<Seed> MovieSeeds()
{
  fixtures::MovieWriter::Movie oTone = fixtures::MovieWriter::Solid(16, 8, 2, 0xFF336699);
  // The track is added to oTone in place, so this has to happen before Write. The second movie is
  // passed straight on and stays silent.
  fixtures::MovieWriter::AddToneTrack(oTone, 440.0f, 22050, 0.05f);
  return {{"with_track", fixtures::MovieWriter::Write(oTone)},
          {"wide", fixtures::MovieWriter::Write(fixtures::MovieWriter::Solid(64, 30, 3, 0x80102030))}};
}
const SeedRegistration kRegisterMovieSeeds{"movie", MovieSeeds};

std::vector<Seed> QuestVoiceOverSeeds()
{
  // The last two numbers of the pig's set are its next line, 40, and a stored line count of 200.
  // WriteQuestVOSets puts 200 into the count byte while the record still has room for twelve
  // numbers, so a reader has to limit the count itself.
  return {{"two_sets", fixtures::WriteQuestVOSets({{"cow_moo", {0, 0}, 2, 1.5f}, {"hen_cluck", {0}, 0, 1.0f}})},
          {"count_past_twelve", fixtures::WriteQuestVOSets({{"pig_oink", {0, 0, 0}, 0, 1.0f, 40, 200}})}};
}
const SeedRegistration kRegisterQuestVoiceOverSeeds{"quest_voice_over", QuestVoiceOverSeeds};

std::vector<Seed> SplineSymbolSeeds()
{
  using fixtures::SplineSegmentDesc;
  fixtures::KVZWriter oWriter;
  // Line makes a straight segment, and the new start tangent then bends it. The second segment
  // starts at (4, 0, 0), where the first one ends, so the route has no gap.
  SplineSegmentDesc oCurve = SplineSegmentDesc::Line({0, 0, 0}, {4, 0, 0});
  oCurve.aStartTangent = {0, 0, 6};
  fixtures::AddSpline(oWriter, "route", {oCurve, SplineSegmentDesc::Line({4, 0, 0}, {4, 0, 9})});
  // The 5 is written as the segment count although the list has one segment.
  fixtures::AddSpline(oWriter, "short", {SplineSegmentDesc::Line({0, 0, 0}, {1, 0, 0})}, 5);
  return {{"two_splines", oWriter.Write(false)}};
}
const SeedRegistration kRegisterSplineSymbolSeeds{"spline_symbols", SplineSymbolSeeds};

// The cooking data: two ingredients, a kitchen recipe and a cocktail with a
// name no ingredient has.
std::vector<Seed> CookingDataSeeds()
{
  fixtures::CookingData oData;
  oData.oIngredients = {{"apple", 1, 0.5f, 0}, {"flour"}};
  // A recipe names its ingredients by text, so the names have to match the list above. The pie
  // lists apple twice, so an ingredient may count more than once.
  oData.oRecipes.push_back({900, "applepie", 5, 1, "Corwen Apple Pie", {"apple", "flour", "apple"}});
  oData.oRecipes.push_back({901, "punch", 9, 2, "", {"mint"}});
  return {{"book", fixtures::WriteCooking(oData)}};
}
const SeedRegistration kRegisterCookingDataSeeds{"cooking_data", CookingDataSeeds};

// The gopher price list: one record of each kind, a held item, an unlock
// quest and requirements; and a record whose name lies outside the file.
std::vector<Seed> GopherPriceListSeeds()
{
  std::vector<fixtures::PriceListRecord> aRecords = {{"deco_lamp", 0, 947, 20, 1},       {"seed_bag", 1, 400, 5, 2, 10, "deco_lamp"},
                                                     {"bike_upgrade1", 4, 310, 50, 0, 1}, {"discount", 2, 896, 30, 5, 1},
                                                     {"honey", 3, 381, 7, 3, 0},          {"never", 5, 500, 1, 1, 1, "", "Some Quest"}};
  std::vector<fixtures::PriceListRecord> aBad = aRecords;
  // The value is stored as it is in place of a pointer to the name. It lies far beyond the end of
  // the file, and adding only 16 to it passes the largest signed 32-bit number, so a check that
  // adds before it compares can overflow. Several seeds below use it in the same way.
  aBad[1].oBadName = 0x7FFFFFF0u;
  return {{"each_kind", fixtures::WritePriceList(aRecords)}, {"bad_name", fixtures::WritePriceList(aBad, 9)}};
}
const SeedRegistration kRegisterGopherPriceListSeeds{"gopher_price_list", GopherPriceListSeeds};

// The cook's animation names: the ten roles, and a count past the table.
std::vector<Seed> CookingStringsSeeds()
{
  std::vector<std::string> aNames;
  // Ten distinct names, pig_anim0 to pig_anim9, so that two roles mixed up in reading can be told
  // apart.
  for (int i = 0; i < 10; i++) aNames.push_back("pig_anim" + std::to_string(i));
  fixtures::KVZWriter oTen, oLong;
  fixtures::AddCookingStrings(oTen, aNames);
  fixtures::AddCookingStrings(oLong, {"idle", "cook"}, 40);
  return {{"ten", oTen.Write()}, {"count_past_table", oLong.Write()}};
}
const SeedRegistration kRegisterCookingStringsSeeds{"cooking_strings", CookingStringsSeeds};

// The shop's record (first byte even) and the cookbook (odd).
std::vector<Seed> ShopRecordSeeds()
{
  std::vector<uint8_t> aShop = {0, 3, 2, 0, 0, 0, 1, 20, 0, 0, 0};
  // Appends each value with its lowest byte first, by shifts, so the bytes are the same on any
  // machine. 947 is 0x3B3 and gives B3 03 00 00.
  for (uint32_t uiValue : {947u, 1u, 310u, 2u})
    for (int i = 0; i < 4; i++) aShop.push_back(uint8_t(uiValue >> (8 * i)));
  std::vector<uint8_t> aBook = {1, 1, 2, 0, 0, 0, 0x84, 3, 0, 0, 1, 4, 0x85, 3, 0, 0, 2, 1};
  return {{"shop", aShop}, {"cookbook", aBook}};
}
const SeedRegistration kRegisterShopRecordSeeds{"shop_records", ShopRecordSeeds};

// Cow tipping: the demo's level and one of every opcode with a lob, a jump
// back and a branch on the score.
std::vector<Seed> CowTippingDataSeeds()
{
  // The first number of an entry is the opcode. Each from 0 to 17 appears once and in rising
  // order, except 6, which stands near the end between 15 and 16.
  const fixtures::CowTippingLevel oAll = {{0, 0, 0, 0.0f},  {1, 2, 3, 0.0f},  {2, 2, 0, 6.0f},   {3, 1, 0, 0.0f},   {4, 0, 0, 0.5f},
                                          {5, 2, 17, 1.0f}, {7, 2, 8, 0.0f},  {8, 1, 17, 0.0f},  {9, 8, 0, 0.0f},   {10, 2, 0, 0.0f},
                                          {11, 0, 12, 1.0f}, {12, 1, 0, 0.0f}, {13, 0, 0, 2.5f},  {14, 0, 5, 0.0f},  {15, 0, 0, 30.0f},
                                          {6, 0, 1, 0.0f},  {16, 0, 0, 0.0f}, {17, 0, 0, 0.0f}};
  return {{"demo", fixtures::WriteCowTippingData(9.8f, {fixtures::DemoCowTippingLevel()})},
          {"every_opcode", fixtures::WriteCowTippingData(12.0f, {oAll, fixtures::DemoCowTippingLevel()})}};
}
const SeedRegistration kRegisterCowTippingDataSeeds{"cow_tipping_data", CowTippingDataSeeds};

// Gate crash: three computer players and every table; one entry whose
// address is a raw value.
std::vector<Seed> GateCrashDataSeeds()
{
  fixtures::GateCrashData oMud;
  oMud.aAI = {{1.0f, 0.1f, 0.1f, 0.0f}, {0.8f, 0.2f, 0.3f, 2.0f}, {1.2f, 0.05f, 0.0f, 0.0f}};
  fixtures::GateCrashData oBad = oMud;
  // The list runs alongside aAI. nullopt leaves the first player's entry as it is, and the raw
  // value takes the place of the second one's address; the third has no element here.
  oBad.aBadAI = {std::nullopt, 0x7FFFFFF0u};
  return {{"three_computers", fixtures::WriteGateCrashData(oMud)}, {"raw_address", fixtures::WriteGateCrashData(oBad)}};
}
const SeedRegistration kRegisterGateCrashDataSeeds{"gate_crash_data", GateCrashDataSeeds};

// Chasing chicks: two rows (the second without settings); one whose
// settings address is a raw value and whose variant count is above its rows.
std::vector<Seed> ChasingChicksDataSeeds()
{
  fixtures::ChasingChicksData oChicks;
  // Two rows with the fixture's default values. The second then loses its settings, so that one
  // row has them and one does not.
  oChicks.aRows.resize(2);
  oChicks.aRows[1].oAISettings.reset();
  fixtures::ChasingChicksData oBad = oChicks;
  oBad.oBadAISettings = 0x7FFFFFF0u;
  // Three variants are declared over two rows, so the third would be read from whatever follows
  // the table.
  oBad.oDeclaredVariants = 3;
  return {{"two_rows", fixtures::WriteChasingChicksData(oChicks)}, {"raw_address", fixtures::WriteChasingChicksData(oBad)}};
}
const SeedRegistration kRegisterChasingChicksDataSeeds{"chasing_chicks_data", ChasingChicksDataSeeds};

// The coop defender: three rows with waves of every kind; one whose thief
// text address is a raw value and whose wave count is above its table.
std::vector<Seed> CoopDefenderDataSeeds()
{
  fixtures::CoopData oCoop;
  oCoop.aRows.resize(3);
  // Only row 1 gets waves of its own; rows 0 and 2 keep what the fixture gives a new row.
  oCoop.aRows[1].aWaves = {{1, 2, 0}, {-1, 0, 1}};
  fixtures::CoopData oBad = oCoop;
  oBad.oBadCarryName = 0x7FFFFFF0u;
  // The count is changed in row 0 only, and in the copy. The list of waves stays as it was, so the
  // declared 40 has nothing behind it beyond the real waves.
  oBad.aRows[0].oDeclaredWaves = 40;
  return {{"three_rows", fixtures::WriteCoopData(oCoop)}, {"raw_address", fixtures::WriteCoopData(oBad)}};
}
const SeedRegistration kRegisterCoopDefenderDataSeeds{"coop_defender_data", CoopDefenderDataSeeds};

// The veggie-patch defender: plots of every kind, waves and named fences;
// one whose locator name address is a raw value.
std::vector<Seed> VeggiePatchDataSeeds()
{
  fixtures::VeggieData oVeggie;
  oVeggie.aRows.resize(2);
  // Five lists, one for each kind of plot, found by their place in the array. A list may hold more
  // than one locator, as the second does.
  oVeggie.aRows[1].aLocators = {std::vector<std::string>{"sprout1"}, {"carrot1", "carrot2"}, {"melon1"}, {"cabbage1"}, {"pumpkin1"}};
  oVeggie.aRows[1].aWaves = {{0, 2, 4.0f}, {1, 0, 2.0f}, {2, 15, 6.0f}};
  oVeggie.aRows[1].aFences = {{"fence01", -1}, {"gate_long_name", 2}};
  fixtures::VeggieData oBad = oVeggie;
  oBad.aRows[0].aLocators[1] = {"carrot1"};
  oBad.oBadLocatorName = 0x7FFFFFF0u;
  return {{"two_rows", fixtures::WriteVeggieData(oVeggie)}, {"raw_address", fixtures::WriteVeggieData(oBad)}};
}
const SeedRegistration kRegisterVeggiePatchDataSeeds{"veggie_patch_data", VeggiePatchDataSeeds};

// The tapper: the demo's tuning, and a level count apart from the table.
std::vector<Seed> TapperDataSeeds()
{
  fixtures::TapperData oWide = fixtures::DemoTapperData();
  // Only the declared number of levels changes. The table written is still the demo's, so the two
  // seeds differ in one count.
  oWide.oDeclaredLevels = 9;
  return {{"demo", fixtures::WriteTapperData(fixtures::DemoTapperData())}, {"wide_count", fixtures::WriteTapperData(oWide)}};
}
const SeedRegistration kRegisterTapperDataSeeds{"tapper_data", TapperDataSeeds};

// The games' line files: a closed square under the first honey swarm's
// symbol and the coin trail's, and the same with a count larger than its
// list.
std::vector<Seed> MiniGameLineFileSeeds()
{
  using fixtures::SplineSegmentDesc;
  // Each segment starts where the one before ends, and the last returns to (0, 0, 0), which closes
  // the path.
  const std::vector<SplineSegmentDesc> aSquare = {SplineSegmentDesc::Line({0, 0, 0}, {4, 0, 0}), SplineSegmentDesc::Line({4, 0, 0}, {4, 0, 4}),
                                                  SplineSegmentDesc::Line({4, 0, 4}, {0, 0, 4}), SplineSegmentDesc::Line({0, 0, 4}, {0, 0, 0})};
  fixtures::KVZWriter oLine;
  fixtures::AddSpline(oLine, "Line01", aSquare);
  fixtures::AddSpline(oLine, "sharpsquirt", aSquare);
  fixtures::KVZWriter oLong;
  fixtures::AddSpline(oLong, "Line01", aSquare, 40);
  // A negative count covers the other side of the check. Compared as a signed number -2 is below
  // any upper limit, and read as unsigned it becomes 4294967294.
  fixtures::AddSpline(oLong, "sharpsquirt", aSquare, -2);
  return {{"square", oLine.Write(false)}, {"count_too_large", oLong.Write(false)}};
}
const SeedRegistration kRegisterMiniGameLineFileSeeds{"minigame_line_files", MiniGameLineFileSeeds};

// The precision squirt's tuning: ten variants' rows, and two rows that
// declare ten.
std::vector<Seed> PrecisionSquirtDataSeeds()
{
  fixtures::PrecisionSquirtData oData;
  for (int r = 0; r < 10; r++)
  {
    fixtures::PrecisionSquirtRow oRow;
    // The rows differ in the second number of their first round, which runs from 10 to 19, so a
    // row taken for another shows in the value.
    oRow.aRounds = {{{60.0f, 10 + r}, {50.0f, 12}, {40.0f, 14}}};
    oData.aRows.push_back(oRow);
  }
  oData.oNumVariants = 10;
  fixtures::PrecisionSquirtData oShort = oData;
  // Only the rows are cut down. oNumVariants was copied and still says 10, so eight of the
  // declared rows are not there.
  oShort.aRows.resize(2);
  return {{"ten_variants", fixtures::WritePrecisionSquirtData(oData)}, {"rows_declared_past_the_file", fixtures::WritePrecisionSquirtData(oShort)}};
}
const SeedRegistration kRegisterPrecisionSquirtDataSeeds{"precision_squirt_data", PrecisionSquirtDataSeeds};

// The car chase's tuning file: both blocks, and one without "Ints".
std::vector<Seed> CarChaseTuningSeeds()
{
  fixtures::CarChaseTuning oNoInts;
  // Clearing the optional leaves the whole block out of the file, which is not the same as a block
  // of zeros.
  oNoInts.oInts.reset();
  return {{"both_blocks", fixtures::WriteCarChaseTuning(fixtures::CarChaseTuning())}, {"no_ints", fixtures::WriteCarChaseTuning(oNoInts)}};
}
const SeedRegistration kRegisterCarChaseTuningSeeds{"car_chase_tuning", CarChaseTuningSeeds};

// A hot-lap profile of three points; one whose count runs past its points.
std::vector<Seed> CarChaseHotLapSeeds()
{
  fixtures::CarChaseProfile oLong;
  // The points stay those of the default profile. Only the stored count becomes 1000, so it can be
  // met with a check against the size of the file.
  oLong.oCount = 1000;
  return {{"three_points", fixtures::WriteCarChaseProfile(fixtures::CarChaseProfile())}, {"long_count", fixtures::WriteCarChaseProfile(oLong)}};
}
const SeedRegistration kRegisterCarChaseHotLapSeeds{"car_chase_hotlap", CarChaseHotLapSeeds};

// Golf: a three-hole stroke course with set hole values, and the same with
// a hole entry left unrelocated and a count past the list.
std::vector<Seed> GolfDataSeeds()
{
  fixtures::GolfData oGolf;
  oGolf.aCourses.push_back({0, {1, 2, 18}, {60.0f, 50.0f, 40.0f}, true, false, std::nullopt});
  oGolf.aCourses.push_back({1, {3, 4}, {30.0f, 30.0f}, false, true, std::nullopt});
  // Only hole 1 gets values of its own. It is played on the first course, so they are reached from
  // there.
  oGolf.aHoles[1] = {0.5f, 0.1f, 0.3f, 0.2f};
  fixtures::GolfData oBad = oGolf;
  oBad.aBadEntries = {{1, 0x7FFFFFF0u}};
  // Course 1 lists the two holes 3 and 4 but declares twelve, so ten entries would be read from
  // beyond its list.
  oBad.aCourses[1].oDeclaredCount = 12;
  return {{"two_courses", fixtures::WriteGolfData(oGolf)}, {"raw_address", fixtures::WriteGolfData(oBad)}};
}
const SeedRegistration kRegisterGolfDataSeeds{"golf_data", GolfDataSeeds};

// Whack-a-raccoon: the demo's level, and two levels with codes of every
// kind whose counts are declared larger than their lists.
std::vector<Seed> WhackDataSeeds()
{
  fixtures::WhackData oWide;
  fixtures::WhackLevel oFirst;
  // The second number is a code, and negative ones stand next to the plain 4. The kinds are spread
  // over two levels, -200 and -300 coming in the second.
  oFirst.aSpawns = {{0.5f, -1, 1.0f, 0}, {1.0f, -2, 1.0f, 0}, {1.5f, 4, 1.0f, 1}, {2.0f, -100, 1.0f, 0}, {2.5f, -400, 1.0f, 0}};
  fixtures::WhackLevel oSecond;
  oSecond.aSpawns = {{0.5f, -200, 1.0f, 0}, {1.0f, -300, 1.0f, 0}};
  // Two spawns with 40 declared. The formations below are treated alike, two in the list and 60
  // declared, so each count has to be checked on its own.
  oSecond.oDeclaredCount = 40;
  oWide.aLevels = {oFirst, oSecond};
  oWide.aFormations = {{{0, 1, 2}, 3}, {{8, 7, 6, 5}, 4}};
  oWide.oDeclaredFormations = 60;
  return {{"demo", fixtures::WriteWhackData(fixtures::DemoWhackData())}, {"every_code", fixtures::WriteWhackData(oWide)}};
}
const SeedRegistration kRegisterWhackDataSeeds{"whack_data", WhackDataSeeds};

// Darts: the demo's rounds, a file with one round only, and plate names
// at the head of the input.
std::vector<Seed> DartsDataSeeds()
{
  fixtures::DartsData oShort = fixtures::DemoDartsData();
  oShort.aRounds.resize(1);
  // The names follow one another without a separator, so the end of a name can only be found from
  // the characters themselves.
  const std::string sNames = "coll_y_25coll_b_0coll_x_10coll_b_5x";
  return {{"demo", fixtures::WriteDartsData(fixtures::DemoDartsData())},
          {"one_round", fixtures::WriteDartsData(oShort)},
          {"plate_names", std::vector<uint8_t>(sNames.begin(), sNames.end())}};
}
const SeedRegistration kRegisterDartsDataSeeds{"darts_data", DartsDataSeeds};

// Chicken launch's tuning: the demo's values, and marks outside [0, 1]
// with a block missing.
std::vector<Seed> ChickenLaunchDataSeeds()
{
  fixtures::ChickenLaunchData oWide;
  // One mark lies above the range and the other below it, so both ends of a clamp come into use.
  oWide.aBashParams = {{"UnderPowerBash", 1.5f}, {"OverPowerBash", -2.0f}};
  oWide.aMisc.clear();
  return {{"demo", fixtures::WriteChickenLaunchData(fixtures::ChickenLaunchData())}, {"wide_marks", fixtures::WriteChickenLaunchData(oWide)}};
}
const SeedRegistration kRegisterChickenLaunchDataSeeds{"chicken_launch_data", ChickenLaunchDataSeeds};

// The replay record: three nodes with open levels, a status and values.
std::vector<Seed> ReplayRecordSeeds()
{
  fixtures::ByteBuffer oRecord;
  oRecord.Put<uint32_t>(0x52504C59);
  oRecord.Put<uint32_t>(3);
  for (int iNode = 0; iNode < 3; iNode++)
  {
    oRecord.Put<int32_t>(iNode);
    // Node n has its first n + 1 of twelve levels open, so node 0 has one and node 2 has three.
    // With the number before and three values after, a node takes 4 + 12 + 12 = 28 bytes.
    for (int iLevel = 0; iLevel < 12; iLevel++) oRecord.Put<uint8_t>(uint8_t(iLevel <= iNode ? 1 : 0));
    for (int32_t iValue : {iNode, -iNode, 7}) oRecord.Put<int32_t>(iValue);
  }
  return {{"three_nodes", oRecord.Bytes()}};
}
const SeedRegistration kRegisterReplayRecordSeeds{"replay_record", ReplayRecordSeeds};

// Scripted sequences: every opcode on the master, an actor and the voice
// track, a scene whose tracks jump to labels and skip to flag 3, and the
// sequence camera's commands.
std::vector<Seed> ScriptedSequenceSeeds()
{
  fixtures::SSeqWriter oAll("All");
  // AddTrack returns the number that every command for this track has to be given. The commands of
  // a track play in the order in which they are added, so the order of these calls is part of the
  // scene.
  const int iMaster = oAll.AddTrack(0);
  oAll.Fade(iMaster, true, 0.1f);
  oAll.Wait(iMaster, 0, 0.2f);
  oAll.Named(iMaster, "UI", "name");
  oAll.SetFlag(iMaster, 3);
  oAll.Fade(iMaster, false, 0.1f);
  const int iActor = oAll.AddTrack(16);
  oAll.Position(iActor, 1.0f, 0.0f, 2.0f);
  // Add takes the raw numbers and operands of a command, for the forms that have no helper with a
  // name of its own.
  oAll.Add(iActor, 1, 2, 5, {fixtures::SSeqWriter::Operand::Int(1), fixtures::SSeqWriter::Operand::Int(2)});
  oAll.Add(iActor, 2, 4, 6, {});
  oAll.Animation(iActor, "walk", 2);
  oAll.ActorBit(iActor, 1);
  oAll.Named(iActor, "SetLightOveride", "1");
  oAll.Named(iActor, "SetDayTransition", "dusk", "lightrain");
  oAll.Named(iActor, "particle", "dust", "Hand");
  oAll.Wait(iActor, 3, 0.0f);
  const int iVoice = oAll.AddTrack(15);
  oAll.Sound(iVoice, 4, 1);
  oAll.Sound(iVoice, 7, 0);
  oAll.Add(iVoice, 6, 0, 0, {});

  fixtures::SSeqWriter oJumps("Jumps");
  const int iFirst = oJumps.AddTrack(17);
  // The label is set on the first track, and the jump further down is on the second, so a label
  // has to be found across tracks and not only within its own.
  oJumps.Label(iFirst);
  oJumps.SetFlag(iFirst, 9);
  const int iSecond = oJumps.AddTrack(1);
  oJumps.Wait(iSecond, 0, 0.1f);
  oJumps.JumpToLabel(iSecond);
  oJumps.Named(iSecond, "parentNode_Config", "barn");

  // The sequence camera's commands, on a camera track.
  fixtures::SSeqWriter oCamera("Camera");
  const int iCamera = oCamera.AddTrack(1);
  oCamera.Named(iCamera, "bindCamera", "camera", "target");
  // Numbers are handed over as texts, so the camera's commands have to parse them. The commands
  // take different numbers of texts, from one to three.
  oCamera.Named(iCamera, "Set_FOV", "45");
  oCamera.Named(iCamera, "anim_FOV", "40", "60", "0.5");
  oCamera.Named(iCamera, "SetNearClip", "0.2");
  oCamera.Named(iCamera, "SetTerrain", "yard");
  oCamera.Position(iCamera, 0.0f, 2.0f, -4.0f);
  return {{"every_opcode", oAll.Write()}, {"labels_and_jumps", oJumps.Write()}, {"camera_commands", oCamera.Write()}};
}
const SeedRegistration kRegisterScriptedSequenceSeeds{"scripted_sequences", ScriptedSequenceSeeds};

// Sound containers, wave-bank descriptions and sound banks

std::vector<Seed> SoundContainerSeeds()
{
  using fixtures::FSBWriter;
  FSBWriter::Entry oStereo = FSBWriter::Constant("both", 1000, 44100, 64);
  // The entry is made first and gets its second channel here, before Write lays the samples out.
  // Next to the tone this gives a file that mixes channel counts and rates.
  oStereo.uiChannels = 2;
  return {{"two_entries", FSBWriter::Write({FSBWriter::Tone("step", 440.0f, 22050, 0.01f), oStereo})}, {"empty", FSBWriter::Write({})}};
}
const SeedRegistration kRegisterSoundContainerSeeds{"sound_container", SoundContainerSeeds};

// Two banks (a sample bank with 2D and 3D waves, a stream bank) and the
// categories.
Bytes SoundWaveBankInfo()
{
  // The sound definitions below refer to these banks by name and to their waves by place: waves 0
  // and 1 of "Sfx" and wave 0 of "voice". Removing or reordering waves changes what those sounds
  // play, or leaves them without a wave.
  fixtures::SoundWaveBank oSfx{"Sfx", "File", "sfx", {{1, 22050, 0.25f}, {2, 44100, 1.0f}}};
  fixtures::SoundWaveBank oVoice{"voice", "Stream", "voice", {{1, 32000, 2.0f}}};
  return fixtures::SoundBankWriter::WriteWaveBankInfo({oSfx, oVoice}, {"default", "Music", "VO", "Ingame"});
}

std::vector<Seed> WaveBankSeeds()
{
  return {{"two_banks", SoundWaveBankInfo()}};
}
const SeedRegistration kRegisterWaveBankSeeds{"wave_banks", WaveBankSeeds};

std::vector<Seed> SoundBankSeeds()
{
  fixtures::SoundDef oStep = fixtures::SoundDef::Simple(10, "Sfx", 0);
  fixtures::SoundDef oTracks = fixtures::SoundDef::Simple(11, "Sfx", 1, 0x80000008);
  oTracks.oCategory = "VO";
  // The argument is an element of the vector that grows. push_back has to allow for that even when
  // it moves its storage, so no copy in between is needed.
  oTracks.aSamples.push_back(oTracks.aSamples[0]);
  oTracks.aSamples.push_back(oTracks.aSamples[0]);
  oTracks.aSamples[1].fWeight = 2.6f;
  // The tracks take two and one of the three samples, so these numbers must add up to the size of
  // aSamples. The loop flags and loop starts have one entry per track.
  oTracks.aTracks = {2, 1};
  oTracks.aTrackLoop = {false, true};
  oTracks.aLoopStarts = {2, -1};
  const fixtures::SoundDef oStream = fixtures::SoundDef::Simple(12, "voice", 0, 0x14);
  const Bytes oSounds = fixtures::SoundBankWriter::WriteSoundBank("fuzz", {oStep, oTracks, oStream});
  // The type of the list is spelt out so that the call takes ready-made property blocks and not
  // sound definitions; a bare braced list would not say which is meant.
  const Bytes oLines = fixtures::SoundBankWriter::WriteSoundBank(
      "fuzz", std::vector<fixtures::PropertyNode>{fixtures::SoundBankWriter::VOBlock(7, 0, "voice", 0), fixtures::SoundBankWriter::VOBlock(8, 4, "Sfx", 1)});
  // Each bank comes with the wave-bank description, because it names its waves only by bank and
  // place. The bank stands first, at the head of the input.
  return {{"sounds", JoinFiles({{"main", oSounds}, {"Data/Assets/lib_wavebank.kvz", SoundWaveBankInfo()}})},
          {"voice_lines", JoinFiles({{"main", oLines}, {"Data/Assets/lib_wavebank.kvz", SoundWaveBankInfo()}})}};
}
const SeedRegistration kRegisterSoundBankSeeds{"sound_banks", SoundBankSeeds};

// The day's sounds: an ambient file over a bank of one sound, the music
// streams' description, the clock's and the sim data's records

std::vector<Seed> AmbientSoundSeeds()
{
  fixtures::AmbientSoundDesc oNear;
  oNear.iSoundId = 10;
  oNear.iFlags = 0x0F | 0x20;
  // The far sound starts as a copy of the near one, so both play sound 10, the one id that the
  // bank below defines. Only the position and the flags differ.
  fixtures::AmbientSoundDesc oFar = oNear;
  oFar.afPosition[0] = 150.0f;
  oFar.iFlags = 0x10;
  const Bytes oBank = fixtures::SoundBankWriter::WriteSoundBank("fuzz", {fixtures::SoundDef::Simple(10, "Sfx", 0)});
  return {{"near_and_far", JoinFiles({{"main", fixtures::WriteAmbientSounds({oNear, oFar})},
                                      {"Data/Assets/lib_wavebank.kvz", SoundWaveBankInfo()},
                                      {"Data/Sound/soundbank_fuzz.kvz", oBank}})}};
}
const SeedRegistration kRegisterAmbientSoundSeeds{"ambient_sounds", AmbientSoundSeeds};

std::vector<Seed> MusicStreamSeeds()
{
  // The lists run side by side: two categories and two entries in each of the two lists behind
  // them. The night stream leaves those lists and the values after them empty, so the reader has
  // to do without them.
  fixtures::MultiplexStreamDesc oDay{"PZ_DAY", "Data/Sound/FSB/sfx.fsb", {"Music", "Ingame"}, {0, 255}, {0.8f, 1.0f}, true, 500};
  fixtures::MultiplexStreamDesc oNight{"PZ_NIGHT", "Data/Sound/FSB/sfx.fsb", {"Music"}, {}, {}, {}, {}};
  return {{"two_streams", fixtures::WriteMultiplexStreams({oDay, oNight}, {{"Comment", fixtures::PropertyNode::String("x")}})}};
}
const SeedRegistration kRegisterMusicStreamSeeds{"music_streams", MusicStreamSeeds};

std::vector<Seed> DayRecordSeeds()
{
  fixtures::ByteBuffer oClock;
  // The clock's record opens with its tag, while the sim data below start with their first number,
  // so nothing in that second record tells what it is.
  oClock.PutString("GameTimeManager");
  oClock.Put<float>(1234.5f);
  for (int32_t i : {1, 12, 30}) oClock.Put<int32_t>(i);
  oClock.Put<float>(1190.0f);
  oClock.Put<float>(0.5f);
  oClock.Put<int32_t>(4);
  oClock.Put<int32_t>(6);
  oClock.Put<uint8_t>(0);
  oClock.Put<float>(110.0f);
  oClock.Put<uint8_t>(1);
  fixtures::ByteBuffer oSim;
  oSim.Put<int32_t>(40);
  oSim.Put<int32_t>(41);
  oSim.Put<uint8_t>(0x3F);
  // Eight pairs of bytes. The first of a pair is signed and runs from -1 to 6, the second is 2
  // throughout.
  for (int i = 0; i < 8; i++)
  {
    oSim.Put<int8_t>(int8_t(i - 1));
    oSim.Put<uint8_t>(2);
  }
  oSim.Put<int32_t>(-1);
  oSim.Put<int32_t>(1);
  return {{"clock", oClock.Bytes()}, {"sim_data", oSim.Bytes()}};
}
const SeedRegistration kRegisterDayRecordSeeds{"day_records", DayRecordSeeds};

// Save files

std::vector<Seed> SaveFileSeeds()
{
  fixtures::SaveSlot oFirst;
  // Slots 0 and 3 are in use and those between them are not, so a slot's number cannot be taken
  // from its place in the list.
  oFirst.iSlot = 0;
  oFirst.oProfile.oName = u"Wren";
  oFirst.oProfile.iPickups = 120;
  oFirst.oProfile.oSquirted = {"goat", "tamsin"};
  oFirst.oProfile.oUsed = {{100, 1}, {101, -1}};
  oFirst.oProfile.oPending = {{102, 4}};
  fixtures::SaveSlot oSecond;
  oSecond.iSlot = 3;
  oSecond.oProfile.iGender = 1;
  oSecond.oProfile.iCostume = 6;
  // The first profile has the pending block with one entry. Here the block is left out, which a
  // reader has to tell from a block that is empty.
  oSecond.oProfile.bPendingBlock = false;
  oSecond.aiProgress[0] = 1;
  oSecond.aiProgress[1] = 6;
  oSecond.uiFlags = 0x0B;
  // A save without slots is the smallest well-formed file.
  return {{"empty", fixtures::WriteSave({})}, {"two_slots", fixtures::WriteSave({oFirst, oSecond})}};
}
const SeedRegistration kRegisterSaveFileSeeds{"save_file", SaveFileSeeds};

// ---------------------------------------------------------------------------
// Interior networks

std::vector<Seed> InteriorNetworkSeeds()
{
  // Three rooms in a row, a doorway and a room above the middle one, goals
  // in groups, a special entry; held under both symbols the readers ask for.
  fixtures::Network oRooms;
  // The sides of the two halls have extra corners at z = 1 and z = 3. Each hall thus has an edge
  // with the same two ends as one side of the doorway, which LinkSharedEdges needs to join them;
  // one long side from 0 to 4 would share no edge.
  oRooms.oAreas = {fixtures::PolygonArea({{0, 0}, {0, 4}, {4, 4}, {4, 3}, {4, 1}, {4, 0}}, "hall", 0.0f, 0x1),
                   fixtures::PolygonArea({{4, 1}, {4, 3}, {8, 3}, {8, 1}}, "door", 0.5f, 0x80),
                   fixtures::PolygonArea({{8, 0}, {8, 1}, {8, 3}, {8, 4}, {12, 4}, {12, 0}}, "hall", 0.0f, 0x200),
                   fixtures::PolygonArea({{4, 1}, {4, 3}, {8, 3}, {8, 1}}, "AREA_NA", 3.0f, 0x10)};
  fixtures::LinkSharedEdges(oRooms, -1.0f);
  // Three of the four areas count as primary. The last one has the outline of the doorway at a
  // height of 3 and stands behind them in the list.
  oRooms.iNumPrimary = 3;
  // A goal is a point and the index of the area it lies in: (2, 2) is inside area 0, (10, 2)
  // inside area 2 and (6, 2) inside the doorway, area 1.
  oRooms.oGoals = {fixtures::NetworkGoal::At(2, 2, 0, "bed"), fixtures::NetworkGoal::At(10, 2, 2, "door_out"),
                   fixtures::NetworkGoal::At(6, 2, 1, "door_in")};
  oRooms.oGoals[0].iGroup = 3;
  oRooms.oGoals[1].oInteraction = "open";
  oRooms.oGoals[2].uiFlags = 1;
  oRooms.oGoals[2].fAlternateX = 2.0f;
  oRooms.oGoals[2].fAlternateZ = 3.0f;
  fixtures::NetworkSpecial oSpecial;
  oSpecial.iKey = 1;
  oSpecial.oPoints = {{5, 0, 2, 1}, {7, 0, 2, 1}};
  oSpecial.fValue = 1.5f;
  oRooms.oSpecials = {oSpecial};

  std::vector<Seed> oSeeds;
  // Both pairs must have the same type for the braced list, so GridNetwork has to return a Network
  // like oRooms.
  for (const auto& rEntry : {std::make_pair("rooms", oRooms), std::make_pair("grid", fixtures::GridNetwork(6, 5))})
  {
    KVZWriter oWriter;
    KVZWriter::Section& rSection = oWriter.AddSection();
    const uint32_t uiHeader = fixtures::AddNetwork(rSection, rEntry.second);
    // Both symbols name the same header, so one network is found under either name and is stored
    // only once.
    oWriter.AddSymbol("INetwork", rSection, uiHeader);
    oWriter.AddSymbol("fuzz_INetwork", rSection, uiHeader);
    oSeeds.push_back({rEntry.first, oWriter.Write(false)});
  }
  return oSeeds;
}
const SeedRegistration kRegisterInteriorNetworkSeeds{"interior_network", InteriorNetworkSeeds};

// ---------------------------------------------------------------------------
// Schedules

std::vector<Seed> NPCScheduleSeeds()
{
  fixtures::ScheduleData oData;
  oData.oUnitNames = {"bessie", "generic_hen"};
  oData.oLocationNames = {"meadow", "barn"};
  oData.oFSMNames = {"graze", "none", "sleep"};
  // Activities hold their names as places in the lists above, with -1 for none, and the schedules
  // below hold activities in the same way. The first schedule runs through 0 to 3, the second uses
  // 2 and 0 again, so an activity can belong to more than one. Removing an entry from a list
  // shifts the meaning of the numbers behind it.
  oData.oActivities = {{0, 0, 1, 7, 0x1, 0x2}, {1, 2, 4, 7, 0x7, 0x4}, {-1, 1, 1, 3, 0x2, 0x1}, {1, 0, 2, 5, 0x4, 0x6}};
  oData.oSchedules = {{0, {0, 1, 2, 3}}, {1, {2, 0}}};
  return {{"farm", fixtures::ScheduleFile(oData)}};
}
const SeedRegistration kRegisterNPCScheduleSeeds{"npc_schedules", NPCScheduleSeeds};

// ---------------------------------------------------------------------------
// The GUI's texture sections and fonts

std::vector<Seed> GUITextureSectionSeeds()
{
  KVZWriter oPack;
  // The same demo sections come in two forms, added to a resource file as a pack and as a file of
  // their own.
  fixtures::AddDemoTextureSections(oPack);
  return {{"own_file", fixtures::TextureSectionFile(fixtures::DemoTextureSections())}, {"pack", oPack.Write(false)}};
}
const SeedRegistration kRegisterGUITextureSectionSeeds{"gui_texture_sections", GUITextureSectionSeeds};

std::vector<Seed> GUIFontSeeds()
{
  // Two pages, a no-break space and codes past the index.
  fixtures::FontDefinition oPaged;
  oPaged.oName = "Paged";
  oPaged.oTextures = {"page0.tga", "page1.tga"};
  oPaged.iSpacing = 1;
  oPaged.iLinesMargin = -2;
  oPaged.uiLineHeight = 12;
  // The range from 0x20 to 0x0141 covers 290 codes, while only five glyphs are given, so the index
  // has to mark the codes that have none.
  oPaged.uiFirst = 0x20;
  oPaged.uiLast = 0x0141;
  oPaged.oGlyphs = {{0x20, 0, 0, 0, 0, 0, 4, 0}, {0xA0, 0, 0, 0, 0, 0, 4, 0}, {u'A', 0, 0, 6, 11, 1, 0, -1},
                    {u'b', 8, 0, 5, 11, 0, 1, 0}, {0x0141, 0, 0, 7, 11, 0, 0, 2}};
  return {{"demo", fixtures::FontFile(fixtures::DemoFonts())}, {"paged", fixtures::FontFile({oPaged})}};
}
const SeedRegistration kRegisterGUIFontSeeds{"gui_fonts", GUIFontSeeds};

// A window style with a component of every kind, bound elements, functions
// and overrides, and styles that fail in their slots.
std::string GUIStyleSeedText()
{
  fixtures::GUIDefinitionWriter oFile;
  oFile.Sections({{"edge", "a.tga", 0, 0, 8, 8}, {"turn", "a.tga", 8, 0, 16, 8, 1}});
  oFile.Font({"Small", 12, 1, {"f.tga"}, {{"a", "a", "f.tga", 6, 12, 0, 0}}});
  // One element body is used for every slot of the frame and the rows. It starts with its opening
  // brace, so a slot name can be put directly before it.
  const std::string oPiece = " { fillx = stretch; alignx = right; colour = 0x80FFFFFFu; texture { name = edge; } }\n";
  std::string oFrame = "component { type = TGUIFrameComponent; marginleft = 2; optimise_size = true;\n";
  // Nine slots: the four corners, the four sides and the middle.
  for (const char* szSlot : {"topleft", "topright", "bottomleft", "bottomright", "top", "bottom", "left", "right", "middle"})
    oFrame += std::string("element[") + szSlot + "]" + oPiece;
  oFrame += "function[alpha] { type = TGUISineFunction; scale = 0.5; offset = 0.5; }\nfunction[size] { type = TGUISawtoothFunction; scale = 4.0; } }\n";
  std::string oRows;
  // Each line starts from a std::string, because two character pointers cannot be added. The four
  // component types get the same slots, whether or not a type uses all of them.
  for (const char* szKind : {"TGUIHorizontalTripletComponent", "TGUIVerticalTripletComponent", "TGUIStretch1x5Component", "TGUIStretch5x1Component"})
    oRows += std::string("component { type = ") + szKind + "; element[left]" + oPiece + "element[top]" + oPiece + "element[middle] { solid { } }" +
             "element[right] { param = picture; fillx = none; texture { } }\nfunction[size] { type = TGUIConstantFunction; offset = -3.0; } }\n";
  oFile.Block("style", "type = TGUIStyle;\nwidget = TGUIWindow;\nname = framed;\nparam = { caption, picture };\nmargintop = 3;\n"
                       "widgetprop { Enabled = false; default_focus = ok; }\n"
                       "component[background] { marginleft = 1; state { Enabled = true; " + oFrame + oRows + "} state { Focused = false; Rollover = true;\n"
                       "component { type = TGUITextComponent; element[text] { param = caption; label { font = Small; label = \"aa a\"; } } }\n"
                       "component { type = TGUIIconComponent; element[icon] { fillx = none; filly = none; aligny = top; texture { name = turn; } } } } }\n"
                       "component[border] { state { component { type = TGUIIconComponent; element[icon] { label { font = Missing; } } } } }\n");
  // TGUIBlob is not among the component types used elsewhere here, so this style is there for the
  // failing path of a slot.
  oFile.Block("style", "type = TGUIStyle;\nwidget = TGUIWindow;\nname = broken;\ncomponent[background] { state { component { type = TGUIBlob; } } }\n");
  // The parameter p is bound to a texture in one component and to a label in the next, so one name
  // would have to take two kinds of value.
  oFile.Block("style", "type = TGUIStyle;\nwidget = TGUIWindow;\nname = clash;\n"
                       "component[border] { state { component { type = TGUIIconComponent; element[icon] { param = p; texture { } } }\n"
                       "component { type = TGUITextComponent; element[text] { param = p; label { font = Small; } } } } }\n");
  oFile.Block("dialog", "type = TFuzzGUIWidget;\nname = Styled;\nstyle = framed;\n");
  // The window holds no widgets, so the names in its focus map have nothing to refer to, and the
  // last entry gives a number where a name belongs.
  oFile.Block("dialog", "type = TFuzzGUIWindow;\nname = Panel;\nstyle = framed;\ndefault_focus = ok;\n"
                        "focusmap { ok[South] = cancel; ok[east] = ok; ghost[North] = ok; ok[West] = 3; }\n");
  oFile.Block("dialog", "type = TFuzzGUIWindow;\nname = Bad;\ndefault_focus = 7;\n");
  return oFile.Text();
}

// Windows holding trees of widgets: a child of an unknown type, parameters,
// nested panels, focus maps with loops, state slaves of every value kind,
// and children and layouts of the wrong kinds.
std::string GUIWidgetTreeSeedText()
{
  fixtures::GUIDefinitionWriter oFile;
  oFile.Sections({{"pic", "a.tga", 0, 0, 8, 8}});
  oFile.Block("style", "type = TGUIStyle;\nwidget = TGUIWidget;\nname = plain;\nmarginleft = 2;\n"
                       "component[background] { state { component { type = TGUIIconComponent; element[icon] { param = picture; texture { } } } } }\n");
  // The widgets b and c lie inside the panel, yet the window's maps name them, so names are looked
  // up through all levels. a, b and c pass the focus on in a ring and b also to itself, and the
  // state slaves a and b follow each other; walking either map needs an end condition of its own.
  oFile.Block("dialog", "type = TFuzzGUIWindow;\nname = Tree;\nwidth = 300;\nheight = 200;\nsizemode_horiz = fixed;\ndefault_focus = b;\nalpha = 0.5;\n"
                        "widget { type = TFuzzGUIWidget; name = a; xpos = 10; ypos = 10; width = 50; height = 20; }\n"
                        "widget { type = TFuzzGUIWidget; name = panel; placemode = fixed; animsync = 2.0;\n"
                        "  widget { type = TFuzzGUIWidget; name = b; xpos = 5; Selected = true; }\n"
                        "  widget { type = Anything; name = c; picture = pic; } }\n"
                        "focusmap { a[South] = b; b[South] = c; c[South] = a; b[Next] = b; }\n"
                        "stateslaves { a[b] = { Enabled, Selected, Shiny, 4 }; Tree[c] = Visible; b[a] = 2; c[Tree] = Focused; }\n");
  oFile.Block("dialog", "type = TFuzzGUIWindow;\nname = Wrong;\nwidget { type = TGUIStyle; }\nlayout { type = TFuzzGUIWidget; }\n");
  oFile.Block("dialog", "type = TFuzzGUIWidget;\nname = Odd;\nwidget = 4;\nwidget { type = TFuzzGUIWidget; style = nowhere; }\nstyle = plain;\npicture = 9;\n");
  return oFile.Text();
}

// The widget plug-in's controls in layouts: a dialog window holding a
// vertical stack of a grid of buttons, a split with an overlay, a toggle, a
// slider, a text box and a label, with styles for each.
std::string GUIPluginSeedText()
{
  fixtures::GUIDefinitionWriter oFile;
  // The dialog further down refers to this section, the font and the styles by name, so they are
  // written before it.
  oFile.Sections({{"pic", "a.tga", 0, 0, 8, 8}, {"wide", "a.tga", 0, 0, 40, 6}});
  oFile.Font({"Small", 10, 1, {"f.tga"}, {{"a", "a", "f.tga", 6, 10, 0, 0}, {"U+0020", "space", "f.tga", 3, 10, 6, 0}}});
  const std::string oIcon = "component { type = TGUIIconComponent; element[icon] { texture { name = pic; } } }";
  const std::string oText = "component { type = TGUITextComponent; element[text] { param = LABEL; label { font = Small; } } }";
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUIPushButton;\nname = push;\ncomponent[background] { state { Pressed = true; " + oIcon +
                           " } }\ncomponent[foreground] { marginleft = 2; state { " + oText + " } }\n");
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUIToggleButton;\nname = toggle;\ncomponent[iconleft] { state { Toggled = true; " + oIcon +
                           " } }\ncomponent[foreground] { state { " + oText + " } }\n");
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUISliderBar;\nname = slider;\ncomponent[track] { state { " + oIcon +
                           " } }\ncomponent[preicon] { state { " + oIcon + " } }\ncomponent[posticon] { state { " + oIcon +
                           " } }\ncomponent[knob] { state { " + oIcon + " } }\n");
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUITextBox;\nname = field;\nmarginleft = 3;\ncomponent[foreground] { state { " + oText +
                           " } }\ncomponent[cursor] { state { Focused = true; " + oIcon + " } }\n");
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUILabel;\nname = caption;\ncomponent[foreground] { state { " + oText + " } }\n");
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUIHorizontalSplit;\nname = bar;\ncomponent[splitter] { margintop = 2; marginbottom = 1; }\n");
  std::string oButtons = "widget { type = PGUIPanel; name = Buttons; layout { type = PGUIGridLayout; rows = 2; columns = 3; padx = 2; samewidth = true; }\n";
  // Five buttons go into a grid of two rows and three columns, which leaves the sixth cell empty.
  for (const char* szName : {"Quit", "Save", "Undo", "Redo", "Extra"})
    oButtons += std::string("widget { type = PGUIPushButton; style = push; name = ") + szName + "; LABEL = \"a a\"; }\n";
  oButtons += "}\n";
  // The top split gets three children: a panel with an overlay, a vertical split and an empty
  // panel. The vertical split has a single child and a negative stretch, so both splits have to
  // cope with a number of children other than two.
  const std::string oSplit =
      "widget { type = PGUIHorizontalSplit; style = bar; stretchtop = 1.5; stretchbottom = 0.5;\n"
      "widget { type = PGUIPanel; layout { type = PGUIOverlayLayout; justifyhoriz = center; justifyvert = bottom; fillvertical = false; }\n"
      "widget { type = PGUILabel; style = caption; LABEL = \"aaa a\"; sizemode_horiz = preferred; }\n"
      "widget { type = PGUITextBox; style = field; placemode = fixed; xpos = 3; LABEL = \"a\"; }\n}\n"
      "widget { type = PGUIVerticalSplit; stretchleft = -2; widget { type = PGUIToggleButton; style = toggle; LABEL = \"a\"; Toggled = true; } }\n"
      "widget { type = PGUIPanel; }\n}\n";
  // The first slider goes from 2 to 9 in steps of 0.5, fourteen steps. The second begins and ends
  // at 3, so its range is zero and a position worked out by dividing by the range needs a case of
  // its own.
  const std::string oControls =
      "widget { type = PGUISliderBar; style = slider; name = Grid; valuemin = 2; valuemax = 9; valuecurr = 4; valuestep = 0.5; }\n"
      "widget { type = PGUISliderBar; style = slider; orientation = vertical; valuemin = 3; valuemax = 3; height = 40; sizemode_vert = fixed; }\n"
      "widget { type = PGUIPanel; layout { type = PGUIStackLayout; flow = horizontal; padx = -3; justifyhoriz = right; samewidth = true; }\n"
      "widget { type = PGUITextBox; style = field; LABEL = \"aa aa aa\"; }\nwidget { type = PGUILabel; style = caption; LABEL = \"a\"; }\n}\n";
  // The panel's brace opens here and is closed only behind the three groups of widgets. Each of
  // oButtons, oSplit and oControls therefore has to balance its own braces.
  oFile.Block("dialog", "type = PGUIDialog;\nname = Controls;\nwidth = 200;\nheight = 180;\nsizemode_horiz = fixed;\nsizemode_vert = fixed;\n"
                        "widget { type = PGUIPanel; width = 200; height = 180; sizemode_horiz = fixed; sizemode_vert = fixed;\n"
                        "layout { type = PGUIStackLayout; flow = vertical; pady = 2; justifyvert = center; }\n" +
                            oButtons + oSplit + oControls + "}\n");
  return oFile.Text();
}

// Menu dialogs for the menu trees: a list menu with all its parts, one
// without a bucket, a disc menu with and one without a disc layout, and a
// disc whose layout has no slots.
std::string GUIMenuSeedText()
{
  fixtures::GUIDefinitionWriter oFile;
  oFile.Sections({{"pic", "a.tga", 0, 0, 8, 8}});
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUIPushButton;\nname = entry;\n"
                       "component[background] { state { component { type = TGUIIconComponent; element[icon] { texture { name = pic; } } } } }\n"
                       "component[foreground] { state { component { type = TGUITextComponent; element[text] { param = caption; label { font = none; } } } } }\n");
  // The dialogs differ in which of the parts with an underscore they hold. This one has all four,
  // while NoBucket has only _ItemBack.
  oFile.Block("dialog", "type = PGUIMenuDialog;\nname = List;\nlayout { type = PGUIStackLayout; flow = vertical; }\n"
                        "widget { type = PGUIPushButton; name = _MenuHeading; style = entry; }\n"
                        "widget { type = PGUIPanel; name = _MenuBucket; layout { type = PGUIStackLayout; flow = vertical; } }\n"
                        "widget { type = PGUIPushButton; name = _ItemSelected; style = entry; placemode = fixed; }\n"
                        "widget { type = PGUIPanel; name = _ItemBack; placemode = fixed; width = 10; height = 10; }\n");
  oFile.Block("dialog", "type = PGUIMenuDialog;\nname = NoBucket;\nwidget { type = PGUIPanel; name = _ItemBack; }\n");
  // The vertical radius of 1e30 fits into a float but not into a 32-bit integer, so a slot's
  // position cannot be converted to whole pixels without a limit. The start angle is negative and
  // the direction runs backwards.
  oFile.Block("dialog", "type = PGUIDiscMenuDialog;\nname = Ring;\nlayout { type = PGUIOverlayLayout; }\n"
                        "widget { type = PGUIPanel; name = _MenuBucket; layout { type = PGUIDiscLayout; slotcount = 6; offsetangle = -30; "
                        "flowdirection = anticlockwise; fullwidth = true; radiusx = 80; radiusy = 1e30; } }\n");
  oFile.Block("dialog", "type = PGUIDiscMenuDialog;\nname = Square;\nwidget { type = PGUIPanel; name = _MenuBucket; layout { type = PGUIGridLayout; } }\n");
  // A slot count of -4 with a widget already in the bucket: there is something to place but no
  // slot to put it in, and a division or remainder by the count would go wrong.
  oFile.Block("dialog", "type = PGUIDiscMenuDialog;\nname = Empty;\n"
                        "widget { type = PGUIPanel; name = _MenuBucket; layout { type = PGUIDiscLayout; slotcount = -4; }\n"
                        "  widget { type = PGUIPanel; placemode = fixed; } }\n");
  return oFile.Text();
}

// A list box with its item and scroll-bar styles, a grid of slots, and
// tables of cell templates, of headers and templates, and of too few
// children for their columns.
std::string GUIListSeedText()
{
  fixtures::GUIDefinitionWriter oFile;
  oFile.Sections({{"pic", "a.tga", 0, 0, 8, 8}});
  const std::string oIcon = "component { type = TGUIIconComponent; element[icon] { texture { name = pic; } } }";
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUIListItem;\nname = row;\nparam = { text, picture };\n"
                       "widgetprop { sizemode_horiz = preferred; sizemode_vert = preferred; }\ncomponent[background] { state { " + oIcon + " } }\n");
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUIListBox;\nname = list;\ncomponent[scrollback] { state { " + oIcon +
                           " } }\ncomponent[scrollforward] { state { " + oIcon + " } }\n");
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUISliderBar;\nname = bar;\n");
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUIPanel;\nname = cell;\nparam = { text, picture, more };\ncomponent[background] { state { " +
                           oIcon + " } }\n");
  oFile.Block("style", "type = TGUIStyle;\nwidget = PGUITableBox;\nname = table;\ncomponent[scrollforward] { state { " + oIcon + " } }\n");
  // In the third list box the styles are exchanged, a slider's for the items and an item's for the
  // scroll bar. The tables differ in children per column: two columns with two templates, one
  // column with a header and a template, and three columns with a single child.
  oFile.Block("dialog", "type = PGUIPanel;\nname = Lists;\nwidth = 300;\nheight = 200;\n"
                        "widget { type = PGUIListBox; style = list; listitemstyle = row; scrollbarstyle = bar; width = 40; height = 60; }\n"
                        "widget { type = PGUIListBox; style = list; listitemstyle = row; orientation = grid; selectionmode = Any; width = 30; height = 40; }\n"
                        "widget { type = PGUIListBox; listitemstyle = bar; scrollbarstyle = row; orientation = horizontal; }\n"
                        "widget { type = PGUITableBox; style = table; columns = 2; width = 60; height = 50;\n"
                        "widget { type = PGUIPanel; style = cell; width = 20; } widget { type = PGUIPanel; style = cell; width = 30; } }\n"
                        "widget { type = PGUITableBox; style = table; columns = 1; selectionmode = None; width = 60; height = 50;\n"
                        "widget { type = PGUILabel; width = 40; height = 8; } widget { type = PGUIPanel; style = cell; width = 30; } }\n"
                        "widget { type = PGUITableBox; columns = 3; widget { type = PGUIPanel; } }\n");
  return oFile.Text();
}

std::vector<Seed> GUIDefinitionSeeds()
{
  fixtures::GUIDefinitionWriter oFull;
  // The section "gone" refers to missing.tga, so the definition is well formed while its texture
  // may not be found.
  oFull.Sections({{"one", "a.tga", 1, 2, 3, 4, 1}, {"two", "a.tga", 5, 6, 7, 8, 2, true, true, false}, {"gone", "missing.tga", 0, 0, 1, 1}});
  oFull.Animations({{"walk", "a.tga", 0.5f, 0, 0, 8, 8, {{1, 1, 2, 2}, {3, 3, 4, 4}, {5, 5, 6, 6}}}});
  fixtures::GUIFontEntry oFont{"Small", 20, 1, {"f.tga"}, {}};
  // The last glyph names g.tga, which is not in the font's list of textures, so it cannot be given
  // a page.
  oFont.aGlyphs = {{"a", "a", "f.tga", 8, 16, 0, 0, 1, 1, 1}, {"U+0020", "space", "f.tga", 4, 16, 8, 0}, {"U+2400", "box", "g.tga", 6, 6, 0, 0, 0, 0, 0, false}};
  oFull.Font(oFont);
  oFull.Block("style", "type = TGUIStyle;\nwidget = TGUIWidget;\nname = plain;\nmarginleft = 2;\nparam = { text, picture };\n");
  oFull.Block("dialog", "type = TFuzzGUIWidget;\nname = Pause;\nstyle = plain;\nEnabled = false;\n");
  oFull.Block("textures", "anything = 1;\n");
  oFull.Block("unknown", "ignored = { 1, 2 };\n");
  return {{"demo", Text(fixtures::DemoGUIDefinitionText())}, {"every_block", Text(oFull.Text())}, {"styles", Text(GUIStyleSeedText())},
          {"widget_trees", Text(GUIWidgetTreeSeedText())}, {"plugin_controls", Text(GUIPluginSeedText())},
          {"menus", Text(GUIMenuSeedText())}, {"plugin_lists", Text(GUIListSeedText())}};
}
const SeedRegistration kRegisterGUIDefinitionSeeds{"gui_definitions", GUIDefinitionSeeds};

// ---------------------------------------------------------------------------
// Console lines and batch files

std::vector<Seed> ConsoleSeeds()
{
  // The batch text mixes its line ends: CR LF, CR CR LF, CR alone and LF. It also has a comment of
  // its own line and one behind a command. The last seed has "test.f", which is the beginning of
  // both test.float and test.fixed, and ends without a line end.
  return {{"variables_and_commands",
           Text("set test.int 5\ntest.float 25.5\ntest.vector 1 2 3 4\ntest.text \"two words\"\ntest.enum 2\ntest.hash grass\n"
                "test.matrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\ncalc 2+3*4\nbind.add \"calc 1\" F1 LeftShift\nbind.list\nkeys.list\n"
                "help set\nlist test.\nsave saved.cfg\nload saved.cfg\n")},
          {"batch_file", Text("  // a comment\r\nexitCode 1 # set\r\r\n\ttest.uniform 0.5\rbind.add \"test.bool 1\" A S D\n\ntest.fixed\n")},
          {"partial_name", Text("test.f\ntest.float")}};
}
const SeedRegistration kRegisterConsoleSeeds{"console", ConsoleSeeds};

// The game's command line (first line) and console lines after it.
std::vector<Seed> CommandLineSeeds()
{
  // The first seed holds several commands on one line, each begun by a plus sign, with one plus
  // standing alone. In the typed lines the first line is still the command line. The last seed
  // ends inside a quote that is never closed.
  return {{"plus_lines", Text("pastrel +set game.fps_limit 60 -windowed +game.fps_limit +set game.weather 3 +fsm.call AMiscFunctions "
                              "IsVOPlaying +player.teleport @dev_start + +game.cheat 7\n")},
          {"typed_lines", Text("pastrel -simstate\nfsm.call @nearest:cow AAnimatedUnit SetVisible Yes\nfsm.call AGateManager SetGate barn 0x10\n"
                               "fsm.list AGate\nstory.goto 5 1\nstory.advance 16\nplayer.teleport 10 0 20 90\nplayer.pos.copy\n"
                               "set dev.screenshot_times \"5,10,10.5,x\"\nscreenshot\ngame.cheat 07\nmoney.add 1000\n")},
          {"quotes", Text("\"pas trel\" +bind.add \"screenshot key.png\" F11 +set \"fsm.delay\" \"\n")}};
}
const SeedRegistration kRegisterCommandLineSeeds{"command_line", CommandLineSeeds};

// ---------------------------------------------------------------------------
// The Win32 stand-in's text files

// Private-profile files: a byte-order mark, comments, sections named twice,
// spaced and quoted values, numbers.
// A slot's profile (two looks, a name) and the save time at its end.
std::vector<Seed> SaveSlotLineSeeds()
{
  // The looks take eight bytes, and the name follows in two-byte characters closed by a two-byte
  // zero, sixteen bytes in all.
  std::vector<uint8_t> aProfile = {1, 0, 0, 0, 2, 0, 0, 0, 'A', 0, 'd', 0, 'a', 0, 0, 0};
  std::vector<uint8_t> aLong(8, 0);
  // Forty two-byte characters without a terminating zero, so the name runs straight on into the
  // eight bytes appended next. The whole is 8 + 80 + 8 = 96 bytes.
  for (int i = 0; i < 40; i++) aLong.insert(aLong.end(), {'x', 0});
  aLong.insert(aLong.end(), {3, 5, 0xD5, 0x07, 0, 0, 30, 13});
  return {{"profile", aProfile}, {"long_name", aLong}};
}
const SeedRegistration kRegisterSaveSlotLineSeeds{"save_slot_lines", SaveSlotLineSeeds};

// Credits of every kind of line, and a title of the wrong kind.
std::vector<Seed> CreditsSeeds()
{
  using fixtures::PropertyNode;
  // Title and Names each appear twice, first with a value of the right kind and then with a
  // number. The block keeps both, so the reader must check the kind of each entry and not once per
  // name.
  const PropertyNode oMain = PropertyNode::Block({{"Title", PropertyNode::String("Crew")},
                                                  {"Names", PropertyNode::Strings({"Ada", "Bea"})},
                                                  {"Name", PropertyNode::LocaleString(12)},
                                                  {"Image", PropertyNode::String("Panel_01")},
                                                  {"Title", PropertyNode::Float(1.5f)},
                                                  {"Names", PropertyNode::Int(4)}});
  return {{"credits", fixtures::PropertyTreeWriter::WriteFile(oMain)}};
}
const SeedRegistration kRegisterCreditsSeeds{"credits", CreditsSeeds};

// The world map's entries: an icon, a label, the player's name (153) and a
// count past the entries.
std::vector<Seed> MapDataSeeds()
{
  const std::vector<fixtures::MapDataEntry> oEntries = {{256, 128, 5, 0}, {100, 50, 160, 1}, {300, 220, 153, 2}};
  // The second file holds the same three entries and declares nine.
  return {{"three_entries", fixtures::WriteMapData(oEntries)}, {"count_past_entries", fixtures::WriteMapData(oEntries, 9)}};
}
const SeedRegistration kRegisterMapDataSeeds{"map_data", MapDataSeeds};

std::vector<Seed> IniFileSeeds()
{
  // The three escapes are the byte-order mark. A hex escape runs on as long as hex digits follow,
  // so it matters that a semicolon comes next. "[SETUP]" repeats "[Setup]" in other letters, and
  // from "[ Other ]" on the lines end with LF instead of CR LF.
  return {{"setup", Text("\xEF\xBB\xBF; comment\r\n"
                         "[Setup]\r\n"
                         "IDS_D3DDEVICEERRORTITLE = Initialization failure  \r\n"
                         "Quoted=\"  spaced  \"\r\n"
                         "Number= 42\r\n"
                         "Negative=-7\r\n"
                         "Empty=\r\n"
                         "  [ Other ]\n"
                         "Key=other\n"
                         "[SETUP]\n"
                         "Late=ignored\n")},
          {"sections", Text("[a]\n[bb]\nx=1\n[ccc]\n")}};
}
const SeedRegistration kRegisterIniFileSeeds{"ini_file", IniFileSeeds};

// Registry files: keys, values of every kind, escapes, the default value,
// lines kept as they are.
std::vector<Seed> RegistryFileSeeds()
{
  // A backslash of the file is written twice here, so the four in a row put two into the file,
  // which stand for one. The dword is hexadecimal, 320 for 800. "Zero" and "Multi" have three
  // bytes each, an odd number for text of two-byte characters.
  return {{"options", Text("; the player's settings\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\r\n"
                           "\"Gamma\"=\"0,75 \\\"q\\\" \\\\ \\x09\"\r\n"
                           "\"Width\"=dword:00000320\r\n"
                           "\"Blob\"=hex:01,00,ff\r\n"
                           "\"Zero\"=hex(1):41,00,42\r\n"
                           "\"Multi\"=hex(7):41,00,00\r\n"
                           "\"Broken\"=dword:xyz\r\n"
                           "@=\"default\"\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel\\Sub]\n"
                           "\"Empty\"=hex:\n"
                           "\"Other\"=hex(b):01,02,03,04,05,06,07,08\n")}};
}
const SeedRegistration kRegisterRegistryFileSeeds{"registry_file", RegistryFileSeeds};

// Netpbm images of the widget plug-in: grey, RGB and RGBA, 16 and 32 bits.
std::vector<Seed> PnmImageSeeds()
{
  auto fnImage = [](const std::string& a_rHeader, size_t a_uiBytes, uint8_t a_uiValue) {
    std::vector<uint8_t> oBytes(a_rHeader.begin(), a_rHeader.end());
    // Every fourth byte gets a_uiValue. In the RGBA images that is the alpha, so 255 makes them
    // opaque and 128 half transparent; in the grey and RGB ones it is one more sample. The sizes
    // passed below are width * height * channels, as 2 * 4 * 4 = 32 for the last.
    for (size_t i = 0; i < a_uiBytes; i++) oBytes.push_back(uint8_t(i % 4 == 3 ? a_uiValue : i * 37));
    return oBytes;
  };
  return {{"grey_mask", fnImage("P5\n# mask\n4 2\n255\n", 8, 255)},
          {"rgb", fnImage("P6\n4 4\n255\n", 48, 0)},
          {"rgba_one_bit", fnImage("P7\n2 2\n255\n", 16, 255)},
          {"rgba_soft", fnImage("P7\n2 4\n255\n", 32, 128)}};
}
const SeedRegistration kRegisterPnmImageSeeds{"pnm_images", PnmImageSeeds};

// A treasure data file with leaks at locators and a record in the second
// sabotage stage; the file alone.
std::vector<Seed> TreasureSeeds()
{
  fixtures::TreasureFile oFile;
  oFile.aKinds[0] = {2.0f, 10, 5};
  oFile.aKinds[1] = {0.0f, 3, 3};
  oFile.oPatches = {{1, 5}, {2, 10}};
  fixtures::LocatorFile oLocators;
  // Four names begin with "leak", with and without a letter and a second number, and "pond" has to
  // be passed over. The group below counts all five.
  for (const char* szName : {"leak01B", "leak03B02", "leak01", "leak02", "pond"})
    oLocators.oLocators.push_back(fixtures::TerrainLocator{szName, {0, 0, 0, 1}, {1.0f, 2.0f, 0.0f}, 5, 0});
  oLocators.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, 5}};
  fixtures::KVZWriter oLocatorWriter;
  fixtures::AddLocators(oLocatorWriter, oLocatorWriter.AddSection(), oLocators);
  fixtures::ByteBuffer oRecord;
  oRecord.PutString("ATMan");
  oRecord.Put<int32_t>(2);
  oRecord.Put<int32_t>(1);
  oRecord.Put<uint8_t>(0x0F);
  for (int k = 0; k < 4; k++)
  {
    oRecord.Put<int32_t>(k);
    oRecord.Put<float>(-1200.0f);
  }
  for (int i = 0; i < 180; i++)
  {
    for (float fValue : {float(i), 0.0f, 1.0f, -100000000.0f}) oRecord.Put<float>(fValue);
    // The first eight entries run twice through the kinds 0 to 3, and all later ones get 4.
    const uint8_t uiKind = uint8_t(i < 8 ? i % 4 : 4);
    oRecord.Put<uint8_t>(uiKind);
    // Kind 3 is followed by one more byte, so entries differ in length: 17 bytes, but 18 for
    // entries 3 and 7. A reader has to look at the kind before it can find the next entry.
    if (uiKind == 3) oRecord.Put<uint8_t>(1);
  }
  oRecord.PutString("ATManEnd");
  const std::vector<uint8_t> oData = fixtures::WriteTreasure(oFile);
  return {{"leaks", JoinFiles({{"Data/Treasure/Treasure.kvz", oData}, {"loc.kvz", oLocatorWriter.Write()}, {"record", oRecord.Bytes()}})},
          {"file_alone", oData}};
}
const SeedRegistration kRegisterTreasureSeeds{"treasure", TreasureSeeds};

// A hint block part dealt and read, with three note locators.
std::vector<Seed> HintStateSeeds()
{
  fixtures::ByteBuffer oBlock;
  for (int i = 0; i < 64; i++)
  {
    oBlock.Put<int32_t>(i < 3 ? 20 : 0);
    oBlock.Put<float>(i == 1 ? 4.0f : 0.0f);
    oBlock.Put<uint8_t>(i < 3 ? 1 : 0);
    // Three bytes fill the entry up to twelve, as in a struct of an integer, a float and a byte.
    // The 64 entries take 768 bytes.
    oBlock.PutZeros(3);
  }
  for (int32_t iValue : {64, 5, 2}) oBlock.Put<int32_t>(iValue);
  // Forty bytes with the first two set. With the entries and the three integers before them the
  // block is 768 + 12 + 40 = 820 bytes long.
  for (int i = 0; i < 40; i++) oBlock.Put<uint8_t>(i < 2 ? 1 : 0);
  fixtures::LocatorFile oLocators;
  for (const char* szName : {"hint01", "hint02", "hint05"})
    oLocators.oLocators.push_back(fixtures::TerrainLocator{szName, {0, 0, 0, 1}, {1.0f, 2.0f, 0.0f}, 5, 0});
  oLocators.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, 3}};
  fixtures::KVZWriter oLocatorWriter;
  fixtures::AddLocators(oLocatorWriter, oLocatorWriter.AddSection(), oLocators);
  // The block is given alone and joined with the locators. It comes first in both, so both inputs
  // begin with the same bytes.
  return {{"block", oBlock.Bytes()}, {"notes", JoinFiles({{"block", oBlock.Bytes()}, {"loc.kvz", oLocatorWriter.Write()}})}};
}
const SeedRegistration kRegisterHintStateSeeds{"hint_state", HintStateSeeds};


// Every target's seeds, by the target's name, as their files register them
// (before main).
std::map<std::string, std::vector<Seed> (*)()>& Registered()
{
  // The map is made on the first call. The registration objects above are constructed before main
  // and in their order, so a plain variable defined down here would not exist yet when they need
  // it.
  static std::map<std::string, std::vector<Seed> (*)()> s_oRegistered;
  return s_oRegistered;
}

}  // namespace

const std::vector<std::string>& Targets()
{
  // The list is made once, on the first call, so a target registered after that would be missing
  // from it. The names come sorted, as the map keeps its keys in order, and the reference stays
  // valid until the program ends.
  static const std::vector<std::string> s_oNames = [] {
    std::vector<std::string> oNames;
    for (const auto& [rName, fnMake] : Registered()) oNames.push_back(rName);
    return oNames;
  }();
  return s_oNames;
}

std::vector<Seed> MakeSeeds(const std::string& a_rTarget)
{
  // An unknown name gives an empty list and no error. The function runs anew on each call, so the
  // seeds are not kept between calls.
  const auto it = Registered().find(a_rTarget);
  return it == Registered().end() ? std::vector<Seed>() : it->second();
}

SeedRegistration::SeedRegistration(const char* a_szTarget, std::vector<Seed> (*a_fnMake)())
{
  // emplace leaves an existing entry alone and reports false. Without this check the second
  // function would be dropped in silence and its target would get the seeds of another.
  if (!Registered().emplace(a_szTarget, a_fnMake).second)
  {
    fprintf(stderr, "fuzz seeds: the target %s registered twice\n", a_szTarget);
    abort();
  }
}

std::vector<uint8_t> JoinFiles(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& a_rFiles)
{
  std::vector<uint8_t> oOut;
  for (size_t i = 0; i < a_rFiles.size(); i++)
  {
    // The first file goes in without a header, so a single file comes out unchanged. Each later
    // one is preceded by the marker, its path and a line end. No lengths are stored, so a file
    // reaches to the next marker, and its own bytes must not contain one.
    if (i > 0)
    {
      const std::string oHeader = std::string(kFileMarker) + a_rFiles[i].first + "\n";
      oOut.insert(oOut.end(), oHeader.begin(), oHeader.end());
    }
    oOut.insert(oOut.end(), a_rFiles[i].second.begin(), a_rFiles[i].second.end());
  }
  return oOut;
}

}  // namespace fuzzseeds
