// Writes packed property trees (the "Main" block of a resource file) from a
// C++ description, and controls files of input maps made of them.
//
//   using fixtures::PropertyNode;
//   PropertyNode oMain = PropertyNode::Block({
//       {"DialogInputMap", PropertyNode::Block({{"OK", PropertyNode::Strings({"Return"})}})},
//   });
//   std::vector<uint8_t> oFile = fixtures::PropertyTreeWriter::WriteFile(oMain);
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct PropertyNode
{
  enum class Kind
  {
    Int,
    Float,
    Bool,
    String,
    Block,
    Array,
  };

  Kind eKind = Kind::Int;
  int32_t iValue = 0;
  float fValue = 0.0f;
  std::string oText;
  std::vector<std::pair<std::string, PropertyNode>> aProperties;  // Block
  std::vector<PropertyNode> aElements;                            // Array

  // Defined where the type is complete: the members hold the type itself,
  // which some compilers reject in implicit definitions here.
  PropertyNode();
  PropertyNode(const PropertyNode& a_rOther);
  PropertyNode(PropertyNode&& a_rOther) noexcept;
  PropertyNode& operator=(const PropertyNode& a_rOther);
  PropertyNode& operator=(PropertyNode&& a_rOther) noexcept;
  ~PropertyNode();

  static PropertyNode Int(int32_t a_iValue);
  static PropertyNode Float(float a_fValue);
  static PropertyNode Bool(bool a_bValue);
  static PropertyNode String(const std::string& a_rText);
  static PropertyNode Block(std::vector<std::pair<std::string, PropertyNode>> a_aProperties);
  static PropertyNode Array(std::vector<PropertyNode> a_aElements);
  // An array of strings.
  static PropertyNode Strings(const std::vector<std::string>& a_rTexts);
};

class PropertyTreeWriter
{
public:
  // The block, its records, names, values, arrays and texts into the
  // section; the block's offset.
  static uint32_t WriteBlock(KVZWriter::Section& a_rSection, const PropertyNode& a_rBlock, int64_t a_iParent = -1);
  // A resource file with the block at the symbol "Main".
  static std::vector<uint8_t> WriteFile(const PropertyNode& a_rMain, bool a_bCompressed = false);
  static void WriteFile(const std::string& a_rPath, const PropertyNode& a_rMain, bool a_bCompressed = false);
};

// One input map: its name and, in order, each command with its key names.
struct ControlsMap
{
  std::string oName;
  std::vector<std::pair<std::string, std::vector<std::string>>> aCommands;
};

PropertyNode MakeControls(const std::vector<ControlsMap>& a_rMaps);

}  // namespace fixtures
