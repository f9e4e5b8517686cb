/*
 * Packs a tree of PropertyNode values into one KVZ section. WriteBlock lays out a block with its
 * table of properties and hands each value to FillValue, which calls WriteBlock again for nested
 * blocks and itself for array elements. Records are reserved as zeros first and filled by offset,
 * since their contents are appended behind them. A pointer is set once the offset of its target is
 * known.
 */
#include "Fixtures/PropertyTreeWriter.h"

#include <cstring>

namespace fixtures {

namespace {

// Value type codes of the packed records.
enum : uint32_t
{
  // These numbers are stored in the file and differ from the order of PropertyNode::Kind: Bool is
  // 2 there but 3 here.
  kTypeInt = 0,
  kTypeFloat = 2,
  kTypeBool = 3,
  kTypeProperties = 4,
  kTypeArray = 6,
  kTypeString = 7,
};

// Returns the offset of the text; the padding behind it keeps the next record on a 4-byte
// boundary.
uint32_t WriteText(KVZWriter::Section& a_rSection, const std::string& a_rText)
{
  const uint32_t uiText = a_rSection.PutString(a_rText);
  a_rSection.Align(4);
  return uiText;
}

// Fills an 8-byte value record that the caller has already reserved at a_uiAt: the type code, then
// at +4 the value itself or a pointer to it. a_uiTree is the enclosing block and serves only as
// the parent of blocks further down.
void FillValue(KVZWriter::Section& a_rSection, uint32_t a_uiAt, const PropertyNode& a_rNode, uint32_t a_uiTree)
{
  switch (a_rNode.eKind)
  {
    case PropertyNode::Kind::Int:
      a_rSection.Set<uint32_t>(a_uiAt, kTypeInt);
      a_rSection.Set<uint32_t>(a_uiAt + 4, uint32_t(a_rNode.iValue));
      return;
    case PropertyNode::Kind::Float:
    {
      uint32_t uiBits;
      // Copies the bit pattern instead of converting the number, so 1.0f is stored as 0x3F800000.
      memcpy(&uiBits, &a_rNode.fValue, 4);
      a_rSection.Set<uint32_t>(a_uiAt, kTypeFloat);
      a_rSection.Set<uint32_t>(a_uiAt + 4, uiBits);
      return;
    }
    case PropertyNode::Kind::Bool:
      a_rSection.Set<uint32_t>(a_uiAt, kTypeBool);
      // Any nonzero iValue is stored as 1, even one set on the node directly.
      a_rSection.Set<uint32_t>(a_uiAt + 4, a_rNode.iValue ? 1 : 0);
      return;
    case PropertyNode::Kind::String:
      a_rSection.Set<uint32_t>(a_uiAt, kTypeString);
      a_rSection.SetPointer(a_uiAt + 4, a_rSection, WriteText(a_rSection, a_rNode.oText));
      return;
    case PropertyNode::Kind::Block:
      a_rSection.Set<uint32_t>(a_uiAt, kTypeProperties);
      a_rSection.SetPointer(a_uiAt + 4, a_rSection, PropertyTreeWriter::WriteBlock(a_rSection, a_rNode, a_uiTree));
      return;
    case PropertyNode::Kind::Array:
    {
      a_rSection.Set<uint32_t>(a_uiAt, kTypeArray);
      // The array header holds a pointer to the values at +0 and their count at +4. An empty array
      // keeps the pointer at zero.
      const uint32_t uiArray = a_rSection.PutZeros(8);
      a_rSection.SetPointer(a_uiAt + 4, a_rSection, uiArray);
      const uint32_t uiSize = uint32_t(a_rNode.aElements.size());
      a_rSection.Set<uint32_t>(uiArray + 4, uiSize);
      if (uiSize == 0) return;
      // The element records must lie side by side, so they are reserved together before any is
      // filled; texts or blocks of the first element would otherwise land in front of the second.
      // Three elements take 24 bytes, the last at +16.
      const uint32_t uiValues = a_rSection.PutZeros(8 * uiSize);
      a_rSection.SetPointer(uiArray, a_rSection, uiValues);
      // An array is no block, so blocks inside it get the block around the array as their parent.
      for (uint32_t i = 0; i < uiSize; i++) FillValue(a_rSection, uiValues + 8 * i, a_rNode.aElements[i], a_uiTree);
      return;
    }
  }
}

}  // namespace

PropertyNode::PropertyNode() = default;
PropertyNode::PropertyNode(const PropertyNode&) = default;
PropertyNode::PropertyNode(PropertyNode&&) noexcept = default;
PropertyNode& PropertyNode::operator=(const PropertyNode&) = default;
PropertyNode& PropertyNode::operator=(PropertyNode&&) noexcept = default;
PropertyNode::~PropertyNode() = default;

PropertyNode PropertyNode::Int(int32_t a_iValue)
{
  PropertyNode oNode;
  oNode.eKind = Kind::Int;
  oNode.iValue = a_iValue;
  return oNode;
}

PropertyNode PropertyNode::Float(float a_fValue)
{
  PropertyNode oNode;
  oNode.eKind = Kind::Float;
  oNode.fValue = a_fValue;
  return oNode;
}

PropertyNode PropertyNode::Bool(bool a_bValue)
{
  PropertyNode oNode;
  oNode.eKind = Kind::Bool;
  oNode.iValue = a_bValue ? 1 : 0;
  return oNode;
}

PropertyNode PropertyNode::String(const std::string& a_rText)
{
  PropertyNode oNode;
  oNode.eKind = Kind::String;
  oNode.oText = a_rText;
  return oNode;
}

// Properties keep their order, and repeated names are kept as separate entries.
PropertyNode PropertyNode::Block(std::vector<std::pair<std::string, PropertyNode>> a_aProperties)
{
  PropertyNode oNode;
  oNode.eKind = Kind::Block;
  oNode.aProperties = std::move(a_aProperties);
  return oNode;
}

PropertyNode PropertyNode::Array(std::vector<PropertyNode> a_aElements)
{
  PropertyNode oNode;
  oNode.eKind = Kind::Array;
  oNode.aElements = std::move(a_aElements);
  return oNode;
}

PropertyNode PropertyNode::Strings(const std::vector<std::string>& a_rTexts)
{
  std::vector<PropertyNode> aElements;
  for (const std::string& rText : a_rTexts) aElements.push_back(String(rText));
  return Array(std::move(aElements));
}

// A block starts with 12 bytes: the parent pointer, the pointer to the property table and the
// count. The table follows with 8 bytes for each property, a name pointer and a value pointer.
uint32_t PropertyTreeWriter::WriteBlock(KVZWriter::Section& a_rSection, const PropertyNode& a_rBlock, int64_t a_iParent)
{
  const uint32_t uiTree = a_rSection.PutZeros(12);
  const uint32_t uiCount = uint32_t(a_rBlock.aProperties.size());
  const uint32_t uiProperties = a_rSection.PutZeros(8 * uiCount);
  // Offset 0 is a valid parent, so having none is marked by a negative number; the 64-bit
  // parameter leaves room for both. The parent pointer then stays zero.
  if (a_iParent >= 0) a_rSection.SetPointer(uiTree, a_rSection, uint32_t(a_iParent));
  if (uiCount) a_rSection.SetPointer(uiTree + 4, a_rSection, uiProperties);
  a_rSection.Set<uint32_t>(uiTree + 8, uiCount);
  for (uint32_t i = 0; i < uiCount; i++)
  {
    const uint32_t uiText = WriteText(a_rSection, a_rBlock.aProperties[i].first);
    // Names are reached in two steps: the table points at this 4-byte slot, and the slot points at
    // the text.
    const uint32_t uiName = a_rSection.PutZeros(4);
    a_rSection.SetPointer(uiName, a_rSection, uiText);
    a_rSection.SetPointer(uiProperties + 8 * i, a_rSection, uiName);
    const uint32_t uiValue = a_rSection.PutZeros(8);
    a_rSection.SetPointer(uiProperties + 8 * i + 4, a_rSection, uiValue);
    FillValue(a_rSection, uiValue, a_rBlock.aProperties[i].second, uiTree);
  }
  return uiTree;
}

std::vector<uint8_t> PropertyTreeWriter::WriteFile(const PropertyNode& a_rMain, bool a_bCompressed)
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  const uint32_t uiMain = WriteBlock(rSection, a_rMain);
  oWriter.AddSymbol("Main", rSection, uiMain);
  return oWriter.Write(a_bCompressed);
}

void PropertyTreeWriter::WriteFile(const std::string& a_rPath, const PropertyNode& a_rMain, bool a_bCompressed)
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  const uint32_t uiMain = WriteBlock(rSection, a_rMain);
  oWriter.AddSymbol("Main", rSection, uiMain);
  oWriter.WriteFile(a_rPath, a_bCompressed);
}

// Gives a block of maps, each a block of commands, each an array of key names. A command without
// keys becomes an empty array.
PropertyNode MakeControls(const std::vector<ControlsMap>& a_rMaps)
{
  std::vector<std::pair<std::string, PropertyNode>> aMaps;
  for (const ControlsMap& rMap : a_rMaps)
  {
    std::vector<std::pair<std::string, PropertyNode>> aCommands;
    for (const auto& rCommand : rMap.aCommands) aCommands.emplace_back(rCommand.first, PropertyNode::Strings(rCommand.second));
    aMaps.emplace_back(rMap.oName, PropertyNode::Block(std::move(aCommands)));
  }
  return PropertyNode::Block(std::move(aMaps));
}

}  // namespace fixtures
